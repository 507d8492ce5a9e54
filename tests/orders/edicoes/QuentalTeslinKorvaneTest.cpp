/*
 * Checks where the Quental, Teslin and Korvane editions depart from the standard order rules,
 * partly through the controllers alone and partly through windows driven by simulated keys and
 * clicks. Settings a case depends on are written and loaded before the controller or window is
 * built. A test then starts or loads an order, sets a field or types in a box, and looks at the
 * datasets, the tables or the state of the boxes. Replies to questions and dialogs are queued on
 * the seam before the step that raises them.
 */
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolBar>
#include <memory>

#include "core/config/Config.h"
#include "core/settings/LocalConfig.h"
#include "orders/edicoes/CadOrcamentosQuental.h"
#include "orders/edicoes/CadOrcamentosTeslin.h"
#include "orders/edicoes/fmCadOrcamentos_Korvane.h"
#include "orders/edicoes/fmCadOrcamentos_Quental.h"
#include "orders/edicoes/fmCadOrcamentos_Teslin.h"
#include "orders/forms/CadOrcamentosCabecalho.h"
#include "orders/forms/CadOrcamentosItens.h"
#include "orders/forms/fmDlgCheckList.h"
#include "platform/data/Field.h"
#include "platform/rtl/Variants.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "tests/orders/forms/CadOrcamentosTestSupport.h"

namespace {

class EdicoesTest : public CadOrcamentosJanelaFixture {
protected:
    // Takes the text of an SQL set clause, such as "COD_CLIENTE = 16", and reloads Config after
    // the commit. Call it before building the controller or window that should follow the new
    // values.
    void Parametros(const QString& atribuicoes)
    {
        Exec(QStringLiteral("update TABPARAM set %1; commit;").arg(atribuicoes));
        Config().Load();
    }
};

TEST_F(EdicoesTest, QuentalPlateExitDoesNothingInSomeEditionsAndTheBaseRulesInOthers)
{
    // COD_CLIENTE selects the edition: 16 and 25 leave the plate alone, 15 follows the base rules.
    for (const auto& [edicao, regras] : std::vector<std::pair<int, bool>>{{16, false}, {25, false}, {15, true}}) {
        SCOPED_TRACE(edicao);
        Parametros(QStringLiteral("COD_CLIENTE = %1").arg(edicao));
        TCadOrcamentosQuentalController form;
        form.Abrir();
        form.Novo();
        int escolhas = 0;
        // An empty plate of a quote: the base rules offer the temporary vehicle.
        form.Cabecalho().EscolherVeiculoNaoCadastrado = [&escolhas] {
            ++escolhas;
            // The answer 2 accepts the offer, which is why edition 15 ends with the plate XXX9999.
            // In 16 and 25 the callback is not reached and the plate stays empty.
            return 2;
        };
        form.PlacaSaida();
        EXPECT_EQ(escolhas, regras ? 1 : 0);
        EXPECT_EQ(form.Pedido.FieldByName(QStringLiteral("PLACA")).AsString(), regras ? QStringLiteral("XXX9999") : QString());
        form.Pedido.Cancel();
    }
}

TEST_F(EdicoesTest, TeslinTakesTheFirstProductOfTheReferenceOnYes)
{
    // The new product has a bar code of its own and the reference REF-1. Typing 7890077 therefore
    // finds FILTRO SIMILAR, while a search by the reference reaches FILTRO DE OLEO first.
    Exec(QStringLiteral("insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, ACODBARRAS, AREFERENCIA, "
                        "NPRECOVENDA, TIPOPRODUTO) values (7, '000077', 'FILTRO SIMILAR', 'UN', '1', '7890077', 'REF-1', 20, '1'); "
                        "commit;"));
    Parametros(QStringLiteral("LREFERENCIAOUCODIGO = 'T'"));
    // This switch lives in the local settings, not in TABPARAM, so it is written apart from
    // Parametros. It lets the typed 7890077 be read as a bar code.
    GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), true);
    for (const auto& [resposta, esperado] : std::vector<std::pair<QMessageBox::StandardButton, QString>>{
             {QMessageBox::Yes, QStringLiteral("FILTRO DE OLEO")}, {QMessageBox::No, QStringLiteral("FILTRO SIMILAR")}}) {
        TfrmCadOS_Teslin form;
        form.Novo();
        // CodigoProdutoSaida asks its question before it returns, so the reply has to be waiting
        // by then.
        seam_->ReplyMessage(resposta);
        form.Itens().Linha.Codigo = QStringLiteral("7890077");
        form.Itens().CodigoProdutoSaida();
        // The last message is taken because the seam keeps those of the earlier round too.
        EXPECT_EQ(seam_->Messages().back().Text, QStringLiteral("Pesquisar por Referência Mãe?"));
        EXPECT_EQ(seam_->Messages().back().Title, QStringLiteral("Atenção"));
        EXPECT_EQ(form.Itens().Linha.Descricao, esperado);
        form.Controller().Pedido.Cancel();
    }
}

