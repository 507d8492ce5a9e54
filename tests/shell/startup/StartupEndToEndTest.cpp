/*
 * Drives the program from logon to shut-down against a database on a real server. RunOficinex does
 * not return until the program ends, so whatever must happen during the run is prepared beforehand
 * as callbacks: the reply to the logon dialog types the codes and queues naJanela, which waits for
 * the main window, checks it and closes it. The callbacks gather their findings in locals of the
 * test, and these are compared after the run, together with the log and the attachment row left in
 * the database.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "ServerDatabase.h"
#include "StartupTestSupport.h"
#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "core/settings/LocalConfig.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "platform/ib/DatabaseLogin.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/auth/SenhaPlaceholder.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/fmCustomMDI.h"
#include "shell/controls/kwButton.h"
#include "shell/logon/fmDlgLogon.h"
#include "shell/main/FormRegistry.h"
#include "shell/main/fmMain.h"
#include "shell/startup/MainProgram.h"
#include "shell/startup/fmSplash.h"

// The service-order form of the standard edition, as orders/ will register it.
class TfrmCadOS : public TfrmCustomMDI {
    Q_OBJECT
};

namespace {

// Records the splash's messages from the moment it shows.
class TSplashWatcher : public QObject {
public:
    QStringList messages;
    // As a filter on the application object it is shown events meant for other objects, and picks
    // out the Show of a splash. Returning false lets the event go on to its target.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* splash = qobject_cast<TSplashForm*>(watched); splash && !splash->property("watched").toBool()) {
                // The mark keeps a second Show of the same splash from connecting again, which
                // would record each message twice.
                splash->setProperty("watched", true);
                connect(splash, &TSplashForm::MensagemAlterada, this, [this](const QString& m) { messages << m; });
            }
        return false;
    }
};

// Finds one entry in a list of key=value lines. For the key "password", the line "password=abc"
// gives "abc", as mid skips the eight letters and the equals sign. The sign is part of the match,
// so a longer key that begins alike is not taken. The first match wins, and a missing key gives a
// null string.
QString Value(const QStringList& login, const QString& key)
{
    for (const QString& line : login)
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    return QString();
}

// Types a code and a password and clicks OK, as the operator does; what the dialog raises is kept.
void Entrar(TfrmDlgLogon& logon, const QString& codigo, const QString& senha, QStringList& erros)
{
    logon.edtCodigo->setText(codigo);
    logon.senhaPlaceholder->Esconder();
    logon.edtSenha->setText(senha);
    // An exception from the click is caught here, so a refused attempt does not stop the next one
    // in the same dialog.
    try {
        logon.btnOk->Click();
    } catch (const Exception& e) {
        erros << e.Message();
    }
}

}  // namespace

#include "StartupEndToEndTest.moc"

TEST(StartupEndToEnd, LogonMainWindowAndOrderlyShutDown)
{
    if (!TServerDatabase::Available())
        GTEST_SKIP() << "no local Firebird server (scripts/start-firebird.sh exports its login)";
    // The database carries the version the program is built with, so the version check lets the
    // run through.
    TServerDatabase database(OFICINEX_TEST_VERSION_MAJOR, OFICINEX_TEST_VERSION_MINOR, OFICINEX_TEST_VERSION_BUILD);
    LogRecorder().Clear();
    const QDir folder(TestProgramFolder());
    {
        // The block closes the file, and so flushes it, before the program reads it. Station 1 is
        // the one seeded in ESTACOES.
        QFile station(folder.filePath(QStringLiteral("vd_config.ini")));
        ASSERT_TRUE(station.open(QIODevice::WriteOnly | QIODevice::Truncate));
        station.write("[Data Location]\r\nservername=localhost\r\nvendaria=" + database.Path().toUtf8()
                      + "\r\n[Estacao]\r\nID=1\r\n");
    }
    const QStringList login = TServerDatabase::Login();
    TDatabaseLogin{Value(login, QStringLiteral("user_name")), Value(login, QStringLiteral("password"))}
        .Save(folder.filePath(TDatabaseLogin::FileName()));
    TConnection::SetLoginParams(login);
    FormRegistry().RegisterForm(QStringLiteral("TfrmCadOS"), [] { return new TfrmCadOS(); });

    QStringList erros;
    const TShowExceptionHandler previousBox = SetShowExceptionHandler([&](const Exception& e) { erros << e.Message(); });
    TSplashWatcher splash;
    qApp->installEventFilter(&splash);
    TModalSeamScope seam;

    // The main window, once the message loop shows it.
    bool janelaVista = false;
    // A std::function, not auto, because the lambda has to name itself to queue itself again.
    // Until the window is visible, each call posts another with a zero timer and returns, so the
    // message loop keeps turning between looks.
    std::function<void()> naJanela = [&] {
        if (!frmMain || !frmMain->isVisible()) {
            QTimer::singleShot(0, qApp, naJanela);
            return;
        }
        // Checked after the run, so that a run whose window never showed fails instead of silently
        // skipping the checks below.
        janelaVista = true;
        TfrmMain& janela = *frmMain;
        EXPECT_EQ(janela.windowTitle(), QStringLiteral("Vendaria 12.0 - Sistema de Automação Comercial"));
        EXPECT_TRUE(janela.isMaximized());
        auto panel = [&](const char* name) { return janela.StatusBar1->findChild<QLabel*>(QLatin1String(name))->text(); };
        EXPECT_EQ(panel("pnlEmpresa"), QStringLiteral("AUTO CENTER MODELO LTDA (ACM)"));
        EXPECT_EQ(panel("pnlUsuario"), QStringLiteral("FERNANDA"));
        EXPECT_EQ(panel("pnlEstacao"), QStringLiteral("Estação Id: 1"));

        // FERNANDA may not enter quotes: the item is disabled and F10 does nothing.
        EXPECT_FALSE(janela.FindAction(QStringLiteral("actOrcamentos"))->isEnabled());
        EXPECT_TRUE(janela.FindAction(QStringLiteral("actOrdemServico"))->isEnabled());
        QTest::keyClick(&janela, Qt::Key_F10);
        EXPECT_TRUE(janela.MdiArea()->subWindowList().isEmpty());

        // One service-order form, however often it is asked for.
        SendOpenForm('6', nullptr);
        // This is the second request for the form, after the message above; the count of one shows
        // that no second window was made.
        QTest::keyClick(&janela, Qt::Key_F11);
        ASSERT_EQ(janela.MdiArea()->subWindowList().size(), 1);
        EXPECT_EQ(janela.MdiArea()->subWindowList()[0]->widget()->windowTitle(), QStringLiteral("Cadastro de OS"));

        const QString artifacts = QStringLiteral(OFICINEX_ARTIFACTS_DIR);
        QDir().mkpath(artifacts);
        const QString shot = artifacts + QStringLiteral("/main_window.png");
        // A station-sized window, so a reviewer sees the menu, the child and the status panels.
        janela.showNormal();
        janela.resize(1024, 640);
        janela.MdiArea()->subWindowList()[0]->resize(560, 360);
        // Lets the pending resize and layout events be handled before the picture is taken.
        QCoreApplication::processEvents();
        EXPECT_TRUE(janela.grab().save(shot));
        EXPECT_FALSE(QImage(shot).isNull());

        // The reply has to be in place before the action is triggered, because the trigger does
        // not return until the modal dialog has been answered.
        seam->ReplyDialog([](QDialog& dialog) {
            dialog.findChild<QPlainTextEdit*>(QStringLiteral("memGarantia"))->setPlainText(QStringLiteral("Garantia de 6 meses"));
            dialog.findChild<TkwButton*>(QStringLiteral("btnOk"))->Click();
        });
        janela.FindAction(QStringLiteral("actMensagemGarantia"))->trigger();
        // The value is read over another connection, so a match proves that the new text was
        // committed, not just kept in the program's memory.
        EXPECT_EQ(database.Scalar(QStringLiteral("select OBSGARANTIA_OS from TABPARAM")).toString(),
                  QStringLiteral("Garantia de 6 meses"));

        // Answers the question asked on leaving; the window then closes, the message loop ends and
        // RunOficinex returns.
        seam->ReplyMessage(QMessageBox::Yes);
        janela.FindAction(QStringLiteral("actSair"))->trigger();
    };

    // At the logon, the theme's short-lived connection has ended: the program's own is this
    // process's only one (besides the one counting).
    QVariant conexoesNoLogon;
    seam->ReplyDialog([&](QDialog& dialog) {
        // Counted while the dialog is open, since the figure matters only at that moment. Scalar's
        // own connection belongs to the same process, which is why the query leaves out
        // current_connection.
        conexoesNoLogon = database.Scalar(QStringLiteral(
            "select count(*) from mon$attachments where mon$remote_pid = %1 and mon$attachment_id <> current_connection")
                                              .arg(QCoreApplication::applicationPid()));
        // A cast to a reference throws when the dialog is of another type, so a different first
        // dialog cannot pass for the logon.
        auto& logon = dynamic_cast<TfrmDlgLogon&>(dialog);
        Entrar(logon, QStringLiteral("3"), QStringLiteral("9999"), erros);  // inactive
        Entrar(logon, QStringLiteral("2"), QStringLiteral("errada"), erros);
        Entrar(logon, QStringLiteral("2"), QStringLiteral("4321"), erros);
        // Queued, not called: the logon is still open here, and the main window can show only
        // after this reply has returned.
        QTimer::singleShot(0, qApp, naJanela);
    });

    const int codigo = RunOficinex();

    qApp->removeEventFilter(&splash);
    // The handler being replaced refers to locals of this test, so it must not stay set once they
    // are gone.
    SetShowExceptionHandler(previousBox);
    FormRegistry().Clear();

    EXPECT_EQ(codigo, 0);
    EXPECT_TRUE(janelaVista);
    EXPECT_EQ(conexoesNoLogon.toInt(), 1);
    EXPECT_EQ(splash.messages,
              (QStringList{QStringLiteral("Conectando ao Banco de Dados... Aguarde."),
                           QStringLiteral("Configurando os parametros do sistema..."),
                           QStringLiteral("Checando versão do Banco de Dados..."),
                           QStringLiteral("Ajustando parametros da Empresa..."),
                           QStringLiteral("Configurando Usuário..."),
                           QStringLiteral("Configurando outros aspectos do sistema...Aguarde."),
                           QStringLiteral("Verificando demais parâmetros..."),
                           QStringLiteral("Verificando inventário automático...")}));
    // Three attempts leave a single error: one raised it, the wrong password was answered with a
    // message box instead, and the last went through.
    EXPECT_EQ(erros, QStringList{QStringLiteral("Acesso negado")});
    ASSERT_FALSE(seam->Messages().empty());
    EXPECT_TRUE(seam->Messages()[0].Text.startsWith(QStringLiteral("Senha inválida.")));

    // The recorder was cleared before the run, so the first and last messages are the run's own.
    const QStringList log = LogRecorder().Messages();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.first(), QStringLiteral("LogLevel = INFO"));
    EXPECT_EQ(log.last(), QStringLiteral("Sistema finalizado"));

    // The descending order puts the highest attachment id first, and Scalar reads only the first
    // row.
    const QString row = QStringLiteral(" from MON_ATTACHMENTS order by MON_ATTACHMENT_ID desc");
    EXPECT_EQ(database.Scalar(QStringLiteral("select MON_USERNAME") + row).toString(), QStringLiteral("FERNANDA"));
    EXPECT_EQ(database.Scalar(QStringLiteral("select COD_USUARIO") + row).toString(), QStringLiteral("2"));
    // A filled detachment time shows that the program closed its own row on the way out.
    EXPECT_FALSE(database.Scalar(QStringLiteral("select MON_DETACHMENT_TIMESTAMP") + row).toDateTime().isNull());
    EXPECT_FALSE(ConnectionAssigned());
}
