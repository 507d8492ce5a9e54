#pragma once

#include <QObject>

class TIBTransaction;

enum class TAutoStopAction { saNone, saRollback, saCommit };

// Ends a transaction when the last query reading through it closes, so that a session kept only
// for look-ups does not hold its snapshot (and the engine's garbage) while nothing reads. It lives
// as a child of the transaction; queries report their opening and closing to it.
class TTransactionAutoStop : public QObject {
    Q_OBJECT
public:
    static void SetAction(TIBTransaction& transaction, TAutoStopAction action);
    static TAutoStopAction Action(const TIBTransaction& transaction);
    // Queries open on the transaction now.
    static int OpenDataSets(const TIBTransaction& transaction);

    // The transaction's counter, made on first use. A query keeps it from one open to the next, so
    // that a look-up repeated many times does not search the transaction's children each time.
    static TTransactionAutoStop& Ensure(TIBTransaction& transaction);
    void DataSetOpened() { ++open_; }
    void DataSetClosed();

private:
    explicit TTransactionAutoStop(TIBTransaction& transaction);
    static TTransactionAutoStop* Of(const TIBTransaction& transaction);

    TIBTransaction& transaction_;
    TAutoStopAction action_ = TAutoStopAction::saNone;
    int open_ = 0;
};
