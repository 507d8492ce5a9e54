#include "core/connection/SaveGuard.h"

#include "core/connection/ConnectionSession.h"
#include "platform/ib/IBTransaction.h"

TSaveGuard::TSaveGuard(TIBTransaction& transaction, TSaveEnd end) : transaction_(transaction), end_(end) {}

TSaveGuard::TSaveGuard(IConnectionSession& session) : TSaveGuard(*session.GetTransaction(), TSaveEnd::Ending) {}

TSaveGuard::~TSaveGuard()
{
    if (!done_)
        RollbackQuietly();
}

void TSaveGuard::RollbackNow()
{
    done_ = true;
    if (!transaction_.InTransaction())
        return;
    if (end_ == TSaveEnd::Ending)
        transaction_.Rollback();
    else
        transaction_.RollbackRetaining();
}

void TSaveGuard::RollbackQuietly()
{
    // A destructor must not raise: the error being passed on is the one that counts.
    try {
        RollbackNow();
    } catch (...) {
    }
}

void TSaveGuard::Commit()
{
    if (done_)
        return;
    try {
        if (transaction_.InTransaction()) {
            if (end_ == TSaveEnd::Ending)
                transaction_.Commit();
            else
                transaction_.CommitRetaining();
        }
        done_ = true;
    } catch (...) {
        RollbackQuietly();
        throw;
    }
}

void TSaveGuard::Rollback()
{
    if (done_)
        return;
    RollbackNow();
}

void TSaveGuard::Run(TIBTransaction& transaction, const std::function<void()>& writes, TSaveEnd end)
{
    TSaveGuard guard(transaction, end);
    writes();
    guard.Commit();
}
