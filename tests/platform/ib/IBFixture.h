#pragma once

#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

// One empty database per suite, a connection and a started transaction per test.
class IBFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database_ = std::make_unique<TestDatabase>(TestDatabase::Schema::Empty); }
    static void TearDownTestSuite() { database_.reset(); }

    void SetUp() override
    {
        db = database_->Connect();
        tr = NewTransaction(*db, QStringLiteral("read_committed,rec_version,nowait"));
        tr->StartTransaction();
    }

    static std::unique_ptr<TIBTransaction> NewTransaction(TIBDatabase& database, const QString& params)
    {
        auto transaction = std::make_unique<TIBTransaction>();
        transaction->SetDefaultDatabase(&database);
        transaction->SetParamsText(params);
        return transaction;
    }

    // Runs a statement on the test's transaction.
    void Exec(const QString& sql)
    {
        TIBSQL query(db.get(), tr.get());
        query.SetSQL(sql);
        query.ExecQuery();
    }

    // Runs DDL and commits it so later statements see it.
    void Ddl(const QString& sql)
    {
        Exec(sql);
        tr->Commit();
        tr->StartTransaction();
    }

    static std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TIBDatabase> db;
    std::unique_ptr<TIBTransaction> tr;
};
