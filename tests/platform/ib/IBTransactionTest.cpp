/*
 * Checks the life of a transaction and how its conflicts are reported. Tests start from a
 * committed table with the single row (1, 100) and an active transaction; further connections play
 * the other users. Two tests run a blocked statement on a second thread and watch the engine's
 * monitoring tables to learn that it is really waiting before they commit. The rest cover
 * parameters, retaining, release, cursors and constraint errors.
 */
#include "IBFixture.h"

#include "platform/ib/IBError.h"
#include "platform/ib/IBSQL.h"

#include <atomic>
#include <optional>
#include <thread>

namespace {

class IBTransactionTest : public IBFixture {
protected:
    void SetUp() override
    {
        IBFixture::SetUp();
        // The suite shares one database, so the table is made anew to drop what the test before
        // left in it.
        Ddl(QStringLiteral("recreate table contas (id integer not null primary key, saldo integer)"));
        Exec(QStringLiteral("insert into contas values (1, 100)"));
        // The row has to be committed before other connections can see it, and the tests expect a
        // started transaction.
        tr->Commit();
        tr->StartTransaction();
    }

    int CountOn(TIBDatabase& database, const QString& sql)
    {
        // A fresh read-only transaction per call sees what is committed at that moment and none of
        // the test's pending work. It also matters for the monitoring tables, whose contents
        // Firebird freezes for the length of a transaction. Left unfinished, the transaction rolls
        // back when it is released.
        auto reader = NewTransaction(database, QStringLiteral("read_committed,rec_version,nowait,read"));
        reader->StartTransaction();
        TIBSQL query(&database, reader.get());
        query.SetSQL(sql);
        query.ExecQuery();
        return query.Fields()[0].AsInteger();
    }
};

TEST_F(IBTransactionTest, ParamsTextAcceptsLinesCommasAndBlanks)
{
    TIBTransaction transaction;
    transaction.SetParamsText(QStringLiteral("read_committed\nrec_version, nowait  read"));
    // A line break, a comma and one or more blanks all separate words, and no empty entries
    // remain.
    EXPECT_EQ(transaction.Params,
              QStringList({"read_committed", "rec_version", "nowait", "read"}));

    transaction.SetDefaultDatabase(db.get());
    transaction.StartTransaction();
    TIBSQL insert(db.get(), &transaction);
    insert.SetSQL(QStringLiteral("insert into contas values (2, 0)"));
    EXPECT_THROW(insert.ExecQuery(), EIBError);  // a read-only transaction
    // Starting a transaction that is already active is refused; the failed insert did not end it.
    EXPECT_THROW(transaction.StartTransaction(), EIBClientError);
    transaction.Rollback();

    // Params changed in place take effect at the next start.
    transaction.Params = {QStringLiteral("read_committed,rec_version"), QStringLiteral("nowait write")};
    transaction.StartTransaction();
    insert.ExecQuery();
    EXPECT_EQ(insert.RowsAffected(), 1);
    transaction.Rollback();

    transaction.SetParamsText(QStringLiteral("read_committed,sem_espera"));
    EXPECT_THROW(transaction.StartTransaction(), EIBClientError);
    // The unknown word is refused before anything starts, so there is nothing to roll back.
    EXPECT_FALSE(transaction.InTransaction());
}

TEST_F(IBTransactionTest, NowaitMeetsLockConflictAndWaitWaitsForTheCommit)
{
    Exec(QStringLiteral("update contas set saldo = 5 where id = 1"));  // not committed

    auto other = database_->Connect();
    // With nowait the update fails at once on the row held by the test's transaction, instead of
    // blocking this thread.
    auto nowait = NewTransaction(*other, QStringLiteral("read_committed\nno_rec_version\nnowait"));
    nowait->StartTransaction();
    TIBSQL conflicting(other.get(), nowait.get());
    conflicting.SetSQL(QStringLiteral("update contas set saldo = 7 where id = 1"));
    try {
        conflicting.ExecQuery();
        FAIL() << "the update did not meet the lock";
    } catch (const EIBError& error) {
        EXPECT_TRUE(error.IsLockConflict()) << error.IBErrorCode();
        EXPECT_FALSE(error.IsUniqueViolation());
        EXPECT_NE(error.SQLCode(), 0);
        EXPECT_TRUE(error.Message().contains(QStringLiteral("conflict"))) << error.what();
    }

    // A waiting reader of the same row, on its own connection and thread.
    std::atomic<int> seen{-1};
    // Lets the loop below stop if the reader fails before its statement ever runs; the message is
    // read after the join.
    std::atomic<bool> failed{false};
    std::string failure;
    std::thread reader([&] {
        try {
            TIBDatabase connection;
            connection.DatabaseName = database_->Path();
            connection.Params = TestDatabase::LoginParams();
            connection.Open();
            // With no_rec_version the select may not fall back to the older committed value of
            // 100: it has to wait until the pending update is settled.
            auto waiting = NewTransaction(connection, QStringLiteral("read_committed,no_rec_version,wait"));
            waiting->StartTransaction();
            TIBSQL query(&connection, waiting.get());
            // The comment inside the SQL is a mark by which the monitoring query finds this
            // statement.
            query.SetSQL(QStringLiteral("select /* esperando */ saldo from contas where id = 1"));
            query.ExecQuery();
            seen = query.Fields()[0].AsInteger();
        } catch (const std::exception& error) {
            failure = error.what();
            failed = true;
        }
    });
    // Commit only once the reader's statement is seen in the monitoring tables.
    const QString waitingStatements = QStringLiteral(
        "select count(*) from mon$statements where mon$state = 1 and mon$sql_text containing 'esperando' "
        "and mon$attachment_id <> current_connection");
    while (!failed && CountOn(*other, waitingStatements) == 0)
        std::this_thread::yield();
    // The reader is still blocked, so it has stored nothing yet. The commit releases it and it
    // then reads 5.
    EXPECT_EQ(seen.load(), -1);
    tr->Commit();
    reader.join();
    EXPECT_EQ(failure, std::string());
    EXPECT_EQ(seen.load(), 5);
}

// A waiting record-version statement whose row another transaction changed and committed meets an
// update conflict that names the transaction it met, so a caller can tell whether that one is gone
// (run again, the statement sees its row) or still there (a deadlock: running again cannot help).
TEST_F(IBTransactionTest, UpdateConflictNamesTheTransactionItMet)
{
    auto other = database_->Connect();
    auto theirs = NewTransaction(*other, QStringLiteral("read_committed,rec_version,wait"));
    theirs->StartTransaction();
    Exec(QStringLiteral("update contas set saldo = saldo + 1 where id = 1"));  // not committed
    TIBSQL number(db.get(), tr.get());
    number.SetSQL(QStringLiteral("select current_transaction from rdb$database"));
    number.ExecQuery();
    // The number of the transaction that holds the row, to be compared with the one the error
    // names.
    const qint64 mine = number.Fields()[0].AsInt64();
    number.Close();

    std::optional<EIBError> met;
    std::string failure;
    std::thread them([&] {
        try {
            TIBSQL wait(other.get(), theirs.get());
            wait.SetSQL(QStringLiteral("update /* esperando */ contas set saldo = saldo + 1 where id = 1"));
            wait.ExecQuery();
        } catch (const EIBError& error) {
            // The error is copied so that it can be checked on the main thread once this one has
            // ended.
            met = error;
        } catch (const std::exception& error) {
            failure = error.what();
        }
    });
    // A third connection does the watching, since the second one is busy with the blocked update.
    auto watcher = database_->Connect();
    const QString waiting = QStringLiteral(
        "select count(*) from mon$statements where mon$state = 1 and mon$sql_text containing 'esperando' "
        "and mon$attachment_id <> current_connection");
    while (failure.empty() && !met && CountOn(*watcher, waiting) == 0)
        std::this_thread::yield();
    // It has to be a commit: after a rollback the waiting update would simply go ahead and meet no
    // conflict.
    tr->Commit();
    them.join();
    theirs->Rollback();
    EXPECT_EQ(failure, std::string());
    ASSERT_TRUE(met.has_value());
    EXPECT_TRUE(met->IsLockConflict());
    EXPECT_TRUE(met->IsUpdateConflict()) << met->Message().toStdString();
    EXPECT_EQ(met->ConcurrentTransaction(), mine);
}

TEST_F(IBTransactionTest, CommitRetainingKeepsTheTransactionActive)
{
    auto other = database_->Connect();
    Exec(QStringLiteral("update contas set saldo = 300 where id = 1"));
    tr->CommitRetaining();
    EXPECT_TRUE(tr->InTransaction());
    // The change is visible to another connection although the transaction is still active.
    EXPECT_EQ(CountOn(*other, QStringLiteral("select saldo from contas where id = 1")), 300);

    Exec(QStringLiteral("update contas set saldo = 400 where id = 1"));
    // This undoes the work since the retaining commit and no more: 400 goes back to 300, and the
    // next update makes it 301.
    tr->RollbackRetaining();
    EXPECT_TRUE(tr->InTransaction());
    Exec(QStringLiteral("update contas set saldo = saldo + 1 where id = 1"));
    tr->Commit();
    EXPECT_FALSE(tr->InTransaction());
    EXPECT_EQ(CountOn(*other, QStringLiteral("select saldo from contas where id = 1")), 301);
}

TEST_F(IBTransactionTest, ReleasedOrDisconnectedActiveTransactionRollsBack)
{
    auto other = database_->Connect();
    {
        // First way to abandon work: the transaction object is destroyed while active. The
        // statement is declared after it and so is destroyed before it.
        auto released = NewTransaction(*other, QStringLiteral("read_committed,rec_version,nowait"));
        released->StartTransaction();
        TIBSQL insert(other.get(), released.get());
        insert.SetSQL(QStringLiteral("insert into contas values (10, 1)"));
        insert.ExecQuery();
    }
    auto shared = NewTransaction(*other, QStringLiteral("read_committed,rec_version,nowait"));
    shared->StartTransaction();
    TIBSQL insert(other.get(), shared.get());
    insert.SetSQL(QStringLiteral("insert into contas values (11, 1)"));
    insert.ExecQuery();
    // Second way: the connection closes under an active transaction, which ends it and takes the
    // statement's preparation away.
    other->Close();
    EXPECT_FALSE(shared->InTransaction());
    EXPECT_FALSE(insert.Prepared());

    // Counted on the fixture's connection, because the other one is closed by now.
    EXPECT_EQ(CountOn(*db, QStringLiteral("select count(*) from contas where id in (10, 11)")), 0);
}

TEST_F(IBTransactionTest, EndingTheTransactionClosesItsCursors)
{
    TIBSQL select(db.get(), tr.get());
    select.SetSQL(QStringLiteral("select id from contas"));
    select.ExecQuery();
    EXPECT_TRUE(select.Open());
    tr->Commit();
    EXPECT_FALSE(select.Open());
    // The commit closes the cursor but keeps the preparation, so the statement runs again once a
    // transaction is active.
    EXPECT_TRUE(select.Prepared());
    EXPECT_THROW(select.ExecQuery(), EIBClientError);  // no active transaction
    tr->StartTransaction();
    select.ExecQuery();
    EXPECT_EQ(select.Fields()[0].AsInteger(), 1);
}

TEST_F(IBTransactionTest, ConstraintErrorsAreToldApartByCode)
{
    Ddl(QStringLiteral("recreate table movimentos (id integer not null primary key, "
                       "conta integer references contas (id))"));
    struct Case {
        const char* sql;
        bool unique;
        bool foreignKey;
    };
    // The first insert repeats the id of the fixture's row; the second has a free id but points to
    // an account that does not exist.
    const Case cases[] = {
        {"insert into contas values (1, 0)", true, false},
        {"insert into movimentos values (1, 999)", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            // A refused statement leaves the transaction active, so the next case runs on the same
            // one.
            Exec(QString::fromUtf8(c.sql));
            ADD_FAILURE() << "no error";
        } catch (const EIBError& error) {
            EXPECT_EQ(error.IsUniqueViolation(), c.unique) << error.IBErrorCode();
            EXPECT_EQ(error.IsForeignKeyViolation(), c.foreignKey) << error.IBErrorCode();
            EXPECT_FALSE(error.IsLockConflict());
            EXPECT_NE(error.SQLCode(), 0);
            EXPECT_FALSE(error.Message().isEmpty());
        }
    }
    // The foreign key to contas would keep a later test from making that table anew.
    Ddl(QStringLiteral("drop table movimentos"));
}

// One statement run again and again: a refusal does not linger into the next run, and the next
// refusal is told with its own code.
TEST_F(IBTransactionTest, AStatementRefusedRunsAgainWithNewValues)
{
    TIBSQL insert(db.get(), tr.get());
    insert.SetSQL(QStringLiteral("insert into contas (id, saldo) values (:id, :saldo)"));
    struct Case {
        int id;
        int saldo;
        bool refused;
    };
    // Id 1 collides with the fixture's row, the first 2 is accepted, the second 2 collides with
    // that uncommitted row, and 3 is accepted. Refusals and successes alternate, so a state left
    // over from one run would show in the next.
    const Case cases[] = {{1, 5, true}, {2, 7, false}, {2, 8, true}, {3, 9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        insert.ParamByName(QStringLiteral("id")).SetAsInteger(c.id);
        insert.ParamByName(QStringLiteral("saldo")).SetAsInteger(c.saldo);
        try {
            insert.ExecQuery();
            EXPECT_FALSE(c.refused);
            EXPECT_EQ(insert.RowsAffected(), 1);
        } catch (const EIBError& error) {
            EXPECT_TRUE(c.refused);
            EXPECT_TRUE(error.IsUniqueViolation()) << error.IBErrorCode();
        }
    }
    // The reader is another transaction on the same connection, so it sees the fixture's row
    // alone.
    EXPECT_EQ(CountOn(*db, QStringLiteral("select count(*) from contas")), 1);  // nothing committed yet
    TIBSQL sum(db.get(), tr.get());
    sum.SetSQL(QStringLiteral("select sum(saldo) from contas"));
    sum.ExecQuery();
    // The transaction sees its own inserts: 100 + 7 + 9 = 116. The refused 5 and 8 left nothing
    // behind.
    EXPECT_EQ(sum.Fields()[0].AsInteger(), 100 + 7 + 9);
}

}  // namespace
