/*
 * Runs a unit of work on a transaction that the connection owns, passing starts, commits and
 * rollbacks straight to it. Queries created by the session are bound to the same transaction. When
 * the session ends, it rolls back work still active and hands the transaction back to the
 * connection.
 */
#include "core/connection/ConnectionSession.h"

#include "core/connection/Connection.h"
#include "core/connection/ConsultaFactory.h"
#include "platform/ib/IBTransaction.h"

TConnectionSession::TConnectionSession(TConnection* connection, TIBTransaction* transaction)
    : connection_(connection), alive_(connection ? connection->Alive() : std::weak_ptr<void>()), transaction_(transaction)
{
}

TConnectionSession::~TConnectionSession()
{
    // Tested before either raw pointer is used: once the connection is gone, both would dangle.
    if (alive_.expired())
        return;  // the connection and its transactions are gone
    try {
        if (transaction_ && transaction_->InTransaction())
            transaction_->Rollback();
    } catch (...) {
        // A lost connection cannot roll back; the server ends the transaction itself.
    }
    // This has to follow the rollback, because ReleaseSession ignores a transaction that is still
    // active. It also ignores the shared one, so the default session's transaction never enters
    // the pool.
    if (connection_)
        connection_->ReleaseSession(transaction_);
    connection_ = nullptr;
}

IConsultaPtr TConnectionSession::CreateConsulta()
{
    return ConsultaFactoryIBX().CreateConsulta(GetDatabase(), transaction_);
}

TIBDatabase* TConnectionSession::GetDatabase() const
{
    return connection_->Database1;
}

void TConnectionSession::StartTransaction(const QString& params)
{
    transaction_->SetParamsText(params);
    transaction_->StartTransaction();
}

void TConnectionSession::StartTransaction()
{
    transaction_->StartTransaction();
}

void TConnectionSession::Commit()
{
    transaction_->Commit();
}

void TConnectionSession::CommitRetaining()
{
    transaction_->CommitRetaining();
}

void TConnectionSession::Rollback()
{
    transaction_->Rollback();
}

void TConnectionSession::RollbackRetaining()
{
    transaction_->RollbackRetaining();
}
