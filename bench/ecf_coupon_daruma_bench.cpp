// A coupon of 50 items on the Daruma driver over its simulator library: opening, the items, the
// total, a payment and the closing, each command judged by the status of the last command as the
// driver does. Ours goes through IECF; the bare side calls the same library entries, bound by name
// from the same file, with the same texts prepared beforehand, and reads the same status after each
// command. The simulator's call log is folded into each side's checksum and emptied untimed after
// each side.

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <dlfcn.h>
#include <vector>

#include "bench/Alternating.h"
#include "bench/ChamadasEcf.h"
#include "bench/Conferencia.h"
#include "core/logger/Logger.h"
#include "core/logger/ProgramFolder.h"
#include "core/settings/LocalConfig.h"
#include "fiscal/daruma/DarumaEcf.h"
#include "platform/rtl/ProcessTimeZone.h"
#include "tests/fiscal/simkit/SimuladorEcf.h"

namespace {

constexpr int kItens = 50;
constexpr int kCupons = 20;
constexpr int kRodadas = 41;

class TConsumidor : public IDadosConsumidor {
public:
    QString CPF() const override { return QStringLiteral("123.456.789-09"); }
    QString Nome() const override { return QStringLiteral("Maria da Silva"); }
    QString Endereco() const override { return QStringLiteral("Rua das Acácias, 100"); }
    void SetNome(const QString&) override {}
};

struct TArgumentos {
    IDadosConsumidorPtr consumidor = std::make_shared<TConsumidor>();
    QStringList codigos, descricoes;
    std::vector<double> precos;
    QString unidade = QStringLiteral("UN"), forma = QStringLiteral("Dinheiro"), vazio;
    QString mensagem = QStringLiteral("Obrigado pela preferência");

