/*
 * Tests how a TIBQuery with cached updates holds changes and sends them to the ITEM table through
 * a TIBUpdateSQL or an event handler. Most tests follow one path: edit and post into the cache,
 * apply, commit the station's transaction, then read the table back with a separate query. The
 * cases cover failed applies, a row changed first by another station, posting without the cache,
 * refreshing a row, and one update object serving several data sets. They rely on the fixture's
 * three rows, with IDs 1 to 3, and on a check that refuses a negative VALOR.
 */
#include "DataFixture.h"

#include "platform/data/IBQuery.h"
#include "platform/data/IBUpdateSQL.h"
#include "platform/ib/IBError.h"

namespace {

// One station: a query on ITEM with cached updates and the table's statements.
struct Station {
    // Takes over the transaction but merely borrows the database. The query is built, given its
    // statements and switched to cached updates before it opens; it is left on the first row, ID
    // 1, with all rows fetched.
    Station(TIBDatabase* db, std::unique_ptr<TIBTransaction> transaction) : tr(std::move(transaction))
    {
        // The where clause compares the name as it was read, so a row renamed meanwhile by another
        // station matches nothing. "is not distinct from" also lets a null name match a null name,
        // which "=" would not. VALOR is not compared.
        update.ModifySQL = QStringLiteral("update ITEM set NOME = :NOME, VALOR = :VALOR where ID = :OLD_ID "
                                          "and NOME is not distinct from :OLD_NOME");
        update.InsertSQL = QStringLiteral("insert into ITEM (ID, NOME, VALOR) values (:ID, :NOME, :VALOR)");
        update.DeleteSQL = QStringLiteral("delete from ITEM where ID = :OLD_ID");
        update.RefreshSQL = QStringLiteral("select * from ITEM where ID = :ID");
        query = std::make_unique<TIBQuery>(db, tr.get());
        query->SetSQL(QStringLiteral("select * from ITEM order by ID"));
        query->CachedUpdates = true;
        query->SetUpdateObject(&update);
        query->Open();
        query->FetchAll();
    }
    // The query holds plain pointers to the transaction and the update object. Members are
    // destroyed in reverse order, so the query must stay declared last.
    std::unique_ptr<TIBTransaction> tr;
    TIBUpdateSQL update;
    std::unique_ptr<TIBQuery> query;
};

class CachedUpdatesTest : public DataFixture {
protected:
    std::unique_ptr<Station> NewStation() { return std::make_unique<Station>(db.get(), NewTransaction(*db)); }
};

TEST_F(CachedUpdatesTest, EditPostAndApplyWritesExactlyOneRow)
{
    auto station = NewStation();
    TIBQuery& q = *station->query;
    q.Next();
    q.Edit();
    q.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Pastilha dianteira"));
    q.Post();
    // Post has put the change in the cache and nothing else: the table still shows the old name
    // until the apply and commit below.
    EXPECT_TRUE(q.UpdatesPending());
    EXPECT_EQ(Scalar(QStringLiteral("select NOME from ITEM where ID = 2")).toString(), QStringLiteral("Pastilha"));
    q.ApplyUpdates();
    station->tr->Commit();
    EXPECT_FALSE(q.UpdatesPending());
    EXPECT_EQ(Scalar(QStringLiteral("select NOME from ITEM where ID = 2")).toString(),
              QStringLiteral("Pastilha dianteira"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ITEM where NOME = 'Filtro de óleo' and ID = 1")).toInt(), 1);
}

TEST_F(CachedUpdatesTest, FailedApplyKeepsTheChangeCachedAndCancelDropsIt)
{
    auto station = NewStation();
    TIBQuery& q = *station->query;
    q.Edit();
    q.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Novo nome"));
    q.Post();
    // The second change in the cache. The apply writes the update of row 1 first and then fails on
    // this insert, which is what puts the undoing of earlier changes to the test.
    q.Append();
    q.FieldByName(QStringLiteral("ID")).SetAsInteger(4);
    q.FieldByName(QStringLiteral("VALOR")).SetAsFloat(-1);  // refused by the table's check
    q.Post();
    EXPECT_THROW(q.ApplyUpdates(), EIBError);
    EXPECT_TRUE(q.UpdatesPending());
    // The three stored rows plus the appended one, still held in the cache after the failure.
    EXPECT_EQ(q.RecordCount(), 4);
    // The first change, written before the failure, was undone with the rest.
    station->tr->Commit();
    // The commit just above would have made permanent anything the failed apply had left behind,
    // so the old name here shows that it left nothing.
    EXPECT_EQ(Scalar(QStringLiteral("select NOME from ITEM where ID = 1")).toString(), QStringLiteral("Filtro de óleo"));
    q.CancelUpdates();
    EXPECT_FALSE(q.UpdatesPending());
    EXPECT_EQ(q.RecordCount(), 3);
    q.First();
    EXPECT_EQ(q.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("Filtro de óleo"));
}

// A lone change goes without a savepoint: the statement that fails half-way leaves no row changed,
// and the change stays cached, for the update object as for a handler that writes one statement.
TEST_F(CachedUpdatesTest, ALoneChangeThatFailsHalfWayLeavesEveryRowAsItWas)
{
    for (const bool handler : {false, true}) {
        SCOPED_TRACE(handler ? "handler" : "update object");
        auto station = NewStation();
        TIBQuery& q = *station->query;
        // Row 2 could take the change, row 1 cannot (VALOR would fall below 0).
        station->update.ModifySQL = QStringLiteral("update ITEM set NOME = :NOME, VALOR = VALOR - 50 where ID <= 2");
        if (handler) {
            // Declares that the handler runs a single statement for each record, which holds here
            // because it makes one Apply call.
            q.OneStatementPerRecord = true;
            q.OnUpdateRecord = [&station](TDataSet&, TUpdateKind kind, TUpdateAction& action) {
                // Apply picks the statement by the kind of change, here ModifySQL. When it throws,
                // the line that marks the record as applied is not reached.
                station->update.Apply(kind);
                action = TUpdateAction::uaApplied;
            };
        }
        q.Edit();
        q.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Trocado"));
        q.Post();
        EXPECT_THROW(q.ApplyUpdates(), EIBError);
        EXPECT_TRUE(q.UpdatesPending());
        station->tr->Commit();
        // The statement would take row 1 to 25.5 - 50 = -24.5, which is refused, and row 2 to 80 -
        // 50 = 30, which is allowed. Both must keep their old values.
        EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("select VALOR from ITEM where ID = 1")).toDouble(), 25.5);
        EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("select VALOR from ITEM where ID = 2")).toDouble(), 80.0);
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ITEM where NOME = 'Trocado'")).toInt(), 0);
        q.CancelUpdates();
    }
}

