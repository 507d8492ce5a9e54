/*
 * Gives each test a new database holding three known people, and opens the global Connection on
 * it. Tests work through that Connection and check the outcome with Count and Scalar, which read
 * over a separate connection and so see only what has been committed. The seed rows go in the same
 * way, before the global Connection opens, so no test starts with pending work of its own.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/connection/Connection.h"
#include "core/settings/LocalConfig.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"
#include "tests/support/GlobalConnection.h"
#include "tests/support/OtherStation.h"
#include "tests/support/TestDatabase.h"

// A fresh database of the full schema per test, with a table of people (address and person
// columns), and the global Connection open on it (embedded engine).
class ConnectionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        database_ = std::make_unique<TestDatabase>();
        // The commit matters: without it the rows would not be visible to the global Connection.
        // Tests rely on these values: IDs 1 to 3, two people in CE and one in RN.
        OtherStationRun(*database_, QStringLiteral(R"(
            create table PESSOA_TESTE (ID integer not null primary key, ANOME varchar(60) not null,
              AENDERECO varchar(60), NNUMERO integer, ABAIRRO varchar(40), ACIDADE varchar(40),
              AUF char(2) check (AUF is null or AUF <> 'XX'), ACEP varchar(8), AFONE varchar(20),
              AEMAIL varchar(60), ASITE varchar(60), COD_MUNICIPIO varchar(8), COD_PAIS varchar(5),
              APONTO_REFERENCIA varchar(60), ARAZAOSOCIAL varchar(60), AFANTASIA varchar(60),
              AAPELIDO varchar(30), ATIPO char(1), ACGC varchar(18), ACGF varchar(22), ACPF varchar(14),
              ARG varchar(20), OBSERVACOES varchar(200), ACODBANCO varchar(3), AAGENCIA varchar(10),
              ACONTA varchar(15), ACONTATO varchar(40), GFOTO blob sub_type 0, ADESCRICAO varchar(40));
            insert into PESSOA_TESTE (ID, ANOME, AENDERECO, NNUMERO, ACIDADE, AUF, ACGC, ACPF)
              values (1, 'Ana', 'Rua das Flores', 12, 'Fortaleza', 'CE', '12345678000199', null);
            insert into PESSOA_TESTE (ID, ANOME, AENDERECO, NNUMERO, ACIDADE, AUF, ACGC, ACPF)
              values (2, 'Bruno', 'Av. Central', null, 'Sobral', 'CE', null, '12345678901');
            insert into PESSOA_TESTE (ID, ANOME, AENDERECO, NNUMERO, ACIDADE, AUF)
              values (3, 'Carla', 'Travessa São João', 0, 'Natal', 'RN');
            commit;
        )"));
        OpenGlobalConnection(*database_);
    }

    // Runs while database_ still exists, so the Connection is let go before the database it is
    // open on.
    void TearDown() override { FreeGlobalConnection(); }

    // A value as another station sees it: a connection and a transaction of its own.
    QVariant Scalar(const QString& sql) const { return OtherStationScalar(*database_, sql); }

    // The condition is pasted into the statement as it stands, so quotes inside it must already be
    // doubled. The default matches each row, giving 3 on a database just set up.
    int Count(const QString& where = QStringLiteral("1 = 1")) const
    {
        return Scalar(QStringLiteral("select count(*) from PESSOA_TESTE where ") + where).toInt();
    }

    std::unique_ptr<TestDatabase> database_;
};
