#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "core/connection/ConnectionSession.h"

class TIBDatabase;
class TIBTransaction;

// The transaction parameters of sessions and worker connections when none are given.
QString DefaultSessionParams();  // "read_committed\nrec_version\nnowait"

// The program's connection to its database: Database1 and the shared transaction IBTransaction1,
// with a default session on it while connected. Units of work take sessions of their own
// (NewSession); a worker thread takes a connection of its own (NewConnection).
class TConnection {
    // Declared first: Database1 and IBTransaction1 point into them.
    std::unique_ptr<TIBDatabase> database_;
    std::unique_ptr<TIBTransaction> transaction_;

public:
    TConnection();
    ~TConnection();  // disconnects (rolling the shared transaction back)
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    TIBDatabase* const Database1;
    TIBTransaction* const IBTransaction1;

    void Open();
    void Close();
    // Disconnects first when connected.
    void SetDatabaseName(const QString& name);
    TIBDatabase* GetDatabase() const { return Database1; }
    TIBTransaction* GetTransaction() const { return IBTransaction1; }

    // Next value of a generator of the program's own (the name is an identifier, never input).
    int GenID(const QString& generator, int step);

    // A session with a transaction of its own, not started; empty params give DefaultSessionParams().
    // The transaction of a session released before is taken again.
    IConnectionSessionPtr NewSession(const QString& params = QString());
    // A released session's transaction, ended, for the next session.
    void ReleaseSession(TIBTransaction* transaction);
    // Expires when the connection goes: a session kept longer leaves its transaction alone.
    std::weak_ptr<void> Alive() const { return alive_; }
    // The session on the shared transaction; null while disconnected.
    IConnectionSessionPtr GetDefaultSession() const { return defaultSession_; }

    // A separate connection, already open, on DatabaseServer + DatabasePath, for one worker thread.
    // May be called from the worker thread itself: it reads nothing of this connection.
    std::unique_ptr<TConnection> NewConnection() const;

    // The login of every connection ("user_name=", "password=", "lc_ctype=" lines). When none was
    // set, it is read from the installation's login file beside the station settings.
    static void SetLoginParams(const QStringList& params);
    static QStringList LoginParams();

private:
    void Database1AfterConnect();
    void Database1BeforeDisconnect();

    std::vector<std::unique_ptr<TIBTransaction>> sessionTransactions_;
    std::vector<TIBTransaction*> freeTransactions_;  // of released sessions
    std::shared_ptr<void> alive_ = std::make_shared<int>(0);
    IConnectionSessionPtr defaultSession_;
};

// The global connection of the user interface, used from the main thread only.
// Raises EInvalidOperation when it was not created.
TConnection& Connection();
bool ConnectionAssigned();
// The engine's page cache the station asks for: "Database.CachePages" of the station settings, or
// 65,536 pages (512 MB of 8 KB pages) when missing or not a positive number. The engine's own 2,048
// pages make stock exits and large orders slow down past about ten thousand rows. A server with one
// cache per database keeps the size set on the database instead.
constexpr int kDefaultCachePages = 65536;
int StationCachePages();

// Start-up: creates the global connection on DatabaseServer + DatabasePath with the station's
// "Transaction.Params" (default "read_committed,no_rec_version,wait") and page cache
// (StationCachePages) and opens it.
void CreateGlobalConnection();
// Makes the given connection the global one (freeing a previous one).
void SetGlobalConnection(std::unique_ptr<TConnection> connection);
// Shut-down: closes and frees the global connection.
void FreeGlobalConnection();
