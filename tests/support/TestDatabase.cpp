/*
 * Gives each test its own Firebird database by copying a template file that is built at most once
 * per process for each schema kind. The constructor asks for the template, which is created and
 * filled from the SQL scripts on first demand, and copies it into the object's temporary folder.
 * Connections then open that copy by plain path, or through a server once ServeThrough has set
 * one; the same server string selects both the connection name and the login. The source folder
 * and the server login come from the environment, with the CMake cache as fallback for the folder.
 */
#include "tests/support/TestDatabase.h"

#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBScript.h"
#include "platform/rtl/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <mutex>
#include <stdexcept>

namespace {

// Template files of this process, made on first use.
struct Templates {
    QTemporaryDir dir;
    QString full;
    QString empty;
};

Templates& ProcessTemplates()
{
    // Constructed on the first call and destroyed at process exit, when QTemporaryDir removes the
    // folder with the templates in it.
    static Templates templates;
    return templates;
}

QString CreateTemplate(const QString& path, bool withSchema)
{
    TIBDatabase database;
    database.DatabaseName = path;
    // A scratch file: no synchronous writes (every copy of the template keeps the setting).
    database.Params = TestDatabase::LoginParams() << QStringLiteral("force_write=0");
    database.CreateDatabase();
    if (withSchema) {
        const QDir schemaDir(TestDatabase::SourceDir() + QStringLiteral("/db/schema"));
        TIBScript script(&database);
        // Scripts run in name order, compared as text: "10.sql" would come before "2.sql", so
        // numbered names need leading zeros.
        for (const QString& file : schemaDir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            script.ExecuteFile(schemaDir.filePath(file));
    }
    // Closed before the path is returned, because the caller copies the file directly and this
    // connection must not still hold it open.
    database.Close();
    return path;
}

QString TemplateFor(TestDatabase::Schema schema)
{
    static std::mutex mutex;
    // Held while the template is built too, so a second thread waits for the finished file instead
    // of copying a partial one.
    std::lock_guard lock(mutex);
    Templates& templates = ProcessTemplates();
    if (!templates.dir.isValid())
        throw std::runtime_error("cannot create a temporary folder for the test databases");
    // A reference into the shared Templates: the assignment below is what remembers the template.
    // If creation throws, the path stays empty and the next call tries again.
    QString& path = schema == TestDatabase::Schema::Full ? templates.full : templates.empty;
    if (path.isEmpty()) {
        const QString name = schema == TestDatabase::Schema::Full ? QStringLiteral("schema.fdb")
                                                                  : QStringLiteral("empty.fdb");
        path = CreateTemplate(templates.dir.filePath(name), schema == TestDatabase::Schema::Full);
    }
    return path;
}

}  // namespace

TestDatabase::TestDatabase(Schema schema)
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder for the test database");
    path_ = dir_.filePath(QStringLiteral("test.fdb"));
    if (!QFile::copy(TemplateFor(schema), path_))
        throw std::runtime_error("cannot copy the template database");
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
}

TestDatabase::~TestDatabase() = default;

QStringList TestDatabase::LoginParams()
{
    return {QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")};
}

void TestDatabase::ServeThrough(const QString& server)
{
    // The server runs as its own user: the folder and the file must let it in.
    QFile::setPermissions(dir_.path(), QFileDevice::Permissions(0x7777));
    // These are Qt's hexadecimal flags, one digit each for owner, user, group and other, not Unix
    // octal modes: 0x6666 gives read and write to all four.
    QFile::setPermissions(path_, QFileDevice::Permissions(0x6666));
    server_ = server;
}

QString TestDatabase::ConnectionName() const
{
    // For example, server "localhost" and path "/tmp/a/test.fdb" give "localhost:/tmp/a/test.fdb".
    return server_.isEmpty() ? path_ : server_ + QLatin1Char(':') + path_;
}

QStringList TestDatabase::Login() const
{
    return server_.isEmpty() ? LoginParams() : ServerLoginParams();
}

std::unique_ptr<TIBDatabase> TestDatabase::Connect() const
{
    auto database = std::make_unique<TIBDatabase>();
    database->DatabaseName = ConnectionName();
    database->Params = Login();
    database->Open();
    return database;
}

std::unique_ptr<TIBDatabase> TestDatabase::ConnectDirect() const
{
    auto database = std::make_unique<TIBDatabase>();
    // Only the host part differs from ConnectionName(): a relay's address and port in server_ are
    // replaced by localhost, so this connection survives when the relay's connections are cut.
    database->DatabaseName = server_.isEmpty() ? path_ : QStringLiteral("localhost:") + path_;
    database->Params = Login();
    database->Open();
    return database;
}

void TestDatabase::LoadDemo() const
{
    auto database = Connect();
    TIBScript script(database.get());
    const QDir demo(SourceDir() + QStringLiteral("/db/demo"));
    for (const QString& file : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        script.ExecuteFile(demo.filePath(file));
    database->Close();
}

QString TestDatabase::SourceDir()
{
    const QString fromEnvironment = qEnvironmentVariable("OFICINEX_SOURCE_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // Started by hand: the build folder above the executable names its source folder in its cache.
    for (QDir dir(QCoreApplication::applicationDirPath());; ) {
        QFile cache(dir.filePath(QStringLiteral("CMakeCache.txt")));
        if (cache.open(QIODevice::ReadOnly)) {
            static const QByteArray key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
            // A cache without the key does not end the search; it goes on in the parent folder,
            // and fails once there is no parent left.
            while (!cache.atEnd()) {
                const QByteArray line = cache.readLine().trimmed();
                if (line.startsWith(key))
                    return QString::fromUtf8(line.mid(key.size()));
            }
        }
        if (!dir.cdUp())
            throw std::runtime_error("the source folder is unknown: set OFICINEX_SOURCE_DIR");
    }
}

QStringList TestDatabase::ServerLoginParams()
{
    const QString user = qEnvironmentVariable("OFICINEX_TEST_SERVER_USER");
    // The empty list doubles as the "no server" signal that ServerAvailable() tests, so a missing
    // user must not yield a partial login.
    if (user.isEmpty())
        return {};
    return {QStringLiteral("user_name=") + user,
            QStringLiteral("password=") + qEnvironmentVariable("OFICINEX_TEST_SERVER_PASSWORD"),
            QStringLiteral("lc_ctype=ISO8859_1")};
}
