/*
 * Runs four mechanic commission reports, the analytic and synthetic editions and a variant of
 * each, over the same seeded service orders and compares the texts they print. The fixture's SetUp
 * fills the database. Each test then sets the user, edition or company data it needs, creates a
 * report through Criar and reads the prepared document by item name. Because the reports share two
 * orders, differences between the expected lists come from the item selection and formula of each
 * report. The last test also examines page geometry and makes the reports' query fail.
 */
#include "tests/shell/users/ShellFixture.h"

#include "core/config/Config.h"
#include "orders/relatorios/repComissoes_Servicos_Analitico.h"
#include "orders/relatorios/repComissoes_Servicos_Analitico_RM_Marvesa.h"
#include "orders/relatorios/repComissoes_Servicos_Sintetico.h"
#include "orders/relatorios/repComissoes_Servicos_Sintetico_RM_Marvesa.h"
#include "reports/engine/ReportPage.h"
#include "shell/empresas/dmEmpresas.h"
#include "tests/orders/relatorios/RelatorioTexto.h"

namespace {

// Concluded service orders of March 2024: order 1 (state "P", 10 % off, entered by salesperson
// user 12) with a service without ICMS of 2 x 100,00 at 5 % off by mechanic 7 (10 %) and a service
// of 1.000,00 by him; order 2 (state "Y", entered by user 1) with 50,00 by mechanic 8 (0 %).
class ComissoesVariantesTest : public ShellFixture {
protected:
    // A fatal failure in the base SetUp returns from that function alone, so it is checked here
    // before the inserts run against a database that may not be ready. Parents go in before
    // children: mechanics and products, then orders, then the items that point to them by number.
    void SetUp() override
    {
        ShellFixture::SetUp();
        if (HasFatalFailure())
            return;
        Exec(QStringLiteral(R"(
            insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO, ACODEMPRESA, TIPO, LVENDEDOR) values (12, 'VENDEDORA', '1', 'U', 'T');
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, NCOMISSAO, INATIVO) values (7, 'JOSE', 'ZECA', '1', 10, 'F');
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, NCOMISSAO, INATIVO) values (8, 'BENTO', 'BENTAO', '1', 0, 'F');
            insert into PRODUTOS (ACODEMPRESA, ID, AUNIDADE, ACODPRODUTO, ADESCRICAO, NPRECOVENDA, TIPOPRODUTO)
              values ('1', 1, 'UN', '300', 'INSTALACAO', 100, '3');
            insert into PRODUTOS (ACODEMPRESA, ID, AUNIDADE, ACODPRODUTO, ADESCRICAO, NPRECOVENDA, TIPOPRODUTO)
              values ('1', 2, 'UN', '200', 'MAO DE OBRA', 100, '2');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, DATACONCLUSAO, PERCENTUALDESCONTO, ACODUSUARIO)
              values (1, 1, 'R', 'P', '1', '2024-03-01 08:00:00', '2024-03-02 10:00:00', 10, 12);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, DATACONCLUSAO, PERCENTUALDESCONTO, ACODUSUARIO)
              values (2, 2, 'R', 'Y', '1', '2024-03-01 08:00:00', '2024-03-03 10:00:00', 0, 1);
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, MECANICO_ID) values (1, 1, '300', 2, 100, 5, 7);
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, MECANICO_ID) values (2, 1, '200', 1, 1000, 0, 7);
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, MECANICO_ID) values (3, 2, '300', 1, 50, 0, 8);
            commit;
        )"));
    }

    // Prepares the report once and joins the texts of three named items into one list, column
    // after column: all codes, then all values, then all commissions. Two mechanics therefore read
    // "007", "008", "190,00", "50,00", "20,00", "0,00", not mechanic by mechanic. A line too many
    // or too few in one column shifts the rest and fails the comparison.
    static QStringList Linhas(TReport& report, const char* codigo, const char* valor, const char* comissao)
    {
        const TReportDocument& document = report.Prepare();
        return TextosImpressos(document, QString::fromLatin1(codigo)) + TextosImpressos(document, QString::fromLatin1(valor))
               + TextosImpressos(document, QString::fromLatin1(comissao));
    }
};

