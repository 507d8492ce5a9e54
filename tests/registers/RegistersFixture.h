#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "platform/ib/IBTransaction.h"
#include "tests/support/GlobalConnection.h"
#include "tests/support/OtherStation.h"
#include "tests/support/TestDatabase.h"

// A fresh database per test with the rows of Seed(), the global connection on it and company "1"
// as the current company.
class RegistersFixture : public ::testing::Test {
protected:
    virtual QString Seed() const { return QString(); }

    void SetUp() override
    {
        database_ = std::make_unique<TestDatabase>();
        if (const QString script = Seed(); !script.isEmpty())
            OtherStationRun(*database_, script + QStringLiteral("\ncommit;"));
        OpenGlobalConnection(*database_);
        SetCodEmpresaAtualProvider([] { return QVariant(QStringLiteral("1")); });
    }

    void TearDown() override
    {
        SetCodEmpresaAtualProvider(nullptr);
        FreeGlobalConnection();
    }

    void Commit() { Connection().IBTransaction1->CommitRetaining(); }
    // What another station sees.
    QVariant Scalar(const QString& sql) const { return OtherStationScalar(*database_, sql); }

    std::unique_ptr<TestDatabase> database_;
};
