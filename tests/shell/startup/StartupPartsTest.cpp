/*
 * Tests parts of the start-up one by one: the version check, the splash, the theme reading, and
 * the first data module with its shut-down. The fixture gives each of its tests a new embedded
 * database, points the connection globals at it and collects the errors shown. The data module is
 * built and deleted by the tests themselves, and the row it leaves is then read over another
 * connection by the attachment id noted while it was alive.
 */
#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "StartupTestSupport.h"
#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "core/settings/LocalConfig.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "core/tasks/CustomTask.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"
#include "shell/main/fmMain.h"
#include "shell/startup/AppTerminate.h"
#include "shell/startup/StartupRegistry.h"
#include "shell/startup/dm1_ger.h"
#include "shell/controls/kwLabel.h"
#include "shell/startup/fmSplash.h"
#include "shell/startup/uDatabaseManager.h"
#include "shell/startup/uTemaSistema.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/OtherStation.h"

TEST(VersionCheck, ComparesMajorMinorAndBuildOnly)
{
    LogRecorder().Clear();
    GetLogger()->SetLevel(TLogLevel::Debug);
    // A row holds the database's version, the program's version, the setting that admits a
    // difference, and the expected message. With the setting off the versions must be equal. With
    // it on, the database may be newer, as 1.5.0 against 1.4.9, but not older, as 1.4.8 against
    // 1.4.9. The last row shows that the major number decides first: 2.0.0 passes 1.9.9 although
    // its other numbers are lower.
    const struct {
        TVersao banco;
        TVersao programa;
        bool admite;
        const char* erro;  // null: admitted
    } cases[] = {
        {{1, 4, 7}, {1, 4, 7}, false, nullptr},
        {{1, 4, 7}, {1, 4, 7}, true, nullptr},
        {{1, 4, 8}, {1, 4, 8}, false, nullptr},
        {{1, 5, 0}, {1, 4, 9}, false,
         "ATENÇÃO! A versão do seu Banco de Dados é: 1.5.0 \r\nA sua versão é: 1.4.9.\r\n"
         "Para executar o sistema as duas versões precisam ser iguais."},
        {{1, 5, 0}, {1, 4, 9}, true, nullptr},
        {{1, 4, 8}, {1, 4, 9}, true,
         "ATENÇÃO! A versão do seu Banco de Dados é: 1.4.8 \r\n"
         "A versão mínima requerida para executar esta versão é: 1.4.9. "},
        {{2, 0, 0}, {1, 9, 9}, true, nullptr},
    };
    // The cases that add a warning to the log are 1.4.7 with itself, 1.5.0 against 1.4.9 and 2.0.0
    // against 1.9.9, all with the setting on, hence the count of three after the loop.
    for (const auto& c : cases) {
        try {
            TVDDatabaseManager::CheckVersions(c.banco, c.programa, c.admite);
            EXPECT_EQ(c.erro, nullptr) << c.banco.Major << "." << c.banco.Minor << "." << c.banco.Build;
        } catch (const EDatabaseWrongVersion& e) {
            // An exception where none was expected ends the test here; one that was expected but
            // did not come is caught by the check after the call.
            ASSERT_NE(c.erro, nullptr) << e.Message().toStdString();
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.erro));
        }
    }
    // The warning is logged for each admitted run with the setting on, equal versions included.
    EXPECT_EQ(LogRecorder().Messages().count(QStringLiteral("Sistema com versão diferente da do banco de dados")), 3);
}