TEST_F(EdicoesTest, TeslinSavesAnItemOnlyChangeWithoutTheBaseChecks)
{
    TCadOSTeslinController form;
    form.Abrir();
    ASSERT_TRUE(form.CarregarPedido(300));
    // Only the item is edited and the header stays untouched, which is the case the edition's own
    // save has to recognise as a change.
    ASSERT_TRUE(form.Items.Locate(QStringLiteral("ITEM_ID"), 1));
    form.Items.Edit();
    form.Items.FieldByName(QStringLiteral("QTDE")).SetAsFloat(4);
    form.Items.Post();
    seam_->ReplyMessage(QMessageBox::Yes);
    ASSERT_TRUE(form.Salvar());
    // The confirmation is the first message of the test, so nothing was asked or refused ahead of
    // it.
    EXPECT_EQ(seam_->Messages().front().Text, QStringLiteral("Confirma a gravação da Ordem de Serviço?"));
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("select QTDE from ITEMSPEDIDO where PEDIDO_ID = 5 and ITEM_ID = 1")).toDouble(), 4);
    EXPECT_TRUE(form.Pedido.IsEmpty());

    // No situation: the edition's own save does not ask for it.
    ASSERT_TRUE(form.CarregarPedido(300));
    // The header is left in edit state with no Post, so Salvar itself has to take in the cleared
    // situation.
    form.Pedido.Edit();
    form.Pedido.FieldByName(QStringLiteral("SITUACAO")).Clear();
    seam_->ReplyMessage(QMessageBox::Yes);
    ASSERT_TRUE(form.Salvar());
    // A cleared situation may be stored as null or as blanks; both count as none.
    EXPECT_TRUE(Scalar(QStringLiteral("select SITUACAO from PEDIDOS where ID = 5")).isNull()
                || Scalar(QStringLiteral("select SITUACAO from PEDIDOS where ID = 5")).toString().trimmed().isEmpty());

    // No to the question stores nothing.
    ASSERT_TRUE(form.CarregarPedido(300));
    ASSERT_TRUE(form.Items.Locate(QStringLiteral("ITEM_ID"), 1));
    form.Items.Edit();
    form.Items.FieldByName(QStringLiteral("QTDE")).SetAsFloat(9);
    form.Items.Post();
    seam_->ReplyMessage(QMessageBox::No);
    EXPECT_FALSE(form.Salvar());
    // The table still holds the 4 stored by the first save, not the 9 that was declined.
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("select QTDE from ITEMSPEDIDO where PEDIDO_ID = 5 and ITEM_ID = 1")).toDouble(), 4);
}

