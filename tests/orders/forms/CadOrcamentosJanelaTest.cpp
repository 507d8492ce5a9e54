/*
 * Drives the quote and service-order windows with key strokes and clicks and checks the widgets,
 * the controller's Pedido and Items, and the database. Abrir shows a window, starts an order with
 * F10 and fills its header, after which Lancar launches item lines through the entry boxes.
 * Replies to dialogs are queued on seam_ before the action that opens them; messages are read back
 * from seam_ and raised errors from errors_, often against a count taken just before. Some tests
 * replace global hooks such as the dialog launchers, the rights provider or the photo services,
 * and these have to be put back because they outlive the window.
 */
#include <QAction>
#include <QDate>
#include <QDateTime>
#include <QPlainTextEdit>
#include <QTime>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QComboBox>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>

#include "core/config/Config.h"
#include "core/errors/Errors.h"
#include "core/logger/ProgramFolder.h"
#include "core/permissions/Permissoes.h"
#include "core/settings/LocalConfig.h"
#include "orders/forms/Calculadora.h"
#include "orders/forms/fmCadOrcamentos.h"
#include "orders/forms/fmDlgMsgVeiculoNaoCadastrado.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "shell/main/uVD_Dialogs.h"
#include "shell/ordersearch/fmDlgPesquisaOrcamento.h"
#include "products/pesquisa/fmeProductThumbnailsView.h"
#include "remote/images/ImageCacheProvider.h"
#include "remote/images/ProductImagesServicesFactory.h"
#include "core/tasks/BackgroundTaskRunner.h"
#include "registers/clientesform/fmCadClientes.h"
#include "registers/clientesform/fmDlgCheck_CPF.h"
#include "shell/forms/RegisterRights.h"
#include "shell/users/dmUsuarios.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwDBGrid.h"
#include "shell/controls/kwDbValueCombobox.h"
#include "tests/orders/forms/CadOrcamentosTestSupport.h"
#include "tests/products/FotosEmCache.h"

namespace {

// The quote window over the orders' shop with two parts of 10,00 and 20,00, order discounts up to
// 50 %, no item maximum unless a case sets one, and codes typed as codes (no bar-code reader).
class CadOrcamentosJanelaTest : public CadOrcamentosJanelaFixture {
protected:
    void SetUp() override
    {
        CadOrcamentosJanelaFixture::SetUp();
        // A fatal failure in the base SetUp ends only that function, so it has to be looked at
        // here before the script touches the tables.
        if (HasFatalFailure())
            return;
        // The update of NOUTROS has no where clause and follows the inserts, so P10 and P20 get a
        // maximum of 0 as well. With prices of 20 and 10 an order of one each is worth 30, the
        // base of the amounts expected below.
        Exec(QStringLiteral(R"(
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, ACODBARRAS, NPRECOVENDA, TIPOPRODUTO)
              values (7, 'P10', 'PECA DE DEZ', 'UN', '1', 'P10', 10, '1');
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, ACODBARRAS, NPRECOVENDA, TIPOPRODUTO)
              values (8, 'P20', 'PECA DE VINTE', 'UN', '1', 'P20', 20, '1');
            update PRODUTOS set NOUTROS = 0;
            update TABPARAM set COD_CLIENTE = 0, METODO_ARRED = 'T', NMAIORDESCGLOBAL = 50, NMAIORDESCUNIT = 0;
            commit;
        )"));
        // Loaded after the commit, because the windows work with the configuration in memory and
        // not with TABPARAM itself.
        Config().Load();
        GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), false);
    }

    // The bar-code switch is kept in the local settings, outside the database, so it has to be
    // turned back on by hand.
    void TearDown() override
    {
        GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), true);
        CadOrcamentosJanelaFixture::TearDown();
    }

    // A new quote with its header filled, shown.
    void Abrir(TfrmCadOrcamentos& form)
    {
        // The window is shown before it gets the key. The header is filled through the controller
        // and not through the boxes, so the rules that run on leaving a box play no part in the
        // set-up.
        Mostrar(form);
        QTest::keyClick(&form, Qt::Key_F10);
        PreencherCabecalho(form.Controller());
    }

    // A line typed on the entry line and launched with Enter on the price.
    static void Lancar(TfrmCadOrcamentos& form, const QString& codigo, const QString& qtde,
                       const QString& desconto = QString())
    {
        Digitar(form.edtCodProduto, codigo);
        Digitar(form.edtQtde, qtde);
        // Without a discount the box is left untouched, which differs from typing 0 into it.
        if (!desconto.isEmpty())
            Digitar(form.edtDesconto, desconto);
        // The price stays as the product filled it in; the box is entered only because Enter there
        // launches the line.
        form.edtValorUnit->setFocus();
        QTest::keyClick(form.edtValorUnit, Qt::Key_Return);
    }

    // "product:discount %" of every row.
    static QStringList Linhas(TfrmCadOrcamentos& form)
    {
        // Two fixed decimals keep the text independent of how the value came about: P20 at 10 %
        // reads P20:10.00. This walks the same data set the window shows and leaves it past the
        // last row.
        QStringList linhas;
        TDataSet& items = form.Controller().Items;
        // Posts a row still in edit, so that a value just launched or rescaled is among those
        // read.
        items.CheckBrowseMode();
        for (items.First(); !items.Eof(); items.Next())
            linhas << QStringLiteral("%1:%2")
                          .arg(items.FieldByName(QStringLiteral("PRODUTO_ID")).AsString().trimmed())
                          .arg(items.FieldByName(QStringLiteral("DESCONTO")).AsFloat(), 0, 'f', 2);
        return linhas;
    }
};

}  // namespace

