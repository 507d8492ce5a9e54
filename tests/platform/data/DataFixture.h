/*
 * Builds a new database before each test, fills it by script and commits, then leaves a connection
 * and a transaction object for the test's own queries. Tests work through db and tr, while Scalar
 * reads back through a second transaction on the same connection, so work that tr has not
 * committed does not show there.
 */
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "platform/data/DataSet.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"
#include "tests/support/TestDatabase.h"

// A fresh database per test with a small shop schema: ITEM (key ID), DETALHE (rows of an ITEM,
// ids from a trigger) and PEDIDO_ITEM (two-column key).
class DataFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        database_ = std::make_unique<TestDatabase>(TestDatabase::Schema::Empty);
        db = database_->Connect();
        // The terminator becomes ^ around the trigger because its body holds semicolons of its
        // own. The DETALHE rows give no ID, so the trigger numbers them. The closing commit is
        // what lets transactions started later see the rows.
        TIBScript(db.get()).ExecuteScript(QStringLiteral(R"(
            create table ITEM (ID integer not null primary key, NOME varchar(40), VALOR numeric(15,2)
              check (VALOR >= 0), QTDE integer default 7, UPDATED timestamp, OBS blob sub_type 1);
            create generator DETALHE_IDGEN;
            create table DETALHE (ID integer not null primary key, ITEM_ID integer not null
              references ITEM (ID) on delete cascade, TEXTO varchar(20));
            set term ^ ;
            create trigger DETALHE_BI for DETALHE before insert as
            begin
              if (new.ID is null) then new.ID = gen_id(DETALHE_IDGEN, 1);
            end^
            set term ; ^
            create table PEDIDO_ITEM (PEDIDO_ID integer not null, ITEM_ID integer not null,
              DESCR varchar(20), primary key (PEDIDO_ID, ITEM_ID));
            insert into ITEM (ID, NOME, VALOR, QTDE) values (1, 'Filtro de óleo', 25.5, 3);
            insert into ITEM (ID, NOME, VALOR, QTDE) values (2, 'Pastilha', 80, 1);
            insert into ITEM (ID, NOME, VALOR, QTDE) values (3, 'Vela', null, 12);
            insert into DETALHE (ITEM_ID, TEXTO) values (1, 'a');
            insert into DETALHE (ITEM_ID, TEXTO) values (1, 'b');
            insert into DETALHE (ITEM_ID, TEXTO) values (2, 'c');
            insert into PEDIDO_ITEM values (10, 1, 'um');
            insert into PEDIDO_ITEM values (10, 2, 'dois');
            commit;
        )"));
        tr = NewTransaction(*db);
    }

    // The transaction is returned unstarted. With read_committed, later statements see what others
    // have committed meanwhile; with nowait, a lock conflict fails at once instead of hanging the
    // test.
    std::unique_ptr<TIBTransaction> NewTransaction(TIBDatabase& database)
    {
        auto transaction = std::make_unique<TIBTransaction>();
        transaction->SetDefaultDatabase(&database);
        transaction->SetParamsText(QStringLiteral("read_committed,rec_version,nowait"));
        return transaction;
    }

    // A value read in a transaction of its own (what another station would see).
    QVariant Scalar(const QString& sql)
    {
        auto other = NewTransaction(*db);
        other->StartTransaction();
        TIBSQL query(db.get(), other.get());
        query.SetSQL(sql);
        query.ExecQuery();
        // Takes the first column of the first row; no row gives an invalid QVariant. It is read
        // before the query is closed.
        QVariant value = query.Eof() ? QVariant() : query.Fields()[0].AsVariant();
        query.Close();
        other->Commit();
        return value;
    }

    // The values of a field down the rows, as shown.
    static QStringList Values(TDataSet& dataSet, const char* field)
    {
        // Rows are addressed by number from 0, so the cursor is not moved, and the list ends at
        // RecordCount.
        QStringList values;
        const TField& f = dataSet.FieldByName(QLatin1String(field));
        for (int row = 0; row < dataSet.RecordCount(); ++row)
            values << dataSet.ValueAt(row, f).toString();
        return values;
    }

    // Members are destroyed in reverse order: the transaction, then the connection, then the
    // database, so each goes before what it depends on.
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<TIBDatabase> db;
    std::unique_ptr<TIBTransaction> tr;
};
