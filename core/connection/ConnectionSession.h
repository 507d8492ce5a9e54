#pragma once

#include <QString>
#include <memory>

#include "core/connection/Consulta.h"

class TConnection;
class TIBDatabase;
class TIBTransaction;

// A unit of work: a transaction of its own on the connection's database. Released with its
// transaction still active, it rolls back.
class IConnectionSession {
public:
    virtual ~IConnectionSession() = default;

    // A new query bound to the connection's database and to this session's transaction.
    virtual IConsultaPtr CreateConsulta() = 0;
    virtual IConsultaPtr NewConsulta() = 0;
    virtual TIBDatabase* GetDatabase() const = 0;
    virtual TIBTransaction* GetTransaction() const = 0;
    // Replaces the transaction's parameters (one per line) and starts it.
    virtual void StartTransaction(const QString& params) = 0;
    virtual void StartTransaction() = 0;
    virtual void Commit() = 0;
    virtual void CommitRetaining() = 0;
    virtual void Rollback() = 0;
    virtual void RollbackRetaining() = 0;
};

using IConnectionSessionPtr = std::shared_ptr<IConnectionSession>;

class TConnectionSession : public IConnectionSession {
public:
    // The transaction belongs to the connection; the session never frees it.
    TConnectionSession(TConnection* connection, TIBTransaction* transaction);
    ~TConnectionSession() override;
    TConnectionSession(const TConnectionSession&) = delete;
    TConnectionSession& operator=(const TConnectionSession&) = delete;

    IConsultaPtr CreateConsulta() override;
    IConsultaPtr NewConsulta() override { return CreateConsulta(); }
    TIBDatabase* GetDatabase() const override;
    TIBTransaction* GetTransaction() const override { return transaction_; }
    void StartTransaction(const QString& params) override;
    void StartTransaction() override;
    void Commit() override;
    void CommitRetaining() override;
    void Rollback() override;
    void RollbackRetaining() override;

private:
    TConnection* connection_;
    std::weak_ptr<void> alive_;  // the connection's, which owns the transaction
    TIBTransaction* transaction_;
};
