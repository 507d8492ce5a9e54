/*
 * Runs edits, inserts and deletes through a client data set and checks what its change log makes
 * of them. The first test works in memory on a packet built by hand and ends the same changes by
 * cancel, by undo and by merge. The database tests after it read rows through a query and a
 * provider, edit them in the set and write them with ApplyUpdates, which returns the number of
 * refused rows. They compare the rows in memory, the change count and what the caller's or another
 * transaction sees. The last test watches when a read session ends.
 */
#include "DataFixture.h"

#include <functional>
#include <stdexcept>

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSetProvider.h"
#include "platform/data/IBQuery.h"
#include "platform/data/IBUpdateSQL.h"
#include "platform/data/TransactionAutoStop.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"

namespace {

// The rows of a client data set as "ID:NOME" texts, in their order.
QStringList Rows(TClientDataSet& cds)
{
    QStringList rows;
    for (int row = 0; row < cds.RecordCount(); ++row)
        rows << cds.ValueAt(row, cds.FieldByName(QStringLiteral("ID"))).toString() + u':' +
                    cds.ValueAt(row, cds.FieldByName(QStringLiteral("NOME"))).toString();
    return rows;
}

// A client data set of rows 1..count loaded from a packet, without a database.
void Load(TClientDataSet& cds, int count)
{
    // Builds what a provider would deliver. The fields and the store's columns must be in the same
    // order: column 0 holds the whole-number ID, column 1 the text NOME.
    auto packet = std::make_shared<TDataPacket>();
    TFieldDef id;
    id.Name = QStringLiteral("ID");
    id.DataType = TFieldType::ftInteger;
    TFieldDef nome;
    nome.Name = QStringLiteral("NOME");
    nome.Size = 20;
    packet->Fields = {id, nome};
    packet->Store.Reset({TStoreKind::Int, TStoreKind::Text});
    for (int i = 1; i <= count; ++i) {
        const int row = packet->Store.AddRow();
        packet->Store.Set(row, 0, i);
        packet->Store.Set(row, 1, QStringLiteral("n%1").arg(i));
        TRecord record;
        record.id = i;
        record.base = record.cur = row;
        packet->Records.push_back(record);
    }
    cds.SetData(packet);
}

// recNo is a place among the rows as they stand now, not an ID; a caller must count in the inserts
// and deletes it has already made.
void EditAt(TClientDataSet& cds, int recNo, const QString& nome)
{
    cds.SetRecNo(recNo);
    cds.Edit();
    cds.FieldByName(QStringLiteral("NOME")).SetAsString(nome);
    cds.Post();
}

// Insert opens the new row before the current one, so the new row ends up at recNo and the row
// that stood there moves to recNo + 1.
void InsertAt(TClientDataSet& cds, int recNo, int id)
{
    cds.SetRecNo(recNo);
    cds.Insert();
    cds.FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    cds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("novo"));
    cds.Post();
}

void DeleteAt(TClientDataSet& cds, int recNo)
{
    cds.SetRecNo(recNo);
    cds.Delete();
}

