/*
 * Drives the quote and service-order forms with key presses, focus changes and queued dialog
 * answers, and compares the result on screen, in the controller's datasets, in the database and in
 * printed PDF text. Two tests work on the controller alone, for stock reservation and the stock
 * check of an item. The form tests share the fixture's seam_, where an answer has to be queued
 * before the key press or action that opens its dialog. Shop parameters changed by SQL are
 * followed by Config().Load() before a form or controller is opened.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "core/config/Config.h"
#include "orders/conclusao/fmMovOS.h"
#include "orders/documentos/uImpressorService.h"
#include "orders/documentos/uImpressorServiceFactory.h"
#include "orders/documentos/uSeamsImpressao.h"
#include "orders/forms/CadOSController.h"
#include "orders/forms/fmCadOrcamentos.h"
#include "products/produtos/dmBaseProdutos.h"
#include "shell/auth/SenhaForm.h"
#include "shell/controls/kwButton.h"
#include "shell/users/dmUsuarios.h"
#include "shell/controls/CustomEdit.h"
#include "tests/orders/forms/CadOrcamentosTestSupport.h"

namespace {

class CadOrcamentosFormTest : public CadOrcamentosJanelaFixture {
protected:
    // Runs the external pdftotext program, with "-" sending the text to standard output. The wait
    // has no time limit; if the program cannot start, the result is an empty string and the text
    // checks fail.
    static QString TextoPdf(const QString& arquivo)
    {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        pdftotext.waitForFinished(-1);
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }
};

}  // namespace

TEST_F(CadOrcamentosFormTest, TheServiceOrderFormLoadsOnlyServiceOrders)
{
    TfrmCadOS form;
    Mostrar(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Ordens de Serviços"));
    EXPECT_EQ(form.actAprovar->text(), QStringLiteral("Aprovar OS"));
    EXPECT_EQ(QApplication::focusWidget(), form.edtOrcamento);

    // Quote 100 is no service order.
    form.edtOrcamento->setText(QStringLiteral("100"));
    // Return in the number box triggers the lookup. A refusal leaves the order panel hidden and
    // the focus in the box, ready for another number.
    QTest::keyClick(form.edtOrcamento, Qt::Key_Return);
    ASSERT_FALSE(seam_->Messages().empty());
    EXPECT_EQ(seam_->Messages().back().Text, QStringLiteral("Ordem de Serviço não cadastrada!!"));
    EXPECT_FALSE(form.Panel2->isVisibleTo(&form));
    EXPECT_EQ(QApplication::focusWidget(), form.edtOrcamento);

    // A settled service order shows the save disabled; an open one enables it when edited.
    Exec(QStringLiteral("update PEDIDOS set STATUS = 'B' where ID = 5; commit;"));
    form.edtOrcamento->setText(QStringLiteral("300"));
    form.edtOrcamento->setFocus();
    QTest::keyClick(form.edtOrcamento, Qt::Key_Return);
    // isVisibleTo asks whether the panel would show if the form did, so the check does not depend
    // on the form being on screen.
    ASSERT_TRUE(form.Panel2->isVisibleTo(&form));
    // Editing is what enables the save for the open order further down; with status B the same
    // call leaves it disabled.
    form.Controller().Pedido.Edit();
    EXPECT_FALSE(form.actSalvar->isEnabled());
    form.Controller().Pedido.Cancel();
    Exec(QStringLiteral("update PEDIDOS set STATUS = 'A' where ID = 5; commit;"));
    // A disabled box would take neither the focus nor the key press.
    form.edtOrcamento->setEnabled(true);
    form.edtOrcamento->setText(QStringLiteral("300"));
    // The same order read again from its box.
    form.edtOrcamento->setFocus();
    QTest::keyClick(form.edtOrcamento, Qt::Key_Return);
    form.Controller().Pedido.Edit();
    EXPECT_TRUE(form.actSalvar->isEnabled());

    // The temporary plate is refused and left empty.
    Digitar(form.edtPlaca, QStringLiteral("XXX9999"));
    EXPECT_EQ(seam_->Messages().back().Text,
              QStringLiteral("Não é possivel fazer uma ordem de serviço com um veículo temporário. Verifique e tente novamente"));
    EXPECT_EQ(seam_->Messages().back().Title, QStringLiteral("Placa do veículo"));
    EXPECT_TRUE(form.Controller().Pedido.FieldByName(QStringLiteral("PLACA")).AsString().trimmed().isEmpty());
    form.Controller().Pedido.Cancel();

    // The conclusion opens loaded with the order on screen.
    QString numero;
    // The reply runs while the dialog is open inside trigger(), so the number is copied out there.
    // Comparing through toInt ignores zero padding: 300 and 000300 both pass.
    seam_->ReplyDialog([&](QDialog& dialog) { numero = static_cast<TfrmMovOS&>(dialog).edtPedido->text(); });
    form.actAprovar->trigger();
    EXPECT_EQ(numero.toInt(), 300);
}

TEST_F(CadOrcamentosFormTest, TheServiceOrderReservesWhenTheShopSaysSo)
{
    for (bool reservar : {false, true}) {
        SCOPED_TRACE(reservar);
        // Both passes start from a stock of 10 and no reservations. MATCHING names the key
        // columns, so a row is updated if present and inserted if not.
        Exec(QStringLiteral("update or insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) "
                            "values ('1', '000010', 1, 10) matching (ACODEMPRESA, ACODPRODUTO, SETOR_ID); "
                            "update or insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) "
                            "values ('1', 'ABC', 1, 10) matching (ACODEMPRESA, ACODPRODUTO, SETOR_ID); commit;"));
        Exec(QStringLiteral("delete from ESTOQ_RESERV; update TABPARAM set RESERVAR_OS_NO_SALVAR = '%1'; commit;")
                 .arg(reservar ? QLatin1Char('T') : QLatin1Char('F')));
        // The parameter was changed directly in the table; loading again brings the new value in
        // before the controller opens.
        Config().Load();
        TCadOSController os;
        os.Abrir();
        ASSERT_TRUE(os.CarregarPedido(300));
        os.Pedido.Edit();
        os.Pedido.FieldByName(QStringLiteral("OBSERVACAO")).SetAsString(QStringLiteral("RESERVA"));
        ASSERT_TRUE(os.Salvar());
        // The expected reservations are 2 of 000010 and 1 of ABC. Sorting by the built text gives
        // a fixed sequence to compare, and trim removes padding from the code.
        const QStringList reservas =
            Column(QStringLiteral("select trim(ACODPRODUTO) || ':' || cast(QUANT as integer) from ESTOQ_RESERV "
                                  "where PEDIDO_ID = 5 order by 1"));
        EXPECT_EQ(reservas, reservar ? (QStringList{"000010:2", "ABC:1"}) : QStringList());
    }
}

TEST_F(CadOrcamentosFormTest, TheStockTestOfALaunchedItem)
{
    TCadOSController os;
    os.Abrir();
    ASSERT_TRUE(os.CarregarPedido(300));
    TBaseProdutos produtos;
    ASSERT_TRUE(produtos.OpenByKey(QStringLiteral("000010")));
    // Read first, so that the quantity tried is 5 above whatever is available: with 10 free, 15
    // would be asked for.
    const double disponivel = produtos.GetEstoqueDisponivel();
    ASSERT_TRUE(LocateItem(os, 1));
    os.Items.Edit();
    os.Items.FieldByName(QStringLiteral("QTDE")).SetAsFloat(disponivel + 5);
    try {
        // With false the shortage raises an exception, and the item's edit is cancelled on the
        // way, which brings the quantity back to 2.
        os.CheckEstoqueItem(produtos, false);
        ADD_FAILURE();
    } catch (const ENaoPodeVenderProduto& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Não há estoque disponível no setor p/ vendas"));
    }
    // The item edit was cancelled.
    EXPECT_EQ(os.Items.State(), TDataSetState::dsBrowse);
    EXPECT_DOUBLE_EQ(os.Items.FieldByName(QStringLiteral("QTDE")).AsFloat(), 2);
    // The same quantity launched again is let through.
    os.Items.Edit();
    os.Items.FieldByName(QStringLiteral("QTDE")).SetAsFloat(disponivel + 5);
    // With true the same shortage only makes the result false, and the test drops the edit itself.
    EXPECT_FALSE(os.CheckEstoqueItem(produtos, true));
    os.Items.Cancel();
    // A service holds no stock.
    ASSERT_TRUE(produtos.OpenByKey(QStringLiteral("SRV1")));
    EXPECT_TRUE(os.CheckEstoqueItem(produtos, false));
}

// A quote and a service order typed through the forms, saved, reloaded and printed to PDF.
TEST_F(CadOrcamentosFormTest, AQuoteAndAServiceOrderFromStartToPrint)
{
    // RDB$DATABASE has exactly one row, so the select yields one seller, or none if number 2
    // exists already.
    Exec(QStringLiteral("insert into VENDEDORES (ACODVENDEDOR, ANOME, ACODEMPRESA) select 2, 'MARIA', '1' from RDB$DATABASE "
                        "where not exists (select 1 from VENDEDORES where ACODVENDEDOR = 2); commit;"));
    QTemporaryDir pasta;
    // The setter hands back the previous catalogue, which the last line of the test installs
    // again. The list given here has one fixed printer, so the test does not depend on those of
    // the machine.
    const TCatalogoImpressoras catalogo = SetCatalogoImpressoras([] { return QStringList{QStringLiteral("Laser")}; });
    struct TCaso {
        bool os;
        QString numeroEsperado;
    };
    // The new service order gets number 300 although the order with id 5 already carries it; the
    // last count of the test therefore leaves out id 5.
    for (const TCaso& caso : {TCaso{false, QStringLiteral("000042")}, TCaso{true, QStringLiteral("000300")}}) {
        SCOPED_TRACE(caso.os);
        // Both kinds are held through the base form type, so the same steps drive either one.
        std::unique_ptr<TfrmCadOrcamentos> form =
            caso.os ? std::unique_ptr<TfrmCadOrcamentos>(std::make_unique<TfrmCadOS>()) : std::make_unique<TfrmCadOrcamentos>();
        Mostrar(*form);
        QTest::keyClick(form.get(), Qt::Key_F10);
        ASSERT_TRUE(form->Panel2->isVisibleTo(form.get()));
        EXPECT_EQ(QApplication::focusWidget(), form->dbeSituacao);
        Digitar(form->dbeSituacao, QStringLiteral("01"));
        Digitar(form->dbeVendedor, QStringLiteral("1"));
        Digitar(form->dbeCliente, QStringLiteral("12"));
        Digitar(form->edtPlaca, QStringLiteral("ABC1234"));
        Digitar(form->dbeCodMecanico, QStringLiteral("7"));
        Digitar(form->dbeOdometro, QStringLiteral("35120"));
        // The client's name and phone came with its code.
        EXPECT_EQ(form->Controller().Pedido.FieldByName(QStringLiteral("NOMECLIENTE")).AsString(), QStringLiteral("JOSE DA SILVA"));
        EXPECT_EQ(form->Controller().Pedido.FieldByName(QStringLiteral("AFONE")).AsString(), QStringLiteral("(85) 3333-4444"));
        Digitar(form->edtCodProduto, QStringLiteral("SRV1"));
        Digitar(form->edtQtde, QStringLiteral("1"));
        // The keys are sent step by step here because the focus is checked between them.
        form->edtValorUnit->setFocus();
        QTest::keyClicks(form->edtValorUnit, QStringLiteral("120"));
        // The service goes on to its technician and is launched from there.
        QTest::keyClick(form->edtValorUnit, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), form->edtTecServico);
        QTest::keyClicks(form->edtTecServico, QStringLiteral("7"));
        QTest::keyClick(form->edtTecServico, Qt::Key_Return);
        ASSERT_EQ(form->Controller().Items.RecordCount(), 1) << seam_->Messages().size();
        EXPECT_EQ(QApplication::focusWidget(), form->edtCodProduto);
        QTest::keyClick(form.get(), Qt::Key_F2);
        // Collected so that a refused save reports its messages when the number check fails.
        QStringList textos;
        for (const TMessageRequest& m : seam_->Messages())
            textos << m.Text;
        ASSERT_EQ(form->edtOrcamento->text(), caso.numeroEsperado) << textos.join(u'|').toStdString();
        EXPECT_FALSE(form->Panel2->isVisibleTo(form.get()));

        // Reloaded by its number and printed to a PDF through the form's order data.
        QTest::keyClick(form->edtOrcamento, Qt::Key_Return);
        ASSERT_TRUE(form->Panel2->isVisibleTo(form.get()));
        EXPECT_EQ(form->Controller().Items.RecordCount(), 1);
        const QString arquivo = pasta.filePath(caso.os ? QStringLiteral("os.pdf") : QStringLiteral("orcamento.pdf"));
        std::unique_ptr<TCustomImpressorService> impressor =
            caso.os ? TImpressorServiceOSFactory::CreateImpressor(0, form->Controller().Service())
                    : TImpressorServiceOrcamentoFactory::CreateImpressor(0, form->Controller().Service());
        impressor->Print(false, true, arquivo);
        const QString texto = TextoPdf(arquivo);
        EXPECT_TRUE(texto.contains(QStringLiteral("JOSE DA SILVA"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("MAO DE OBRA"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("120,00"))) << texto.toStdString();
        // "Cancelar" leaves the order and the number box takes typing again.
        seam_->ReplyMessage(QMessageBox::Yes);
        // QAction::trigger does nothing on a disabled action, so it is enabled first.
        form->actCancelar->setEnabled(true);
        form->actCancelar->trigger();
        EXPECT_TRUE(form->edtOrcamento->isEnabled());
        EXPECT_FALSE(form->Panel2->isVisibleTo(form.get()));
    }
    // One item of 1 x 120 without discount makes the stored total 120, the amount also looked for
    // in the PDF.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from PEDIDOS where TIPO = 'X' and NUMERO = 42 and VALORPEDIDO = 120")).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from PEDIDOS where TIPO = 'R' and NUMERO = 300 and ID <> 5")).toInt(), 1);
    SetCatalogoImpressoras(catalogo);
}

// The entry line hands the line to the item entry: a discount over the product's maximum of 10 %
// (within the shop's 20 % for the box) typed by a clerk is launched only with a supervisor's
// consent, else at 0.
TEST_F(CadOrcamentosFormTest, ALineLaunchedThroughTheFormHasItsDiscountChecked)
{
    // The 15 % typed below lies between the two limits: the box accepts it, being under 20, while
    // the product's 10 calls for the supervisor.
    Exec(QStringLiteral("update PRODUTOS set NOUTROS = 10 where ACODPRODUTO = '000010'; "
                        "update TABPARAM set NMAIORDESCUNIT = 20; commit;"));
    Config().Load();
    ASSERT_TRUE(Usuarios().OpenByKey(2));
    for (const auto& [concede, desconto] : {std::pair{true, 15.0}, std::pair{false, 0.0}}) {
        SCOPED_TRACE(concede);
        TfrmCadOrcamentos form;
        Mostrar(form);
        QTest::keyClick(&form, Qt::Key_F10);
        PreencherCabecalho(form.Controller());
        // The station reads bar codes: the code box takes the product's bar code.
        Digitar(form.edtCodProduto, QStringLiteral("7891000100103"));
        EXPECT_EQ(form.edtDescricao->text(), QStringLiteral("FILTRO DE OLEO"));
        EXPECT_EQ(form.edtUnidade->text(), QStringLiteral("UN"));
        EXPECT_DOUBLE_EQ(form.edtValorUnit->GetAsFloat(), 25.5);
        Digitar(form.edtQtde, QStringLiteral("1"));
        Digitar(form.edtDesconto, QStringLiteral("15"));
        form.edtDesconto->setFocus();
        // F3 in the discount box shows the limits; the maximum of 10,000 is the NOUTROS value set
        // above.
        QTest::keyClick(form.edtDesconto, Qt::Key_F3);
        ASSERT_FALSE(seam_->Messages().empty());
        EXPECT_EQ(seam_->Messages().back().Text, QStringLiteral("Qtde Atacado: 0,00\r\nDesc Máx: 10,000"));
        // The answer must be in the queue before Return is pressed, as the password dialog opens
        // during that key press. In the other pass nothing is queued, no consent is given and the
        // line goes in with discount 0.
        if (concede)
            seam_->ReplyDialog([](QDialog& dialog) {
                auto& senha = dynamic_cast<TfrmSenha&>(dialog);
                senha.cboUsuarios->setCurrentText(QStringLiteral("SUPERVISOR"));
                QTest::keyClicks(senha.edtSenha, QStringLiteral("1234"));
                senha.btnOk->Click();
            });
        form.edtValorUnit->setFocus();
        QTest::keyClick(form.edtValorUnit, Qt::Key_Return);
        // Proves that the supervisor's dialog did open in the first pass; in the second there is
        // no reply to use up.
        EXPECT_TRUE(seam_->AllRepliesUsed());
        TDataSet& items = form.Controller().Items;
        // Ends a pending edit, so that the count and the fields come from a settled row.
        items.CheckBrowseMode();
        ASSERT_EQ(items.RecordCount(), 1);
        items.First();
        // The line holds the product's own code, although its bar code was typed.
        EXPECT_EQ(items.FieldByName(QStringLiteral("PRODUTO_ID")).AsString().trimmed(), QStringLiteral("000010"));
        EXPECT_DOUBLE_EQ(items.FieldByName(QStringLiteral("DESCONTO")).AsFloat(), desconto);
        // The line is empty again and the code box takes the next product.
        EXPECT_TRUE(form.edtCodProduto->text().isEmpty());
        EXPECT_TRUE(form.edtDescricao->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), form.edtCodProduto);
        // The order was not saved; cancelling drops the header's edit before the form is
        // destroyed.
        form.Controller().Pedido.Cancel();
    }
}
