/*
 * Holds the database and transaction a module works with, hands both to its queries and statements
 * through Bind, and counts references to decide when an unowned module is deleted.
 */
#include "core/bizobj/BizObj.h"

#include "core/connection/Connection.h"
#include "platform/data/IBQuery.h"
#include "platform/data/IBUpdateSQL.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"

// A database given without a transaction brings its own default one; the global transaction serves
// only when both are missing.
TBizObj::TBizObj(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : QObject(owner),
      database_(database ? database : Connection().Database1),
      transaction_(transaction ? transaction
                   : database ? database->DefaultTransaction
                              : Connection().IBTransaction1)
{
}

TBizObj::~TBizObj() = default;

void TBizObj::AddRef()
{
    refCount_.fetch_add(1);
}

void TBizObj::Release()
{
    // fetch_sub returns the count before the decrement, so 1 marks the last reference.
    if (refCount_.fetch_sub(1) == 1 && !HasOwner())
        delete this;
}

void TBizObj::Bind(TIBQuery& query)
{
    query.SetDatabase(database_);
    query.SetTransaction(transaction_);
}

void TBizObj::Bind(TIBSQL& statement)
{
    statement.SetDatabase(database_);
    statement.SetTransaction(transaction_);
}

void TBizObj::Bind(TIBUpdateSQL& updateObject)
{
    updateObject.Database = database_;
    updateObject.Transaction = transaction_;
}