// Changed rows are found by id while rows move under them: inserts and deletes before a changed
// row, changes to rows that were inserted, and undo in any order.
TEST(ChangeLogTest, UndoCancelAndMergeFollowRowsThatMoved)
{
    // change runs three times on the same data set, so it must give the same result whenever it
    // starts from the six loaded rows.
    const struct {
        const char* name;
        std::function<void(TClientDataSet&)> change;
        QStringList merged;  // rows 1..6 after the changes
    } cases[] = {
        {"edit at the end, insert and delete before it",
         [](TClientDataSet& c) {
             // The insert gives 1, 90, 2, 3, 4, 5, 6, so place 4 is row 3; with that row gone, row
             // 6 is at place 6 and gets its second edit.
             EditAt(c, 6, QStringLiteral("fim"));
             InsertAt(c, 2, 90);
             DeleteAt(c, 4);  // row 3
             EditAt(c, 6, QStringLiteral("fim2"));
         },
         {"1:n1", "90:novo", "2:n2", "4:n4", "5:n5", "6:fim2"}},
        {"inserted row edited, then deleted",
         [](TClientDataSet& c) {
             // Row 91 goes in at place 3, and the insert of 92 at the front pushes it to 4. Its
             // insert, edit and delete cancel out, so the merged rows hold no trace of it.
             InsertAt(c, 3, 91);
             EditAt(c, 3, QStringLiteral("mudou"));
             InsertAt(c, 1, 92);
             DeleteAt(c, 4);  // the row 91
             EditAt(c, 1, QStringLiteral("primeiro"));
         },
         {"92:primeiro", "1:n1", "2:n2", "3:n3", "4:n4", "5:n5", "6:n6"}},
        {"an edited row deleted, a run of deletes, the last row deleted and one added at the end",
         [](TClientDataSet& c) {
             EditAt(c, 2, QStringLiteral("mudou"));
             DeleteAt(c, 2);  // row 2, edited
             DeleteAt(c, 2);  // row 3
             DeleteAt(c, 4);  // row 6, the last
             c.Last();
             c.Append();
             c.FieldByName(QStringLiteral("ID")).SetAsInteger(95);
             c.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("novo"));
             c.Post();
             EditAt(c, 2, QStringLiteral("quatro"));
         },
         {"1:n1", "4:quatro", "5:n5", "95:novo"}},
        {"every row deleted from the front",
         [](TClientDataSet& c) {
             for (int i = 0; i < 6; ++i)
                 DeleteAt(c, 1);
         },
         {}},
    };
    const QStringList original{"1:n1", "2:n2", "3:n3", "4:n4", "5:n5", "6:n6"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TClientDataSet cds;
        Load(cds, 6);
        c.change(cds);
        cds.CancelUpdates();
        EXPECT_EQ(Rows(cds), original);
        EXPECT_EQ(cds.ChangeCount(), 0);

        c.change(cds);
        // The loop needs every undo to lower the count; one that did not would hang the test.
        while (cds.ChangeCount() > 0)
            cds.UndoLastChange();
        EXPECT_EQ(Rows(cds), original);

        c.change(cds);
        cds.MergeChangeLog();
        EXPECT_EQ(cds.ChangeCount(), 0);
        EXPECT_EQ(Rows(cds), c.merged);
        cds.CancelUpdates();  // nothing left to undo
        EXPECT_EQ(Rows(cds), c.merged);
    }
}

// Joins a query, a provider and an open client data set over ITEM, in the transaction tr that
// plays the caller's part.
class ProviderApplyTest : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        query = std::make_unique<TIBQuery>(db.get(), tr.get());
        query->SetSQL(QStringLiteral("select ID, NOME, QTDE from ITEM order by ID"));
        provider = std::make_unique<TDataSetProvider>(query.get());
        provider->UpdateMode = TUpdateMode::upWhereChanged;
        cds.SetProvider(provider.get());
        cds.Open();
        // Set after Open, when the set has its fields. ID is marked as the key that finds a row
        // for an update, and may be left empty at Post because a hook supplies it later.
        cds.FieldByName(QStringLiteral("ID")).ProviderFlags |= pfInKey;
        cds.FieldByName(QStringLiteral("ID")).Required = false;
    }

    // What the caller's own transaction sees.
    int CountInCaller(const QString& where)
    {
        TIBSQL sql(db.get(), tr.get());
        sql.SetSQL(QStringLiteral("select count(*) from ITEM where ") + where);
        sql.ExecQuery();
        return sql.Fields()[0].AsInteger();
    }

    // The provider is given a plain pointer to the query, and cds one to the provider. Members are
    // destroyed from the last up, so cds goes before the provider and the provider before the
    // query.
    std::unique_ptr<TIBQuery> query;
    std::unique_ptr<TDataSetProvider> provider;
    TClientDataSet cds;
};

