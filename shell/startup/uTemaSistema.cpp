#include "shell/startup/uTemaSistema.h"

#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "core/logger/Logger.h"
#include "core/settings/LocalConfig.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "shell/startup/AppTerminate.h"

int TTemaSistema::ReadTema()
{
    TIBDatabase database;
    // The installation's login; its character set is ISO8859_1 like the main connection's.
    database.Params = TConnection::LoginParams();
    database.DatabaseName = DatabaseServer + DatabasePath;
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.SetParamsText(QStringLiteral("read_committed\nrec_version\nnowait"));

    database.Open();
    int tema = 0;
    try {
        transaction.StartTransaction();
        TSaveGuard guard(transaction, TSaveEnd::Ending);
        TIBSQL query(&database, &transaction);
        query.SetSQL(QStringLiteral("select tema_sistema from tabparam"));
        query.ExecQuery();
        if (!query.Eof())
            tema = query.Fields()[0].AsInteger();
        query.Close();
        guard.Commit();
    } catch (const Exception& e) {
        GetLogger()->LogException(e);
        ApplicationShowException(e);
        TerminateApplication();
        tema = 0;
    }
    database.Close();
    return tema;
}