// 10 % typed for the order becomes 10 % on each row: 2,00 on P20 and 1,00 on P10 make a discount
// of 3,00 and a net value of 27,00. Leaving the box is what applies the discount and closes both
// controls again.
TEST_F(CadOrcamentosJanelaTest, TheOrderDiscountTypedInTheFootIsSpreadOverTheItems)
{
    TfrmCadOrcamentos form;
    Abrir(form);
    Lancar(form, QStringLiteral("P20"), QStringLiteral("1"));
    Lancar(form, QStringLiteral("P10"), QStringLiteral("1"));
    EXPECT_EQ(form.lblQtdeItens->text(), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(form.edtValorPedido->GetAsFloat(), 30);
    EXPECT_DOUBLE_EQ(form.edtValorLiquido->GetAsFloat(), 30);
    // Closed until the clerk opens it.
    EXPECT_FALSE(form.edtDescontoSubtotal->isEnabled());
    EXPECT_FALSE(form.cboTipoDesconto->isEnabled());

    // Ctrl+D opens the kind list on percent and the box for typing.
    QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(form.edtDescontoSubtotal->isEnabled());
    EXPECT_EQ(form.cboTipoDesconto->currentText(), QStringLiteral("Desconto(%)"));
    // The text that follows is meant for this box, so the test stops here if Ctrl+D left the focus
    // elsewhere.
    ASSERT_EQ(QApplication::focusWidget(), form.edtDescontoSubtotal);
    QTest::keyClicks(form.edtDescontoSubtotal, QStringLiteral("10"));
    QTest::keyClick(form.edtDescontoSubtotal, Qt::Key_Tab);
    EXPECT_EQ(Linhas(form), (QStringList{"P20:10.00", "P10:10.00"}));
    EXPECT_DOUBLE_EQ(form.edtDescontoItems->GetAsFloat(), 3);
    EXPECT_DOUBLE_EQ(form.edtValorLiquido->GetAsFloat(), 27);
    EXPECT_FALSE(form.edtDescontoSubtotal->isEnabled());
    // The clerk can go on with the next product without touching the mouse.
    EXPECT_EQ(QApplication::focusWidget(), form.edtCodProduto);

    // Opened and left with nothing typed: closed again, the items as they were.
    QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(form.edtDescontoSubtotal->isEnabled());
    // Leaving the box empty counts as no entry: a discount of 0 spread over the items would wipe
    // out the 10 % given before.
    QTest::keyClick(form.edtDescontoSubtotal, Qt::Key_Tab);
    EXPECT_FALSE(form.cboTipoDesconto->isEnabled());
    EXPECT_FALSE(form.edtDescontoSubtotal->isEnabled());
    EXPECT_EQ(Linhas(form), (QStringList{"P20:10.00", "P10:10.00"}));
    // Drops the new order while the window still exists, so that none stays in edit when the form
    // is destroyed.
    form.Controller().Pedido.Cancel();
}

// Both keys ask for a number and apply it to a net value of 30: 10 % leaves 27 and an amount of 6
// leaves 24. 150 % or an amount of 40 is more than the order is worth, so the net value stays at
// 30 and a message says why.
TEST_F(CadOrcamentosJanelaTest, TheDiscountKeysAskForAPercentageOrAnAmount)
{
    // Ctrl+Shift+D asks a percentage, Ctrl+Shift+V an amount.
    const struct {
        const char* nome;
        bool valor;
        const char* digitado;
        double liquido;
        // Left empty where the entry must be accepted; the loop looks at its first character to
        // choose which checks apply.
        const char* aviso;
    } casos[] = {
        {"percentual", false, "10", 27, ""},
        {"percentual acima de 100", false, "150", 30, "Desconto Inválido"},
        {"valor", true, "6", 24, ""},
        {"valor acima do liquido", true, "40", 30, "Desconto Inválido"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const bool valor = caso.valor;
        TfrmCadOrcamentos form;
        Abrir(form);
        Lancar(form, QStringLiteral("P20"), QStringLiteral("1"));
        Lancar(form, QStringLiteral("P10"), QStringLiteral("1"));
        // Opening and filling the order may have shown messages already, so a new one is
        // recognised by the count.
        const size_t mensagens = seam_->Messages().size();
        // Queued ahead of the key, since the dialog opens and closes within the key click.
        ResponderNumero(QLatin1String(caso.digitado));
        QTest::keyClick(&form, valor ? Qt::Key_V : Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(seam_->AllRepliesUsed());
        // back() on an empty list is undefined, so the check has to stop the test.
        ASSERT_FALSE(seam_->Dialogs().empty());
        EXPECT_EQ(seam_->Dialogs().back().Title, QStringLiteral("Desconto"));
        EXPECT_DOUBLE_EQ(form.edtValorLiquido->GetAsFloat(), caso.liquido);
        if (*caso.aviso) {
            ASSERT_GT(seam_->Messages().size(), mensagens);
            EXPECT_EQ(seam_->Messages().back().Text, QString::fromUtf8(caso.aviso));
        } else {
            // The kind list follows the key pressed: index 0 is the percentage and 1 the amount.
            EXPECT_EQ(form.cboTipoDesconto->currentIndex(), valor ? 1 : 0);
            // The controller has to agree with what the foot displays.
            EXPECT_DOUBLE_EQ(form.Controller().GetValorLiquidoBox(), caso.liquido);
        }
        form.Controller().Pedido.Cancel();
    }
}

// A discount is carried over as its share of the maximum. P20 has 8 of 10, which is 80 %; under
// form 05 the maximum is 5, so it gets 4, and back under form 00 it gets 8 again. P10 has a
// maximum of 0 and therefore no share: its 3 % falls to 0 and does not return.
TEST_F(CadOrcamentosJanelaTest, ChoosingAnotherPaymentFormRescalesTheItemDiscounts)
{
    Exec(QStringLiteral("update PRODUTOS set NOUTROS = 10 where ACODPRODUTO = 'P20'; "
                        "update FORMAS_PGTO set NDESCONTO_MAX = 5 where CODIGO = '05'; commit;"));
    TfrmCadOrcamentos form;
    Abrir(form);
    // The single Down and Up further on rely on a list of two forms with the first one chosen.
    ASSERT_EQ(form.cboFormasPgto->count(), 2);
    ASSERT_EQ(form.cboFormasPgto->currentIndex(), 0);
    Lancar(form, QStringLiteral("P20"), QStringLiteral("1"), QStringLiteral("8"));  // 80 % of its maximum
    // A maximum of 0: the supervisor's own discount, no share of a maximum to carry over.
    Lancar(form, QStringLiteral("P10"), QStringLiteral("1"), QStringLiteral("3"));
    ASSERT_EQ(Linhas(form), (QStringList{"P20:8.00", "P10:3.00"}));
    form.cboFormasPgto->setFocus();
    // A key in the list goes the way of a clerk's choice, so the window's own handling of the
    // change does the rescaling.
    QTest::keyClick(form.cboFormasPgto, Qt::Key_Down);
    EXPECT_EQ(form.Controller().GetCodFormaPgto(), QStringLiteral("05"));
    EXPECT_EQ(Linhas(form), (QStringList{"P20:4.00", "P10:0.00"}));
    // The foot follows: 20,00 - 0,80 and 10,00.
    EXPECT_DOUBLE_EQ(form.edtDescontoItems->GetAsFloat(), 0.8);
    EXPECT_DOUBLE_EQ(form.edtValorLiquido->GetAsFloat(), 29.2);
    QTest::keyClick(form.cboFormasPgto, Qt::Key_Up);
    EXPECT_EQ(form.Controller().GetCodFormaPgto(), QStringLiteral("00"));
    EXPECT_EQ(Linhas(form), (QStringList{"P20:8.00", "P10:0.00"}));
    // 20,00 less 8 % is 18,40, and P10 adds its full 10,00.
    EXPECT_DOUBLE_EQ(form.edtValorLiquido->GetAsFloat(), 28.4);
    form.Controller().Pedido.Cancel();
}

// "Cliente" opens the client register on the order's client, for a user with the register's right.
TEST_F(CadOrcamentosJanelaTest, TheClientButtonOpensTheRegisterOnTheOrdersClient)
{
    // The client window has to be registered before the button can open it; the program's
    // start-up, which is not run here, would otherwise see to that.
    RegisterFormClientes();
    // The program's start-up hands the registers the logged-on user's rights.
    SetRegisterRightsProvider([](const QString& codigo) { return Usuarios().Permissoes().Find(codigo); });
    for (const bool direito : {true, false}) {
        SCOPED_TRACE(direito);
        // Opening user 2 in each round loads the stored rights again, so the changes made in the
        // round before don't carry over.
        ASSERT_TRUE(Usuarios().OpenByKey(2));
        TPermissoes& direitos = Usuarios().Permissoes();
        // Collects the rights other than CLIENTES. After that the round alone decides whether the
        // user holds the right, whatever the seeded data granted.
        TPermissoes restantes;
        for (int i = 0; i < direitos.Count(); ++i)
            if (direitos.GetItem(i)->GetCode() != QLatin1String("CLIENTES"))
                restantes.Add(direitos.GetItem(i));
        direitos = restantes;
        if (direito)
            direitos.Add(std::make_shared<TPermissao>(QStringLiteral("CLIENTES"), QString(), 32));
        TfrmCadOrcamentos form;
        Abrir(form);
        Digitar(form.dbeCliente, QStringLiteral("12"));
        const size_t mensagens = seam_->Messages().size();
        // widgetForAction gives the tool button that stands for the action, so the click takes the
        // same way as the clerk's.
        QTest::mouseClick(form.ToolBar1->widgetForAction(form.actCliente), Qt::LeftButton);
        // The button hands back no window, so the register is looked up among the application's
        // top-level widgets. The visibility test skips one that was closed in an earlier round and
        // may not be deleted yet.
        TfrmCadClientes* cadastro = nullptr;
        for (QWidget* janela : QApplication::topLevelWidgets())
            if (auto* achado = qobject_cast<TfrmCadClientes*>(janela); achado && achado->isVisible())
                cadastro = achado;
        if (direito) {
            ASSERT_TRUE(cadastro);
            EXPECT_EQ(cadastro->edtNome->text(), QStringLiteral("JOSE DA SILVA"));
            cadastro->close();
        } else {
            EXPECT_FALSE(cadastro);
            ASSERT_GT(seam_->Messages().size(), mensagens);
            EXPECT_EQ(seam_->Messages().back().Text, QStringLiteral("Acesso Negado!"));
        }
        // Lets the events posted by closing the register run while the order window still stands.
        QCoreApplication::processEvents();
        form.Controller().Pedido.Cancel();
    }
    // The provider is global and would go on answering with this test's lambda.
    SetRegisterRightsProvider(nullptr);
}

// "Sit. Cliente" of the service order asks a CPF and tells its restrictions.
TEST_F(CadOrcamentosJanelaTest, TheClientSituationButtonChecksACpf)
{
    // The number goes to client 12, to whom the accounts in the cases belong, so the check can get
    // from the CPF to an account.
    Exec(QStringLiteral("update CLIENTE set ACPF = '52998224725' where ACODCLIENTE = 12; commit;"));
    // With credit control off, or with an account that is not blocked, the answer is the same
    // friendly message; a blocked account is named with its number and reason. Each script empties
    // CONTAS first, so account 1 can be inserted again.
    const struct {
        const char* nome;
        const char* sql;
        bool restricao;
        const char* aviso;
    } casos[] = {
        {"sem controle de credito", "update TABPARAM set CONTROLAR_CREDITO = 'F'; delete from CONTAS;", false,
         "Não há restrições para este CPF!"},
        {"conta em dia", "update TABPARAM set CONTROLAR_CREDITO = 'T'; delete from CONTAS; "
                         "insert into CONTAS (ID, NOME, CLIENTE_ID, BLOQUEADA) values (1, 'CONTA JOSE', 12, 'F');",
         false, "Não há restrições para este CPF!"},
        {"conta bloqueada", "update TABPARAM set CONTROLAR_CREDITO = 'T'; delete from CONTAS; "
                            "insert into CONTAS (ID, NUMERO, NOME, CLIENTE_ID, BLOQUEADA, MOTIVO) "
                            "values (1, '0001', 'CONTA JOSE', 12, 'T', 'CHEQUE DEVOLVIDO');",
         true, "CPF com restrição, Conta: 0001 bloqueada!\r\nMotivo: CHEQUE DEVOLVIDO"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Exec(QLatin1String(caso.sql) + QStringLiteral(" commit;"));
        // CONTROLAR_CREDITO was changed in the table, so the configuration is reloaded before the
        // window is built.
        Config().Load();
        TfrmCadOS form;
        Mostrar(form);
        ASSERT_TRUE(form.actSitCliente->isVisible());
        // The typed digits carry no punctuation, the same form in which the number is stored.
        seam_->ReplyDialog([](QDialog& dialog) {
            auto& cpf = dynamic_cast<TfrmDlgCheck_CPF&>(dialog);
            QTest::keyClicks(cpf.edtCPF, QStringLiteral("52998224725"));
            QTest::mouseClick(cpf.btnOk, Qt::LeftButton);
        });
        // Both counts are taken because the outcome may arrive as a message or as an error, and
        // the other channel is expected to stay quiet.
        const size_t mensagens = seam_->Messages().size();
        const qsizetype erros = errors_.size();
        QTest::mouseClick(form.ToolBar1->widgetForAction(form.actSitCliente), Qt::LeftButton);
        EXPECT_TRUE(seam_->AllRepliesUsed());
        // A restriction is raised; a clean CPF is told so.
        if (caso.restricao) {
            // A restriction comes as an error alone, with no message box beside it.
            EXPECT_EQ(seam_->Messages().size(), mensagens);
            ASSERT_GT(errors_.size(), erros);
            EXPECT_EQ(errors_.last(), QString::fromUtf8(caso.aviso));
        } else {
            ASSERT_GT(seam_->Messages().size(), mensagens);
            EXPECT_EQ(seam_->Messages().back().Text, QString::fromUtf8(caso.aviso));
        }
    }
}

// The calculator is the station's command, run as a program with its arguments; without one the
// button is not there.
TEST_F(CadOrcamentosJanelaTest, TheCalculatorIsTheStationsCommand)
{
    // The command "true" ends at once whatever its arguments, which tests a successful start
    // without leaving a window open. The third command names a program that is not there, and the
    // warning quotes its path without the argument.
    const struct {
        const char* comando;
        bool visivel;
        const char* aviso;
    } casos[] = {
        {"", false, ""},
        {"true --calculadora", true, ""},
        {"/nao/existe/calc -x", true,
         "Não foi possível abrir a calculadora \"/nao/existe/calc\". Verifique a configuração da estação."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.comando);
        // Written before the window is built, so the button's visibility can be settled when it
        // opens.
        GetLocalConfig().WriteString(QStringLiteral("Miscelaneas.Calculadora"), QLatin1String(caso.comando));
        TfrmCadOrcamentos form;
        Mostrar(form);
        EXPECT_EQ(form.actCalculadora->isVisible(), caso.visivel);
        const qsizetype erros = errors_.size();
        // Alt+C is pressed in the case without a command too: the hidden action must neither start
        // a program nor raise an error.
        QTest::keyClick(&form, Qt::Key_C, Qt::AltModifier);
        if (*caso.aviso) {
            ASSERT_GT(errors_.size(), erros);
            EXPECT_EQ(errors_.last(), QString::fromUtf8(caso.aviso));
        } else {
            EXPECT_EQ(errors_.size(), erros);
        }
    }
    // The local settings outlive the test, so the command is taken out again.
    GetLocalConfig().WriteString(QStringLiteral("Miscelaneas.Calculadora"), QString());
}

// Nothing of the command reaches a shell: blanks split it, quotes group, the rest stays as typed.
TEST(Calculadora, TheCommandIsAProgramAndItsArguments)
{
    // Quotes vanish from the result while the blank between them stays, so "/opt/calc dir/calc" is
    // a single part. A variable, a semicolon or a pipe comes out as an ordinary argument, and a
    // command of blanks gives no parts.
    const struct {
        const char* comando;
        QStringList partes;
    } casos[] = {
        {"gnome-calculator", {"gnome-calculator"}},
        {"\"/opt/calc dir/calc\" --modo simples", {"/opt/calc dir/calc", "--modo", "simples"}},
        {"xcalc $HOME; rm -rf /tmp/x | cat", {"xcalc", "$HOME;", "rm", "-rf", "/tmp/x", "|", "cat"}},
        {"   ", {}},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(TCalculadora::Partes(QLatin1String(caso.comando)), caso.partes) << caso.comando;
    // A successful start returns a positive number.
    EXPECT_GT(TCalculadora::Iniciar(QStringLiteral("true")), 0);
    // Blanks leave no program to run, which is reported with the same exception as a path or a
    // name that can't be found.
    EXPECT_THROW(TCalculadora::Iniciar(QStringLiteral("   ")), EOperacaoInvalida);
    EXPECT_THROW(TCalculadora::Iniciar(QStringLiteral("/nao/existe/calc")), EOperacaoInvalida);
    EXPECT_THROW(TCalculadora::Iniciar(QStringLiteral("programa-que-nao-existe-na-estacao")), EOperacaoInvalida);
}

// The photo strip follows the product of the entry line and, while the grid has the focus, the
// grid's item; "Limpar cache" empties the product's cached photos.
TEST_F(CadOrcamentosJanelaTest, ThePhotoStripFollowsTheCurrentItem)
{
    // Temporary files and the program folder both point here, so what the test writes in them
    // stays apart from the station's own and goes away with the directory.
    QTemporaryDir pasta;
    const QByteArray tmpAnterior = qgetenv("TMPDIR");
    qputenv("TMPDIR", pasta.path().toLocal8Bit());
    SetProgramFolder(pasta.path());
    // No photo server answers: only the cached photos show.
    SetProductImagesServicesFactory(
        TProductImagesServicesFactory::Create(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("k")));
    // Photos are cached under PRODUCT_ID. Only p-20 gets any, so HasPhoto(1) tells which of the
    // two products the strip is showing.
    Exec(QStringLiteral("update PRODUTOS set PRODUCT_ID = 'p-20' where ACODPRODUTO = 'P20'; "
                        "update PRODUTOS set PRODUCT_ID = 'p-10' where ACODPRODUTO = 'P10'; commit;"));
    CachePhotos(QStringLiteral("p-20"), 2);
    // Photos are loaded by background tasks. Waiting lets them finish, and the events processed
    // afterwards bring their results to the strip; in the reverse order the checks could look too
    // early.
    const auto esperar = [] {
        GetBackgroundTaskRunner()->WaitAll();
        QCoreApplication::processEvents();
    };
    {
        // The window lives in a block of its own so that it is destroyed before the services and
        // folders it uses are put back.
        TfrmCadOrcamentos form;
        Abrir(form);
        ASSERT_TRUE(form.fmeThumbnails->isVisible());
        // The product typed on the entry line.
        Digitar(form.edtCodProduto, QStringLiteral("P20"));
        esperar();
        EXPECT_TRUE(form.fmeThumbnails->HasPhoto(1));
        Lancar(form, QStringLiteral("P20"), QStringLiteral("1"));
        Lancar(form, QStringLiteral("P10"), QStringLiteral("1"));
        esperar();
        // The grid's items as the clerk walks them.
        form.dbgItems->setFocus();
        // Going to the end and then home makes the grid move whichever row was current, and it
        // finishes on the first one, P20.
        QTest::keyClick(form.dbgItems, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(form.dbgItems, Qt::Key_Home, Qt::ControlModifier);
        esperar();
        EXPECT_EQ(form.Controller().Items.FieldByName(QStringLiteral("PRODUTO_ID")).AsString().trimmed(),
                  QStringLiteral("P20"));
        EXPECT_TRUE(form.fmeThumbnails->HasPhoto(1));
        QTest::keyClick(form.dbgItems, Qt::Key_Down);
        esperar();
        // P10 has no photo, so the one from P20 must not stay in the strip.
        EXPECT_FALSE(form.fmeThumbnails->HasPhoto(1));
        QTest::keyClick(form.dbgItems, Qt::Key_Up);
        esperar();
        ASSERT_TRUE(form.fmeThumbnails->HasPhoto(1));

        // A click on a photo opens it in the viewer.
        const size_t dialogos = seam_->Dialogs().size();
        QTest::mouseClick(form.fmeThumbnails->Image(1), Qt::LeftButton);
        // The exact count shows that one click opened one viewer, and it makes back() below valid.
        ASSERT_EQ(seam_->Dialogs().size(), dialogos + 1);
        EXPECT_EQ(seam_->Dialogs().back().Name, QStringLiteral("frmDlgProductImageView"));

        // "Limpar cache": the cached photos are gone and nothing answers for them.
        QAction* limpar = nullptr;
        // The strip's action is found by its caption, so a changed caption makes this test fail.
        for (QAction* action : form.fmeThumbnails->actions())
            if (action->text() == QStringLiteral("Limpar cache"))
                limpar = action;
        ASSERT_TRUE(limpar);
        limpar->trigger();
        // The strip looks for the photos again in the background, and the result has to be in
        // before it is checked.
        esperar();
        EXPECT_FALSE(form.fmeThumbnails->HasPhoto(1));
        QJsonObject guardada;
        // The cache itself is asked as well: a strip that had merely been cleared would pass the
        // check above.
        EXPECT_FALSE(TImageCacheProvider().Load(QStringLiteral("p-20"), 1, true, guardada));
        form.Controller().Pedido.Cancel();
    }
    // Tasks started by the window may still be running after it is gone, and they should end
    // before the factory and the folders change under them.
    esperar();
    SetProductImagesServicesFactory(nullptr);
    SetProgramFolder(QString());
    qputenv("TMPDIR", tmpAnterior);
}

// The header boxes' rules: the situation two digits wide with its description, a plate checked
// before it is kept, the temporary vehicle of a quote with no plate.
TEST_F(CadOrcamentosJanelaTest, TheHeaderBoxesApplyTheirRulesWhenLeft)
{
    // A new order starts in the shop's first situation, with its name.
    Exec(QStringLiteral("update TABPARAM set COD_SITUACAO_INICIAL = '01'; commit;"));
    // A new order takes its first situation from the configuration, so this has to happen before
    // F10.
    Config().Load();
    TfrmCadOrcamentos form;
    Mostrar(form);
    // Presses F10 directly and not through Abrir, which would fill the header before the initial
    // situation could be read.
    QTest::keyClick(&form, Qt::Key_F10);
    TDataSet& pedido = form.Controller().Pedido;
    EXPECT_EQ(form.dbeSituacao->text(), QStringLiteral("01"));
    EXPECT_EQ(pedido.FieldByName(QStringLiteral("DESC_SITUACAO")).AsString(), QStringLiteral("AGUARDANDO PECAS"));
    PreencherCabecalho(form.Controller());
    // A single digit is widened before the lookup, so 1 finds situation 01.
    Digitar(form.dbeSituacao, QStringLiteral("1"));
    EXPECT_EQ(pedido.FieldByName(QStringLiteral("SITUACAO")).AsString(), QStringLiteral("01"));
    EXPECT_EQ(pedido.FieldByName(QStringLiteral("DESC_SITUACAO")).AsString(), QStringLiteral("AGUARDANDO PECAS"));
    // No situation matches a 7: the error is raised and the focus stays in the box, so the clerk
    // can't move on with a bad code.
    Digitar(form.dbeSituacao, QStringLiteral("7"));
    ASSERT_FALSE(errors_.isEmpty());
    EXPECT_EQ(errors_.last(), QStringLiteral("Situação não cadastrada"));
    EXPECT_EQ(QApplication::focusWidget(), form.dbeSituacao);
    Digitar(form.dbeSituacao, QStringLiteral("01"));
    EXPECT_EQ(pedido.FieldByName(QStringLiteral("DESC_SITUACAO")).AsString(), QStringLiteral("AGUARDANDO PECAS"));

    // A plate of no vehicle, not registered now: refused, the order keeps its plate.
    pedido.FieldByName(QStringLiteral("PLACA")).Clear();
    // The answer to the offer to register the vehicle, queued before the plate is typed.
    seam_->ReplyMessage(QMessageBox::No);
    Digitar(form.edtPlaca, QStringLiteral("ZZZ9999"));
    EXPECT_EQ(seam_->Messages().back().Text, QStringLiteral("Veículo não cadastrado. Deseja Cadastrá-lo agora?"));
    // The text in the box differs from the order here: a refused plate does not reach the field,
    // which stays empty.
    EXPECT_TRUE(pedido.FieldByName(QStringLiteral("PLACA")).AsString().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), form.edtPlaca);
    // An empty plate left on a quote: the clerk goes on with the temporary vehicle.
    seam_->ReplyDialog([](QDialog& dialog) {
        QTest::mouseClick(dynamic_cast<TfrmDlgMsgVeiculoNaoCadastrado&>(dialog).btnTemporario, Qt::LeftButton);
    });
    // The refused plate is still in the box, so it is cleared and left with Tab to get the case of
    // no plate at all.
    form.edtPlaca->clear();
    QTest::keyClick(form.edtPlaca, Qt::Key_Tab);
    EXPECT_TRUE(seam_->AllRepliesUsed());
    // The temporary vehicle is kept on the order under this plate.
    EXPECT_EQ(pedido.FieldByName(QStringLiteral("PLACA")).AsString(), QStringLiteral("XXX9999"));
    // A registered vehicle's plate typed in lower case is kept in upper case.
    Digitar(form.edtPlaca, QStringLiteral("abc1234"));
    EXPECT_EQ(pedido.FieldByName(QStringLiteral("PLACA")).AsString(), QStringLiteral("ABC1234"));
    EXPECT_TRUE(seam_->AllRepliesUsed());
    pedido.Cancel();
}

// "Automóvel" and "Moto" of the check-list menu open their dialogs on the order; "Moto" only with
// an order open.
TEST_F(CadOrcamentosJanelaTest, TheCheckListMenuOpensTheCarAndTheMotorcycleDialogs)
{
    TfrmCadOrcamentos form;
    Mostrar(form);
    const size_t mensagens = seam_->Messages().size();
    // Triggers the menu action without opening the menu. With no order loaded the message replaces
    // the dialog.
    form.mnuMoto->trigger();
    ASSERT_GT(seam_->Messages().size(), mensagens);
    EXPECT_EQ(seam_->Messages().back().Text, QStringLiteral("Operação não permitida, Abra o registro e tente novamente"));
    EXPECT_TRUE(seam_->Dialogs().empty());

    form.edtOrcamento->setText(QStringLiteral("100"));
    QTest::keyClick(form.edtOrcamento, Qt::Key_Return);
    // The panel becomes visible once an order is loaded, so a failed load stops the test here.
    ASSERT_TRUE(form.Panel2->isVisible());
    // One refusal for each dialog: the test is about which dialogs open, not about their contents.
    seam_->ReplyDialog(QDialog::Rejected);
    seam_->ReplyDialog(QDialog::Rejected);
    form.mnuAuto->trigger();
    form.mnuMoto->trigger();
    // The list is indexed next, in the order in which the two actions were triggered.
    ASSERT_EQ(seam_->Dialogs().size(), 2u);
    EXPECT_EQ(seam_->Dialogs()[0].Name, QStringLiteral("frmDlgCheckList"));
    EXPECT_EQ(seam_->Dialogs()[1].Name, QStringLiteral("frmDlgCheckList_MOTO"));
}

// F3 in the number box searches the orders of the window's kind; the chosen number is then loaded
// by Enter.
TEST_F(CadOrcamentosJanelaTest, F3InTheNumberBoxSearchesTheOrders)
{
    // The same dialog and the same plate serve both windows, yet the quote window must find 100
    // and the service-order window 300: the search is limited to the window's own kind.
    struct TCaso {
        bool os;
        const char* dialogo;
        int numero;
    };
    for (const TCaso& caso : {TCaso{false, "frmDlgPesquisaOrcamento", 100}, TCaso{true, "frmDlgPesquisaOrcamento", 300}}) {
        SCOPED_TRACE(caso.os);
        // The service-order window derives from the quote window, so one pointer type serves both;
        // the conversion is spelled out because both branches of the conditional need a common
        // type.
        std::unique_ptr<TfrmCadOrcamentos> form =
            caso.os ? std::unique_ptr<TfrmCadOrcamentos>(std::make_unique<TfrmCadOS>()) : std::make_unique<TfrmCadOrcamentos>();
        Mostrar(*form);
        QString nome;
        seam_->ReplyDialog([&nome](QDialog& dialog) {
            nome = dialog.objectName();
            auto& pesquisa = dynamic_cast<TfrmDlgPesquisaOrcamento&>(dialog);
            // The dialog is set to search by plate, then searched and confirmed through its own
            // methods instead of its buttons.
            pesquisa.SetItemIndex(TfrmDlgPesquisaOrcamento::coPlaca);
            pesquisa.edtWhat->setText(QStringLiteral("ABC1234"));
            pesquisa.Search();
            pesquisa.Confirm();
        });
        form->edtOrcamento->setFocus();
        QTest::keyClick(form->edtOrcamento, Qt::Key_F3);
        EXPECT_TRUE(seam_->AllRepliesUsed());
        EXPECT_EQ(nome, QLatin1String(caso.dialogo));
        EXPECT_EQ(form->edtOrcamento->text().toInt(), caso.numero);
        QTest::keyClick(form->edtOrcamento, Qt::Key_Return);
        // Finding the number only fills the box; the panel shows up after Enter has loaded the
        // order.
        ASSERT_TRUE(form->Panel2->isVisible());
        EXPECT_EQ(form->Controller().Pedido.FieldByName(QStringLiteral("NUMERO")).AsInteger(), caso.numero);
    }
}

// The header's search buttons: the code chosen goes into its field as if typed (the situation two
// digits wide, the names beside the codes), the order put into edit; a cancelled search changes
// nothing.
TEST_F(CadOrcamentosJanelaTest, TheHeaderSearchButtonsFillTheirFields)
{
    // Adds one row for each search to find, so that a chosen code leads to a real record with its
    // own name.
    Exec(QStringLiteral(R"(
        insert into CLIENTE (ACODCLIENTE, ANOME, ACODEMPRESA, AUF) values (13, 'MARIA SOUZA', '1', 'CE');
        insert into VENDEDORES (ACODVENDEDOR, ACODEMPRESA, ANOME, AAPELIDO, NCOMISSAO) values (23, '1', 'ANA PAULA', 'ANA', 0);
        insert into SITUACOES (ID, DESCRICAO) values ('02', 'EM SERVICO');
        insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, INATIVO) values (8, 'JOAO TECNICO', 'JOAO', '1', 'F');
        insert into VEICULOS (ID, CLIENTE_ID, TIPO_ID, PLACA, MODELO, DESCR_VEICULO, TIPO_COMBUSTIVEL, COR, ANO)
          values (2, 13, 1, 'DEF5678', 'UNO', 'UNO 1.0', 'G', 'BRANCO', '2012');
        commit;
    )"));
    // The launchers are global; this copy is put back at the end.
    const TDialogLaunchers salvos = DialogLaunchers();
    bool aceitar = true;
    // Starts at a value the check at the end doesn't accept, so that check fails as well if the
    // seller search is not called.
    int opcoesVendedor = -1;
    // The stubs fill in their results even when they return false. The cancelled round thus shows
    // that the window goes by the return value and ignores a code that was handed over.
    DialogLaunchers().FindCliente = [&aceitar](int& codigo, QString&, QString& nome, QString&) {
        codigo = 13;
        nome = QStringLiteral("MARIA SOUZA");
        return aceitar;
    };
    DialogLaunchers().FindVendedor = [&aceitar, &opcoesVendedor](int opcoes, int& codigo, QString&) {
        opcoesVendedor = opcoes;
        codigo = 23;
        return aceitar;
    };
    DialogLaunchers().FindSituacao = [&aceitar](QString& codigo, QString&) {
        // Gives back a single digit; the field must end up with 02, as it would after typing.
        codigo = QStringLiteral("2");
        return aceitar;
    };
    DialogLaunchers().FindVeiculo = [&aceitar](int& id, QString& placa, QString&, QString&, QString&, QString&, QString&) {
        id = 2;
        placa = QStringLiteral("DEF5678");
        return aceitar;
    };
    DialogLaunchers().FindMecanico = [&aceitar](int& codigo, QString&) {
        codigo = 8;
        return aceitar;
    };

    struct TCaso {
        // The button's object name, by which findChild gets it from the window.
        const char* botao;
        const char* campo;
        const char* valor;
        // The field that shows the name beside the code. Where no separate name is checked, as for
        // the plate and the technician, it repeats the code's own field.
        const char* descricao;
        const char* valorDescricao;
    };
    const TCaso casos[] = {
        {"spdFindCliente", "CLIENTE_ID", "13", "NOMECLIENTE", "MARIA SOUZA"},
        {"spdFindVendedor", "VENDEDOR_ID", "23", "NOME_VEND", "ANA PAULA"},
        {"spdFindSituacoes", "SITUACAO", "02", "DESC_SITUACAO", "EM SERVICO"},
        {"spdFindPlaca", "PLACA", "DEF5678", "PLACA", "DEF5678"},
        {"spdFindMecanico", "MECANICO_ID", "8", "MECANICO_ID", "8"},
    };
    // Runs the cancelled searches first, then the accepted ones, over the same five buttons.
    for (const bool ok : {false, true}) {
        for (const TCaso& caso : casos) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(caso.botao)).arg(ok).toStdString());
            aceitar = ok;
            TfrmCadOrcamentos form;
            Mostrar(form);
            form.edtOrcamento->setText(QStringLiteral("100"));
            QTest::keyClick(form.edtOrcamento, Qt::Key_Return);
            ASSERT_TRUE(form.Panel2->isVisible());
            TDataSet& pedido = form.Controller().Pedido;
            // Puts the loaded order back into browse, so that dsEdit further down can only come
            // from the button.
            pedido.Cancel();
            ASSERT_EQ(pedido.State(), TDataSetState::dsBrowse);
            // Code and name are both noted, because a cancelled search must change neither of
            // them.
            const QString antes = pedido.FieldByName(QLatin1String(caso.campo)).AsString();
            const QString descricaoAntes = pedido.FieldByName(QLatin1String(caso.descricao)).AsString();
            auto* botao = form.findChild<QToolButton*>(QLatin1String(caso.botao));
            ASSERT_TRUE(botao);
            EXPECT_EQ(botao->text(), QStringLiteral("..."));
            QTest::mouseClick(botao, Qt::LeftButton);
            if (!ok) {
                EXPECT_EQ(pedido.State(), TDataSetState::dsBrowse);
                EXPECT_EQ(pedido.FieldByName(QLatin1String(caso.campo)).AsString(), antes);
                EXPECT_EQ(pedido.FieldByName(QLatin1String(caso.descricao)).AsString(), descricaoAntes);
                continue;
            }
            EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(pedido.State(), TDataSetState::dsEdit);
            EXPECT_EQ(pedido.FieldByName(QLatin1String(caso.campo)).AsString().trimmed(), QLatin1String(caso.valor));
            EXPECT_EQ(pedido.FieldByName(QLatin1String(caso.descricao)).AsString().trimmed(),
                      QLatin1String(caso.valorDescricao));
            // The client's checks run when the clerk leaves its box, as after typing the code.
            if (QLatin1String(caso.botao) == QLatin1String("spdFindCliente"))
                EXPECT_EQ(QApplication::focusWidget(), form.dbeCliente);
            // Gives up the edit the search began, so quote 100 stays as stored for the next case.
            pedido.Cancel();
        }
    }
    EXPECT_EQ(opcoesVendedor, 3);
    DialogLaunchers() = salvos;
}

// Leaving the technician-of-inspection box: an active technician of the company (or none) goes on;
// an unknown, inactive or other company's technician is refused and the box keeps the focus.
TEST_F(CadOrcamentosJanelaTest, TheTechnicianBoxRefusesAnUnknownOrInactiveTechnician)
{
    // Technician 9 belongs to the company but is inactive; 11 is active but belongs to company 2.
    // Together with 99, which has no record, they cover the three reasons for a refusal.
    Exec(QStringLiteral(R"(
        insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, INATIVO) values (9, 'INATIVO', 'INA', '1', 'T');
        insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, INATIVO) values (11, 'DA FILIAL', 'FIL', '2', 'F');
        commit;
    )"));
    const struct {
        const char* codigo;
        bool aceito;
    } casos[] = {{"7", true}, {"", true}, {"99", false}, {"9", false}, {"11", false}};
    // One window takes the cases in turn, so a box that has just refused a code must accept
    // another one typed over it.
    TfrmCadOrcamentos form;
    Abrir(form);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigo);
        // Errors add up over the test, so they are cleared for each case to be judged by its own.
        errors_.clear();
        Digitar(form.dbeCodMecanico, QLatin1String(caso.codigo));
        if (caso.aceito) {
            EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
            EXPECT_NE(QApplication::focusWidget(), form.dbeCodMecanico);
        } else {
            ASSERT_FALSE(errors_.isEmpty());
            EXPECT_EQ(errors_.last(), QStringLiteral("Técnico não cadastrado, ou inativo"));
            EXPECT_EQ(QApplication::focusWidget(), form.dbeCodMecanico);
        }
    }
    form.Controller().Pedido.Cancel();
}