TEST_F(CachedUpdatesTest, WithoutCacheAPostWritesAtOnceAndAFailureKeepsTheEdit)
{
    auto station = NewStation();
    TIBQuery& q = *station->query;
    q.CachedUpdates = false;
    q.Edit();
    q.FieldByName(QStringLiteral("VALOR")).SetAsFloat(-5);
    EXPECT_THROW(q.Post(), EIBError);
    // The failed post leaves the row in edit state, so the value can be corrected and posted again
    // without another Edit.
    EXPECT_EQ(q.State(), TDataSetState::dsEdit);
    q.FieldByName(QStringLiteral("VALOR")).SetAsFloat(30);
    q.Post();
    EXPECT_FALSE(q.UpdatesPending());
    station->tr->Commit();
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("select VALOR from ITEM where ID = 1")).toDouble(), 30.0);
}

TEST_F(CachedUpdatesTest, RefreshStatementRereadsTheCurrentRow)
{
    auto station = NewStation();
    TIBQuery& q = *station->query;
    auto other = NewStation();
    other->query->Edit();
    other->query->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Trocado"));
    other->query->Post();
    other->query->ApplyUpdates();
    other->tr->Commit();
    // The other station's commit does not touch rows already fetched; the new name appears after
    // Refresh, which keeps the position and the row count.
    EXPECT_EQ(q.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("Filtro de óleo"));
    q.Refresh();
    EXPECT_EQ(q.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("Trocado"));
    EXPECT_EQ(q.RecNo(), 1);
    EXPECT_EQ(q.RecordCount(), 3);
}

TEST_F(CachedUpdatesTest, AChangeMadeFirstByAnotherStationIsNotOverwritten)
{
    auto first = NewStation();
    auto second = NewStation();  // reads the same rows before the first station saves
    first->query->Edit();
    first->query->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Da primeira"));
    first->query->Post();
    first->query->ApplyUpdates();
    first->tr->Commit();

    struct Case { const char* name; std::function<void(TIBQuery&)> change; };
    const std::vector<Case> cases = {
        {"modify", [](TIBQuery& q) {
             // The second station is still on row 1 and sends the name it read, "Filtro de óleo".
             // The table now holds "Da primeira", so the update matches no row.
             q.Edit();
             q.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Da segunda"));
             q.Post();
         }},
        {"delete of a row deleted meanwhile", [&](TIBQuery& q) {
             // The earlier Commit ended this transaction, so a new one is started before writing.
             // The fetched rows are still usable without reopening the query.
             first->tr->StartTransaction();
             first->query->Last();
             first->query->Delete();
             first->query->ApplyUpdates();
             first->tr->Commit();
             // Row 3 is still in this station's fetched rows, though the table has lost it, so the
             // delete finds nothing to remove.
             q.Last();
             q.Delete();
         }},
    };
    for (const Case& c : cases) {
        TIBQuery& q = *second->query;
        c.change(q);
        try {
            q.ApplyUpdates();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ELostUpdateError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Registro alterado ou excluído por outro usuário. Atualize os "
                                                  "dados e repita a operação.")) << c.name;
        }
        EXPECT_TRUE(q.UpdatesPending()) << c.name;
        // Both cases share this query, so the refused change must be dropped or the next apply
        // would send it again.
        q.CancelUpdates();
    }
    second->tr->Rollback();
    EXPECT_EQ(Scalar(QStringLiteral("select NOME from ITEM where ID = 1")).toString(), QStringLiteral("Da primeira"));
}

