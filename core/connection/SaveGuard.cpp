#include "core/connection/SaveGuard.h"

#include "platform/ib/IBTransaction.h"

TSaveGuard::TSaveGuard(TIBTransaction& transaction) : transaction_(transaction) {}

TSaveGuard::~TSaveGuard()
{
    if (!done_)
        RollbackQuietly();
}

void TSaveGuard::RollbackQuietly()
{
    done_ = true;
    // A destructor must not raise: the error being passed on is the one that counts.
    try {
        if (transaction_.InTransaction())
            transaction_.RollbackRetaining();
    } catch (...) {
    }
}

void TSaveGuard::Commit()
{
    if (done_)
        return;
    try {
        if (transaction_.InTransaction())
            transaction_.CommitRetaining();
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
    done_ = true;
    if (transaction_.InTransaction())
        transaction_.RollbackRetaining();
}

void TSaveGuard::Run(TIBTransaction& transaction, const std::function<void()>& writes)
{
    TSaveGuard guard(transaction);
    writes();
    guard.Commit();
}