// Going on from the payment form with Tab, the clerk types the plate.
TEST_F(CadOrcamentosJanelaTest, ThePlateFollowsThePaymentForm)
{
    TfrmCadOrcamentos form;
    Abrir(form);
    form.cboFormasPgto->setFocus();
    QTest::keyClick(form.cboFormasPgto, Qt::Key_Tab);
    // Lets focus changes that were posted and not yet made take place before the focus is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), form.edtPlaca);
    form.Controller().Pedido.Cancel();
}

// The vehicle memo follows the order's plate; a plate typed brings its vehicle's owner as the client.
TEST_F(CadOrcamentosJanelaTest, TheVehicleMemoFollowsThePlate)
{
    // The two vehicles differ where the memo has something to decide: DEF5678 has a fuel letter
    // that is shown as not informed, and GHI9012 has no chassis number. They belong to different
    // clients, 13 and 12.
    Exec(QStringLiteral(R"(
        insert into CLIENTE (ACODCLIENTE, ANOME, ACODEMPRESA, AUF) values (13, 'MARIA SOUZA', '1', 'CE');
        insert into VEICULOS_TIPOS (ID, ADESCRICAO) values (2, 'UTILITARIO');
        insert into VEICULOS (ID, CLIENTE_ID, TIPO_ID, PLACA, MODELO, DESCR_VEICULO, TIPO_COMBUSTIVEL, COR, ANO, NUM_CHASSI)
          values (2, 13, 2, 'DEF5678', 'UNO', 'UNO 1.0', 'X', 'BRANCO', '2012', '9BW123');
        insert into VEICULOS (ID, CLIENTE_ID, TIPO_ID, PLACA, MODELO, DESCR_VEICULO, TIPO_COMBUSTIVEL, COR, ANO)
          values (3, 12, 1, 'GHI9012', 'HILUX', 'HILUX SW4', 'D', 'PRETA', '2020');
        commit;
    )"));
    TfrmCadOrcamentos form;
    Abrir(form);
    TDataSet& pedido = form.Controller().Pedido;
    // The fuel name is padded to 16 characters so that the year starts in the same column:
    // Gasolina gets 8 blanks, Diesel 10 and (Não informado) 1.
    EXPECT_EQ(form.memCaractVeiculo->toPlainText(),
              QStringLiteral("Tipo       : PASSEIO\nModelo     : GOL Cor: PRATA GOL 1.0\n"
                             "Combustível: Gasolina        Ano: 2015   No. Chassi: "));
    const struct {
        const char* placa;
        int cliente;
        const char* nome;
        const char* memo;
    } casos[] = {
        {"DEF5678", 13, "MARIA SOUZA",
         "Tipo       : UTILITARIO\nModelo     : UNO Cor: BRANCO UNO 1.0\nCombustível: (Não informado) Ano: 2012   No. Chassi: 9BW123"},
        {"GHI9012", 12, "JOSE DA SILVA",
         "Tipo       : PASSEIO\nModelo     : HILUX Cor: PRETA HILUX SW4\nCombustível: Diesel          Ano: 2020   No. Chassi: "},
    };
    // The client goes from 12 to 13 and back, so the owner has to be replaced each time and not
    // merely filled in when missing.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.placa);
        Digitar(form.edtPlaca, QLatin1String(caso.placa));
        EXPECT_EQ(pedido.FieldByName(QStringLiteral("PLACA")).AsString(), QLatin1String(caso.placa));
        EXPECT_EQ(pedido.FieldByName(QStringLiteral("CLIENTE_ID")).AsInteger(), caso.cliente);
        EXPECT_EQ(pedido.FieldByName(QStringLiteral("NOMECLIENTE")).AsString(), QLatin1String(caso.nome));
        EXPECT_EQ(form.memCaractVeiculo->toPlainText(), QString::fromUtf8(caso.memo));
    }
    // Cleared on the field itself, without the box, to show that the memo follows the data and not
    // the typing.
    pedido.FieldByName(QStringLiteral("PLACA")).Clear();
    EXPECT_TRUE(form.memCaractVeiculo->toPlainText().isEmpty());
    pedido.Cancel();
}

