/*
 * Counts the queries open on a transaction and ends the transaction when that count returns to
 * zero. Ensure makes the counter as a QObject child, so the transaction owns and deletes it, while
 * Action and OpenDataSets create nothing and answer saNone and 0 without one. Each DataSetOpened
 * needs one DataSetClosed, or the count never reaches zero.
 */
#include "platform/data/TransactionAutoStop.h"

#include "platform/ib/IBTransaction.h"

TTransactionAutoStop::TTransactionAutoStop(TIBTransaction& transaction)
    : QObject(&transaction), transaction_(transaction)
{
}

TTransactionAutoStop* TTransactionAutoStop::Of(const TIBTransaction& transaction)
{
    return transaction.findChild<TTransactionAutoStop*>(QString(), Qt::FindDirectChildrenOnly);
}

TTransactionAutoStop& TTransactionAutoStop::Ensure(TIBTransaction& transaction)
{
    if (TTransactionAutoStop* existing = Of(transaction))
        return *existing;
    return *new TTransactionAutoStop(transaction);
}

void TTransactionAutoStop::SetAction(TIBTransaction& transaction, TAutoStopAction action)
{
    Ensure(transaction).action_ = action;
}

TAutoStopAction TTransactionAutoStop::Action(const TIBTransaction& transaction)
{
    const TTransactionAutoStop* stop = Of(transaction);
    return stop ? stop->action_ : TAutoStopAction::saNone;
}

int TTransactionAutoStop::OpenDataSets(const TIBTransaction& transaction)
{
    const TTransactionAutoStop* stop = Of(transaction);
    return stop ? stop->open_ : 0;
}

void TTransactionAutoStop::DataSetClosed()
{
    // An unmatched close must not take the count below zero.
    if (open_ == 0)
        return;
    // Of two open queries, the first close leaves 1 and returns here.
    if (--open_ > 0 || !transaction_.InTransaction())
        return;
    if (action_ == TAutoStopAction::saRollback)
        transaction_.Rollback();
    else if (action_ == TAutoStopAction::saCommit)
        transaction_.Commit();
}
