#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QTabWidget>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <ostream>

#include "ScreenChecks.h"
#include "ScreenEnvironment.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScreenCatalog.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "app/programa/RegistroPrograma.h"
#include "core/config/Config.h"
#include "registers/situacaocliente/fmDlgConsultaSituacaoCliente.h"
#include "shell/auth/SenhaPlaceholder.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/KeyboardRules.h"
#include "shell/controls/fmCustomMDI.h"
#include "shell/controls/fmDlgStatus.h"
#include "shell/controls/kwButton.h"
#include "shell/forms/fmToolBarForm.h"
#include "shell/logon/fmDlgLogon.h"
#include "shell/main/FormCodes.h"
#include "shell/main/fmMain.h"
#include "shell/regsearch/fmDlgPesquisaCliente.h"
#include "shell/search/SearchGrid.h"
#include "shell/search/fmDlgPesquisa.h"
#include "shell/controls/Hints.h"
#include "shell/startup/AppLook.h"

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

QString ArtifactPath(const QString& name)
{
    const QString folder = QStringLiteral(OFICINEX_ARTIFACTS_DIR);
    QDir().mkpath(folder + QStringLiteral("/screens"));
    return folder + u'/' + name;
}

void Show(QWidget& window)
{
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    // The window system's focus arrives as an event of its own, and what it triggers as posted ones.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}

// The open hint, when one shows.
QWidget* ShownHint()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QStringLiteral("qtooltip_label") && widget->isVisible())
            return widget;
    return nullptr;
}

// Walks one window as a clerk meets it: on opening, and for a search, with the rows of an
// empty search shown; faults are prefixed with the screen's name.
void Walk(const QString& name, QWidget& window, QStringList& faults)
{
    const auto record = [&](const QStringList& found) {
        for (const QString& fault : found)
            faults << name + QStringLiteral(": ") + fault;
    };
    auto* search = qobject_cast<TfrmDlgPesquisa*>(&window);
    if (search) {
        // The F-key hint shows on opening, its lines wrapped inside the hint's width.
        auto* hint = qobject_cast<QLabel*>(ShownHint());
        if (!hint || !QToolTip::text().contains(QStringLiteral("<F")))
            faults << name + QStringLiteral(": the F-key hint does not show on opening");
        else if (hint->wordWrap() ? hint->heightForWidth(hint->width()) > hint->height()
                                  : hint->sizeHint().width() > hint->width())
            faults << name + QStringLiteral(": the F-key hint is cut");
    }
    if (window.windowIcon().isNull())
        faults << name + QStringLiteral(": no window icon");
    record(ScreenFaults(window));
    window.window()->grab().save(ArtifactPath(QStringLiteral("screens/%1.png").arg(name)));
    // Every further page a clerk can open is checked and pictured too.
    for (QTabWidget* pages : window.findChildren<QTabWidget*>()) {
        if (!pages->isVisible())
            continue;
        const int shown = pages->currentIndex();
        for (int i = 0; i < pages->count(); ++i) {
            if (i == shown || !pages->isTabVisible(i) || !pages->isTabEnabled(i))
                continue;
            pages->setCurrentIndex(i);
            QCoreApplication::processEvents();
            const QString page = pages->objectName() + QLatin1Char('_') + QString::number(i);
            record(ScreenFaults(window));
            window.window()->grab().save(ArtifactPath(QStringLiteral("screens/%1_%2.png").arg(name, page)));
        }
        pages->setCurrentIndex(shown);
    }
    if (search) {
        // As a clerk does: a key typed, then the search; the hint never lies over the result.
        search->edtWhat->clear();
        QTest::keyClick(search->edtWhat, Qt::Key_Backspace);
        search->Search();
        QCoreApplication::processEvents();
        record(ScreenFaults(window));
        if (QWidget* hint = ShownHint(); hint && search->HasResult())
            record(HintFaults(*hint, *search->DBGrid1));
        QToolTip::hideText();
    }
    // A register form's toolbar pressed once: Incluir, Cancelar, then Fechar closes the whole window.
    if (auto* form = qobject_cast<TfrmToolBarForm*>(&window)) {
        for (QToolButton* button : {form->tbIncluir, form->tbCancelar}) {
            if (!button->isEnabled())
                continue;
            QTest::mouseClick(button, Qt::LeftButton);
            QCoreApplication::processEvents();
            record(ScreenFaults(window));
            // After "Incluir" the clerk types straight into the first field of the new record.
            if (button == form->tbIncluir) {
                auto* typing = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                if (!typing || typing->isReadOnly() || !typing->isVisible())
                    faults << name + QStringLiteral(": after \"Incluir\" the focus is on %1, where typing is lost")
                                         .arg(QApplication::focusWidget()
                                                  ? QLatin1String(QApplication::focusWidget()->metaObject()->className())
                                                  : QLatin1String("nothing"));
            }
        }
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        QTest::mouseClick(form->tbFechar, Qt::LeftButton);
        QCoreApplication::processEvents();
        if (form->isVisible())
            faults << name + QStringLiteral(": \"Fechar\" leaves the window open");
    }
}

}  // namespace