// The header's remaining boxes: what the clerk types (in capitals) is saved into the order and shown
// again when it is loaded; the conclusion date is only shown.
TEST_F(CadOrcamentosJanelaTest, TheHeaderBoxesAreSavedAndShownAgain)
{
    // The record with ID 5 is the order numbered 300, which is loaded below.
    Exec(QStringLiteral("update PEDIDOS set DATACONCLUSAO = '2026-12-15 17:00:00' where ID = 5; commit;"));
    struct TCaso {
        // A pointer to member names the box without tying it to a window, so one table serves both
        // the window that saves and the one that loads.
        TkwEdit* TfrmCadOrcamentos::*Caixa;
        const char* Digitado;
        // May also be an expression: the dates are cast so that a stored time doesn't get into the
        // comparison.
        const char* Coluna;    // as stored
        const char* Mostrado;  // shown again after loading
    };
    const TCaso casos[] = {
        {&TfrmCadOrcamentos::dbeContato, "maria", "CONTATO", "MARIA"},
        {&TfrmCadOrcamentos::dbeOdometro, "40210", "ODOMETRO", "40210"},
        {&TfrmCadOrcamentos::dbeQtdeTanque, "1/2", "QTDE_TANQUE", "1/2"},
        {&TfrmCadOrcamentos::dbeLocal, "box 3", "LOCAL", "BOX 3"},
        {&TfrmCadOrcamentos::dbeDocumento, "nf 1234", "DOCUMENTO", "NF 1234"},
        {&TfrmCadOrcamentos::dbeObservacao, "barulho na roda", "OBSERVACAO", "BARULHO NA RODA"},
        {&TfrmCadOrcamentos::dbeDataPrevisao, "20/12/2026", "cast(DATA_ENTREGA as date)", "20/12/2026"},
        {&TfrmCadOrcamentos::dbeDataAceite, "18/12/2026", "cast(DATA_ACEITE as date)", "18/12/2026"},
    };
    // The expected memo text: typed in lower case and kept in capitals, with the Enter between the
    // sentences as a line break.
    const QString tecnica = QStringLiteral("FREIO DIANTEIRO GASTO\nTROCAR PASTILHAS");
    const auto carregar = [](TfrmCadOrcamentos& form) {
        form.edtOrcamento->setFocus();
        form.edtOrcamento->setText(QStringLiteral("300"));
        QTest::keyClick(form.edtOrcamento, Qt::Key_Return);
    };
    {
        // This window is destroyed before the second one opens, so the values shown there can only
        // come from the database.
        TfrmCadOS form;
        Mostrar(form);
        carregar(form);
        ASSERT_TRUE(form.Panel2->isVisible());
        // Besides being read-only, the conclusion date takes no focus, so neither Tab nor a click
        // leads into it.
        EXPECT_EQ(form.edtDataConclusao->text(), QStringLiteral("15/12/2026 17:00:00"));
        EXPECT_TRUE(form.edtDataConclusao->isReadOnly());
        EXPECT_EQ(form.edtDataConclusao->focusPolicy(), Qt::NoFocus);
        for (const TCaso& caso : casos)
            Digitar(form.*caso.Caixa, QLatin1String(caso.Digitado));
        form.memObsMecanico->setFocus();
        QTest::keyClicks(form.memObsMecanico, QStringLiteral("freio dianteiro gasto"));
        QTest::keyClick(form.memObsMecanico, Qt::Key_Return);
        QTest::keyClicks(form.memObsMecanico, QStringLiteral("trocar pastilhas"));
        form.actSalvar->trigger();
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("select OBS_MECANICO from PEDIDOS where ID = 5")).toString(), tecnica);
        // Saving has to leave the conclusion date alone, its time of 17:00 included.
        EXPECT_EQ(Scalar(QStringLiteral("select DATACONCLUSAO from PEDIDOS where ID = 5")).toDateTime(),
                  QDateTime(QDate(2026, 12, 15), QTime(17, 0)));
        for (const TCaso& caso : casos) {
            SCOPED_TRACE(caso.Coluna);
            const QVariant gravado =
                Scalar(QStringLiteral("select %1 from PEDIDOS where ID = 5").arg(QLatin1String(caso.Coluna)));
            // Date columns come back as dates and are written out as the clerk typed them; the
            // other values are compared by their own text.
            const QString texto = gravado.typeId() == QMetaType::QDate ? gravado.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                                                       : gravado.toString();
            EXPECT_EQ(texto, QLatin1String(caso.Mostrado));
        }
    }
    TfrmCadOS form;
    Mostrar(form);
    carregar(form);
    ASSERT_TRUE(form.Panel2->isVisible());
    // The order is loaded anew, and each box must show what was stored, not what was typed:
    // dbeLocal got "box 3" and shows "BOX 3".
    for (const TCaso& caso : casos)
        EXPECT_EQ((form.*caso.Caixa)->text(), QLatin1String(caso.Mostrado)) << caso.Coluna;
    EXPECT_EQ(form.memObsMecanico->toPlainText(), tecnica);
    EXPECT_EQ(form.edtDataConclusao->text(), QStringLiteral("15/12/2026 17:00:00"));
}

