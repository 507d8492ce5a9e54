/*
 * Checks the synthetic commission report, which condenses a mechanic's services into one line with
 * the discounted value and the commission. SetUp seeds orders in several states together with
 * items that must be ignored. One test goes through status and mechanic filters and compares the
 * prepared document, and the other looks for the same figures in the PDF text.
 */
#include "tests/shell/users/ShellFixture.h"

#include <QRegularExpression>

#include "core/settings/ImpressoraConfig.h"
#include "orders/relatorios/repComissoes_Servicos_Sintetico.h"
#include "tests/orders/relatorios/RelatorioTexto.h"

namespace {

// March 2024: mechanic 7 (10 %) and 9 (5 %) on services, mechanic 8 without commission; a part,
// a quote and a cancelled order that never count; two billed orders emitted in February.
class Comissoes_Servicos_SinteticoTest : public ShellFixture {
protected:
    // Items that must not count have amounts that would stand out in a sum: 1.000,00 on the quote
    // and on the cancelled order, and 700,00 on order 6. Order 1 adds a part, a mechanic at 0 %
    // and an item with no mechanic. Orders 5 and 6 share the state 'B' and the same dates but
    // differ in LFATURADO.
    void SetUp() override
    {
        ShellFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Empties the default report printer in the local settings, which leaves the result
        // independent of the name stored there.
        GetLocalConfig().ImpressoraRelatoriosConfig().SetNomeImpPadrao(QString());
        Exec(QStringLiteral(R"(
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, NCOMISSAO, INATIVO) values (7, 'JOSE', 'ZECA', '1', 10, 'F');
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, NCOMISSAO, INATIVO) values (8, 'BENTO', 'BENTAO', '1', 0, 'F');
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, NCOMISSAO, INATIVO) values (9, 'ANTONIO', 'TONHO', '1', 5, 'F');
            insert into PRODUTOS (ACODEMPRESA, ID, AUNIDADE, ACODPRODUTO, ADESCRICAO, NPRECOVENDA, TIPOPRODUTO)
              values ('1', 1, 'UN', '900', 'MAO DE OBRA', 100, '2');
            insert into PRODUTOS (ACODEMPRESA, ID, AUNIDADE, ACODPRODUTO, ADESCRICAO, NPRECOVENDA, TIPOPRODUTO)
              values ('1', 2, 'UN', '123', 'PASTILHA', 100, '1');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, DATACONCLUSAO, PERCENTUALDESCONTO, LFATURADO)
              values (1, 1, 'R', 'P', '1', '2024-03-01 08:00:00', '2024-03-02 10:00:00', 10, 'F');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, PERCENTUALDESCONTO, LFATURADO)
              values (2, 2, 'R', 'A', '1', '2024-03-05 08:00:00', 0, 'F');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, PERCENTUALDESCONTO, LFATURADO)
              values (3, 3, 'X', 'A', '1', '2024-03-05 08:00:00', 0, 'F');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, PERCENTUALDESCONTO, LFATURADO)
              values (4, 4, 'R', 'C', '1', '2024-03-05 08:00:00', 0, 'F');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, DATACONCLUSAO, PERCENTUALDESCONTO, LFATURADO)
              values (5, 5, 'R', 'B', '1', '2024-02-20 08:00:00', '2024-03-10 10:00:00', 0, 'T');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, DATACONCLUSAO, PERCENTUALDESCONTO, LFATURADO)
              values (6, 6, 'R', 'B', '1', '2024-02-20 08:00:00', '2024-03-10 10:00:00', 0, 'F');
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, MECANICO_ID) values (1, 1, '900', 2, 100, 5, 7);
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, MECANICO_ID) values (2, 1, '123', 1, 100, 0, 7);
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, MECANICO_ID) values (3, 1, '900', 1, 100, 0, 8);
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, MECANICO_ID) values (4, 1, '900', 1, 100, 0, null);
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, MECANICO_ID) values (5, 2, '900', 1, 50, 0, 7);
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, MECANICO_ID) values (6, 2, '900', 1, 40, 0, 9);
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, MECANICO_ID) values (7, 3, '900', 1, 1000, 0, 7);
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, MECANICO_ID) values (8, 4, '900', 1, 1000, 0, 7);
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, MECANICO_ID) values (9, 5, '900', 1, 30, 0, 9);
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, MECANICO_ID) values (10, 6, '900', 1, 700, 0, 9);
            commit;
        )"));
    }
};

