/*
 * Starts program binaries as child processes and follows them from outside, through their error
 * output, the files in their folder and the rows they leave on a database server. A test writes
 * the station files before the start, waits for a sign of progress, then sends the termination
 * signal and checks the exit code. The cases are a missing station file, a database of another
 * version, and a shut-down that begins while a start-up task runs. The two that need a server are
 * skipped when none is available.
 */
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

#include "platform/ib/DatabaseLogin.h"
#include "tests/shell/startup/ServerDatabase.h"

namespace {

// One run of a program binary, copied into a folder of its own with its station files.
class TProgramRun {
public:
    explicit TProgramRun(const QString& binary)
    {
        program_ = QDir(dir_.path()).filePath(QFileInfo(binary).fileName());
        QFile::copy(binary, program_);
        QFile::setPermissions(program_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    ~TProgramRun()
    {
        // A failed ASSERT leaves a test with its program still running. It is killed and waited
        // for here, before the folder it runs in is removed.
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    QString File(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    // To be called before Start, so that the program finds both files. The ini file names the
    // server and the database; the user and the password go into a login file of their own.
    void WriteStation(const TServerDatabase& database)
    {
        QFile station(File(QStringLiteral("vd_config.ini")));
        station.open(QIODevice::WriteOnly);
        station.write("[Data Location]\r\nservername=localhost\r\nvendaria=" + database.Path().toUtf8() + "\r\n");
        station.close();
        QString user, password;
        for (const QString& line : TServerDatabase::Login()) {
            // The prefix is cut off by its length, 10 characters for "user_name=" and 9 for
            // "password=".
            if (line.startsWith(QStringLiteral("user_name=")))
                user = line.mid(10);
            else if (line.startsWith(QStringLiteral("password=")))
                password = line.mid(9);
        }
        TDatabaseLogin{user, password}.Save(File(TDatabaseLogin::FileName()));
    }

    void Start()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Qt's own notices of the offscreen platform stay out of the program's error output.
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("default.warning=false"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
        process_.setProcessEnvironment(environment);
        process_.setWorkingDirectory(dir_.path());
        process_.start(program_, {});
        // A failed ASSERT leaves just this function. The test then goes on to WaitFor, which finds
        // no running process and returns at once.
        ASSERT_TRUE(process_.waitForStarted());
    }

    // Waits, reading what the program writes, until the condition holds; false when the program
    // ended first or nothing happened for long.
    bool WaitFor(const std::function<bool()>& condition)
    {
        QDeadlineTimer deadline(std::chrono::minutes(2));
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            // The condition is asked once more, since the program may have met it, by writing a
            // file for instance, just before it ended.
            if (process_.state() == QProcess::NotRunning)
                return condition();
            // No event loop runs here, so this call is what lets QProcess take in output and
            // notice the exit. The short wait also lets conditions on files be asked again while
            // the program writes nothing.
            process_.waitForReadyRead(50);
            stderr_ += process_.readAllStandardError();
        }
        return true;
    }

    // The whole text gathered so far is decoded again, so a message or a multibyte letter split
    // between two reads is still found.
    bool StderrHas(const QString& text) { return QString::fromUtf8(stderr_).contains(text); }

    // SIGTERM: the program closes as at the end of the session.
    void Terminate() { process_.terminate(); }
    int TerminateAndWait()
    {
        process_.terminate();
        EXPECT_TRUE(process_.waitForFinished(120000));
        stderr_ += process_.readAllStandardError();
        // A process that the signal itself kills counts as crashed, so a normal exit shows that
        // the program handled the signal and closed by its own path.
        EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit);
        return process_.exitCode();
    }

    // Sends no signal: for a program that was already told to end.
    int WaitForExit()
    {
        EXPECT_TRUE(process_.waitForFinished(120000));
        stderr_ += process_.readAllStandardError();
        return process_.exitCode();
    }

    QString Stderr() const { return QString::fromUtf8(stderr_); }
    // Empty while the file is missing or cannot be opened, so a condition can poll for it before
    // the program has written it.
    QByteArray Read(const QString& name) const
    {
        QFile file(File(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    // Declared before the process, so it is destroyed after it.
    QTemporaryDir dir_;
    QString program_;
    QProcess process_;
    QByteArray stderr_;
};

const QString kSemEstacao = QStringLiteral("Arquivo de configurações (vd_config.ini) não encontrado");

}  // namespace

TEST(ProgramProcess, MissingStationFileEndsWithCodeOne)
{
    TProgramRun run(QStringLiteral(OFICINEX_PROGRAM));
    run.Start();
    ASSERT_TRUE(run.WaitFor([&] { return run.StderrHas(kSemEstacao); })) << run.Stderr().toStdString();
    // The message box is up; closing it ends the program.
    EXPECT_EQ(run.TerminateAndWait(), 1);
    EXPECT_FALSE(QFile::exists(run.File(QStringLiteral("vd_config.ini"))));
}

TEST(ProgramProcess, OtherDatabaseVersionRefusesToRun)
{
    if (!TServerDatabase::Available())
        GTEST_SKIP() << "no local Firebird server (scripts/start-firebird.sh exports its login)";
    TServerDatabase database(OFICINEX_TEST_VERSION_MAJOR + 1, OFICINEX_TEST_VERSION_MINOR, OFICINEX_TEST_VERSION_BUILD);
    TProgramRun run(QStringLiteral(OFICINEX_PROGRAM));
    run.WriteStation(database);
    run.Start();
    // The minor and build numbers are the same on both sides, so %2 and %3 serve twice. For a
    // program 2.1.0 the text names 3.1.0 as the database's version and 2.1.0 as the program's.
    const QString recusa = QStringLiteral("ATENÇÃO! A versão do seu Banco de Dados é: %1.%2.%3 \r\nA sua versão é: %4.%2.%3.\r\n"
                                          "Para executar o sistema as duas versões precisam ser iguais.")
                               .arg(OFICINEX_TEST_VERSION_MAJOR + 1)
                               .arg(OFICINEX_TEST_VERSION_MINOR)
                               .arg(OFICINEX_TEST_VERSION_BUILD)
                               .arg(OFICINEX_TEST_VERSION_MAJOR);
    ASSERT_TRUE(run.WaitFor([&] { return run.StderrHas(recusa); })) << run.Stderr().toStdString();
    // The refusal ends with code 0, unlike the missing station file, which gives 1.
    EXPECT_EQ(run.TerminateAndWait(), 0) << run.Stderr().toStdString();
    // No logon took place, and the run's row was closed.
    EXPECT_TRUE(database.Scalar(QStringLiteral("select MON_USERNAME from MON_ATTACHMENTS")).isNull());
    EXPECT_FALSE(database.Scalar(QStringLiteral("select MON_DETACHMENT_TIMESTAMP from MON_ATTACHMENTS")).toDateTime().isNull());
}

TEST(ProgramProcess, CancelledLogonWaitsForTheRunningStartUpTask)
{
    if (!TServerDatabase::Available())
        GTEST_SKIP() << "no local Firebird server (scripts/start-firebird.sh exports its login)";
    TServerDatabase database(OFICINEX_TEST_VERSION_MAJOR, OFICINEX_TEST_VERSION_MINOR, OFICINEX_TEST_VERSION_BUILD);
    TProgramRun run(QStringLiteral(OFICINEX_SLOW_TASK_PROGRAM));
    run.WriteStation(database);
    run.Start();
    ASSERT_TRUE(run.WaitFor([&] { return QFile::exists(run.File(QStringLiteral("tarefa_iniciada"))); }))
        << run.Stderr().toStdString();

    // The logon is cancelled; the shut-down begins while the task still runs.
    run.Terminate();
    const QString log = QFileInfo(QStringLiteral(OFICINEX_SLOW_TASK_PROGRAM)).completeBaseName() + QStringLiteral(".log");
    ASSERT_TRUE(run.WaitFor([&] { return run.Read(log).contains("Sistema finalizado"); })) << run.Stderr().toStdString();
    // The log already reports the end while the task has not completed, so the process is still
    // held by the task.
    EXPECT_FALSE(QFile::exists(run.File(QStringLiteral("tarefa_concluida"))));
    // Created after the check above and not before, so the task's completion is seen to come after
    // the shut-down began.
    QFile liberar(run.File(QStringLiteral("liberar")));
    ASSERT_TRUE(liberar.open(QIODevice::WriteOnly));
    liberar.close();

    EXPECT_EQ(run.WaitForExit(), 0) << run.Stderr().toStdString();
    // The task's completion found the parameters, and the connection was still there for the row.
    EXPECT_EQ(run.Read(QStringLiteral("tarefa_concluida")), QByteArray("0"));
    EXPECT_TRUE(run.Stderr().trimmed().isEmpty()) << run.Stderr().toStdString();
    EXPECT_TRUE(database.Scalar(QStringLiteral("select MON_USERNAME from MON_ATTACHMENTS")).isNull());
    EXPECT_FALSE(database.Scalar(QStringLiteral("select MON_DETACHMENT_TIMESTAMP from MON_ATTACHMENTS")).toDateTime().isNull());
}
