/*
 * Checks the extras around an order item: the low-stock alert, the offer of a purchase request,
 * the grid colours and the product photo data. The first three tests call plain functions with
 * literal inputs and need no database. The fixture tests work on real rows: the parameters and the
 * product are loaded, the offer opens a dialog answered through seam_, and an open request for the
 * product keeps that dialog from opening again.
 */
#include <QLabel>

#include "core/config/Config.h"
#include "core/errors/Errors.h"
#include "orders/forms/CadOrcamentosItensExtras.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "products/pesquisa/ProductImageData.h"
#include "products/produtos/dmBaseProdutos.h"
#include "products/solicitacoes/fmCadSolicitacoesComprasSimplificado.h"
#include "tests/orders/forms/CadOrcamentosTestSupport.h"

namespace {

// googletest does not allow TEST and TEST_F in one suite, so the database tests have a suite name
// of their own.
class CadOrcamentosItensExtrasTest : public CadOrcamentosFixture {};

TEST(CadOrcamentosItensExtras, AlertThresholds)
{
    struct TCaso {
        int tipo;
        double disponivel, qtde, minimo, ponto;
        bool alerta;
    };
    // The stock left is disponivel - qtde. Type 2 alerts when it is at or below minimo: 6 - 1 = 5
    // against 5 alerts, 7 - 1 = 6 does not. Type 1 alerts when it is strictly below the larger of
    // minimo and ponto: with 5 and 4 the limit is 5, so 9 - 4 = 5 stays quiet and 9 - 5 = 4
    // alerts.
    const TCaso casos[] = {
        {2, 6, 1, 5, 0, true},   // falls to the minimum
        {2, 7, 1, 5, 0, false},
        {2, 6, 1, 5, 9, true},   // the reorder point plays no part
        {1, 9, 2, 5, 8, true},   // 7 is below the reorder point 8
        {1, 9, 1, 5, 8, false},  // 8 is not below 8
        {1, 9, 4, 5, 4, false},  // the minimum is the larger: 5 is not below 5
        {1, 9, 5, 5, 4, true},
    };
    for (const TCaso& c : casos) {
        EXPECT_EQ(AlertaFaltaEstoque(c.tipo, c.disponivel, c.qtde, c.minimo, c.ponto), c.alerta)
            << c.tipo << " " << c.disponivel << " " << c.qtde;
    }
}

TEST(CadOrcamentosItensExtras, OfferTextsBySinglePluralAndNoStock)
{
    // A quantity already bought takes precedence: the text speaks of it and the alert is red
    // whether the last argument is 3 or 0. The quantity also picks the singular or plural wording.
    const TOfertaSolicitacao um = MontarOfertaSolicitacao(1, QStringLiteral("UN"), QStringLiteral("Hoje"), 3);
    EXPECT_TRUE(um.AlertaVermelho);
    EXPECT_EQ(um.Mensagem, QStringLiteral("Atenção!\r\nJá existe 1 UN comprada. (Previsão de entrega: Hoje)\r\n"
                                          "Deseja realizar uma solicitação de compra?"));
    const TOfertaSolicitacao tres = MontarOfertaSolicitacao(3, QStringLiteral("JG"), QStringLiteral("2 dia(s)"), 0);
    EXPECT_TRUE(tres.AlertaVermelho);
    EXPECT_EQ(tres.Mensagem, QStringLiteral("Atenção!\r\nJá existem 3 JG compradas. (Previsão de entrega: 2 dia(s))\r\n"
                                            "Deseja realizar uma solicitação de compra?"));
    // With nothing bought, the last argument decides: 0 gives the no-stock text, while 2 gives an
    // empty message.
    const TOfertaSolicitacao nada = MontarOfertaSolicitacao(0, QStringLiteral("UN"), QStringLiteral("Sem previsão"), 0);
    EXPECT_FALSE(nada.AlertaVermelho);
    EXPECT_EQ(nada.Mensagem, QStringLiteral("Atenção!\r\nNão há estoque disponível pra venda deste item.\r\n"
                                            "Deseja realizar uma solicitação de compra?"));
    EXPECT_TRUE(MontarOfertaSolicitacao(0, QStringLiteral("UN"), QString(), 2).Mensagem.isEmpty());
}

TEST(CadOrcamentosItensExtras, GridColours)
{
    struct TCaso {
        const char* status;
        bool selecionado, temSolicitacao;
        const char *sc, *aprov;
        QColor fundo;
        bool riscado, negrito;
    };
    // Status C keeps one colour with or without selection and request. For E with a request, sc
    // and aprov pick the colour and the selection its shade: P/P is (255, 159, 17) selected and
    // (255, 183, 74) otherwise. Approval R is the exception, with (244, 96, 96) for both, a colour
    // that unselected C/A shares. A/P is the one pair struck out.
    const TCaso casos[] = {
        {"C", false, true, "P", "A", QColor(255, 202, 202), false, false},  // cancelled, whatever its request
        {"C", true, false, "", "", QColor(255, 202, 202), false, false},
        {"F", false, false, "", "", QColor(255, 207, 159), false, false},
        {"E", true, true, "A", "P", QColor(230, 230, 230), true, false},
        {"E", true, true, "P", "P", QColor(255, 159, 17), false, false},
        {"E", true, true, "C", "P", QColor(255, 91, 91), false, false},
        {"E", true, true, "F", "P", QColor(67, 222, 71), false, false},
        {"E", true, true, "A", "R", QColor(244, 96, 96), false, true},
        {"E", true, true, "A", "A", QColor(38, 146, 225), false, false},
        {"E", true, true, "P", "A", QColor(255, 146, 36), false, true},
        {"E", true, true, "F", "A", QColor(48, 165, 109), false, true},
        {"E", false, true, "A", "P", QColor(Qt::white), true, false},
        {"E", false, true, "P", "P", QColor(255, 183, 74), false, false},
        {"E", false, true, "C", "P", QColor(255, 128, 128), false, false},
        {"E", false, true, "F", "P", QColor(131, 233, 133), false, false},
        {"E", false, true, "C", "R", QColor(244, 96, 96), false, true},
        {"E", false, true, "A", "A", QColor(70, 162, 230), false, false},
        {"E", false, true, "P", "A", QColor(255, 168, 81), false, true},
        {"E", false, true, "C", "A", QColor(244, 96, 96), false, true},
        {"E", false, true, "F", "A", QColor(53, 181, 120), false, true},
    };
    for (const TCaso& c : casos) {
        // The rows have no names, so the trace is put together from their inputs, as in "E sel
        // A/P".
        SCOPED_TRACE(std::string(c.status) + (c.selecionado ? " sel " : " ") + c.sc + "/" + c.aprov);
        const TCorItemGrade cor = CorItemGrade(QLatin1String(c.status), c.selecionado, c.temSolicitacao,
                                               QLatin1String(c.sc), QLatin1String(c.aprov));
        ASSERT_TRUE(cor.Valid);
        EXPECT_EQ(cor.Fundo, c.fundo);
        EXPECT_EQ(cor.Riscado, c.riscado);
        EXPECT_EQ(cor.NegritoBranco, c.negrito);
    }
    // A selected item without a request, or a regular item without one, keeps the grid's colours.
    EXPECT_FALSE(CorItemGrade(QStringLiteral("E"), true, false, QStringLiteral("A"), QStringLiteral("A")).Valid);
    EXPECT_FALSE(CorItemGrade(QStringLiteral("E"), false, false, QString(), QString()).Valid);
}

TEST_F(CadOrcamentosItensExtrasTest, TheOfferOpensOnlyWithoutAnOpenRequest)
{
    // Alert type 2 with a minimum of 5 means that launching 1 raises the alert while 6 or fewer
    // are available, since 6 - 1 = 5.
    Exec(QStringLiteral("update TABPARAM set TIPO_ALERTA_FALTA_ESTOQUE = 2, MODELO_TELA_SOLICITACAO_COMPRA = 0; "
                        "update PRODUTOS set NESTOQUEMIN = 5 where ACODPRODUTO = '000010'; commit;"));
    Config().Load();
    TOrdemServicoTeste form;
    form.Abrir();
    ASSERT_TRUE(form.CarregarPedido(300));
    TBaseProdutos produtos;
    ASSERT_TRUE(produtos.OpenByKey(QStringLiteral("000010")));

    QString mensagem;
    // Queued before the offer, since the dialog opens and closes inside that call; its label has
    // to be copied out there.
    seam_->ReplyDialog([&](QDialog& dialog) {
        mensagem = static_cast<TfrmCadSolicitacoesComprasSimplificado&>(dialog).lblInfo->text();
    });
    form.OfferSolicitacaoCompra(produtos, 1);
    ASSERT_EQ(seam_->Dialogs().size(), 1u);
    EXPECT_EQ(seam_->Dialogs()[0].Name, QStringLiteral("frmCadSolicitacoesComprasSimplificado"));
    EXPECT_TRUE(mensagem.contains(QStringLiteral("Não há estoque disponível pra venda deste item.")))
        << mensagem.toStdString();

    // An open request of the product: nothing is offered.
    Exec(QStringLiteral("insert into SOLICITACOES_COMPRAS (ID, ACODEMPRESA, STATUS, CODIGO_PRODUTO) "
                        "values (900, '1', 'A', '000010'); commit;"));
    // No reply is queued this time; the dialog count staying at 1 shows that none opened.
    form.OfferSolicitacaoCompra(produtos, 1);
    EXPECT_EQ(seam_->Dialogs().size(), 1u);
}

TEST_F(CadOrcamentosItensExtrasTest, PhotosNeedAnItem)
{
    // An empty code raises an error instead of giving back empty data; ADD_FAILURE reports the
    // case where the call returns normally.
    try {
        DadosFotoProduto(QString());
        ADD_FAILURE();
    } catch (const ERecNotFoundError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Informe um item válido e tente novamente"));
    }
    const TProductImageData data = DadosFotoProduto(QStringLiteral("000010"));
    EXPECT_EQ(data.Descricao, QStringLiteral("FILTRO DE OLEO"));
    EXPECT_EQ(data.CodBarras, QStringLiteral("7891000100103"));
    // The other store's product of the same code is not this store's.
    EXPECT_EQ(DadosFotoProduto(QStringLiteral("ABC")).Descricao, QStringLiteral("PASTILHA DE FREIO"));
}

}  // namespace