    TArgumentos()
    {
        for (int i = 0; i < kItens; ++i) {
            codigos << QStringLiteral("78912345%1").arg(i, 5, 10, QChar(u'0'));
            descricoes << QStringLiteral("Peça de reposição número %1").arg(i);
            precos.push_back(19.9 + i);
        }
    }
};

// The texts the bare side sends, as the library wants them (every text of these coupons is Latin-1, the
// library's code page).
struct TPreparados {
    QByteArray cpf, nome, endereco, forma, valor, mensagem, tt = "01", qtd = "2,000", tipo = "D$", dv = "0,00",
                                                            und = "UN", sinal = "D$", zero = "0,00";
    std::vector<QByteArray> vr, cod, des;
};

// The library's entries the coupon uses.
struct TDiretas {
    int (*Abrir)(const char*, const char*, const char*);
    int (*RetornarInformacao)(const char*, char*);
    int (*Vender)(const char*, const char*, const char*, const char*, const char*, const char*, const char*,
                  const char*);
    int (*Totalizar)(const char*, const char*);
    int (*Pagar)(const char*, const char*);
    int (*Encerrar)(const char*, const char*);
    int (*StatusUltimoCmd)(int*, int*);
    int (*ImpressoraLigada)();
    int (*StatusImpressora)(char*);
};

bool Julgar(const TDiretas& d, int retorno)
{
    int erro = 0, aviso = 0;
    d.StatusUltimoCmd(&erro, &aviso);
    int ligada = d.ImpressoraLigada();
    if (ligada == 1) {
        bench::RespostaEcf status;
        ligada = d.StatusImpressora(status.Dados());
    }
    return retorno >= 0 && erro == 0 && ligada != -6;
}

void Direto(const TDiretas& d, const TPreparados& p)
{
    for (int c = 0; c < kCupons; ++c) {
        Julgar(d, d.Abrir(p.cpf.constData(), p.nome.constData(), p.endereco.constData()));
        bench::RespostaEcf coo;
        Julgar(d, d.RetornarInformacao("26", coo.Dados()));
        for (int i = 0; i < kItens; ++i)
            Julgar(d, d.Vender(p.tt.constData(), p.qtd.constData(), p.vr[i].constData(), p.tipo.constData(),
                               p.dv.constData(), p.cod[i].constData(), p.und.constData(), p.des[i].constData()));
        Julgar(d, d.Totalizar(p.sinal.constData(), p.zero.constData()));
        Julgar(d, d.Pagar(p.forma.constData(), p.valor.constData()));
        Julgar(d, d.Encerrar("0", p.mensagem.constData()));
    }
}

void PeloIECF(IECF& ecf, const TArgumentos& a)
{
    QString coo;
    for (int c = 0; c < kCupons; ++c) {
        ecf.AbrirCupom(a.consumidor, coo);
        for (int i = 0; i < kItens; ++i)
            ecf.VenderItem(a.codigos[i], a.descricoes[i], ttICMS, 1, 2, a.unidade, a.precos[i], daDescontoValor, 0,
                           false);
        ecf.TotalizarCupom(daDescontoValor, 0);
        ecf.EfetuarPagamento(a.forma, 5000, a.vazio);
        ecf.FecharCupom(a.mensagem);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    PinProcessTimeZone();  // as the program does at start
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir pasta;
    SetProgramFolder(pasta.path());
    ConfigFileName = pasta.filePath(QStringLiteral("vd_config.ini"));
    GetLocalConfig().WriteString(QStringLiteral("ECF.DarumaFramework.dll"), QStringLiteral(SIM_DARUMA));
    GetLogger()->SetLevel(TLogLevel::Info);

    const TArgumentos a;
    TPreparados p;
    p.cpf = a.consumidor->CPF().toLatin1();
    p.nome = a.consumidor->Nome().left(30).toLatin1();
    p.endereco = a.consumidor->Endereco().toLatin1();
    p.forma = a.forma.toLatin1();
    p.valor = "5000,00";
    p.mensagem = a.mensagem.toLatin1();
    for (int i = 0; i < kItens; ++i) {
        p.vr.push_back(QString::number(a.precos[i], 'f', 2).replace(u'.', u',').toLatin1());
        p.cod.push_back(a.codigos[i].rightJustified(14, u' ').toLatin1());
        p.des.push_back(a.descricoes[i].leftJustified(29, u' ', true).toLatin1());
    }

    TDarumaEcf nosso;
    TSimuladorEcf sim(QStringLiteral(SIM_DARUMA));
    sim->Reiniciar();
    void* handle = dlopen(SIM_DARUMA, RTLD_NOW | RTLD_NOLOAD);
    TDiretas d{};
    bench::Ligar(handle, d.Abrir, "iCFAbrir_ECF_Daruma");
    bench::Ligar(handle, d.RetornarInformacao, "rRetornarInformacao_ECF_Daruma");
    bench::Ligar(handle, d.Vender, "iCFVender_ECF_Daruma");
    bench::Ligar(handle, d.Totalizar, "iCFTotalizarCupom_ECF_Daruma");
    bench::Ligar(handle, d.Pagar, "iCFEfetuarPagamentoFormatado_ECF_Daruma");
    bench::Ligar(handle, d.Encerrar, "iCFEncerrar_ECF_Daruma");
    bench::Ligar(handle, d.StatusUltimoCmd, "rStatusUltimoCmdInt_ECF_Daruma");
    bench::Ligar(handle, d.ImpressoraLigada, "rVerificarImpressoraLigada_ECF_Daruma");
    bench::Ligar(handle, d.StatusImpressora, "rStatusImpressora_ECF_Daruma");

    // The answer of each side is every call it made, in every round.
    bench::Soma nossa, pura;
    std::size_t chamadas = 0;
    const bench::Sides lados = bench::Alternate(
        kRodadas, [&] { PeloIECF(nosso, a); }, [&] { Direto(d, p); },
        [&](bool ours) {
            const std::vector<ecfsim::TChamada> feitas = sim->Chamadas();
            bench::SomarChamadas(ours ? nossa : pura, feitas);
            chamadas = feitas.size();
            sim->Reiniciar();
        });
    dlclose(handle);
    std::printf("%d coupons of %d items per round, %zu library calls\n", kCupons, kItens, chamadas);
    bench::PrintSpread("ecf-coupon-daruma", lados);
    const bool iguais = bench::ConferirSomas("ecf-coupon-daruma", nossa.Valor(), pura.Valor());
    bench::PrintRatio("ecf-coupon-daruma", lados);
    return iguais ? 0 : 1;
}
