#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class TIBDatabase;

// A fresh database file in a temporary folder, on the embedded engine. The schema of db/schema is
// built once per test process into a template file; every TestDatabase copies that file, so a suite
// gets its own database quickly. The folder goes away with the object.
class TestDatabase {
public:
    enum class Schema { Full, Empty };

    explicit TestDatabase(Schema schema = Schema::Full);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    QString Path() const { return path_; }
    QString Folder() const { return dir_.path(); }

    // From now on the file is reached through the local Firebird server, as stations share a shop's
    // database, and no longer with the embedded engine: `server` is "localhost", or
    // "127.0.0.1/<port>" for a relay in between. Call it before the first connection.
    void ServeThrough(const QString& server);
    bool Served() const { return !server_.isEmpty(); }
    QString Server() const { return server_; }
    // What a connection opens: the path, or "server:path".
    QString ConnectionName() const;
    // LoginParams(), or the server's login when served.
    QStringList Login() const;

    // The login of the embedded engine: user SYSDBA, ISO8859_1.
    static QStringList LoginParams();
    // A new connected TIBDatabase on this file.
    std::unique_ptr<TIBDatabase> Connect() const;
    // The same, past any relay: straight to the local server when served.
    std::unique_ptr<TIBDatabase> ConnectDirect() const;
    // Loads the demo shop of db/demo into this database.
    void LoadDemo() const;

    // The source tree (for db/schema and test data files).
    static QString SourceDir();

    // The local Firebird server's login as scripts/start-firebird.sh exports it; empty when no server runs.
    static QStringList ServerLoginParams();
    static bool ServerAvailable() { return !ServerLoginParams().isEmpty(); }

private:
    QTemporaryDir dir_;
    QString path_;
    QString server_;
};