TEST(Splash, ThemeChoosesTheWindowAndTheDayThePicture)
{
    // Entry 0 is a filler, so that the day number can serve as the index.
    const int pictures[] = {0, 1, 1, 1, 2, 2, 3, 3};  // 1 = Sunday .. 7 = Saturday
    for (int day = 1; day <= 7; ++day)
        EXPECT_EQ(TfrmSplashRodamix::PictureOfDay(day), pictures[day]) << day;
    // Wednesday is day 4 when Sunday is 1, which gives picture 2. Qt's dayOfWeek counts from
    // Monday and returns 3, which would give picture 1, so this also checks the conversion.
    TfrmSplashRodamix quarta(QDate(2024, 5, 15));  // a Wednesday
    EXPECT_EQ(quarta.PictureShown(), 2);

    CreateSplash(1);
    EXPECT_NE(qobject_cast<TfrmSplashRodamix*>(SplashForm()), nullptr);
    // Called while the other splash still stands, so it also checks that a new splash takes the
    // place of the old one.
    CreateSplash(0);
    ASSERT_NE(SplashForm(), nullptr);
    EXPECT_EQ(qobject_cast<TfrmSplashRodamix*>(SplashForm()), nullptr);
    EXPECT_TRUE(SplashForm()->lblVersion->text().isEmpty());
    FreeSplash();
    EXPECT_EQ(SplashForm(), nullptr);
}

// The first data module on a fresh embedded database, as start-up builds it.
class FirstDataModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LogRecorder();
        ConfigFileName = TestProgramFolder() + QStringLiteral("/vd_config.ini");
        QFile station(ConfigFileName);
        ASSERT_TRUE(station.open(QIODevice::WriteOnly | QIODevice::Truncate));
        station.write("[Estacao]\r\nID=1\r\n");
        // Closed by hand, so that the text is on disk before anything reads the settings.
        station.close();
        database_ = std::make_unique<TestDatabase>();
        TConnection::SetLoginParams(TestDatabase::LoginParams());
        DatabaseServer.clear();
        DatabasePath = database_->Path();
        // The termination state outlives a test, so one left by an earlier test has to be cleared.
        ResetApplicationTermination();
        previousBox_ = SetShowExceptionHandler([this](const Exception& e) { shown_ << e.Message(); });
    }

    void TearDown() override
    {
        SetShowExceptionHandler(previousBox_);
        // A test may have left a factory here that refers to its own locals; a new registry drops
        // it.
        StartupRegistry() = TStartupRegistry();
        ResetApplicationTermination();
    }

    void Run(const QString& script) const
    {
        OtherStationRun(*database_, script);
    }

    QVariant Scalar(const QString& sql) const
    {
        return OtherStationScalar(*database_, sql);
    }

    // Only the major number varies: the program's own gives equal versions, and one more gives a
    // newer database. COD_CLIENTE is 0 and the theme is 1, values the tests look for.
    void SeedParameters(int verMajor)
    {
        Run(QStringLiteral("insert into CADEMP (ACODEMP, ARAZAOSOCIAL, SIGLA) values (1, 'AUTO CENTER MODELO LTDA', '');\n"
                           "insert into TABPARAM (ACODEMPRESA, COD_CLIENTE, TEMA_SISTEMA, VER_MAJOR, VER_MINOR, VER_BUILD) "
                           "values ('1', 0, 1, %1, %2, %3);\ncommit;")
                .arg(verMajor)
                .arg(OFICINEX_TEST_VERSION_MINOR)
                .arg(OFICINEX_TEST_VERSION_BUILD));
    }

    std::unique_ptr<TestDatabase> database_;
    QStringList shown_;
    TShowExceptionHandler previousBox_;
};

TEST_F(FirstDataModuleTest, ThemeReadsZeroWithoutParameterRow)
{
    EXPECT_EQ(TTemaSistema().ReadTema(), 0);
    SeedParameters(OFICINEX_TEST_VERSION_MAJOR);
    EXPECT_EQ(TTemaSistema().ReadTema(), 1);
    EXPECT_FALSE(ApplicationTerminated());
}

// A task that is still running when the program shuts down, and whose completion reads the
// company parameters on the main thread.
class TSlowTask : public TCustomTask {
public:
    // The flags are atomic because the worker and the main thread share them without a lock.
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};

protected:
    void Execute() override
    {
        started = true;
        // Holds the worker until the test lets it go, so the task is sure to be running when the
        // shut-down begins.
        while (!release)
            std::this_thread::yield();
    }
};

