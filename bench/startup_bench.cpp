// Start-up of the program: from the process's start until the logon window has painted itself, on a
// shop's database of the local Firebird server (the schema, the demo data, the page cache its tool
// sets). The bare side is a process too (this one started again with --bare), the least Qt program
// that answers the same: it starts a widget application, opens one connection, reads through the bare
// client layer what the start-up needs (the theme, the parameters with the database version, the
// companies), registers the run in mon_attachments, and shows a window of a logon's size with its
// fields and buttons; its clock stops when that window has painted. Both sides print what they read
// (theme, version, companies) and the run fails when it differs; their times are printed with the ratio.
// Usage: bench_startup [program]   (the server's login comes from scripts/start-firebird.sh)

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "bench/Alternating.h"
#include "core/connection/Connection.h"
#include "platform/ib/DatabaseLogin.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/ProcessTimeZone.h"

namespace {

constexpr int kRuns = 7;

using Clock = std::chrono::steady_clock;

QStringList ServerLogin()
{
    return {QStringLiteral("user_name=") + qEnvironmentVariable("OFICINEX_TEST_SERVER_USER"),
            QStringLiteral("password=") + qEnvironmentVariable("OFICINEX_TEST_SERVER_PASSWORD"),
            QStringLiteral("lc_ctype=ISO8859_1")};
}

// A started process's environment: offscreen, quiet, its runtime files in `runtime`.
QProcessEnvironment OffscreenEnvironment(const QString& runtime)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("default.warning=false"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    return environment;
}

// As the program's database tool makes it: the page cache in the database's header.
void CreateDatabase(const QString& name)
{
    TIBDatabase database;
    database.DatabaseName = name;
    database.Params = ServerLogin() << QStringLiteral("page_buffers=%1").arg(kDefaultCachePages);
    database.CreateDatabase();
    TIBScript script(&database);
    for (const char* sub : {"/db/schema", "/db/demo"}) {
        const QDir dir(QStringLiteral(OFICINEX_SOURCE_DIR) + QLatin1String(sub));
        for (const QString& file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            script.ExecuteFile(dir.filePath(file));
    }
    database.Close();
}

// One run of the program until its logon window has painted; seconds. `version`: the database's,
// as the program logged it.
double ProgramToLogon(const QString& binary, const QString& databasePath, QString& version)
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
    process.setProcessEnvironment(OffscreenEnvironment(dir.path()));
    process.setWorkingDirectory(dir.path());
    QFile log(QDir(dir.path()).filePath(QStringLiteral("oficinex.log")));
    const auto start = Clock::now();
    process.start(program, {});
    QDeadlineTimer deadline(std::chrono::minutes(1));
    bool shown = false;
    QByteArray text;
    while (!shown && !deadline.hasExpired() && process.state() != QProcess::NotRunning) {
        if (log.exists() && log.open(QIODevice::ReadOnly)) {
            text = log.readAll();
            shown = text.contains("Tela de login exibida");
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
    const QByteArray mark = QByteArrayLiteral("Versão do banco de dados: ");
    const qsizetype at = text.indexOf(mark);
    version = at < 0 ? QString() : QString::fromUtf8(text.mid(at + mark.size()).split(' ').value(0));
    return seconds;
}

// The first column of every row, as texts joined by commas.
QString Read(TIBDatabase& database, TIBTransaction& transaction, const QString& sql)
{
    TIBSQL query(&database, &transaction);
    query.SetSQL(sql);
    QStringList values;
    for (query.ExecQuery(); !query.Eof(); query.Next())
        values << query.Fields()[0].AsString().trimmed();
    query.Close();
    return values.join(u',');
}

// The bare side: reads and registers on one connection, in one transaction; answers what it read,
// the database's version first.
QString BareReads(const QString& name)
{
    TIBDatabase database;
    database.DatabaseName = name;
    database.Params = ServerLogin();
    database.Open();
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.StartTransaction();
    const QString read =
        QStringLiteral("%1 tema %2, empresas %3")
            .arg(Read(database, transaction,
                      QStringLiteral("select ver_major || '.' || ver_minor || '.' || ver_build from tabparam")),
                 Read(database, transaction, QStringLiteral("select tema_sistema from tabparam")),
                 Read(database, transaction, QStringLiteral("select acodemp from cademp order by 1")));
    Read(database, transaction, QStringLiteral("select * from tabparam"));
    TIBSQL insert(&database, &transaction);
    insert.SetSQL(QStringLiteral("insert into mon_attachments (mon_attachment_id, mon_attachment_timestamp, "
                                 "mon_remote_pid) values (gen_id(gen_mon_attachments_id, 1), current_timestamp, :pid)"));
    insert.ParamByName(QStringLiteral("pid")).SetAsInteger(int(QCoreApplication::applicationPid()));
    insert.ExecQuery();
    transaction.Commit();
    return read;
}

// Says "pronto" at the first paint of the window it watches.
class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !said_) {
            said_ = true;
            std::printf("pronto\n");
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool said_ = false;
};

int BareMain(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::printf("%s\n", qPrintable(BareReads(QString::fromLocal8Bit(argv[2]))));
    QDialog window;
    window.setWindowTitle(QStringLiteral("Logon"));
    window.resize(380, 460);
    (new QLabel(QStringLiteral("Operador:"), &window))->setGeometry(40, 224, 100, 14);
    (new QLineEdit(&window))->setGeometry(40, 240, 60, 21);
    (new QLabel(QStringLiteral("Senha:"), &window))->setGeometry(40, 268, 100, 14);
    (new QLineEdit(&window))->setGeometry(40, 284, 300, 21);
    (new QPushButton(QStringLiteral("OK"), &window))->setGeometry(180, 380, 75, 25);
    (new QPushButton(QStringLiteral("Cancelar"), &window))->setGeometry(265, 380, 75, 25);
    FirstPaint watch;
    window.installEventFilter(&watch);
    window.show();
    return app.exec();
}

// One bare process from its start until its window has painted; seconds. `read`: what it read.
double BareProcess(const QString& self, const QString& name, QString& read)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QTemporaryDir runtime;
    process.setProcessEnvironment(OffscreenEnvironment(runtime.path()));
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
    read = QString::fromLocal8Bit(output.left(output.indexOf('\n')));
    return seconds;
}

}  // namespace

