// A coupon of 50 items on the Daruma driver over its simulator library: opening, the items, the
// total, a payment and the closing, each command judged by the status of the last command as the
// driver does. Ours goes through IECF; the bare side calls the same library entries, bound from
// the same file, with the same texts prepared beforehand, and reads the same status after each
// command. The simulator's call log is emptied untimed after each side.

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/Alternating.h"
#include "core/logger/Logger.h"
#include "core/logger/ProgramFolder.h"
#include "core/settings/LocalConfig.h"
#include "fiscal/daruma/DarumaEcf.h"
#include "fiscal/daruma/DarumaEntradas.h"
#include "fiscal/framework/BibliotecaEcf.h"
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

// The texts the bare side sends, as the driver would make them.
struct TPreparados {
    QByteArray cpf, nome, endereco, forma, valor, mensagem, tt = "01", qtd = "2,000", tipo = "D$", dv = "0,00",
                                                            und = "UN", sinal = "D$", zero = "0,00";
    std::vector<QByteArray> vr, cod, des;
};

TEntradasDaruma puro;

bool Julgar(int retorno)
{
    int erro = 0, aviso = 0;
    puro.rStatusUltimoCmdInt_ECF_Daruma(&erro, &aviso);
    int ligada = puro.rVerificarImpressoraLigada_ECF_Daruma();
    if (ligada == 1) {
        char status[14 + kFolgaRespostaEcf + 1];
        std::memset(status, 0, 15);
        ligada = puro.rStatusImpressora_ECF_Daruma(status);
    }
    return retorno >= 0 && erro == 0 && ligada != -6;
}

void Direto(const TPreparados& p)
{
    for (int c = 0; c < kCupons; ++c) {
        Julgar(puro.iCFAbrir_ECF_Daruma(p.cpf.constData(), p.nome.constData(), p.endereco.constData()));
        TBufferEcf coo(6);
        Julgar(puro.rRetornarInformacao_ECF_Daruma("26", coo.Dados()));
        for (int i = 0; i < kItens; ++i)
            Julgar(puro.iCFVender_ECF_Daruma(p.tt.constData(), p.qtd.constData(), p.vr[i].constData(),
                                             p.tipo.constData(), p.dv.constData(), p.cod[i].constData(),
                                             p.und.constData(), p.des[i].constData()));
        Julgar(puro.iCFTotalizarCupom_ECF_Daruma(p.sinal.constData(), p.zero.constData()));
        Julgar(puro.iCFEfetuarPagamentoFormatado_ECF_Daruma(p.forma.constData(), p.valor.constData()));
        Julgar(puro.iCFEncerrar_ECF_Daruma("0", p.mensagem.constData()));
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir pasta;
    SetProgramFolder(pasta.path());
    ConfigFileName = pasta.filePath(QStringLiteral("vd_config.ini"));
    GetLocalConfig().WriteString(QStringLiteral("ECF.DarumaFramework.dll"), QStringLiteral(SIM_DARUMA));
    GetLogger()->SetLevel(TLogLevel::Info);

    const TArgumentos a;
    TPreparados p;
    p.cpf = TextoEcf(a.consumidor->CPF());
    p.nome = TextoEcf(a.consumidor->Nome().left(30));
    p.endereco = TextoEcf(a.consumidor->Endereco());
    p.forma = TextoEcf(a.forma);
    p.valor = "5000,00";
    p.mensagem = TextoEcf(a.mensagem);
    for (int i = 0; i < kItens; ++i) {
        p.vr.push_back(TextoEcf(QString::number(a.precos[i], 'f', 2).replace(u'.', u',')));
        p.cod.push_back(TextoEcf(a.codigos[i].rightJustified(14, u' ')));
        p.des.push_back(TextoEcf(a.descricoes[i].leftJustified(29, u' ', true)));
    }

    TDarumaEcf nosso;
    TBibliotecaEcf biblioteca(QStringLiteral("DarumaFramework.dll"));
    biblioteca.Carregar();
    biblioteca.Vincular(puro.Tabela());
    TSimuladorEcf sim(QStringLiteral(SIM_DARUMA));
    sim->Reiniciar();

    std::vector<ecfsim::TChamada> nossas, puras;
    const bench::Sides lados = bench::Alternate(
        kRodadas, [&] { PeloIECF(nosso, a); }, [&] { Direto(p); },
        [&](bool ours) {
            (ours ? nossas : puras) = sim->Chamadas();
            sim->Reiniciar();
        });
    // Both sides sent the same entries with the same texts.
    bool iguais = nossas.size() == puras.size();
    for (std::size_t i = 0; iguais && i < nossas.size(); ++i) {
        iguais = nossas[i].Entrada == puras[i].Entrada && nossas[i].Argumentos.size() == puras[i].Argumentos.size();
        for (std::size_t j = 0; iguais && j < nossas[i].Argumentos.size(); ++j)
            iguais = nossas[i].Argumentos[j].Bytes == puras[i].Argumentos[j].Bytes;
    }
    if (!iguais) {
        std::fprintf(stderr, "the two sides did different work: %zu and %zu library calls\n", nossas.size(),
                     puras.size());
        return 1;
    }
    std::printf("%d coupons of %d items per round, %zu library calls\n", kCupons, kItens, nossas.size());
    bench::PrintSpread("ecf-coupon-daruma", lados);
    bench::PrintRatio("ecf-coupon-daruma", lados);
    return 0;
}
