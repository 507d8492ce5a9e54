// Start-up of the program: from the process's start to the logon dialog, on a fresh database of
// the local Firebird server. The bare side is a process too (this one started again with --bare):
// it starts, loads the client library, and asks of the engine what the start-up asks, through the
// bare client layer: the theme read over a connection of its own, then the main connection with
// the instance row, the parameters, the version and the companies; its clock stops when it says
// it is done. Both sides' times are printed with the ratio.
// Usage: bench_startup [program]   (the server's login comes from scripts/start-firebird.sh)

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "bench/Alternating.h"
#include "platform/ib/DatabaseLogin.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"

namespace {

constexpr int kRuns = 7;

using Clock = std::chrono::steady_clock;

QStringList ServerLogin()
{
    return {QStringLiteral("user_name=") + qEnvironmentVariable("OFICINEX_TEST_SERVER_USER"),
            QStringLiteral("password=") + qEnvironmentVariable("OFICINEX_TEST_SERVER_PASSWORD"),
            QStringLiteral("lc_ctype=ISO8859_1")};
}

void CreateDatabase(const QString& name)
{
    TIBDatabase database;
    database.DatabaseName = name;
    database.Params = ServerLogin();
    database.CreateDatabase();
    TIBScript script(&database);
    for (const char* sub : {"/db/schema", "/db/demo"}) {
        const QDir dir(QStringLiteral(OFICINEX_SOURCE_DIR) + QLatin1String(sub));
        for (const QString& file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            script.ExecuteFile(dir.filePath(file));
    }
    database.Close();
}

// One run of the program until its logon dialog is made; seconds.
double ProgramToLogon(const QString& binary, const QString& databasePath)
{
    QTemporaryDir dir;
    const QString program = QDir(dir.path()).filePath(QStringLiteral("oficinex"));
    QFile::copy(binary, program);
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile station(QDir(dir.path()).filePath(QStringLiteral("vd_config.ini")));
    station.open(QIODevice::WriteOnly);
    station.write("[Data Location]\r\nservername=localhost\r\nvendaria=" + databasePath.toUtf8()
                  + "\r\n[log]\r\nlog_level=DEBUG\r\n");
    station.close();
    TDatabaseLogin{qEnvironmentVariable("OFICINEX_TEST_SERVER_USER"), qEnvironmentVariable("OFICINEX_TEST_SERVER_PASSWORD")}
        .Save(QDir(dir.path()).filePath(TDatabaseLogin::FileName()));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("default.warning=false"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir.path());
    QFile log(QDir(dir.path()).filePath(QStringLiteral("oficinex.log")));
    const auto start = Clock::now();
    process.start(program, {});
    QDeadlineTimer deadline(std::chrono::minutes(1));
    bool shown = false;
    while (!shown && !deadline.hasExpired() && process.state() != QProcess::NotRunning) {
        if (log.exists() && log.open(QIODevice::ReadOnly)) {
            shown = log.readAll().contains("Tela de login inicializada com sucesso");
            log.close();
        }
        if (!shown)
            QThread::usleep(500);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    process.terminate();
    process.waitForFinished();
    if (!shown) {
        std::fprintf(stderr, "the logon dialog did not show: %s\n", process.readAllStandardError().constData());
        std::exit(1);
    }
    return seconds;
}

void Read(TIBDatabase& database, TIBTransaction& transaction, const QString& sql)
{
    TIBSQL query(&database, &transaction);
    query.SetSQL(sql);
    query.ExecQuery();
    while (!query.Eof())
        query.Next();
    query.Close();
}

// The same reads and writes with the bare client layer; seconds.
double BareStartup(const QString& name)
{
    const auto start = Clock::now();
    {
        TIBDatabase theme;
        theme.DatabaseName = name;
        theme.Params = ServerLogin();
        theme.Open();
        TIBTransaction transaction;
        transaction.SetDefaultDatabase(&theme);
        transaction.StartTransaction();
        Read(theme, transaction, QStringLiteral("select tema_sistema from tabparam"));
        transaction.Commit();
        theme.Close();
    }
    TIBDatabase database;
    database.DatabaseName = name;
    database.Params = ServerLogin();
    database.Open();
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.StartTransaction();
    TIBSQL gen(&database, &transaction);
    gen.SetSQL(QStringLiteral("select gen_id(gen_mon_attachments_id, 1) from rdb$database"));
    gen.ExecQuery();
    const int id = gen.Fields()[0].AsInteger();
    gen.Close();
    TIBSQL insert(&database, &transaction);
    insert.SetSQL(QStringLiteral("insert into mon_attachments (mon_attachment_id, mon_attachment_timestamp) "
                                 "values (:id, current_timestamp)"));
    insert.ParamByName(QStringLiteral("id")).SetAsInteger(id);
    insert.ExecQuery();
    Read(database, transaction, QStringLiteral("select * from tabparam"));
    Read(database, transaction, QStringLiteral("select ver_major, ver_minor, ver_build from tabparam"));
    Read(database, transaction, QStringLiteral("select * from cademp"));
    Read(database, transaction, QStringLiteral("select * from empresas_cnae"));
    transaction.Commit();
    database.Close();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One bare process from its start until it has done the reads; seconds.
double BareProcess(const QString& self, const QString& name)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const auto start = Clock::now();
    process.start(self, {QStringLiteral("--bare"), name});
    QByteArray output;
    while (!output.contains("pronto") && process.waitForReadyRead(60000))
        output += process.readAllStandardOutput();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    process.waitForFinished();
    if (!output.contains("pronto")) {
        std::fprintf(stderr, "the bare process failed: %s\n", process.readAllStandardError().constData());
        std::exit(1);
    }
    return seconds;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--bare") == 0) {
        BareStartup(QString::fromLocal8Bit(argv[2]));
        std::printf("pronto\n");
        std::fflush(stdout);
        return 0;
    }
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("OFICINEX_TEST_SERVER_USER")) {
        std::fprintf(stderr, "no local Firebird server: source scripts/start-firebird.sh first\n");
        return 1;
    }
    const QString binary = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(OFICINEX_PROGRAM);
    QTemporaryDir folder;
    QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7777));
    const QString path = QDir(folder.path()).filePath(QStringLiteral("bench.fdb"));
    const QString name = QStringLiteral("localhost:") + path;
    CreateDatabase(name);

    // Each process times itself from its start; the rounds alternate ours, bare...
    bench::Sides sides;
    for (int i = 0; i < kRuns; ++i) {
        sides.ours.push_back(1000 * ProgramToLogon(binary, path));
        sides.bare.push_back(1000 * BareProcess(QCoreApplication::applicationFilePath(), name));
    }

    TIBDatabase database;
    database.DatabaseName = name;
    database.Params = ServerLogin();
    database.Open();
    database.DropDatabase();

    bench::PrintSpread("startup-to-logon (bare: a process connecting and reading the same)", sides);
    bench::PrintRatio("startup-to-logon", sides);
    return 0;
}
