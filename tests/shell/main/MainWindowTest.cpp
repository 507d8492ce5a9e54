/*
 * Drives the main window through its actions and function keys and checks captions, status panels,
 * hidden or disabled actions, child forms and dialogs. A test registers the forms it needs, calls
 * Start with a customer code and rights, and then asks for Window. The customer code picks the
 * edition, which decides the form codes, some captions and which actions are visible. Where a
 * modal dialog or message is expected, its answer is queued in a scoped seam before the action is
 * triggered, because the trigger returns after the dialog has been answered.
 */
#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTest>

#include "MainWindowFixture.h"
#include "core/text/FileUtils.h"
#include "TestForms.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/main/uVD_Dialogs.h"

namespace {

QString Panel(TfrmMain& window, const char* name)
{
    // The label must exist under this object name: the result of findChild is used without a null
    // check.
    return window.StatusBar1->findChild<QLabel*>(QLatin1String(name))->text();
}

QStringList ChildClasses(TfrmMain& window)
{
    QStringList names;
    // Creation order keeps the list independent of which child is active, so tests can compare it
    // with a fixed list.
    for (QMdiSubWindow* sub : window.MdiArea()->subWindowList(QMdiArea::CreationOrder))
        names << QLatin1String(sub->widget()->metaObject()->className());
    return names;
}

}  // namespace

TEST(FormCodes, EditionChoosesQuoteAndServiceOrderForms)
{
    // Customers 0 and 4 share the pair '5' and '6'. Codes are plain character values, so ':'
    // follows '9' and '<' follows ';'. In the pair of customers 31 and 38 the quote has the higher
    // letter, 'U', and the service order 'T'.
    const struct {
        int codCliente;
        char quote;
        char serviceOrder;
    } cases[] = {{0, '5', '6'}, {5, '7', '8'}, {37, '7', '8'}, {10, '9', ':'}, {22, '9', ':'}, {15, ';', '<'},
                 {32, ';', '<'}, {20, 'B', 'C'}, {31, 'U', 'T'}, {38, 'U', 'T'}, {4, '5', '6'}};
    for (const auto& c : cases) {
        EXPECT_EQ(QuoteFormCode(c.codCliente), c.quote) << c.codCliente;
        EXPECT_EQ(ServiceOrderFormCode(c.codCliente), c.serviceOrder) << c.codCliente;
    }
    // Codes below the printable characters, such as 11, live in the same table as the letters. The
    // assertion stops the test before the next line would read through a null pointer.
    ASSERT_NE(FindFormCode(11), nullptr);
    EXPECT_STREQ(FindFormCode(11)->FormClass, "TfrmCadClientes");
    EXPECT_EQ(FindFormCode('U')->Caption, QStringLiteral("Cadastro de Orçamentos"));
    EXPECT_EQ(FindFormCode('Z'), nullptr);
}

class MainWindowTest : public MainWindowFixture {};

TEST_F(MainWindowTest, CaptionStatusPanelsAndStandardMenu)
{
    // No rights are given, yet actCadVeiculos must be visible below: visibility follows the
    // edition, while rights act on the enabled state.
    Start(0, {});
    TfrmMain& window = Window();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vendaria 12.0 - Sistema de Automação Comercial"));
    EXPECT_EQ(Panel(window, "pnlEmpresa"), QStringLiteral("AUTO CENTER MODELO LTDA (ACM)"));
    EXPECT_EQ(Panel(window, "pnlUsuario"), QStringLiteral("FERNANDA"));
    // The 3 comes from the ID written to the station file in Start.
    EXPECT_EQ(Panel(window, "pnlEstacao"), QStringLiteral("Estação Id: 3"));
    EXPECT_TRUE(window.FindAction(QStringLiteral("actCadVeiculos"))->isVisible());
    EXPECT_EQ(window.FindAction(QStringLiteral("actCadMecanicos"))->text(), QStringLiteral("Cadastro de Mecânicos"));
    EXPECT_FALSE(window.FindAction(QStringLiteral("actResumoDiarioEstoque"))->isVisible());
    EXPECT_FALSE(window.FindAction(QStringLiteral("actVisualizarOS"))->isVisible());
    EXPECT_EQ(window.FindAction(QStringLiteral("actServExecFormasPgto"))->text(),
              QStringLiteral("Serviços Executados no Período  por Formas de Pgto"));
}