int main(int argc, char** argv)
{
    PinProcessTimeZone();  // as the program does at start
    if (argc == 3 && std::strcmp(argv[1], "--bare") == 0)
        return BareMain(argc, argv);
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

    // Each process is timed from its start; the rounds alternate ours, bare...
    bench::Sides sides;
    QString oursVersion, bareRead;
    for (int i = 0; i < kRuns; ++i) {
        sides.ours.push_back(1000 * ProgramToLogon(binary, path, oursVersion));
        sides.bare.push_back(1000 * BareProcess(QCoreApplication::applicationFilePath(), name, bareRead));
    }

    TIBDatabase database;
    database.DatabaseName = name;
    database.Params = ServerLogin();
    database.Open();
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.StartTransaction();
    const QString registered = Read(database, transaction, QStringLiteral("select count(*) from mon_attachments"));
    transaction.Commit();
    database.DropDatabase();

    // Both read the database's version and register each run.
    std::printf("startup-to-logon: version read, ours %s, bare %s; runs registered %s of %d\n",
                qPrintable(oursVersion), qPrintable(bareRead), qPrintable(registered), 2 * kRuns);
    if (oursVersion.isEmpty() || !bareRead.startsWith(oursVersion + u' ') || registered.toInt() != 2 * kRuns) {
        std::fprintf(stderr, "startup-to-logon: the two sides did not read and register the same\n");
        return 1;
    }
    bench::PrintSpread("startup-to-logon (bare: a widget program connecting once, reading the same and painting a "
                       "window)",
                       sides);
    bench::PrintRatio("startup-to-logon", sides);
    return 0;
}