// A key given by the before-update hook reaches the row in memory; an apply that fails (a refused
// row, or an error out of a hook) takes nothing into the caller's transaction and leaves the rows
// and the change log as they were.
TEST_F(ProviderApplyTest, HookValuesReachTheRowsAndAFailedApplyLeavesEverythingAsItWas)
{
    int nextKey = 40;
    bool failInHook = false;
    provider->BeforeUpdateRecord = [&](TDataSetProvider&, TDataSet&, TClientDataSet& delta, TUpdateKind kind,
                                       bool&) {
        // A row without a key gets the next number, 41 for the first. A failed apply takes the key
        // out of the row again but does not turn nextKey back, so a later attempt draws a higher
        // one.
        if (kind == TUpdateKind::ukInsert && VarIsClear(delta.FieldByName(QStringLiteral("ID")).OldValue()))
            delta.FieldByName(QStringLiteral("ID")).SetNewValue(++nextKey);
        if (failInHook && delta.FieldByName(QStringLiteral("NOME")).NewValue().toString() == QStringLiteral("falha"))
            throw std::runtime_error("hook failed");
    };
    // The transaction is open before the apply, so it belongs to the caller, and the apply must
    // neither commit it nor roll it back.
    if (!tr->InTransaction())
        tr->StartTransaction();
    TIBSQL before(db.get(), tr.get());
    before.SetSQL(QStringLiteral("update ITEM set QTDE = 99 where ID = 3"));  // the caller's own write
    before.ExecQuery();

    auto append = [this](const QString& nome) {
        cds.Append();
        cds.FieldByName(QStringLiteral("NOME")).SetAsString(nome);
        cds.Post();
    };
    append(QStringLiteral("Correia"));
    EditAt(cds, 1, QStringLiteral("Filtro"));
    // 50 letters, so the database refuses the row. It comes after a good insert and a good edit,
    // which have to be taken back with it.
    append(QStringLiteral("nome longo demais para a coluna de quarenta letras"));

    const struct {
        const char* name;
        std::function<void()> prepare;
        int maxErrors;
    } failures[] = {
        {"a refused row", [] {}, 0},
        {"an error out of a hook",
         [&] {
             failInHook = true;
             cds.Last();
             cds.Edit();
             cds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("falha"));
             cds.Post();
         },
         -1},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        f.prepare();
        const QStringList rows = Rows(cds);
        const int changes = cds.ChangeCount();
        try {
            // An error out of a hook may be counted as one refused row or reach the caller; the
            // catch accepts the second way only while the hook is set to fail.
            EXPECT_EQ(cds.ApplyUpdates(f.maxErrors), 1);
        } catch (const std::runtime_error&) {
            EXPECT_TRUE(failInHook);
        }
        EXPECT_EQ(Rows(cds), rows);
        EXPECT_EQ(cds.ChangeCount(), changes);
        EXPECT_TRUE(tr->InTransaction());
        // The caller's earlier write must survive, so undoing the apply cannot be a rollback of
        // the whole transaction.
        EXPECT_EQ(CountInCaller(QStringLiteral("ID = 3 and QTDE = 99")), 1);
        EXPECT_EQ(CountInCaller(QStringLiteral("NOME = 'Filtro' or ID > 40")), 0);
    }

    failInHook = false;
    cds.Last();
    cds.Delete();  // the bad row
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_EQ(cds.ChangeCount(), 0);
    // With the bad row gone, Correia is the one insert left, so its key is the last number drawn.
    EXPECT_EQ(Rows(cds).filter(QStringLiteral(":Correia")), QStringList{QStringLiteral("%1:Correia").arg(nextKey)});
    EXPECT_EQ(CountInCaller(QStringLiteral("NOME = 'Correia' and ID = %1").arg(nextKey)), 1);
    tr->Rollback();
}