TEST_F(FirstDataModuleTest, ShutDownWaitsForTheStartUpTaskBeforeFreeingTheGlobals)
{
    SeedParameters(OFICINEX_TEST_VERSION_MAJOR);
    TSlowTask* task = nullptr;
    // The seeded value is 0, so -1 can only mean that the completion never read the parameters.
    int codClienteSeen = -1;
    QString errorSeen;
    // Set before the data module is built, because its construction is what asks for the task.
    StartupRegistry().CreateGeracaoInventarioTask = [&] {
        task = new TSlowTask();
        task->SetOnComplete([&](TCustomTask*) { codClienteSeen = Config().GetCodCliente(); });
        task->SetOnError([&](TCustomTask*, const Exception& e) { errorSeen = e.Message(); });
        return task;
    };
    auto* dm = new Tdm1();
    ASSERT_TRUE(dm->Iniciado()) << shown_.join(u'\n').toStdString();
    ASSERT_NE(task, nullptr);
    while (!task->started)
        std::this_thread::yield();
    const int attachment = AttachmentId();
    EXPECT_GT(attachment, 0);

    // The logon is cancelled: the main window goes, then the data module while the task runs.
    delete frmMain;
    // The release is queued on the main thread, so it runs only if the deletion below handles
    // events while it waits. A destructor that just blocked would never finish, and one that did
    // not wait would leave codClienteSeen at -1.
    QMetaObject::invokeMethod(qApp, [task] { task->release = true; }, Qt::QueuedConnection);
    delete dm;

    EXPECT_EQ(codClienteSeen, 0);
    EXPECT_TRUE(errorSeen.isEmpty()) << errorSeen.toStdString();
    EXPECT_TRUE(shown_.isEmpty()) << shown_.join(u'\n').toStdString();
    EXPECT_FALSE(ConnectionAssigned());
    const QString where = QStringLiteral(" from MON_ATTACHMENTS where MON_ATTACHMENT_ID = %1").arg(attachment);
    EXPECT_FALSE(Scalar(QStringLiteral("select MON_ATTACHMENT_TIMESTAMP") + where).isNull());
    EXPECT_FALSE(Scalar(QStringLiteral("select MON_DETACHMENT_TIMESTAMP") + where).toDateTime().isNull());
    // Nobody logged on, so the user columns stay null although both times are filled.
    EXPECT_TRUE(Scalar(QStringLiteral("select MON_USERNAME") + where).isNull());
    EXPECT_TRUE(Scalar(QStringLiteral("select COD_USUARIO") + where).isNull());
    EXPECT_TRUE(Scalar(QStringLiteral("select MON_REMOTE_PROCESS_VERSION") + where)
                    .toString()
                    .startsWith(QStringLiteral("test_shell_startup_")));
}

TEST_F(FirstDataModuleTest, WrongVersionStopsTheStartUpAndStillClosesTheInstanceRow)
{
    // The database is one major version ahead and the seed does not turn on the setting that
    // admits this, so the message about equal versions is expected.
    SeedParameters(OFICINEX_TEST_VERSION_MAJOR + 1);
    auto* dm = new Tdm1();
    EXPECT_FALSE(dm->Iniciado());
    ASSERT_EQ(shown_.size(), 1);
    EXPECT_TRUE(shown_[0].endsWith(QStringLiteral("Para executar o sistema as duas versões precisam ser iguais.")));
    EXPECT_EQ(frmMain, nullptr);
    // Noted before the deletion: the connection was made although the start-up failed, and its row
    // still has to be closed.
    const int attachment = AttachmentId();
    delete dm;
    EXPECT_FALSE(ConnectionAssigned());
    EXPECT_FALSE(Scalar(QStringLiteral("select MON_DETACHMENT_TIMESTAMP from MON_ATTACHMENTS where MON_ATTACHMENT_ID = %1")
                            .arg(attachment))
                     .toDateTime()
                     .isNull());
}