TEST_F(EdicoesTest, KorvaneReceptionistFollowsTheUserCode)
{
    TfrmCadOS_Korvane form;
    form.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Vendaria 6.0 - Módulo de Serviços"));
    form.Novo();
    // isVisibleTo tells whether the box would show along with its window, so it does not depend on
    // the window being on screen.
    EXPECT_TRUE(form.edtNomeRecepcionista->isVisibleTo(&form));
    TField& usuario = form.Controller().Pedido.FieldByName(QStringLiteral("ACODUSUARIO"));
    // A known user is followed by one that gives no name, twice: 999 has no user and the last code
    // is null. A name left over from the step before would show up as a failure.
    for (const auto& [codigo, nome] : std::vector<std::pair<QVariant, QString>>{
             {1, QStringLiteral("SUPERVISOR")}, {999, QString()}, {2, QStringLiteral("FERNANDA")}, {VarNull(), QString()}}) {
        // Setting the field is enough; the box has the new name by the time SetValue returns, with
        // no events processed in between.
        usuario.SetValue(codigo);
        EXPECT_EQ(form.edtNomeRecepcionista->text(), nome);
    }
    form.Controller().Pedido.Cancel();

    TfrmCadOrcamentos_Korvane quote;
    quote.show();
    quote.Novo();
    QCoreApplication::processEvents();
    EXPECT_FALSE(quote.edtNomeRecepcionista->isVisibleTo(&quote));
    quote.Controller().Pedido.Cancel();
}

// Leaving the plate box of the window runs the edition's plate rule once: none in edition 16, the
// standard rules (an empty plate offers the temporary vehicle) in edition 15.
TEST_F(EdicoesTest, QuentalPlateBoxRunsTheEditionsRuleOnce)
{
    for (const auto& [edicao, escolhasEsperadas] : std::vector<std::pair<int, int>>{{16, 0}, {15, 1}}) {
        SCOPED_TRACE(edicao);
        Parametros(QStringLiteral("COD_CLIENTE = %1").arg(edicao));
        TfrmCadOrcamentos_Quental form;
        Mostrar(form);
        QTest::keyClick(&form, Qt::Key_F10);
        int escolhas = 0;
        // The callback is set after F10 has started the order, so only offers made from here on
        // are counted. An exact count of 1 also rules out the rule running twice for one exit.
        form.Controller().Cabecalho().EscolherVeiculoNaoCadastrado = [&escolhas] {
            ++escolhas;
            return 2;
        };
        Digitar(form.edtPlaca, QString());
        EXPECT_EQ(escolhas, escolhasEsperadas);
        form.Controller().Pedido.Cancel();
    }
}

// The Quental service order shows "CheckList" on its tool bar (the quote does not); it opens the
// car check-list of the order.
TEST_F(EdicoesTest, QuentalServiceOrderOpensTheCheckListFromItsToolBar)
{
    {
        // The inner block destroys the quote window before the service order window opens.
        TfrmCadOrcamentos_Quental orcamento;
        Mostrar(orcamento);
        // widgetForAction gives null for an action the bar does not hold, so the quote's bar has
        // the button too, only hidden.
        EXPECT_FALSE(orcamento.ToolBar1->widgetForAction(orcamento.actCheckList)->isVisible());
    }

    TfrmCadOS_Quental form;
    Mostrar(form);
    Digitar(form.edtOrcamento, QStringLiteral("300"));
    // Digitar ends by leaving the box, so the focus goes back to it before Enter loads the order.
    form.edtOrcamento->setFocus();
    QTest::keyClick(form.edtOrcamento, Qt::Key_Return);
    ASSERT_TRUE(form.Panel2->isVisible());
    QWidget* botao = form.ToolBar1->widgetForAction(form.actCheckList);
    ASSERT_TRUE(botao && botao->isVisible());
    // isVisible stays true for a widget clipped away by its parent; a non-empty region means part
    // of the button can really be clicked.
    EXPECT_FALSE(botao->visibleRegion().isEmpty());
    QString placa;
    // The dialog runs inside the click below, so its reply is queued first. The plate is read
    // before Cancel closes the dialog. A failed assertion leaves only this lambda, and the empty
    // plate then fails the last check.
    seam_->ReplyDialog([&placa](QDialog& janela) {
        auto* dialogo = dynamic_cast<TfrmDlgCheckList*>(&janela);
        ASSERT_TRUE(dialogo);
        placa = dialogo->edtPlaca->text();
        QTest::mouseClick(dialogo->btnCancela, Qt::LeftButton);
    });
    QTest::mouseClick(botao, Qt::LeftButton);
    EXPECT_TRUE(seam_->AllRepliesUsed());
    EXPECT_EQ(placa, QStringLiteral("ABC1234"));
}