// The banner that a test build must not be used in production follows what the program's version
// reports, either way.
TEST_F(MainWindowTest, TestBuildBannerFollowsTheVersion)
{
    // The version is process-wide, so the real one is kept here and put back after the loop.
    const TProgramVersion build = ProgramVersion();
    for (const bool preRelease : {true, false}) {
        TProgramVersion version = build;
        version.PreRelease = preRelease;
        SetProgramVersion(version);
        // The version is set before the window is made. Start and TearDown are called by hand so
        // that each pass gets a new window; the framework calls TearDown once more after the body,
        // so it has to bear a repeated call.
        Start(0, {});
        EXPECT_EQ(Window().lblTestVersion->isVisible(), preRelease) << preRelease;
        EXPECT_EQ(Window().lblTestVersion->text(), QStringLiteral("Esta é uma versão de testes, não pode ser usada em produção"));
        TearDown();
    }
    SetProgramVersion(build);
}

TEST_F(MainWindowTest, BlankSiglaShowsLegalNameAlone)
{
    // A sigla of blanks counts as none, so the panel must not end in empty parentheses.
    Start(0, {}, QStringLiteral("   "));
    EXPECT_EQ(Panel(Window(), "pnlEmpresa"), QStringLiteral("AUTO CENTER MODELO LTDA"));
}

TEST_F(MainWindowTest, EditionSwitchesOfTheMenu)
{
    // Customer 10 hides the vehicle entries and renames the mechanics to technicians. The same
    // checks with customer 0 in CaptionStatusPanelsAndStandardMenu give the other outcome for
    // actCadVeiculos and actCadMecanicos.
    Start(10, {});
    TfrmMain& window = Window();
    for (const char* hidden : {"actCadVeiculos", "actCadTiposVeiculos", "actConVeiculos", "actResumoDiarioEstoque"})
        EXPECT_FALSE(window.FindAction(QLatin1String(hidden))->isVisible()) << hidden;
    EXPECT_EQ(window.FindAction(QStringLiteral("actCadMecanicos"))->text(), QStringLiteral("Cadastro de &Técnicos"));
    EXPECT_EQ(window.FindAction(QStringLiteral("actComissoesTecnicos"))->text(),
              QStringLiteral("5. Comissões dos Tecnicos/Auxiliares"));
    EXPECT_EQ(window.FindAction(QStringLiteral("actResumoPedidos2"))->text(),
              QStringLiteral("2. Resumo de OS Por Vendedor/Atendente"));
}

TEST_F(MainWindowTest, GatingByRightAndByRegisteredForm)
{
    // An action needs both its right and a registered form. This form is registered without
    // S_ORCAMENTO among the rights, while the two rights given belong to forms that are not
    // registered, so each half is tested alone.
    RegisterTestForm<TfrmCadOrcamentos>(QStringLiteral("TfrmCadOrcamentos"));
    Start(0, {QStringLiteral("S_CAD_CLIENTE"), QStringLiteral("S_ORDEM_SERV")});
    TfrmMain& window = Window();
    // Registered form, no right.
    EXPECT_FALSE(window.FindAction(QStringLiteral("actOrcamentos"))->isEnabled());
    // Right, but the form is not built yet.
    EXPECT_FALSE(window.FindAction(QStringLiteral("actCadClientes"))->isEnabled());
    EXPECT_FALSE(window.FindAction(QStringLiteral("actOrdemServico"))->isEnabled());
    // No right needed, built here.
    EXPECT_TRUE(window.FindAction(QStringLiteral("actSair"))->isEnabled());
    // F10 is the key of the quote form; with its action disabled it must open nothing.
    QTest::keyClick(&window, Qt::Key_F10);
    EXPECT_TRUE(window.MdiArea()->subWindowList().isEmpty());
}