// The technician list holds the company's active technicians; choosing one writes his code as if
// typed, and a code typed moves the list to him.
TEST_F(CadOrcamentosJanelaTest, TheTechnicianListFollowsTheCodeBox)
{
    // Only 8 may join the seeded technician 7 in the list: 9 is inactive and 11 belongs to company
    // 2.
    Exec(QStringLiteral(R"(
        insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, INATIVO) values (8, 'JOAO TECNICO', 'JOAO', '1', 'F');
        insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, INATIVO) values (9, 'INATIVO', 'INA', '1', 'T');
        insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, INATIVO) values (11, 'DA FILIAL', 'FIL', '2', 'F');
        commit;
    )"));
    TfrmCadOrcamentos form;
    Abrir(form);
    QStringList itens;
    for (int i = 0; i < form.dlcbMecanico->count(); ++i)
        itens << form.dlcbMecanico->itemText(i);
    // Sorted before comparing, so the test doesn't depend on the order in which the list is
    // filled.
    itens.sort();
    EXPECT_EQ(itens, (QStringList{QStringLiteral("7 - PAULO MECANICO"), QStringLiteral("8 - JOAO TECNICO")}));
    TDataSet& pedido = form.Controller().Pedido;
    EXPECT_EQ(form.dlcbMecanico->currentText(), QStringLiteral("7 - PAULO MECANICO"));

    // Chosen in the list: the code box shows it at once.
    bool escrito = false;
    // Records that the list writes through the field's text path, the one typed input takes. The
    // handler takes over from the field's own conversion, so it has to store the value itself or
    // the field would keep the old one.
    pedido.FieldByName(QStringLiteral("MECANICO_ID")).OnSetText = [&escrito](TField& campo, const QString& texto) {
        escrito = true;
        campo.SetAsString(texto);
    };
    form.dlcbMecanico->setFocus();
    const int joao = form.dlcbMecanico->findText(QStringLiteral("8 - JOAO TECNICO"));
    ASSERT_GE(joao, 0);
    // The list's order is not assumed, so the direction is worked out from the two positions.
    const Qt::Key tecla = joao > form.dlcbMecanico->currentIndex() ? Qt::Key_Down : Qt::Key_Up;
    // The count limits the key strokes, so a list that doesn't move ends in a failed check and not
    // in an endless loop.
    for (int i = 0; i < form.dlcbMecanico->count() && form.dlcbMecanico->currentIndex() != joao; ++i)
        QTest::keyClick(form.dlcbMecanico, tecla);
    EXPECT_TRUE(escrito);
    EXPECT_EQ(pedido.FieldByName(QStringLiteral("MECANICO_ID")).AsInteger(), 8);
    EXPECT_EQ(form.dbeCodMecanico->text(), QStringLiteral("8"));

    // Typed in the code box: the list shows him; a code of none leaves the list empty.
    Digitar(form.dbeCodMecanico, QStringLiteral("7"));
    EXPECT_EQ(form.dlcbMecanico->currentText(), QStringLiteral("7 - PAULO MECANICO"));
    // With no technician in the field the list must show none, which for a combo box is index -1.
    pedido.FieldByName(QStringLiteral("MECANICO_ID")).Clear();
    EXPECT_EQ(form.dlcbMecanico->currentIndex(), -1);
    pedido.Cancel();
}