// Teslin: a product found shows its description in a closed silver box; a service opens the box
// white with the focus in it, and the description typed is the item's; after the launch the box
// is silver again.
TEST_F(EdicoesTest, TeslinServiceTakesTheDescriptionTyped)
{
    // With bar codes off, 000010 and SRV1 are typed as product codes.
    GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), false);
    const QColor prata(192, 192, 192);
    for (const bool os : {false, true}) {
        SCOPED_TRACE(os);
        std::unique_ptr<TfrmCadOrcamentos> form;
        if (os)
            form = std::make_unique<TfrmCadOS_Teslin>();
        else
            form = std::make_unique<TfrmCadOrcamentos_Teslin>();
        Mostrar(*form);
        QTest::keyClick(form.get(), Qt::Key_F10);
        PreencherCabecalho(form->Controller());
        TkwEdit* descricao = form->edtDescricao;

        Digitar(form->edtCodProduto, QStringLiteral("000010"));
        EXPECT_EQ(descricao->text(), QStringLiteral("FILTRO DE OLEO"));
        // Base is the palette colour behind the text of an edit box.
        EXPECT_EQ(descricao->palette().color(QPalette::Base), prata);
        EXPECT_TRUE(descricao->isReadOnly());
        EXPECT_NE(QApplication::focusWidget(), descricao);

        Digitar(form->edtCodProduto, QStringLiteral("SRV1"));
        EXPECT_EQ(descricao->palette().color(QPalette::Base), QColor(Qt::white));
        EXPECT_FALSE(descricao->isReadOnly());
        ASSERT_EQ(QApplication::focusWidget(), descricao);
        // Selecting everything makes the typed text replace the service's registered description
        // instead of adding to it.
        descricao->selectAll();
        QTest::keyClicks(descricao, QStringLiteral("TROCA DO FILTRO"));
        QTest::keyClick(descricao, Qt::Key_Tab);
        Digitar(form->edtQtde, QStringLiteral("1"));
        // The price is typed by hand, not with Digitar, because Enter must be pressed while still
        // in the box.
        form->edtValorUnit->setFocus();
        form->edtValorUnit->selectAll();
        QTest::keyClicks(form->edtValorUnit, QStringLiteral("80"));
        // A service goes on to its technician, and is launched from there.
        QTest::keyClick(form->edtValorUnit, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), form->edtTecServico);
        QTest::keyClicks(form->edtTecServico, QStringLiteral("7"));
        QTest::keyClick(form->edtTecServico, Qt::Key_Return);
        // Lets events queued by the launch run before the items and the box are read.
        QCoreApplication::processEvents();

        TDataSet& items = form->Controller().Items;
        ASSERT_FALSE(items.IsEmpty());
        EXPECT_EQ(items.FieldByName(QStringLiteral("PRODUTO_ID")).AsString().trimmed(), QStringLiteral("SRV1"));
        // The typed description is kept on the order's line, in DESCR_SERVICO, beside the product
        // code SRV1.
        EXPECT_EQ(items.FieldByName(QStringLiteral("DESCR_SERVICO")).AsString(), QStringLiteral("TROCA DO FILTRO"));
        EXPECT_EQ(descricao->palette().color(QPalette::Base), prata);
        EXPECT_TRUE(descricao->isReadOnly());
        items.Cancel();
        form->Controller().Pedido.Cancel();
    }
    GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), true);
}

}  // namespace