TEST_F(Comissoes_Servicos_SinteticoTest, OneLinePerMechanicWithDiscountedValues)
{
    const struct {
        // 0 stands for pending, 1 for concluded, 2 for billed and 3 for all, as the expected
        // titles show. Under 2 only order 5 counts, since order 6 has the same state but LFATURADO
        // 'F'.
        int status;
        // 0 applies no filter; another number limits the report to that mechanic. Choosing
        // mechanic 8 gives no line at all, because his commission is 0 %.
        int mecanico;
        // One entry for each mechanic, ordered by code: 007 precedes 009 although ANTONIO would
        // come before JOSE by name. Under status 3, mechanic 7 gets 171,00 from order 1 and 50,00
        // from order 2, hence 221,00, while mechanic 9 has his 40,00 without the 30,00 of order 5,
        // which was emitted in February.
        QStringList codigos, servicos, comissoes;
        // Null marks the case without lines, for which the loop skips the totals and the title.
        const char* totalServicos;
        // Mechanics have different rates, so this is the sum of their commissions and not a
        // percentage of the total: 10 % of 50,00 plus 5 % of 40,00 gives 5,00 + 2,00 = 7,00.
        const char* totalComissao;
        const char* titulo;
    } casos[] = {
        {1, 0, {"007"}, {"171,00"}, {"17,10"}, "171,00", "17,10", "CONCLUIDAS"},
        {0, 0, {"007", "009"}, {"50,00", "40,00"}, {"5,00", "2,00"}, "90,00", "7,00", "PENDENTES"},
        {2, 0, {"009"}, {"30,00"}, {"1,50"}, "30,00", "1,50", "FATURADAS"},
        {3, 0, {"007", "009"}, {"221,00", "40,00"}, {"22,10", "2,00"}, "261,00", "24,10", "TODAS"},
        {3, 9, {"009"}, {"40,00"}, {"2,00"}, "40,00", "2,00", "TODAS"},
        {3, 8, {}, {}, {}, nullptr, nullptr, "TODAS"},
    };
    for (const auto& caso : casos) {
        // Joins both inputs into one number that differs for each case, such as 39 for status 3
        // with mechanic 9.
        SCOPED_TRACE(caso.status * 10 + caso.mecanico);
        auto report = TqrComissoes_Servicos_Sintetico::Criar(QDate(2024, 3, 1), QDate(2024, 3, 31), caso.status,
                                                             caso.mecanico);
        const TReportDocument& document = report->Prepare();
        // These three comparisons also run for the empty case, where they prove that no line is
        // printed.
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrdbmecanico_id")), caso.codigos);
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrdbvr_servicos_desconto")), caso.servicos);
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrdbnvr_comissao")), caso.comissoes);
        // Has to come before the conversions below: a null pointer would become an empty text, and
        // the comparison would then demand one printed total with nothing in it.
        if (!caso.totalServicos)
            continue;
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrlSumVr_Servicos")),
                  QStringList{QString::fromLatin1(caso.totalServicos)});
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrlSumVr_Comissao")),
                  QStringList{QString::fromLatin1(caso.totalComissao)});
        // The fixed part has accented letters and is read as UTF-8, while the status words in the
        // table are plain ASCII.
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrlTitulo")),
                  QStringList{QString::fromUtf8("RELATÓRIO DE COMISSÕES SOBRE SERVICOS - ") + QString::fromLatin1(caso.titulo)
                              + QStringLiteral(" / SINTETICO")});
    }
}

TEST_F(Comissoes_Servicos_SinteticoTest, PdfHoldsTheLinesAndTotals)
{
    // Status 3 without a mechanic filter is the fourth case of the table above, so the PDF must
    // show the same amounts.
    auto report = TqrComissoes_Servicos_Sintetico::Criar(QDate(2024, 3, 1), QDate(2024, 3, 31), 3, 0);
    const QString pdf = TextoPdf(*report);
    ASSERT_FALSE(pdf.isEmpty());
    // The line carries the nickname beside the code. Its commission is 17,10 from order 1 plus
    // 5,00 from order 2.
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("007\\s+ZECA\\s+221,00\\s+22,10")))) << pdf.toStdString();
    // The grand total adds mechanic 9: 221,00 + 40,00 = 261,00 and 22,10 + 2,00 = 24,10.
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("TOTAL GERAL:\\s+261,00\\s+24,10")))) << pdf.toStdString();
    // The report writes the period itself from the two dates given to Criar, in day/month/year
    // form.
    EXPECT_TRUE(pdf.contains(QString::fromUtf8("Período de: 01/03/2024 até 31/03/2024"))) << pdf.toStdString();
}

}  // namespace
