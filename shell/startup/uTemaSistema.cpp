/*
 * Reads one number from tabparam over a private connection. ReadTema opens that connection and on
 * success leaves it open; Close, which the destructor and the start of each ReadTema also call,
 * ends it, so repeated calls do not pile up connections.
 */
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

TTemaSistema::TTemaSistema() = default;

TTemaSistema::~TTemaSistema()
{
    Close();
}

int TTemaSistema::ReadTema()
{
    Close();
    database_ = std::make_unique<TIBDatabase>();
    // The installation's login; its character set is ISO8859_1 like the main connection's.
    database_->Params = TConnection::LoginParams();
    database_->DatabaseName = DatabaseServer + DatabasePath;
    database_->Open();
    int tema = 0;
    try {
        // Local to the try block, so it is gone before the catch closes the database it works on.
        TIBTransaction transaction;
        transaction.SetDefaultDatabase(database_.get());
        transaction.SetParamsText(QStringLiteral("read_committed\nrec_version\nnowait"));
        transaction.StartTransaction();
        TSaveGuard guard(transaction, TSaveEnd::Ending);
        TIBSQL query(database_.get(), &transaction);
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
        Close();
        tema = 0;
    }
    return tema;
}

void TTemaSistema::Close()
{
    // The object can exist without being connected, when Open threw in ReadTema; it is then just
    // freed.
    if (database_ && database_->Connected())
        database_->Close();
    database_.reset();
}
