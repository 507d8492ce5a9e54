// The cost of the fiscal-printer interface: 10,000 IECF operations (coupons of eight items with a
// discount, the total, a payment and the closing, then a COO read) on a recording driver, against
// the same driver operations called directly with the same prepared arguments. Ours adds the debug
// lines at the shop's log level (INFO: filtered out), the hourglass of the long commands and the
// state of the open coupon. Each side's answer is the driver calls recorded in every round, folded
// into its checksum untimed.

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/Alternating.h"
#include "bench/Conferencia.h"
#include "core/logger/Logger.h"
#include "core/logger/ProgramFolder.h"
#include "platform/rtl/ProcessTimeZone.h"
#include "tests/fiscal/simkit/EcfGravador.h"

namespace {

constexpr int kOperacoes = 10000;
constexpr int kItens = 8;
constexpr int kPorCupom = kItens + 6;  // opening, items, discount, total, payment, closing, COO
constexpr int kCupons = kOperacoes / kPorCupom;
constexpr int kRodadas = 101;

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

void PeloIECF(IECF& ecf, const TArgumentos& a)
{
    QString coo;
    for (int c = 0; c < kCupons; ++c) {
        ecf.AbrirCupom(a.consumidor, coo);
        for (int i = 0; i < kItens; ++i)
            ecf.VenderItem(a.codigos[i], a.descricoes[i], ttICMS, 1, 2, a.unidade, 19.9 + i, daDescontoValor, 0, false);
        ecf.AplicarDescontoAcrescimoItem(kItens, daDescontoPercentual, 5);
        ecf.TotalizarCupom(daDescontoValor, 0);
        ecf.EfetuarPagamento(a.forma, 500, a.vazio);
        ecf.FecharCupom(a.mensagem);
        ecf.ObterNumeroCOO(coo);
    }
}

void Direto(TEcfGravador& ecf, const TArgumentos& a)
{
    QString coo;
    for (int c = 0; c < kCupons; ++c) {
        ecf.DoAbrirCupom(a.consumidor, coo);
        for (int i = 0; i < kItens; ++i)
            ecf.DoVenderItem(a.codigos[i], a.descricoes[i], ttICMS, 1, 2, a.unidade, 19.9 + i, daDescontoValor, 0, false);
        ecf.DoDescontoAcrescimoItem(kItens, daDescontoPercentual, 5);
        ecf.DoTotalizarCupom(daDescontoValor, 0);
        ecf.DoEfetuarPagamento(a.forma, 500, a.vazio);
        ecf.DoFecharCupom(a.mensagem);
        ecf.DoObterNumeroCOO(coo);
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
    GetLogger()->SetLevel(TLogLevel::Info);

    const TArgumentos argumentos;
    TEcfGravador nosso, puro;
    nosso.Chamadas.reserve(kOperacoes * 2);
    puro.Chamadas.reserve(kOperacoes * 2);
    bench::Soma somaNossa, somaPura;
    std::size_t chamadas = 0;
    const bench::Sides lados = bench::Alternate(
        kRodadas, [&] { PeloIECF(nosso, argumentos); }, [&] { Direto(puro, argumentos); },
        [&](bool ours) {
            TEcfGravador& gravador = ours ? nosso : puro;
            bench::Soma& soma = ours ? somaNossa : somaPura;
            for (const QString& chamada : gravador.Registro())
                soma.Texto(chamada);
            chamadas = gravador.Chamadas.size();
            gravador.Chamadas.clear();
        });
    std::printf("%d coupons, %d IECF operations per round, %zu driver calls\n", kCupons, kCupons * kPorCupom,
                chamadas);
    bench::PrintSpread("ecf-dispatch", lados);
    const bool iguais = bench::ConferirSomas("ecf-dispatch", somaNossa.Valor(), somaPura.Valor());
    bench::PrintRatio("ecf-dispatch", lados);
    return iguais ? 0 : 1;
}
