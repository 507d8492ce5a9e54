#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <memory>

namespace Firebird { class IAttachment; class ITransaction; }
namespace ib { struct PreparedStatement; }

class TIBTransaction;
class TIBSQL;

// A connection to one Firebird database. DatabaseName "server:path" goes to a server,
// a bare path opens the file with the embedded engine. Params are "name=value" lines:
// user_name, password, lc_ctype (ISO8859_1 unless given), sql_role_name, force_write (0 or 1),
// num_buffers (this attachment's page cache, where the server keeps one per attachment) and
// page_buffers (the page cache written in the database itself, which a server with one cache per
// database and the embedded engine use; the owner's or SYSDBA's right).
// Texts are exchanged as ISO8859_1 and converted to and from QString.
class TIBDatabase : public QObject {
    Q_OBJECT
public:
    explicit TIBDatabase(QObject* owner = nullptr);
    ~TIBDatabase() override;

    QString DatabaseName;
    QStringList Params;
    int SQLDialect = 3;
    TIBTransaction* DefaultTransaction = nullptr;

    std::function<void()> AfterConnect;
    std::function<void()> BeforeDisconnect;

    void Open();
    void Close();  // rolls back every transaction of this database that is still active
    bool Connected() const;
    void SetConnected(bool connected) { connected ? Open() : Close(); }

    // Creates a new database file (and connects to it) with the given page size.
    void CreateDatabase(int pageSize = 8192);
    void DropDatabase();

    Firebird::IAttachment* Handle() const;

    // A connection the engine reported broken (network, server gone, attachment ended) is lost:
    // the next statement prepared or transaction started connects again, the transactions that
    // were active start anew and statements prepare again with their values. While a transaction
    // holds writes not yet committed or rolled back (the server has dropped them), statements fail
    // with the loss instead, so the interrupted work does not go on half-written; ending it (a save
    // guard rolls back) lets the next statement connect again.
    bool Lost() const;
    void MarkLost();
    // Connects again when lost; nothing otherwise.
    void RestoreIfLost();
    // Counts the attachments made by this object: a statement prepared under another number
    // belongs to a connection that is gone.
    quint64 Generation() const;

    // Transactions and statements register themselves so Close can end them first.
    void AddTransaction(TIBTransaction* transaction);
    void RemoveTransaction(TIBTransaction* transaction);
    void AddSQLObject(TIBSQL* sql);
    void RemoveSQLObject(TIBSQL* sql);

    // Compiled statements no object holds any more, kept for the next one with the same text.
    bool TakePrepared(const QString& sql, ib::PreparedStatement& prepared);
    void KeepPrepared(const QString& sql, ib::PreparedStatement&& prepared);
    std::size_t KeptPreparedCount() const;
    // DDL is about to run here: a kept statement would hold its tables in use.
    void FreeKeptPrepared();

signals:
    // Before the connection goes: statements of the data sets must let go of their handles.
    void BeforeClose();

private:
    void Attach(bool creating, int pageSize);

    struct Impl;
    std::unique_ptr<Impl> d;
};
