#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace Firebird { class ITransaction; }

class TIBDatabase;
class TIBSQL;

// A transaction on one database. Params are parameter names, one per item:
// "read_committed", "rec_version", "no_rec_version", "wait", "nowait", "read", "write",
// "concurrency", "consistency". SetParamsText accepts them one per line or separated by
// commas or blanks. A transaction still active when destroyed is rolled back.
class TIBTransaction : public QObject {
    Q_OBJECT
public:
    explicit TIBTransaction(QObject* owner = nullptr);
    ~TIBTransaction() override;

    TIBDatabase* DefaultDatabase() const;
    void SetDefaultDatabase(TIBDatabase* database);

    QStringList Params;
    void SetParamsText(const QString& text);

    void StartTransaction();  // raises when already active
    void Commit();
    void CommitRetaining();
    void Rollback();
    void RollbackRetaining();
    bool InTransaction() const;
    bool Active() const { return InTransaction(); }

    Firebird::ITransaction* Handle() const;

    // A statement that writes (or locks) ran since the last commit or rollback.
    bool Written() const;
    void MarkWritten();
    // A DDL statement ran: its commit tells the prepared-statement caches that metadata changed.
    void MarkMetadataChanged();
    // The connection is lost: the handle is dropped without a call to the server, which has
    // already ended the transaction.
    void Forget();

    // Statements working on this transaction register themselves: their cursors close when it ends.
    void AddSQLObject(TIBSQL* sql);
    void RemoveSQLObject(TIBSQL* sql);

    // Savepoints nest on a transaction. Each level has one name, so the statements of a level repeat and
    // stay prepared here: every apply of a data set opens one, and preparing costs more than running.
    int EnterSavepoint();  // the new level, from 1
    void LeaveSavepoint();
    TIBSQL& KeptStatement(TIBDatabase* database, const QString& sql);
    // An object of a caller's kept with this transaction under a name (a module whose statements stay
    // prepared), freed first when the transaction goes, while it is still whole. Null when none.
    QObject* KeptObject(const QString& name) const;
    QObject& Keep(const QString& name, std::unique_ptr<QObject> object);
    // Frees the kept objects and statements (the transaction serves another unit of work).
    void FreeKept();

signals:
    // Before a commit or rollback that ends the transaction (not the retaining forms).
    void BeforeEnd();

private:
    void Begin();
    void CommittedMetadata();

    struct Impl;
    std::unique_ptr<Impl> d;
};
