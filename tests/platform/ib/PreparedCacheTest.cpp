#include "IBFixture.h"

#include "platform/ib/IBError.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/PreparedCache.h"

namespace {

class PreparedCacheTest : public IBFixture {
protected:
    void SetUp() override
    {
        IBFixture::SetUp();
        Ddl(QStringLiteral("recreate table saldos (id integer not null primary key, valor integer)"));
        Ddl(QStringLiteral("recreate exception e_recusado 'recusado'"));
        Exec(QStringLiteral("insert into saldos values (1, 0)"));
        tr->Commit();
        tr->StartTransaction();
    }

    // Runs the update in a statement of its own; the serial of the compile it used.
    quint64 Update(TIBTransaction& transaction)
    {
        TIBSQL update(db.get(), &transaction);
        update.SetSQL(kUpdate);
        update.ParamByName(QStringLiteral("id")).SetAsInteger(1);
        update.ExecQuery();
        return update.PreparedSerial();
    }

    // Another station changes the table's triggers and commits.
    void OtherStation(const QString& script)
    {
        auto other = database_->Connect();
        TIBScript(other.get()).ExecuteScript(script);
        other->Close();
    }

    const QString kUpdate = QStringLiteral("update saldos set valor = valor + 1 where id = :id");
    const QString kTrigger = QStringLiteral(
        "set term ^ ; create or alter trigger t_recusa for saldos active before update as begin"
        " exception e_recusado; end^ set term ; ^");
};

TEST_F(PreparedCacheTest, OneCompileServesEachNewStatementUntilMetadataChanges)
{
    const quint64 first = Update(*tr);
    EXPECT_EQ(Update(*tr), first);

    // Two objects holding the same text at once each have their own handle.
    {
        TIBSQL a(db.get(), tr.get()), b(db.get(), tr.get());
        a.SetSQL(kUpdate);
        b.SetSQL(kUpdate);
        a.Prepare();
        b.Prepare();
        EXPECT_NE(a.PreparedSerial(), b.PreparedSerial());
    }
    tr->Commit();
    tr->StartTransaction();

    // A trigger another station created runs in the next statement.
    OtherStation(kTrigger);
    EXPECT_THROW(Update(*tr), EIBError);
    tr->Rollback();
    tr->StartTransaction();

    // DDL of our own is seen once committed, even by a statement compiled before the commit.
    Exec(QStringLiteral("drop trigger t_recusa"));
    auto other = NewTransaction(*db, QStringLiteral("read_committed,rec_version,nowait"));
    other->StartTransaction();
    EXPECT_THROW(Update(*other), EIBError);
    other->Rollback();
    tr->Commit();
    tr->StartTransaction();
    const quint64 after = Update(*tr);
    EXPECT_NE(after, first);
    EXPECT_EQ(Update(*tr), after);
    tr->Commit();
    tr->StartTransaction();

    TIBSQL valor(db.get(), tr.get());
    valor.SetSQL(QStringLiteral("select valor from saldos where id = 1"));
    valor.ExecQuery();
    EXPECT_EQ(valor.Fields()[0].AsInteger(), 4);
}

TEST_F(PreparedCacheTest, KeptStatementsAreBoundedAndFreedWithTheConnection)
{
    for (int i = 0; i < static_cast<int>(ib::PreparedCache::kCapacity) + 10; ++i) {
        TIBSQL select(db.get(), tr.get());
        select.SetSQL(QStringLiteral("select valor + %1 from saldos").arg(i));
        select.ExecQuery();
    }
    EXPECT_EQ(db->KeptPreparedCount(), ib::PreparedCache::kCapacity);
    // The oldest went; the newest is taken back without a compile.
    TIBSQL newest(db.get(), tr.get());
    newest.SetSQL(QStringLiteral("select valor + %1 from saldos").arg(ib::PreparedCache::kCapacity + 9));
    newest.Prepare();
    EXPECT_EQ(db->KeptPreparedCount(), ib::PreparedCache::kCapacity - 1);
    newest.Unprepare();
    tr->Commit();
    db->Close();
    EXPECT_EQ(db->KeptPreparedCount(), 0u);
}

}  // namespace