// The row hooks run in order around the statement; a value set in the update-record hook (a
// digest) is written and stays in the row.
TEST_F(ProviderApplyTest, UpdateRecordHookValuesAreWrittenAndKept)
{
    QStringList calls;
    provider->BeforeUpdateRecord = [&](TDataSetProvider&, TDataSet&, TClientDataSet&, TUpdateKind, bool&) {
        calls << QStringLiteral("before");
    };
    provider->OnUpdateRecord = [&](TDataSetProvider&, TDataSet&, TClientDataSet& delta, TUpdateKind) {
        calls << QStringLiteral("update");
        // The edit leaves QTDE alone, so the column reaches the database through the value set
        // here: 13, the length of "Pastilha nova" with its space.
        delta.FieldByName(QStringLiteral("QTDE")).SetNewValue(delta.FieldByName(QStringLiteral("NOME")).AsString().size());
    };
    provider->AfterUpdateRecord = [&](TDataSetProvider&, TDataSet&, TClientDataSet& delta, TUpdateKind) {
        // The statement already ran: the row is in the database as written.
        TIBSQL sql(db.get(), tr.get());
        sql.SetSQL(QStringLiteral("select QTDE from ITEM where ID = :ID"));
        sql.Params()[0].SetAsVariant(delta.FieldByName(QStringLiteral("ID")).Value());
        sql.ExecQuery();
        calls << QStringLiteral("after:%1").arg(sql.Fields()[0].AsInteger());
    };
    EditAt(cds, 2, QStringLiteral("Pastilha nova"));
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_EQ(calls, (QStringList{"before", "update", "after:13"}));
    EXPECT_EQ(cds.FieldByName(QStringLiteral("QTDE")).AsInteger(), 13);
    EXPECT_EQ(cds.ChangeCount(), 0);
    tr->Commit();
    EXPECT_EQ(Scalar(QStringLiteral("select QTDE from ITEM where ID = 2")).toInt(), 13);
}

// "Where changed": another station's change of a column this station also changed is not
// overwritten; a change of another column is no conflict.
TEST_F(ProviderApplyTest, WhereChangedRefusesOnlyALostUpdate)
{
    // The update looks for the row by its key and by the old value of NOME, the changed column.
    // Another QTDE still lets it find the row; another NOME leaves it with no row to update, which
    // counts as one refusal.
    const struct {
        const char* otherStation;
        int errors;
    } cases[] = {
        {"update ITEM set QTDE = 50 where ID = 1", 0},
        {"update ITEM set NOME = 'Da outra' where ID = 1", 1},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.otherStation);
        cds.Close();
        cds.Open();
        // Marked again in each round, because opening gives the field the query's provider flags
        // back.
        cds.FieldByName(QStringLiteral("ID")).ProviderFlags |= pfInKey;
        // Ends the transaction that read the rows, so the apply runs in a newer one that can see
        // the other station's commit.
        tr->Commit();
        EditAt(cds, 1, QStringLiteral("Desta estação %1").arg(++round));
        auto other = NewTransaction(*db);
        other->StartTransaction();
        TIBSQL sql(db.get(), other.get());
        sql.SetSQL(QString::fromLatin1(c.otherStation));
        sql.ExecQuery();
        other->Commit();
        QString message;
        cds.OnReconcileError = [&message](TClientDataSet&, const Exception& e, TUpdateKind, TReconcileAction&) {
            message = e.Message();
        };
        EXPECT_EQ(cds.ApplyUpdates(0), c.errors);
        EXPECT_EQ(message, c.errors ? RecordChangedByAnotherUserMessage() : QString());
        EXPECT_EQ(cds.ChangeCount(), c.errors);
        if (tr->InTransaction())
            tr->Commit();
    }
}