class ScreenWalk : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InstallApplicationLook();
        InstallHints(*qApp);
        SharedScreenEnvironment();
        RegisterProgram();
        // The shop's Enter-as-Tab parameter, read as the start-up connects it.
        SetTabEnterSource([] { return Config().GetTabEnter(); });
    }
    static void TearDownTestSuite() { SetTabEnterSource(nullptr); }
    // Every message box and modal dialog is answered, none waits for a person.
    TModalSeamScope seam;
};

namespace {

// Clicks where a clerk would: the widget actually under the point receives the click.
void ClickAt(QWidget& window, QWidget& target)
{
    const QPoint at = target.mapTo(&window, target.rect().center());
    QWidget* under = window.childAt(at);
    ASSERT_TRUE(under) << "nothing under " << target.objectName().toStdString();
    QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(&window, at));
}

// The main window as the program shows it after the logon: maximized on the station's screen.
class TMainWindowShown {
public:
    TMainWindowShown()
    {
        frmMain = &window;
        window.showMaximized();
        Show(window);
    }
    ~TMainWindowShown()
    {
        for (QMdiSubWindow* frame : window.MdiArea()->subWindowList())
            delete frame;
        frmMain = nullptr;
    }
    TfrmMain window;
};

// Opens a form in the main window as the program does: by its form code when it has one, else
// placed in the window area as the menu's other openers place theirs. The form belongs to its frame.
QWidget* OpenInMainWindow(TfrmMain& main, const TScreenEntry& screen)
{
    for (const TFormCode& entry : FormCodes())
        if (screen.Name == QLatin1String(entry.FormClass)) {
            main.OpenForm(entry.Code, nullptr);
            return main.FormOfCode(entry.Code);
        }
    QWidget* form = screen.Create();
    main.MdiArea()->addSubWindow(form)->show();
    return form;
}

// The frame of an MDI form lies whole inside the main window's area: a larger one is cut there.
QStringList FrameFaults(QWidget& form)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(form.parentWidget());
    if (!frame || !frame->mdiArea())
        return {QStringLiteral("does not open inside the main window")};
    const QRect area = frame->mdiArea()->viewport()->rect();
    if (area.contains(frame->geometry()))
        return {};
    return {QStringLiteral("the window (%1x%2 at %3,%4) is cut by the main window's area (%5x%6)")
                .arg(frame->width())
                .arg(frame->height())
                .arg(frame->x())
                .arg(frame->y())
                .arg(area.width())
                .arg(area.height())};
}