TEST_F(MainWindowTest, F10OpensTheEditionsQuoteFormOnceAndLocatesWithoutRequest)
{
    // Customer 31 maps to codes 'U' and 'T', and these are the classes the test expects behind
    // them.
    RegisterTestForm<TfrmCadOrcamentos_Korvane>(QStringLiteral("TfrmCadOrcamentos_Korvane"));
    RegisterTestForm<TfrmCadOS_Korvane>(QStringLiteral("TfrmCadOS_Korvane"));
    Start(31, {QStringLiteral("S_ORCAMENTO"), QStringLiteral("S_ORDEM_SERV")});
    TfrmMain& window = Window();
    QTest::keyClick(&window, Qt::Key_F10);
    QTest::keyClick(&window, Qt::Key_F10);
    // Two key presses, one child: the second press finds the open form.
    EXPECT_EQ(ChildClasses(window), QStringList{QStringLiteral("TfrmCadOrcamentos_Korvane")});
    auto* quote = qobject_cast<TfrmCadOrcamentos_Korvane*>(window.FormOfCode('U'));
    ASSERT_NE(quote, nullptr);
    EXPECT_EQ(quote->windowTitle(), QStringLiteral("Cadastro de Orçamentos"));
    // Both presses reach LocateRecord, the one that created the form included, and both pass a
    // null request because a key carries no record to locate.
    EXPECT_EQ(quote->locateCalls, 2);
    EXPECT_EQ(quote->lastRequest, nullptr);

    QTest::keyClick(&window, Qt::Key_F11);
    EXPECT_EQ(ChildClasses(window),
              (QStringList{QStringLiteral("TfrmCadOrcamentos_Korvane"), QStringLiteral("TfrmCadOS_Korvane")}));
    EXPECT_EQ(window.MdiArea()->activeSubWindow()->widget()->windowTitle(), QStringLiteral("Cadastro de OS"));

    // A closed child frees itself; the next call makes a new one.
    window.MdiArea()->subWindowList().first()->close();
    // Closing only schedules the deletion. No event loop runs here, so the deferred delete is
    // delivered by hand before the form is looked up again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.FormOfCode('U'), nullptr);
    QTest::keyClick(&window, Qt::Key_F10);
    EXPECT_NE(window.FormOfCode('U'), nullptr);
}

TEST_F(MainWindowTest, OpenFormReusesTheChildOfTheClassAndPassesTheLocator)
{
    RegisterTestForm<TfrmCadClientes>(QStringLiteral("TfrmCadClientes"));
    Start(0, {QStringLiteral("S_CAD_CLIENTE")});
    TfrmMain& window = Window();
    window.FindAction(QStringLiteral("actCadClientes"))->trigger();
    ASSERT_EQ(ChildClasses(window), QStringList{QStringLiteral("TfrmCadClientes")});
    // Kept to show below that the request reaches this very instance and not a second form of the
    // same class.
    auto* fromMenu = qobject_cast<TfrmCadClientes*>(window.MdiArea()->subWindowList().first()->widget());

    TFormLocateRequest request;
    request.Action = 1;
    request.Id = 42;
    // Code 11 stands for TfrmCadClientes, which the menu has already opened. The form keeps the
    // address of the request, so it can be compared with the local variable.
    EXPECT_EQ(SendOpenForm(11, &request), 1);
    EXPECT_EQ(ChildClasses(window), QStringList{QStringLiteral("TfrmCadClientes")});
    EXPECT_EQ(fromMenu->lastRequest, &request);
    // The test form sets Found to 1 for Action 1 and Id 42. The mask compares the low byte alone.
    EXPECT_EQ(request.Found & 0xFF, 1);

    // Codes outside the table open nothing.
    window.OpenForm('Z', nullptr);
    EXPECT_EQ(window.MdiArea()->subWindowList().size(), 1);
}

// A form closed from inside (its "Fechar") takes its frame with it, whether opened from the menu or
// by code; the next form brought forward is a real one.
TEST_F(MainWindowTest, ClosingTheFormRemovesItsFrame)
{
    RegisterTestForm<TfrmCadClientes>(QStringLiteral("TfrmCadClientes"));
    RegisterTestForm<TfrmCadOrcamentos>(QStringLiteral("TfrmCadOrcamentos"));
    Start(0, {QStringLiteral("S_CAD_CLIENTE"), QStringLiteral("S_ORCAMENTO")});
    TfrmMain& window = Window();
    QTest::keyClick(&window, Qt::Key_F10);
    window.FindAction(QStringLiteral("actCadClientes"))->trigger();
    ASSERT_EQ(window.MdiArea()->subWindowList().size(), 2);
    // subWindowList returns a list by value, so frames can be deleted inside the loop without
    // disturbing it.
    for (QMdiSubWindow* frame : window.MdiArea()->subWindowList(QMdiArea::CreationOrder)) {
        // The guarded pointer turns null when the frame is destroyed, which a plain pointer could
        // not show.
        QPointer<QMdiSubWindow> watched(frame);
        // The inner form is closed here, not its frame; the frame has to follow by itself.
        EXPECT_TRUE(frame->widget()->close());
        EXPECT_FALSE(frame->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(watched.isNull());
    }
    EXPECT_TRUE(window.MdiArea()->subWindowList().isEmpty());
    // '5' is the quote code of edition 0, the form that F10 opened above.
    EXPECT_EQ(window.FormOfCode('5'), nullptr);
    // Closing the frame itself still closes the form once.
    window.FindAction(QStringLiteral("actCadClientes"))->trigger();
    ASSERT_EQ(window.MdiArea()->subWindowList().size(), 1);
    window.MdiArea()->subWindowList().first()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.MdiArea()->subWindowList().isEmpty());
}

