/*
 * Checks the analytic commission report, which prints a line for each item of a mechanic and a
 * grand total. SetUp seeds one concluded and one open order; the tests create the report for March
 * 2024 and read either the prepared document by item name or the text of its PDF. Together they
 * cover selection by status, sorting, discounts, the date shown and the room left for a long
 * vehicle type.
 */
#include "tests/shell/users/ShellFixture.h"

#include <QRegularExpression>

#include "core/settings/ImpressoraConfig.h"
#include "orders/relatorios/repComissoes_Servicos_Analitico.h"
#include "reports/engine/TextMeasure.h"
#include "tests/orders/relatorios/RelatorioTexto.h"

namespace {

// March 2024: mechanic 7 (10 %) with a service without ICMS and a part, a plain service that this
// report leaves out, and mechanic 8 without commission.
class Comissoes_Servicos_AnaliticoTest : public ShellFixture {
protected:
    // The items of mechanic 7 on order 1 use three product types, '3', '1' and '2', and the last
    // one must stay out of the report. Item 5 refers to product 901 but carries its own
    // description, BALANCEAMENTO, which shows whether the printed text comes from the item or from
    // the product.
    void SetUp() override
    {
        ShellFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Clears the default printer for reports, so that the tests don't depend on a name held in
        // the local settings.
        GetLocalConfig().ImpressoraRelatoriosConfig().SetNomeImpPadrao(QString());
        Exec(QStringLiteral(R"(
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, NCOMISSAO, INATIVO) values (7, 'JOSE', 'ZECA', '1', 10, 'F');
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, NCOMISSAO, INATIVO) values (8, 'BENTO', 'BENTAO', '1', 0, 'F');
            insert into PRODUTOS (ACODEMPRESA, ID, AUNIDADE, ACODPRODUTO, ADESCRICAO, NPRECOVENDA, TIPOPRODUTO)
              values ('1', 1, 'UN', '901', 'ALINHAMENTO', 100, '3');
            insert into PRODUTOS (ACODEMPRESA, ID, AUNIDADE, ACODPRODUTO, ADESCRICAO, NPRECOVENDA, TIPOPRODUTO)
              values ('1', 2, 'UN', '123', 'PASTILHA', 50, '1');
            insert into PRODUTOS (ACODEMPRESA, ID, AUNIDADE, ACODPRODUTO, ADESCRICAO, NPRECOVENDA, TIPOPRODUTO)
              values ('1', 3, 'UN', '900', 'MAO DE OBRA', 100, '2');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, DATACONCLUSAO, PERCENTUALDESCONTO, LFATURADO, PLACA)
              values (1, 1, 'R', 'P', '1', '2024-03-01 08:00:00', '2024-03-02 10:00:00', 10, 'F', 'ABC1D23');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, PERCENTUALDESCONTO, LFATURADO, PLACA)
              values (2, 2, 'R', 'A', '1', '2024-03-05 10:30:00', 0, 'F', 'XYZ9876');
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, MECANICO_ID, DESCR_SERVICO)
              values (1, 1, '901', 2, 100, 5, 7, 'ALINHAMENTO');
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, MECANICO_ID, DESCR_SERVICO)
              values (2, 1, '123', 1, 50, 0, 7, 'PASTILHA');
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, MECANICO_ID, DESCR_SERVICO)
              values (3, 1, '900', 1, 100, 0, 7, 'MAO DE OBRA');
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, MECANICO_ID, DESCR_SERVICO)
              values (4, 1, '901', 1, 100, 0, 8, 'ALINHAMENTO');
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, MECANICO_ID, DESCR_SERVICO)
              values (5, 2, '901', 1, 40, 0, 7, 'BALANCEAMENTO');
            commit;
        )"));
    }
};

