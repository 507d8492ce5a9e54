#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QTabWidget>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "ScreenChecks.h"
#include "ScreenEnvironment.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScreenCatalog.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "app/programa/RegistroPrograma.h"
#include "registers/situacaocliente/fmDlgConsultaSituacaoCliente.h"
#include "shell/auth/SenhaPlaceholder.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "shell/forms/fmToolBarForm.h"
#include "shell/logon/fmDlgLogon.h"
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
    window.grab().save(ArtifactPath(QStringLiteral("screens/%1.png").arg(name)));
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
            window.grab().save(ArtifactPath(QStringLiteral("screens/%1_%2.png").arg(name, page)));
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
    }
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

    QStringList faults;
    for (const TScreenEntry& screen : screens) {
        if (screen.Create) {
            std::unique_ptr<QWidget> window(screen.Create());
            // A main window as on the smallest station screen in use.
            if (qobject_cast<QMainWindow*>(window.get()))
                window->setGeometry(0, 0, 1024, 700);
            Show(*window);
            if (qobject_cast<QMainWindow*>(window.get())) {
                window->showNormal();
                window->setGeometry(0, 0, 1024, 700);
                QCoreApplication::processEvents();
            }
            Walk(screen.Name, *window, faults);
            window->close();
        } else {
            // A modal screen shows its dialog, not a message in its place.
            for (const QString& fault : ModalScreenFaults(seam.Seam(), screen.Open, [&](QDialog& dialog) {
                     Walk(screen.Name, dialog, faults);
                 }))
                faults << screen.Name + QStringLiteral(": ") + fault;
        }
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The quote and the service-order windows with a new order open ("Novo (F10)") at the largest
// station window: header, item line, grid, photos and foot in sight and uncut.
TEST_F(ScreenWalk, TheOrderWindowsWithAnOrderOpen)
{
    QStringList faults;
    for (const char* name : {"TfrmCadOrcamentos", "TfrmCadOS", "TfrmCadOrcamentos_Marvesa", "TfrmCadOS_Marvesa",
                             "TfrmCadOrcamentos_Nexo", "TfrmCadOS_Nexo", "TfrmCadOrcamentos_Quental", "TfrmCadOS_Quental",
                             "TfrmCadOrcamentos_Teslin", "TfrmCadOS_Teslin", "TfrmCadOrcamentos_Korvane",
                             "TfrmCadOS_Korvane"}) {
        const TScreenEntry* entry = nullptr;
        for (const TScreenEntry& screen : ScreenCatalog().Screens())
            if (screen.Name == QLatin1String(name))
                entry = &screen;
        ASSERT_TRUE(entry && entry->Create) << name;
        std::unique_ptr<QWidget> window(entry->Create());
        window->resize(kLargestWindow);
        Show(*window);
        QTest::keyClick(window.get(), Qt::Key_F10);
        QCoreApplication::processEvents();
        auto* header = window->findChild<QWidget*>(QStringLiteral("Panel2"));
        ASSERT_TRUE(header && header->isVisible()) << name;
        Walk(QLatin1String(name) + QStringLiteral("_novo"), *window, faults);
        // The Marvesa warning of a client without an invoice e-mail, in its blink's shown phase.
        if (auto* aviso = window->findChild<QLabel*>(QStringLiteral("lblAvisoEmail"))) {
            aviso->show();
            QCoreApplication::processEvents();
            Walk(QLatin1String(name) + QStringLiteral("_aviso_email"), *window, faults);
        }
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->close();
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