TEST_F(MainWindowTest, ApprovalDialogByEditionAndDeniedWithoutRight)
{
    RegisterTestDialog(QStringLiteral("TfrmMovOS"));
    RegisterTestDialog(QStringLiteral("TfrmMovOrcamento"));
    // Both dialogs are registered, so the edition alone decides which one opens: customer 15 gets
    // TfrmMovOS.
    Start(15, {QStringLiteral("S_APROV_ORCA")});
    // While this scope lives, modal dialogs and messages are recorded and answered by the test
    // instead of waiting for a user.
    TModalSeamScope seam;
    TfrmMain& window = Window();
    QAction* aprovar = window.FindAction(QStringLiteral("actAprovarOrcamentos"));
    ASSERT_TRUE(aprovar->isEnabled());
    aprovar->trigger();
    ASSERT_EQ(seam->Dialogs().size(), 1u);
    EXPECT_EQ(seam->Dialogs()[0].Name, QStringLiteral("TfrmMovOS"));

    // A stale menu state: the command checks the right again.
    permissoes_.Clear();
    // QAction::trigger does nothing on a disabled action, so the message below also shows that the
    // action was still enabled from the earlier right and that the refusal comes from the command
    // itself.
    aprovar->trigger();
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("Acesso Negado!"));
    EXPECT_EQ(seam->Messages()[0].Title, QStringLiteral("Aviso"));
    // Still the one dialog of the first trigger: the refused command opened none.
    EXPECT_EQ(seam->Dialogs().size(), 1u);
}

TEST_F(MainWindowTest, TechnicianReportIsRetitledOutsideTheNexoEditions)
{
    RegisterTestDialog(QStringLiteral("TfrmDlgServicosExecutados_Tecnico"));
    Start(0, {QStringLiteral("S_SERV_EXEC_2")});
    TModalSeamScope seam;
    QString titulo, tecnico;
    // The labels are read while the dialog is open, since it may be gone once the trigger returns.
    // The lambda captures by reference, so the strings have to outlive the trigger.
    seam->ReplyDialog([&](QDialog& dialog) {
        titulo = dialog.findChild<QLabel*>(QStringLiteral("lblTitulo"))->text();
        tecnico = dialog.findChild<QLabel*>(QStringLiteral("lblTecServico"))->text();
        dialog.reject();
    });
    Window().FindAction(QStringLiteral("actServExecTecnico"))->trigger();
    // The dialog is registered with "Serviços Executados" and "Mecânico", so both texts show a
    // change made by the main window.
    EXPECT_EQ(titulo, QStringLiteral("Serviços Executados - Técnico"));
    EXPECT_EQ(tecnico, QStringLiteral("Técnico"));
}

TEST_F(MainWindowTest, ExitQuestionClosesOnlyOnYes)
{
    Start(0, {});
    TModalSeamScope seam;
    TfrmMain& window = Window();
    // The answer is queued before the trigger, which does not return until the question is
    // answered.
    seam->ReplyMessage(QMessageBox::No);
    window.FindAction(QStringLiteral("actSair"))->trigger();
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("Deseja realmente sair?"));
    EXPECT_EQ(seam->Messages()[0].Title, QStringLiteral("Confirmação"));
    EXPECT_EQ(seam->Messages()[0].Icon, QMessageBox::Warning);

    seam->ReplyMessage(QMessageBox::Yes);
    // The second exit action must ask the same question; this time Yes closes the window.
    window.FindAction(QStringLiteral("actSairBarra"))->trigger();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindowTest, WarrantyMessageCancelKeepsTheStoredText)
{
    Start(0, {QStringLiteral("S_GARANTIA")});
    TModalSeamScope seam;
    QString shown;
    seam->ReplyDialog([&](QDialog& dialog) {
        auto* memo = dialog.findChild<QPlainTextEdit*>(QStringLiteral("memGarantia"));
        shown = memo->toPlainText();
        // The text is changed before the dialog is rejected; without a change, a wrong save on
        // cancel would go unnoticed.
        memo->setPlainText(QStringLiteral("Outro texto"));
        dialog.reject();
    });
    Window().FindAction(QStringLiteral("actMensagemGarantia"))->trigger();
    EXPECT_EQ(shown, QStringLiteral("Garantia de 90 dias"));
    // Read through another connection, so this is the committed value and not what the window
    // holds in memory. The text is the one Start inserted.
    EXPECT_EQ(Scalar(QStringLiteral("select OBSGARANTIA_OS from TABPARAM")).toString(),
              QStringLiteral("Garantia de 90 dias"));
}
