#include "tests/support/OtherStation.h"

#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"
#include "tests/support/TestDatabase.h"

void OtherStationRun(const TestDatabase& database, const QString& script)
{
    auto db = database.Connect();
    TIBScript(db.get()).ExecuteScript(script);
    db->Close();
}

QVariant OtherStationScalar(const TestDatabase& database, const QString& sql)
{
    auto db = database.Connect();
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(db.get());
    transaction.StartTransaction();
    QVariant value;
    {
        TIBSQL query(db.get(), &transaction);
        query.SetSQL(sql);
        query.ExecQuery();
        if (!query.Eof())
            value = query.Fields()[0].AsVariant();
        query.Close();
    }
    transaction.Commit();
    return value;
}