TEST_F(CachedUpdatesTest, UpdateRecordEventWritesInsteadOfTheUpdateObject)
{
    auto station = NewStation();
    TIBQuery& q = *station->query;
    std::vector<TUpdateKind> seen;
    q.OnUpdateRecord = [&seen](TDataSet&, TUpdateKind kind, TUpdateAction& action) {
        seen.push_back(kind);
        // Marks the record as written although no statement ran. The cache is therefore emptied
        // while the table keeps its three rows, which shows that the update object was not used as
        // well.
        action = TUpdateAction::uaApplied;
    };
    q.Edit();
    q.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("x"));
    q.Post();
    q.Next();
    q.Delete();
    q.ApplyUpdates();
    EXPECT_EQ(seen, (std::vector<TUpdateKind>{TUpdateKind::ukModify, TUpdateKind::ukDelete}));
    EXPECT_FALSE(q.UpdatesPending());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ITEM")).toInt(), 3);
}

// One set of statements serving data sets whose columns sit in other places, and a data set
// reopened with other columns: every apply takes its values from the fields of that name.
TEST_F(CachedUpdatesTest, OneUpdateObjectFindsTheFieldsOfEveryDataSetItServes)
{
    TIBUpdateSQL update;
    update.ModifySQL = QStringLiteral("update ITEM set NOME = :NOME, QTDE = :QTDE where ID = :OLD_ID");
    struct Caso {
        const char* select;
        int id;
        const char* nome;
        int qtde;
    };
    const Caso casos[] = {
        {"select ID, NOME, QTDE from ITEM where ID = 1", 1, "Um", 11},
        {"select QTDE, NOME, ID from ITEM where ID = 2", 2, "Dois", 22},
        {"select NOME, ID, VALOR, QTDE from ITEM where ID = 3", 3, "Tres", 33},
        {"select ID, NOME, QTDE from ITEM where ID = 1", 1, "Um de novo", 44},
    };
    TIBQuery reaberta(db.get(), tr.get());
    reaberta.CachedUpdates = true;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.select);
        // A new data set for each case, and the same one reopened with its columns in another order.
        for (TIBQuery* query : {static_cast<TIBQuery*>(nullptr), &reaberta}) {
            std::unique_ptr<TIBQuery> nova;
            // The null entry stands for a new data set, owned by "nova" for this pass; with
            // "reaberta", "nova" stays null and serves as the flag below.
            if (!query) {
                nova = std::make_unique<TIBQuery>(db.get(), tr.get());
                nova->CachedUpdates = true;
                query = nova.get();
            }
            query->Close();
            query->SetUpdateObject(&update);
            query->SetSQL(QString::fromLatin1(caso.select));
            query->Open();
            query->Edit();
            // The two passes write different values, for example "Um" and 11, then "Um!" and 12,
            // so a second apply that wrote nothing would be noticed.
            query->FieldByName(QStringLiteral("NOME")).SetAsString(QString::fromLatin1(caso.nome) + (nova ? "" : "!"));
            query->FieldByName(QStringLiteral("QTDE")).SetAsInteger(caso.qtde + (nova ? 0 : 1));
            query->Post();
            // As the resolver does: the statements take the values of the data set applied.
            update.SetDataSet(query);
            query->ApplyUpdates();
            // Commits the row but keeps the transaction active, so the next pass can go on without
            // starting another.
            tr->CommitRetaining();
            EXPECT_EQ(Scalar(QStringLiteral("select NOME from ITEM where ID = %1").arg(caso.id)).toString(),
                      QString::fromLatin1(caso.nome) + (nova ? "" : "!"));
            EXPECT_EQ(Scalar(QStringLiteral("select QTDE from ITEM where ID = %1").arg(caso.id)).toInt(),
                      caso.qtde + (nova ? 0 : 1));
            query->Close();
        }
    }
}

}  // namespace
