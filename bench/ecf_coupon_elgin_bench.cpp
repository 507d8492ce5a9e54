// The cost of the Elgin driver: coupons of 50 items (opening, the items, the total, a payment and
// the closing) through IECF over the Elgin.dll simulator, against calling the same library entries
// directly with the arguments prepared beforehand, each followed by the same last-error query and
// status read. Ours adds the formatting of every argument, the checks of the status bytes, the
// debug lines at the shop's log level (INFO: filtered out), the hourglass and the state of the open
// coupon. Each side's answer is the calls the simulator recorded, folded into its checksum untimed
// after each round.

#include <QApplication>
#include <QDir>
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
#include "fiscal/elgin/ElginEcf.h"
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
    QString unidade = QStringLiteral("UN"), forma = QStringLiteral("Dinheiro"), vazio;
    QString mensagem = QStringLiteral("Obrigado pela preferência");

    TArgumentos()
    {
        for (int i = 0; i < kItens; ++i) {
            codigos << QStringLiteral("78912345%1").arg(i, 5, 10, QChar(u'0'));
            descricoes << QStringLiteral("Peça de reposição número %1").arg(i);
        }
    }
};

// The same calls with their texts as the library wants them (every text of these coupons is
// Latin-1, the library's code page), made once before the rounds.
struct TPreparados {
    QByteArray cpf, nome, endereco, forma, valor, mensagem;
    std::vector<QByteArray> codigos, descricoes, precos;
};

void PeloIECF(IECF& ecf, const TArgumentos& a)
{
    QString coo;
    for (int c = 0; c < kCupons; ++c) {
        ecf.AbrirCupom(a.consumidor, coo);
        for (int i = 0; i < kItens; ++i)
            ecf.VenderItem(a.codigos[i], a.descricoes[i], ttICMS, 1, 1, a.unidade, 19.9 + i, daDescontoValor, 0,
                           false);
        ecf.TotalizarCupom(daDescontoValor, 0);
        ecf.EfetuarPagamento(a.forma, 5000, a.vazio);
        ecf.FecharCupom(a.mensagem);
    }
}

struct TDiretas {
    int (*AbreCupomMFD)(const char*, const char*, const char*);
    int (*VendeItem)(const char*, const char*, const char*, const char*, const char*, int, const char*, const char*,
                     const char*);
    int (*IniciaFechamentoCupom)(const char*, const char*, const char*);
    int (*EfetuaFormaPagamento)(const char*, const char*);
    int (*TerminaFechamentoCupom)(const char*);
    int (*NumeroCupom)(char*);
    int (*RetornoImpressora)(int*, char*);
    int (*VerificaEstadoImpressora)(int*, int*, int*);
};

void Status(const TDiretas& d)
{
    int codigo = 0;
    bench::RespostaEcf erro;
    d.RetornoImpressora(&codigo, erro.Dados());
    int ack = 0, st1 = 0, st2 = 0;
    d.VerificaEstadoImpressora(&ack, &st1, &st2);
    if (codigo > 0 || ack == 21 || st1 != 0)
        std::abort();
}

void Direto(const TDiretas& d, const TPreparados& p)
{
    for (int c = 0; c < kCupons; ++c) {
        d.AbreCupomMFD(p.cpf.constData(), p.nome.constData(), p.endereco.constData());
        Status(d);
        bench::RespostaEcf coo(6, ' ');
        d.NumeroCupom(coo.Dados());
        Status(d);
        for (int i = 0; i < kItens; ++i) {
            d.VendeItem(p.codigos[i].constData(), p.descricoes[i].constData(), "01", "F", "1,000", 2,
                        p.precos[i].constData(), "$", "0,00");
            Status(d);
        }
        d.IniciaFechamentoCupom("D", "$", "0,00");
        Status(d);
        d.EfetuaFormaPagamento(p.forma.constData(), p.valor.constData());
        Status(d);
        d.TerminaFechamentoCupom(p.mensagem.constData());
        Status(d);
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
    ConfigFileName = QDir(pasta.path()).filePath(QStringLiteral("vd_config.ini"));
    GetLocalConfig().WriteString(QStringLiteral("ECF.Elgin.dll"), QStringLiteral(SIM_ELGIN));
    GetLogger()->SetLevel(TLogLevel::Info);

    const TArgumentos argumentos;
    TElginEcf ecf;
    TSimuladorEcf simulador(QStringLiteral(SIM_ELGIN));
    void* handle = dlopen(SIM_ELGIN, RTLD_NOW | RTLD_NOLOAD);
    TDiretas diretas{};
    bench::Ligar(handle, diretas.AbreCupomMFD, "Elgin_AbreCupomMFD");
    bench::Ligar(handle, diretas.VendeItem, "Elgin_VendeItem");
    bench::Ligar(handle, diretas.IniciaFechamentoCupom, "Elgin_IniciaFechamentoCupom");
    bench::Ligar(handle, diretas.EfetuaFormaPagamento, "Elgin_EfetuaFormaPagamento");
    bench::Ligar(handle, diretas.TerminaFechamentoCupom, "Elgin_TerminaFechamentoCupom");
    bench::Ligar(handle, diretas.NumeroCupom, "Elgin_NumeroCupom");
    bench::Ligar(handle, diretas.RetornoImpressora, "Elgin_RetornoImpressora");
    bench::Ligar(handle, diretas.VerificaEstadoImpressora, "Elgin_VerificaEstadoImpressora");

    TPreparados preparados;
    preparados.cpf = argumentos.consumidor->CPF().toLatin1();
    preparados.nome = argumentos.consumidor->Nome().toLatin1();
    preparados.endereco = argumentos.consumidor->Endereco().toLatin1();
    preparados.forma = argumentos.forma.toLatin1();
    preparados.valor = "5000,00";
    preparados.mensagem = argumentos.mensagem.toLatin1();
    for (int i = 0; i < kItens; ++i) {
        preparados.codigos.push_back(argumentos.codigos[i].rightJustified(13).toLatin1());
        preparados.descricoes.push_back(argumentos.descricoes[i].toLatin1());
        preparados.precos.push_back(QByteArray::number(19.9 + i, 'f', 2).replace('.', ','));
    }

    // The answer of each side is every call it made, in every round.
    bench::Soma nossa, pura;
    std::size_t chamadas = 0;
    const bench::Sides lados = bench::Alternate(
        kRodadas, [&] { PeloIECF(ecf, argumentos); }, [&] { Direto(diretas, preparados); },
        [&](bool nosso) {
            const std::vector<ecfsim::TChamada> feitas = simulador.Chamadas();
            bench::SomarChamadas(nosso ? nossa : pura, feitas);
            chamadas = feitas.size();
            simulador->Reiniciar();
        });
    dlclose(handle);
    std::printf("%d coupons of %d items per round, %zu library calls\n", kCupons, kItens, chamadas);
    bench::PrintSpread("ecf-coupon-elgin", lados);
    const bool iguais = bench::ConferirSomas("ecf-coupon-elgin", nossa.Valor(), pura.Valor());
    bench::PrintRatio("ecf-coupon-elgin", lados);
    return iguais ? 0 : 1;
}