// Both conclusion dates, 2 and 3 March, lie inside this month, so no order of the seed drops out
// of these tests on account of its conclusion date.
const QDate kInicio(2024, 3, 1);
const QDate kFim(2024, 3, 31);

TEST_F(ComissoesVariantesTest, EachEditionTakesItsItemsAndFormula)
{
    // Item 1 gives 2 x 100,00 = 200,00, less 5 % = 190,00, less the order's 10 % = 171,00, and 10
    // % of that is 17,10. The 1.000,00 item, whose product has TIPOPRODUTO '2', is not expected
    // here, nor is mechanic 8.
    auto analitico = TqrComissoes_Servicos_Analitico::Criar(kInicio, kFim, 1, 0, 0);
    EXPECT_EQ(Linhas(*analitico, "qrlCodMecanico", "qrdbvr_servico", "qrdbvr_comissao"),
              (QStringList{"007", "171,00", "17,10"}));
    // The variant stops at the item discount, 190,00, and leaves out the order's 10 %. Its
    // commission comes from the undiscounted 200,00, hence 20,00 and not 19,00. Order 2 in state
    // "Y" counts here, so mechanic 8 appears with 50,00 and a commission of 0,00.
    auto analiticoVariante = TqrComissoes_Servicos_Analitico_RM_Marvesa::Criar(kInicio, kFim, 1, 0, 0);
    EXPECT_EQ(Linhas(*analiticoVariante, "qrlCodMecanico", "qrdbvr_servico", "qrdbvr_comissao"),
              (QStringList{"007", "008", "190,00", "50,00", "20,00", "0,00"}));
    // Both services of mechanic 7 add up here, each after the order discount: 171,00 + 900,00 =
    // 1.071,00, with a commission of 107,10.
    auto sintetico = TqrComissoes_Servicos_Sintetico::Criar(kInicio, kFim, 1, 0);
    EXPECT_EQ(Linhas(*sintetico, "qrdbmecanico_id", "qrdbvr_servicos_desconto", "qrdbnvr_comissao"),
              (QStringList{"007", "1.071,00", "107,10"}));
    // The synthetic variant prints the undiscounted 2 x 100,00 and 10 % of it, without the
    // 1.000,00 service. Unlike its analytic counterpart it has no line for mechanic 8.
    auto sinteticoVariante = TqrComissoes_Servicos_Sintetico_RM_Marvesa::Criar(kInicio, kFim, 1, 0);
    EXPECT_EQ(Linhas(*sinteticoVariante, "qrdbmecanico_id", "qrdbvr_servicos_desconto", "qrdbnvr_comissao"),
              (QStringList{"007", "200,00", "20,00"}));
}

TEST_F(ComissoesVariantesTest, VariantsShowASalespersonHisOwnOrdersOnly)
{
    // The reports take the user from the shared Usuarios() record and not from a parameter, so
    // user 12 must be open before they are created. The assertion ends the test if the user can't
    // be found, as the lists below would then belong to somebody else.
    ASSERT_TRUE(Usuarios().OpenByKey(12));
    // Order 2 was entered by user 1, so its "008", 50,00 and 0,00 disappear from the list that the
    // same call gives in the test above.
    auto variante = TqrComissoes_Servicos_Analitico_RM_Marvesa::Criar(kInicio, kFim, 1, 0, 0);
    EXPECT_EQ(Linhas(*variante, "qrlCodMecanico", "qrdbvr_servico", "qrdbvr_comissao"),
              (QStringList{"007", "190,00", "20,00"}));
    // Status 3 instead of 1 widens the choice of orders, yet the result must stay at order 1, the
    // one this user entered.
    auto sintetico = TqrComissoes_Servicos_Sintetico_RM_Marvesa::Criar(kInicio, kFim, 3, 0);
    EXPECT_EQ(Linhas(*sintetico, "qrdbmecanico_id", "qrdbvr_servicos_desconto", "qrdbnvr_comissao"),
              (QStringList{"007", "200,00", "20,00"}));
}