// Tab walks the header boxes in reading order, the client's code among them, and goes on to the item
// line.
TEST_F(CadOrcamentosJanelaTest, TabWalksTheHeaderInReadingOrder)
{
    TfrmCadOrcamentos form;
    Abrir(form);
    form.dbeSituacao->setFocus();
    // Starts the trail of object names with the first box; each Tab adds the one it arrives at.
    QStringList visitados{form.dbeSituacao->objectName()};
    // The way expected below takes 16 steps. The limit of 20 leaves room for a few extra stops to
    // show up in the trail and still ends the walk if Tab goes in circles.
    for (int i = 0; i < 20 && QApplication::focusWidget() != form.edtCodProduto; ++i) {
        // Tab goes to whichever widget has the focus. In memObsMecanico it must therefore leave
        // the memo and not be typed into it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QWidget* foco = QApplication::focusWidget();
        visitados << (foco ? foco->objectName() : QStringLiteral("(nenhum)"));
    }
    // Leaving a box runs its rule, so the walk also shows that a properly filled header passes
    // them without an error.
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
    // Joined into one text, so a failure shows the whole way walked beside the expected one.
    EXPECT_EQ(visitados.join(QLatin1Char(' ')),
              QStringLiteral("dbeSituacao dbeVendedor dbeCliente dbeContato cboFormasPgto edtPlaca dbeCodMecanico dlcbMecanico "
                             "dbeOdometro dbeQtdeTanque dbeLocal dbeDocumento dbeObservacao dbeDataPrevisao "
                             "dbeDataAceite memObsMecanico edtCodProduto"));
    form.Controller().Pedido.Cancel();
}