// Esc pressed where the focus is leaves a dialog, as Cancel does; a please-wait window ends with
// its work instead.
void CheckEscLeaves(const QString& name, QDialog& dialog, QStringList& faults)
{
    if (!dialog.isVisible() || qobject_cast<TfrmDlgStatus*>(&dialog))
        return;
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && dialog.isAncestorOf(focus) ? focus : &dialog, Qt::Key_Escape);
    QCoreApplication::processEvents();
    if (dialog.isVisible())
        faults << name + QStringLiteral(": Esc does not leave the dialog");
}

// Enter in the field where typing starts is never a dead key: it moves on (the shop's Enter-as-Tab,
// on in the demo), presses the screen's default button, does what the window claimed it for, or
// tells the clerk why not (an empty code not found). Qt's file dialog keeps its own Enter.
void CheckEnterActs(const QString& name, QWidget& window, TScriptedModalSeam& seam, QStringList& faults)
{
    QWidget* field = QApplication::focusWidget();
    if (!field || !window.isAncestorOf(field) || !qobject_cast<QLineEdit*>(field) || IsMemoOrGrid(field)
        || HasEnterClaim(field) || qobject_cast<QFileDialog*>(&window))
        return;
    // An order window's empty number box has no order to load and nothing else open to go to: it
    // waits for a number (or F3).
    if (field->objectName() == QLatin1String("edtOrcamento") && static_cast<QLineEdit*>(field)->text().isEmpty())
        return;
    for (TkwButton* button : window.findChildren<TkwButton*>())
        if (button->Default() && button->CanFocus())
            return;
    const auto told = seam.Messages().size() + seam.Dialogs().size();
    QPointer<QWidget> watched(&window);
    QTest::keyClick(field, Qt::Key_Return);
    QCoreApplication::processEvents();
    if (watched && window.isVisible() && QApplication::focusWidget() == field
        && seam.Messages().size() + seam.Dialogs().size() == told)
        faults << name + QStringLiteral(": Enter in %1 %2 does nothing")
                             .arg(QLatin1String(field->metaObject()->className()), field->objectName());
}

// The quote and service-order windows, walked again with a new order open.
const QStringList kOrderWindows = {
    QStringLiteral("TfrmCadOrcamentos"),          QStringLiteral("TfrmCadOS"),
    QStringLiteral("TfrmCadOrcamentos_Marvesa"),  QStringLiteral("TfrmCadOS_Marvesa"),
    QStringLiteral("TfrmCadOrcamentos_Nexo"),     QStringLiteral("TfrmCadOS_Nexo"),
    QStringLiteral("TfrmCadOrcamentos_Quental"),  QStringLiteral("TfrmCadOS_Quental"),
    QStringLiteral("TfrmCadOrcamentos_Teslin"),   QStringLiteral("TfrmCadOS_Teslin"),
    QStringLiteral("TfrmCadOrcamentos_Korvane"),  QStringLiteral("TfrmCadOS_Korvane"),
};

}  // namespace