TEST_F(ComissoesVariantesTest, FollowUpSheetOfEditionsFiveAndThirtySeven)
{
    const struct {
        int edicao;
        const char* titulo;
        // Tells whether the period line and the mechanic's nickname are printed; the two come and
        // go together.
        bool periodo;
    } casos[] = {
        {16, "RELATÓRIO DE COMISSÕES SOBRE SERVICOS - CONCLUIDAS", true},
        {5, "RELATÓRIO DE ACOMPANHAMENTO", false},
        {37, "RELATÓRIO DE ACOMPANHAMENTO", false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.edicao);
        // The edition is chosen through the shared configuration, not through Criar. It is set
        // before the report is created and stays in force during Prepare, so both steps work with
        // the same number.
        Config().SetCodCliente(caso.edicao);
        // The filter on mechanic 7 leaves a single group, so a nickname count of 1 or 0 is exact.
        auto report = TqrComissoes_Servicos_Analitico_RM_Marvesa::Criar(kInicio, kFim, 1, 7, 0);
        const TReportDocument& document = report->Prepare();
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrlTitulo")), QStringList{QString::fromUtf8(caso.titulo)});
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrlPeriodo")).size(), caso.periodo ? 1 : 0);
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrdbApelido")).size(), caso.periodo ? 1 : 0);
        // The code is expected in all three cases: the follow-up sheet drops the period and the
        // nickname but still identifies the mechanic.
        EXPECT_EQ(TextosImpressos(document, QStringLiteral("qrlCodMecanico")), QStringList{"007"});
    }
}

// The variants head the page themselves: never the e-mail line, even when the shop asks for it;
// only the synthetic one moves the texts into the place of a missing logo; and a failing query
// reaches the caller instead of a warning.
TEST_F(ComissoesVariantesTest, VariantsHeadThePageThemselves)
{
    Exec(QStringLiteral("update CADEMP set ANOMEFANTASIA = 'OFICINA UM', AEMAIL = 'contato@oficinaum.com.br', "
                        "GLOGOTIPO = null where ACODEMP = 1; "
                        "update TABPARAM set IMPRIMIR_EMAIL_NOS_RELATORIOS = 'T'; commit;"));
    // The parameter table was changed by direct SQL, so the configuration must be read again for
    // the e-mail option to take effect.
    Config().Load();
    // The company as read at start-up: the analytic variant prints the data as it stands.
    Empresas().cdsDados.Close();
    // Closing and reopening fetches the changed company row. Locate then makes company 1 the
    // current record, from which the header texts are read.
    Empresas().cdsDados.Open();
    Empresas().cdsDados.Locate(QStringLiteral("ACODEMP"), 1);
    auto analitico = TqrComissoes_Servicos_Analitico_RM_Marvesa::Criar(kInicio, kFim, 1, 0, 0);
    auto sintetico = TqrComissoes_Servicos_Sintetico_RM_Marvesa::Criar(kInicio, kFim, 1, 0);
    const struct {
        // Borrowed pointers to the common base: analitico and sintetico keep ownership and have to
        // outlive the loop.
        TqrGenHeader* report;
        double deslocamento;  // the trade name's distance from the left margin
    } casos[] = {{analitico.get(), PxToMm(88)}, {sintetico.get(), 0}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.report->Titulo.toStdString());
        const TReportDocument& document = caso.report->Prepare();
        ASSERT_GE(document.PageCount(), 1);
        const TReportPage& page = document.Pages.at(0);
        const TReportItem* fantasia = page.Find(QStringLiteral("QRDBText5"));
        ASSERT_NE(fantasia, nullptr);
        EXPECT_EQ(fantasia->Text(), QStringLiteral("OFICINA UM"));
        // With no logo, the analytic variant keeps the trade name 88 pixels in from the margin,
        // while the synthetic one starts it at the margin itself. The tolerance of 0.01 absorbs
        // rounding in the conversion to millimetres.
        EXPECT_NEAR(fantasia->Rect.left(), caso.report->Margins.left() + caso.deslocamento, 0.01);
        EXPECT_EQ(page.Find(QStringLiteral("qrdbEmail")), nullptr);

        // This comes last in the loop body because it replaces the report's own query. The page
        // checks above need the document from the working one.
        caso.report->qryDados.SetSQL(QStringLiteral("select * from TABELA_INEXISTENTE"));
        EXPECT_ANY_THROW(caso.report->Prepare());
    }
}

}  // namespace