// Editions 31 and 38 take the client's name as typed: Tab reaches the box after the client's code,
// and an order left without a name is warned about. Elsewhere the name is the register's, read-only.
TEST_F(CadOrcamentosJanelaTest, EditionsThirtyOneAndThirtyEightTakeATypedClientName)
{
    // Edition 0 stands for the other editions and has to show the opposite of 31 and 38 in the
    // first two checks.
    for (int edicao : {0, 31, 38}) {
        SCOPED_TRACE(edicao);
        Exec(QStringLiteral("update TABPARAM set COD_CLIENTE = %1; commit;").arg(edicao));
        // The edition is read from the configuration, so it is reloaded before the window is
        // built.
        Config().Load();
        TfrmCadOrcamentos form;
        Abrir(form);
        const bool digitado = edicao != 0;
        EXPECT_EQ(form.dbeNomeCliente->isReadOnly(), !digitado);
        form.dbeCliente->setFocus();
        QTest::keyClick(form.dbeCliente, Qt::Key_Tab);
        QCoreApplication::processEvents();
        // Tab must pass over the name box where it is read-only and stop in it where it can be
        // typed.
        EXPECT_EQ(QApplication::focusWidget() == form.dbeNomeCliente, digitado);
        if (digitado) {
            const size_t antes = seam_->Messages().size();
            Digitar(form.dbeNomeCliente, QStringLiteral("joana"));
            EXPECT_EQ(form.Controller().Pedido.FieldByName(QStringLiteral("NOMECLIENTE")).AsString(), QStringLiteral("JOANA"));
            EXPECT_EQ(seam_->Messages().size(), antes);
            // Blanks alone count as no name. The warning comes once, which the exact count proves,
            // while "joana" before it brought none and was stored in capitals.
            Digitar(form.dbeNomeCliente, QStringLiteral("   "));
            ASSERT_EQ(seam_->Messages().size(), antes + 1);
            EXPECT_EQ(seam_->Messages().back().Text, QStringLiteral("Nome de cliente inválido."));
        }
        form.Controller().Pedido.Cancel();
    }
    // Puts back edition 0 in the table and in the configuration held in memory, as SetUp left
    // them.
    Exec(QStringLiteral("update TABPARAM set COD_CLIENTE = 0; commit;"));
    Config().Load();
}