TEST_F(Comissoes_Servicos_AnaliticoTest, ItemsOfEachMechanicWithTotals)
{
    const struct {
        // 1 selects the concluded order, 0 the open one and 3 both.
        int status;
        // With 1 the lines are sorted by description: BALANCEAMENTO of order 2 comes between two
        // items of order 1.
        int ordem;
        // The three lists run in parallel, one entry for each printed line. A concluded order
        // shows its conclusion date alone, while an open order shows its emission date with the
        // time, even when both stand in the same report.
        QStringList textos, servicos, datas;
        // Item 1 is 2 x 100,00 less 5 % and then less the order's 10 %, which makes 171,00. The
        // part is 50,00 less 10 %, or 45,00. Together they give 216,00, and the 40,00 of order 2
        // raises that to 256,00 under status 3.
        const char* totalServicos;
        // All printed items belong to mechanic 7, so this is 10 % of the total beside it, such as
        // 21,60 on 216,00.
        const char* totalComissao;
        // The heading speaks of emission under status 0 and of conclusion under 1 and 3, although
        // status 3 also lists an order that is not concluded.
        const char* tituloData;
    } casos[] = {
        {1, 0, {"ALINHAMENTO", "PASTILHA"}, {"171,00", "45,00"}, {"02/03/2024", "02/03/2024"}, "216,00", "21,60", "DT.CONCLUS"},
        {3, 1, {"ALINHAMENTO", "BALANCEAMENTO", "PASTILHA"}, {"171,00", "40,00", "45,00"},
         {"02/03/2024", "05/03/2024 10:30:00", "02/03/2024"}, "256,00", "25,60", "DT.CONCLUS"},
        {0, 0, {"BALANCEAMENTO"}, {"40,00"}, {"05/03/2024 10:30:00"}, "40,00", "4,00", "DT.EMISSÃO"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.status);
        auto report = TqrComissoes_Servicos_Analitico::Criar(QDate(2024, 3, 1), QDate(2024, 3, 31), caso.status, 0,
                                                             caso.ordem);
        const TReportDocument& document = report->Prepare();
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrdbdescr_servico")), caso.textos);
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrdbvr_servico")), caso.servicos);
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrdbdata")), caso.datas);
        // Mechanic 8 has an item on order 1 but earns 0 %, so his group must not appear.
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrlCodMecanico")), QStringList{QStringLiteral("007")});
        // This heading can hold an accented letter and is therefore decoded as UTF-8; as Latin-1
        // the "Ã" would turn into two characters. The totals below are plain digits, for which
        // either decoding gives the same text.
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrlData")), QStringList{QString::fromUtf8(caso.tituloData)});
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrlTotalServicos")),
                  QStringList{QString::fromLatin1(caso.totalServicos)});
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrlGeralComissao")),
                  QStringList{QString::fromLatin1(caso.totalComissao)});
    }
}

TEST_F(Comissoes_Servicos_AnaliticoTest, LongVehicleTypeStopsBeforeTheColour)
{
    // The plate is that of order 1, which links the vehicle to its items. No colour is stored, and
    // the item qrdbcor is expected to print the model ONIX.
    Exec(QStringLiteral(R"(
        insert into VEICULOS_TIPOS (ID, ADESCRICAO) values (1, 'AUTOMÓVEL DE PASSEIO - UTILITÁRIO ESPORTIVO');
        insert into VEICULOS (ID, TIPO_ID, PLACA, MODELO) values (1, 1, 'ABC1D23', 'ONIX');
        commit;
    )"));
    auto report = TqrComissoes_Servicos_Analitico::Criar(QDate(2024, 3, 1), QDate(2024, 3, 31), 1, 7, 0);
    const TReportDocument& document = report->Prepare();
    // A single page makes Pages[0] valid and means that the search below sees the whole report.
    ASSERT_EQ(document.PageCount(), 1);
    const TReportItem* tipo = nullptr;
    const TReportItem* cor = nullptr;
    // Mechanic 7 has two lines on this page, so the null checks keep the first item of each name.
    // The pointers lead into the document's own list and are last used before the report is passed
    // on to TextoPdf.
    for (const TReportItem& item : document.Pages[0].Items) {
        if (item.Name == QStringLiteral("qrdbtipo_veiculo") && !tipo)
            tipo = &item;
        if (item.Name == QStringLiteral("qrdbcor") && !cor)
            cor = &item;
    }
    ASSERT_TRUE(tipo && cor);
    EXPECT_EQ(cor->Text(), QStringLiteral("ONIX"));
    // The text may be shortened, but it has to keep its beginning. Without this check an empty
    // text would also satisfy the width comparison that follows.
    EXPECT_TRUE(tipo->Text().startsWith(QStringLiteral("AUTOMÓVEL DE PASSEIO"))) << tipo->Text().toStdString();
    // Adds the measured width of the text in its own font to its left edge. Comparing the right
    // edge of the item's rectangle instead would not reveal a text that runs beyond it.
    EXPECT_LE(tipo->Rect.left() + TextMeasure::Width(tipo->Font, tipo->Text()), cor->Rect.left());
    const QString pdf = TextoPdf(*report);
    // The middle part of the pattern accepts whatever is left of the long type, so the test
    // doesn't fix the exact place where it is cut.
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("ALINHAMENTO\\s+AUTOMÓVEL DE PASSEIO[^\\n]*\\s+ONIX\\s+ABC1D23"))))
        << pdf.toStdString();
}

TEST_F(Comissoes_Servicos_AnaliticoTest, PdfHoldsTheItemLines)
{
    auto report = TqrComissoes_Servicos_Analitico::Criar(QDate(2024, 3, 1), QDate(2024, 3, 31), 1, 7, 0);
    const QString pdf = TextoPdf(*report);
    ASSERT_FALSE(pdf.isEmpty());
    // No vehicle is registered in this test, so nothing but white space separates the description
    // from the plate. The order number is padded to five digits.
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("00001\\s+ALINHAMENTO\\s+ABC1D23\\s+02/03/2024\\s+171,00\\s+17,10"))))
        << pdf.toStdString();
    // The group heading pads the mechanic's code to three digits and shows his nickname, not his
    // name.
    EXPECT_TRUE(pdf.contains(QRegularExpression(QString::fromUtf8("MECÂNICO/AUX/TECNICO:\\s+007\\s+ZECA\\s+Percentual:\\s+10,00\\s+%"))))
        << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("TOTAL GERAL:\\s+216,00\\s+21,60")))) << pdf.toStdString();
}

}  // namespace
