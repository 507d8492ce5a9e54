/*
 * Covers what the Marvesa edition adds to the order screens: a log row for each stored change of
 * an item, a confirmation before a service order is saved, padded product codes and a blinking
 * warning about a missing invoice e-mail. Most tests drive the controller directly: load or start
 * an order, change its items, queue the answer to the question, then save and compare the
 * database. The code box and the warning are tested on the real form, because focus, combo box and
 * timer take part in them.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/config/Config.h"
#include "core/settings/LocalConfig.h"
#include "orders/edicoes/CadOrcamentosMarvesa.h"
#include "orders/edicoes/fmCadOrcamentos_Marvesa.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwDbValueCombobox.h"
#include "tests/orders/forms/CadOrcamentosTestSupport.h"

namespace {

class MarvesaTest : public CadOrcamentosFixture {
protected:
    // The log rows of the order as "tipo:quantity:price:product:number:user".
    QStringList Movimentos() const
    {
        // The casts give both amounts two decimals, so 3 reads as "3.00", and trim removes padding
        // from the product code. Rows with the same time are ordered by product, which keeps the
        // list stable.
        return Column(QStringLiteral(
            "select TIPO || ':' || cast(NQTDE as numeric(9, 2)) || ':' || cast(NVALOR as numeric(9, 2)) || ':' || trim(ACODPRODUTO) "
            "|| ':' || COD_OS || ':' || USUARIO_ID "
            "from MOV_ITENS_OS order by DALTERACAO, ACODPRODUTO"));
    }

    // Changes one field of one item in the form's dataset only; the database keeps the old value
    // until Salvar. ASSERT needs a void function and only leaves this helper, so a missing item
    // also shows up in the caller's own checks.
    static void AlterarItem(TCustomCadOrcamentosController& form, int itemId, const char* campo, double valor)
    {
        ASSERT_TRUE(form.Items.Locate(QStringLiteral("ITEM_ID"), itemId));
        form.Items.Edit();
        form.Items.FieldByName(QLatin1String(campo)).SetAsFloat(valor);
        form.Items.Post();
    }
};

// Each log row holds the difference between stored and new quantity with the price after the
// change. From 2 to 5 gives "S" with 3.00, from 2 to 1 gives "E" with 1.00. A change of discount
// or price alone is still logged, as "S" with 0.00.
TEST_F(MarvesaTest, EveryStoredChangeOfAnItemIsLoggedWithTheOrdersNumber)
{
    struct TCaso {
        const char* Nome;
        std::function<void(TCustomCadOrcamentosController&)> Alterar;
        QStringList Esperado;
    };
    const std::vector<TCaso> casos = {
        {"quantity raised", [](TCustomCadOrcamentosController& f) { AlterarItem(f, 1, "QTDE", 5); },
         {"S:3.00:25.50:000010:300:1"}},
        {"quantity lowered", [](TCustomCadOrcamentosController& f) { AlterarItem(f, 1, "QTDE", 1); },
         {"E:1.00:25.50:000010:300:1"}},
        {"discount only", [](TCustomCadOrcamentosController& f) { AlterarItem(f, 1, "DESCONTO", 5); },
         {"S:0.00:25.50:000010:300:1"}},
        {"new price", [](TCustomCadOrcamentosController& f) { AlterarItem(f, 1, "VALORUNIT", 30); },
         {"S:0.00:30.00:000010:300:1"}},
        {"deleted", [](TCustomCadOrcamentosController& f) {
             // Removing an item logs its whole quantity as "E", here the 4 units of ABC.
             ASSERT_TRUE(f.Items.Locate(QStringLiteral("ITEM_ID"), 2));
             f.SetMotivoExclusao(2, QStringLiteral("DESISTIU"));
             f.Items.Delete();
         },
         {"E:4.00:80.00:ABC:300:1"}},
        {"added", [](TCustomCadOrcamentosController& f) { AddItem(f, QStringLiteral("000010"), 2, 27, QStringLiteral("1")); },
         {"S:2.00:27.00:000010:300:1"}},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        // Puts order 300 back to a known state, as the cases save for real: the log is emptied,
        // added lines go, item 1 returns to 2 units at 25.50, and item 2 is written again because
        // one case deletes it.
        Exec(QStringLiteral("delete from MOV_ITENS_OS; delete from ITEMSPEDIDO where PEDIDO_ID = 5 and ITEM_ID > 3;"
                            "update ITEMSPEDIDO set QTDE = 2, VALORUNIT = 25.5, DESCONTO = 0 where PEDIDO_ID = 5 and ITEM_ID = 1;"
                            "update or insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE,"
                            "  VALORUNIT, DESCONTO, VR_DESCONTO, STATUS, AUNIDADE) values (5, 2, '1', 'ABC', 'PASTILHA DE FREIO',"
                            "  4, 80, 0, 0, 'E', 'JG') matching (PEDIDO_ID, ITEM_ID); commit;"));
        // A new controller per case, loaded after the reset, so the differences are counted from
        // the values just restored.
        TCadOSMarvesaController form;
        form.Abrir();
        ASSERT_TRUE(form.CarregarPedido(300));
        caso.Alterar(form);
        // Queued in advance, because Salvar asks its question while it runs.
        seam_->ReplyMessage(QMessageBox::Yes);
        ASSERT_TRUE(form.Salvar());
        EXPECT_EQ(Movimentos(), caso.Esperado);
    }
}

// A new order has no number until it is saved, so this guards the order of steps inside Salvar:
// the log rows must be written with the number finally given, not with an empty or provisional
// one.
TEST_F(MarvesaTest, ANewServiceOrderLogsItsItemsUnderTheNumberItWasGiven)
{
    TCadOSMarvesaController form;
    form.Abrir();
    form.Novo();
    PreencherCabecalho(form);
    AddItem(form, QStringLiteral("ABC"), 3, 80, QStringLiteral("1"));
    seam_->ReplyMessage(QMessageBox::Yes);
    ASSERT_TRUE(form.Salvar());
    // The number drawn from the counter inside the save.
    const QString numero = Scalar(QStringLiteral("select NUMERO from PEDIDOS where TIPO = 'R' and ID >= 10")).toString();
    EXPECT_EQ(Movimentos(), QStringList{QStringLiteral("S:3.00:80.00:ABC:%1:1").arg(numero)});
}

TEST_F(MarvesaTest, NoToTheConfirmationLeavesTheFormAsItWas)
{
    TCadOSMarvesaController form;
    form.Abrir();
    ASSERT_TRUE(form.CarregarPedido(300));
    // Gives the save something to lose: the quantity goes from the stored 2 to 5.
    AlterarItem(form, 1, "QTDE", 5);
    seam_->ReplyMessage(QMessageBox::No);
    EXPECT_FALSE(form.Salvar());
    ASSERT_FALSE(seam_->Messages().empty());
    EXPECT_EQ(seam_->Messages().back().Text, QStringLiteral("Confirma a gravação da Ordem de Serviço?"));
    EXPECT_EQ(seam_->Messages().back().Title, QStringLiteral("Salvar Ordem de Serviço"));
    // Nothing stored or cleared: the change waits on screen.
    EXPECT_FALSE(form.Pedido.IsEmpty());
    EXPECT_TRUE(form.TemAlteracoes());
    ASSERT_TRUE(form.Items.Locate(QStringLiteral("ITEM_ID"), 1));
    EXPECT_DOUBLE_EQ(form.Items.FieldByName(QStringLiteral("QTDE")).AsFloat(), 5);
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("select QTDE from ITEMSPEDIDO where PEDIDO_ID = 5 and ITEM_ID = 1")).toDouble(), 2);
    EXPECT_TRUE(Movimentos().isEmpty());
    // Yes afterwards stores the same change.
    seam_->ReplyMessage(QMessageBox::Yes);
    EXPECT_TRUE(form.Salvar());
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("select QTDE from ITEMSPEDIDO where PEDIDO_ID = 5 and ITEM_ID = 1")).toDouble(), 5);
}

TEST_F(MarvesaTest, ProductCodesArePaddedToTheShopsDigits)
{
    Exec(QStringLiteral("update TABPARAM set QTDEDIGCODPRODUTO = 6; commit;"));
    Config().Load();
    TCadOrcamentosMarvesaController controller;
    // With six digits set, only the digits are padded and a leading "P" is not counted: "P12"
    // becomes "P000012". Seven digits are kept whole rather than cut, and an empty code stays
    // empty.
    const std::vector<std::pair<QString, QString>> casos = {
        {"P12", "P000012"}, {"12", "000012"}, {"000010", "000010"}, {"P1234567", "P1234567"}, {"", ""}};
    for (const auto& [digitado, esperado] : casos)
        EXPECT_EQ(controller.FormatarCodigoProduto(digitado), esperado) << digitado.toStdString();
    // What follows the "P" has to be a number; "1X" raises the conversion error instead of passing
    // through unpadded.
    EXPECT_THROW(controller.FormatarCodigoProduto(QStringLiteral("P1X")), EConvertError);

    // Leaving the code box of the form pads it before the product is looked up.
    GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), false);
    TfrmCadOS_Marvesa form;
    form.show();
    // Focus changes reach widgets of the active window only, and the exit handler of the code box
    // depends on them.
    QApplication::setActiveWindow(&form);
    form.Novo();
    form.edtCodProduto->setFocus();
    form.edtCodProduto->setText(QStringLiteral("10"));
    // A real Tab key moves the focus on, so the padding runs through the form's own event and not
    // by a direct call.
    QTest::keyClick(form.edtCodProduto, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.edtCodProduto->text(), QStringLiteral("000010"));
    // The description proves the order of the steps: "10" was padded to "000010" first and the
    // product was then found under that code.
    EXPECT_EQ(form.edtDescricao->text(), QStringLiteral("FILTRO DE OLEO"));
    GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), true);
    // The order started above was never saved and is dropped before the form goes away.
    form.Controller().Pedido.Cancel();
}

// The note type chosen: an invoice ("NF", the second type) for a registered client without its
// invoice e-mail shows the warning and starts its timer while the shop issues invoices; every
// tick shows or hides it; a later choice that no longer wants it hides it and stops the timer.
TEST_F(MarvesaTest, TheInvoiceEmailWarningBlinksWhileWanted)
{
    TfrmCadOS_Marvesa form;
    form.resize(1366, 728);
    form.show();
    QApplication::setActiveWindow(&form);
    form.Novo();
    PreencherCabecalho(form.Controller());
    // The combo box is hidden at this point, so the choices below are made in code rather than by
    // mouse or keyboard.
    EXPECT_TRUE(form.cboTipoNota->isHidden());
    // A new order's note type "N" shows as the invoice.
    EXPECT_EQ(form.cboTipoNota->currentText(), QStringLiteral("NF"));
    EXPECT_EQ(form.lblAvisoEmail->text(), QStringLiteral("Atenção, o E-mail do cliente não foi informado!"));
    EXPECT_TRUE(form.lblAvisoEmail->font().bold());
    EXPECT_EQ(form.Timer1->interval(), 1000);
    // Fires the timer's signal at once, so the test need not wait the real second. It is invoked
    // by name because QTimer's timeout signal is private and cannot be emitted from outside.
    const auto tique = [&form] { QMetaObject::invokeMethod(form.Timer1, "timeout", Qt::DirectConnection); };
    struct TCaso {
        const char* Nome;
        const char* Ajuste;  // SQL run before the choice
        int Tipo;             // the note type chosen: 0 "CF", 1 "NF", 2 "OR"
        QVariant Cliente;
        bool Mostra;
    };
    // The cases build on each other: database and parameters keep what earlier rows set, so their
    // order matters. An e-mail of blanks counts as none. The warning needs the type "NF", a
    // client, no e-mail and EMITE_NFE on; the rows that hide it each lack one of these.
    const TCaso casos[] = {
        {"invoice, no e-mail", "update CLIENTE set EMAIL_NFE = null where ACODCLIENTE = 12; update TABPARAM set EMITE_NFE = 'T'",
         1, 12, true},
        {"sale slip", nullptr, 0, 12, false},
        {"invoice again", nullptr, 1, 12, true},
        {"blank e-mail", "update CLIENTE set EMAIL_NFE = '   ' where ACODCLIENTE = 12", 1, 12, true},
        {"e-mail given", "update CLIENTE set EMAIL_NFE = 'frota@oficina.com.br' where ACODCLIENTE = 12", 1, 12, false},
        {"no e-mail once more", "update CLIENTE set EMAIL_NFE = null where ACODCLIENTE = 12", 1, 12, true},
        {"no invoices issued", "update TABPARAM set EMITE_NFE = 'F'", 1, 12, false},
        {"issued again", "update TABPARAM set EMITE_NFE = 'T'", 1, 12, true},
        {"another type", nullptr, 2, 12, false},
        {"invoice at last", nullptr, 1, 12, true},
        {"no client", nullptr, 1, VarNull(), false},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        // Rows without SQL change only the choice or the client. After SQL the parameters are
        // loaded again, because EMITE_NFE comes from them.
        if (caso.Ajuste) {
            Exec(QString::fromLatin1(caso.Ajuste) + QStringLiteral("; commit;"));
            Config().Load();
        }
        form.Controller().Pedido.FieldByName(QStringLiteral("CLIENTE_ID")).SetValue(caso.Cliente);
        form.cboTipoNota->setCurrentIndex(caso.Tipo);
        // Setting the index in code does not emit activated, which Qt keeps for choices made by
        // the user, so the signal is sent by hand.
        emit form.cboTipoNota->activated(caso.Tipo);
        EXPECT_EQ(form.lblAvisoEmail->isHidden(), !caso.Mostra);
        EXPECT_EQ(form.Timer1->isActive(), caso.Mostra);
        // A stopped timer has no ticks to test, so the blinking is checked only for rows that show
        // the warning.
        if (!caso.Mostra)
            continue;
        // It blinks: every tick turns it off, then on again.
        tique();
        EXPECT_TRUE(form.lblAvisoEmail->isHidden());
        tique();
        EXPECT_FALSE(form.lblAvisoEmail->isHidden());
        // isHidden looks at the label's own flag only; isVisible also needs the widgets around it
        // to be shown.
        EXPECT_TRUE(form.lblAvisoEmail->isVisible());
    }
    form.Controller().Pedido.Cancel();
}

}  // namespace