// Found by every column as read, rows whose columns hold a value or Null alike share one statement,
// and each row is still found by its own values: a row another station changed is refused, the
// others are written.
TEST_F(ProviderApplyTest, WhereAllFindsEachRowByItsOwnValuesAndNulls)
{
    // The first case writes row 1's QTDE over itself, which is no conflict; the other two change
    // VALOR from Null to 9 and from 20 to 9.
    const struct {
        const char* otherStation;
        int refused;  // 0: none
    } cases[] = {
        {"update ITEM set QTDE = QTDE where ID = 1", 0},
        {"update ITEM set VALOR = 9 where ID = 3", 3},
        {"update ITEM set VALOR = 9 where ID = 2", 2},
    };
    const auto ExecCommitted = [this](const QString& text) {
        auto other = NewTransaction(*db);
        other->StartTransaction();
        TIBSQL sql(db.get(), other.get());
        sql.SetSQL(text);
        sql.ExecQuery();
        other->Commit();
    };
    provider->UpdateMode = TUpdateMode::upWhereAll;
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.otherStation);
        // Puts the values back for each round: 10 and 20 in rows 1 and 2, Null in row 3, so both
        // kinds of condition are needed.
        ExecCommitted(QStringLiteral("update ITEM set VALOR = iif(ID = 3, null, 10 * ID)"));
        cds.Close();
        // VALOR has to be read here, since the fixture's query leaves it out and a column not read
        // cannot be compared.
        query->SetSQL(QStringLiteral("select ID, NOME, VALOR, QTDE from ITEM order by ID"));
        cds.Open();
        cds.FieldByName(QStringLiteral("ID")).ProviderFlags |= pfInKey;
        if (tr->InTransaction())
            tr->Commit();
        const QString nome = QStringLiteral("Rodada %1").arg(++round);
        for (int recNo = 1; recNo <= 3; ++recNo)
            EditAt(cds, recNo, nome);
        ExecCommitted(QString::fromLatin1(c.otherStation));
        cds.OnReconcileError = [](TClientDataSet&, const Exception&, TUpdateKind, TReconcileAction&) {};
        EXPECT_EQ(cds.ApplyUpdates(-1), c.refused ? 1 : 0);
        if (!tr->InTransaction())
            tr->StartTransaction();
        for (int id = 1; id <= 3; ++id)
            EXPECT_EQ(CountInCaller(QStringLiteral("ID = %1 and NOME = '%2'").arg(id).arg(nome)), id == c.refused ? 0 : 1)
                << "row " << id;
        if (tr->InTransaction())
            tr->Commit();
    }
}

// Rows read through a look-up session of their own are written in the caller's transaction:
// nothing is committed by the apply, and the read session is not kept open by it.
TEST_F(ProviderApplyTest, ChangesGoToTheUpdateTransactionNotToTheReadSession)
{
    auto session = NewTransaction(*db);
    // The session rolls itself back when its last data set closes, which is why it is already over
    // after the Open below.
    TTransactionAutoStop::SetAction(*session, TAutoStopAction::saRollback);
    TIBQuery reader(db.get(), session.get());
    reader.SetSQL(QStringLiteral("select ID, NOME from ITEM order by ID"));
    TDataSetProvider writer(&reader);
    writer.UpdateMode = TUpdateMode::upWhereChanged;
    writer.UpdateTransaction = tr.get();
    TClientDataSet items;
    items.SetProvider(&writer);
    items.Open();
    EXPECT_FALSE(session->InTransaction());  // the packet is read and the reader closed
    items.FieldByName(QStringLiteral("ID")).ProviderFlags |= pfInKey;
    EditAt(items, 1, QStringLiteral("Na transação do chamador"));
    if (!tr->InTransaction())
        tr->StartTransaction();
    EXPECT_EQ(items.ApplyUpdates(0), 0);
    EXPECT_FALSE(session->InTransaction());
    EXPECT_TRUE(tr->InTransaction());
    EXPECT_EQ(CountInCaller(QStringLiteral("NOME = 'Na transação do chamador'")), 1);
    // Scalar reads outside tr and still finds no row, so the apply has not committed.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ITEM where NOME = 'Na transação do chamador'")).toInt(), 0);
    tr->Rollback();
}

TEST_F(ProviderApplyTest, AReadSessionEndsWhenItsLastDataSetCloses)
{
    auto session = NewTransaction(*db);
    TTransactionAutoStop::SetAction(*session, TAutoStopAction::saRollback);
    TIBQuery first(db.get(), session.get());
    TIBQuery second(db.get(), session.get());
    first.SetSQL(QStringLiteral("select ID from ITEM"));
    second.SetSQL(QStringLiteral("select ID from DETALHE"));
    first.Open();
    second.Open();
    // A refresh must not count the same data set twice: the number of open ones stays 2, and the
    // session holds until both are closed.
    first.Refresh();
    EXPECT_EQ(TTransactionAutoStop::OpenDataSets(*session), 2);
    first.Close();
    EXPECT_TRUE(session->InTransaction());
    second.Close();
    EXPECT_FALSE(session->InTransaction());

    // Without the automatic end the session stays.
    TTransactionAutoStop::SetAction(*session, TAutoStopAction::saNone);
    first.Open();
    first.Close();
    EXPECT_TRUE(session->InTransaction());
    session->Rollback();
}

}  // namespace