TEST_F(ScreenWalk, EveryScreenHasItsControlsInSightAndTheFocusOnAField)
{
    const std::vector<TScreenEntry>& screens = ScreenCatalog().Screens();
    QStringList names;
    for (const TScreenEntry& screen : screens)
        names << screen.Name;
    // The registrations of every module are linked in.
    for (const char* expected : {"TfrmDlgLogon", "TfrmMain", "TfrmDlgPesquisaCliente", "frmDlgGetData"})
        EXPECT_TRUE(names.contains(QLatin1String(expected))) << expected;

    TMainWindowShown main;
    QStringList faults;
    QStringList walked;
    for (const TScreenEntry& screen : screens) {
        walked << screen.Name;
        if (!screen.Create) {
            // A modal screen shows its dialog, not a message in its place, and Esc leaves it.
            for (const QString& fault : ModalScreenFaults(seam.Seam(), screen.Open, [&](QDialog& dialog) {
                     Walk(screen.Name, dialog, faults);
                     CheckEnterActs(screen.Name, dialog, seam.Seam(), faults);
                     CheckEscLeaves(screen.Name, dialog, faults);
                 }))
                faults << screen.Name + QStringLiteral(": ") + fault;
            continue;
        }
        std::unique_ptr<QWidget> window(screen.Create());
        if (auto* dialog = qobject_cast<QDialog*>(window.get())) {
            // As the program shows a dialog: modally, at the size it gives itself.
            seam->ReplyDialog([&](QDialog& shown) {
                for (int pass = 0; pass < 3; ++pass)
                    QCoreApplication::processEvents();
                Walk(screen.Name, shown, faults);
                CheckEnterActs(screen.Name, shown, seam.Seam(), faults);
                CheckEscLeaves(screen.Name, shown, faults);
            });
            ExecModal(*dialog);
        } else if (auto* mainWindow = qobject_cast<QMainWindow*>(window.get())) {
            mainWindow->showMaximized();
            Show(*mainWindow);
            Walk(screen.Name, *mainWindow, faults);
            mainWindow->close();
        } else if (qobject_cast<TfrmCustomMDI*>(window.get())) {
            // Inside the main window, as the menu opens it; the frame owns the form.
            window.reset();
            Show(main.window);
            QPointer<QWidget> form(OpenInMainWindow(main.window, screen));
            if (!form) {
                faults << screen.Name + QStringLiteral(": does not open");
                continue;
            }
            QCoreApplication::processEvents();
            for (const QString& fault : FrameFaults(*form))
                faults << screen.Name + QStringLiteral(": ") + fault;
            Walk(screen.Name, *form, faults);
            if (form)
                CheckEnterActs(screen.Name, *form, seam.Seam(), faults);
            if (form)
                form->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (QMdiSubWindow* frame : main.window.MdiArea()->subWindowList())
                delete frame;
        } else {
            Show(*window);
            Walk(screen.Name, *window, faults);
            window->close();
        }
        QCoreApplication::processEvents();
    }
    // The dialogs that had no way out by Esc are among the walked.
    for (const char* dialog : {"TfrmDlgInfoPedidoOS", "TfrmComissaoServicos"})
        EXPECT_TRUE(walked.contains(QLatin1String(dialog))) << dialog;
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The quote and the service-order windows with a new order open ("Novo (F10)" clicked), as the
// program opens them in its main window on the station's screen: header, item line, grid, photos
// and foot in sight and uncut.
TEST_F(ScreenWalk, TheOrderWindowsWithAnOrderOpen)
{
    TMainWindowShown main;
    QStringList faults;
    for (const QString& name : kOrderWindows) {
        const TScreenEntry* entry = nullptr;
        for (const TScreenEntry& screen : ScreenCatalog().Screens())
            if (screen.Name == name)
                entry = &screen;
        ASSERT_TRUE(entry && entry->Create) << name.toStdString();
        QPointer<QWidget> window(OpenInMainWindow(main.window, *entry));
        ASSERT_TRUE(window) << name.toStdString();
        QCoreApplication::processEvents();
        QToolButton* novo = nullptr;
        for (QToolButton* button : window->findChildren<QToolButton*>())
            if (QString(button->text()).remove(QLatin1Char('&')).startsWith(QStringLiteral("Novo")))
                novo = button;
        ASSERT_TRUE(novo) << name.toStdString();
        ClickAt(*window, *novo);
        QCoreApplication::processEvents();
        auto* header = window->findChild<QWidget*>(QStringLiteral("Panel2"));
        ASSERT_TRUE(header && header->isVisible()) << name.toStdString();
        for (const QString& fault : FrameFaults(*window))
            faults << name + QStringLiteral("_novo: ") + fault;
        Walk(name + QStringLiteral("_novo"), *window, faults);
        // The Marvesa warning of a client without an invoice e-mail, in its blink's shown phase.
        if (auto* aviso = window->findChild<QLabel*>(QStringLiteral("lblAvisoEmail"))) {
            aviso->show();
            QCoreApplication::processEvents();
            Walk(name + QStringLiteral("_aviso_email"), *window, faults);
        }
        for (QMdiSubWindow* frame : main.window.MdiArea()->subWindowList())
            delete frame;
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The report preview, reached as a clerk reaches it (the client situation's "Imprimir"), and the
// file dialog of its "Salvar PDF", each walked and pictured.
TEST_F(ScreenWalk, ReportPreviewAndItsFileDialog)
{
    RegisterProgram();
    QStringList faults;
    QStringList walked;
    // Each dialog in turn: walked under its name, then the button that opens the next one clicked.
    const auto walkThenClick = [&](const QString& name, const QString& buttonText) {
        seam->ReplyDialog([&, name, buttonText](QDialog& dialog) {
            QCoreApplication::processEvents();
            walked << dialog.objectName();
            if (!name.isEmpty())
                Walk(name, dialog, faults);
            QAbstractButton* next = nullptr;
            for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
                if (button->text() == buttonText)
                    next = button;
            if (!buttonText.isEmpty()) {
                ASSERT_TRUE(next) << buttonText.toStdString();
                next->click();
            }
        });
    };
    walkThenClick(QString(), QStringLiteral("&Imprimir"));
    walkThenClick(QStringLiteral("TfrmReportPreview"), QStringLiteral("Salvar &PDF"));
    walkThenClick(QStringLiteral("dlgSalvarRelatorio"), QString());
    TfrmDlgConsultaSituacaoCliente::Execute(1);
    EXPECT_EQ(walked, (QStringList{QStringLiteral("frmDlgConsultaSituacaoCliente"), QStringLiteral("frmReportPreview"),
                                   QStringLiteral("dlgSalvarRelatorio")}))
        << [&] {
               QStringList shown;
               for (const TMessageRequest& message : seam->Messages())
                   shown << message.Text;
               return shown.join(u'|').toStdString();
           }();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The file dialogs behind the attach buttons, each reached from its window as a clerk reaches it,
// walked and pictured: Portuguese texts, nothing over "Cancelar".
TEST_F(ScreenWalk, FileDialogsOfTheAttachButtons)
{
    const struct {
        const char* screen;
        const char* button;
    } paths[] = {
        {"TfrmCadClientes", "btnAnexo"},
        {"TfrmDlgEnviarEmail", "spdSelecionarArquivo"},
        {"TfrmSolicitacaoCompraDetalhe", "btnProcurarArquivo"},
    };
    QStringList faults;
    for (const auto& path : paths) {
        const QString name = QLatin1String(path.screen) + QStringLiteral("_arquivo");
        const TScreenEntry* entry = nullptr;
        for (const TScreenEntry& screen : ScreenCatalog().Screens())
            if (screen.Name == QLatin1String(path.screen))
                entry = &screen;
        ASSERT_TRUE(entry) << path.screen;
        bool walked = false;
        const auto press = [&](QWidget& window) {
            auto* button = window.findChild<QAbstractButton*>(QLatin1String(path.button));
            ASSERT_TRUE(button) << path.button;
            seam->ReplyDialog([&](QDialog& dialog) {
                walked = true;
                QCoreApplication::processEvents();
                EXPECT_EQ(dialog.objectName(), QStringLiteral("dlgAbrirArquivo"));
                Walk(name, dialog, faults);
            });
            button->click();
        };
        if (entry->Create) {
            std::unique_ptr<QWidget> window(entry->Create());
            Show(*window);
            press(*window);
            window->close();
        } else {
            seam->ReplyDialog([&](QDialog& dialog) { press(dialog); });
            entry->Open();
        }
        EXPECT_TRUE(walked) << path.screen;
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_F(ScreenWalk, LogonCompletedAndCancelledWithTheMouse)
{
    QString placeholder;
    QString echo;
    seam->ReplyDialog([&](QDialog& dialog) {
        auto& logon = dynamic_cast<TfrmDlgLogon&>(dialog);
        placeholder = logon.edtSenha->text();
        logon.grab().save(ArtifactPath(QStringLiteral("logon.png")));
        ClickAt(logon, *logon.edtCodigo);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
        ClickAt(logon, *logon.edtSenha);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1234"));
        // The password shows as the program's password character.
        echo = logon.edtSenha->displayText();
        ClickAt(logon, *logon.btnOk);
    });
    EXPECT_TRUE(TfrmDlgLogon::Execute(0));
    EXPECT_EQ(placeholder, QStringLiteral("Digite a senha aqui"));
    EXPECT_EQ(echo, QStringLiteral("****"));

    seam->ReplyDialog([&](QDialog& dialog) { ClickAt(dialog, *dynamic_cast<TfrmDlgLogon&>(dialog).btnCancela); });
    EXPECT_FALSE(TfrmDlgLogon::Execute(0));
    ASSERT_EQ(seam->Dialogs().size(), 2u);
    EXPECT_EQ(seam->Dialogs()[0].Result, mrOk);
    EXPECT_EQ(seam->Dialogs()[1].Result, mrCancel);
    EXPECT_TRUE(seam->Messages().empty());
}

// For a reviewer: the main window with a menu open and the client search with results.
TEST_F(ScreenWalk, ScreenshotsOfTheMainWindowAndTheClientSearch)
{
    TfrmMain window;
    window.showNormal();
    window.resize(1024, 640);
    Show(window);
    // The demo's supervisor reaches the warranty message of the settings menu.
    EXPECT_TRUE(window.FindAction(QStringLiteral("actMensagemGarantia"))->isEnabled());
    QMenu* menu = window.menuBar()->actions().isEmpty() ? nullptr : window.menuBar()->actions().first()->menu();
    ASSERT_TRUE(menu);
    const QRect item = window.menuBar()->actionGeometry(window.menuBar()->actions().first());
    menu->popup(window.menuBar()->mapToGlobal(item.bottomLeft()));
    QCoreApplication::processEvents();
    ASSERT_TRUE(menu->isVisible());
    QPixmap shot = window.grab();
    {
        QPainter painter(&shot);
        painter.drawPixmap(window.mapFromGlobal(menu->pos()), menu->grab());
    }
    menu->close();
    EXPECT_TRUE(shot.save(ArtifactPath(QStringLiteral("main_window_menu.png"))));

    TfrmDlgPesquisaCliente search;
    search.resize(640, 420);
    Show(search);
    search.edtWhat->clear();
    search.Search();
    QCoreApplication::processEvents();
    EXPECT_TRUE(search.HasResult());
    EXPECT_TRUE(search.grab().save(ArtifactPath(QStringLiteral("client_search.png"))));
}

// Qt's own texts come in Portuguese, and a long hint shows whole, its lines wrapped.
TEST_F(ScreenWalk, EditMenuInPortugueseAndLongHintsWrapped)
{
    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    ASSERT_FALSE(texts.isEmpty());
    for (const char* english : {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"})
        EXPECT_FALSE(texts.contains(QLatin1String(english))) << english << ": " << texts.join(u' ').toStdString();

    QWidget window;
    auto* field = new QLineEdit(&window);
    field->setToolTip(QStringLiteral("Digite aqui o que você deseja pesquisar. Pesquisando %MAR% você encontraria os "
                                     "registros onde MAR estivesse em qualquer parte (início, meio ou fim)"));
    Show(window);
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), field->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(field, &help);
    auto* hint = qobject_cast<QLabel*>(ShownHint());
    ASSERT_TRUE(hint);
    EXPECT_LE(hint->width(), 160);
    EXPECT_LE(hint->sizeHint().width(), hint->width());
    EXPECT_LE(hint->sizeHint().height(), hint->height());
    EXPECT_TRUE(hint->text().contains(u'\n'));
    QToolTip::hideText();
}
