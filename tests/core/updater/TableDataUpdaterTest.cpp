#include "tests/platform/data/DataFixture.h"

#include "core/updater/TableDataUpdater.h"
#include "platform/data/IBQuery.h"
#include "platform/data/IBUpdateSQL.h"
#include "platform/rtl/Variants.h"

namespace {

// A station whose query writes ITEM (or PEDIDO_ITEM) through the updater.
struct Editor {
    Editor(TIBDatabase* db, std::unique_ptr<TIBTransaction> transaction, const QString& table,
           const QString& exclusion, const QVariant& keys)
        : tr(std::move(transaction)), query(db, tr.get())
    {
        query.SetSQL(QStringLiteral("select * from %1").arg(table));
        query.CachedUpdates = true;
        query.OnUpdateRecord = [=, this](TDataSet& ds, TUpdateKind kind, TUpdateAction& action) {
            statements.push_back(TTableDataUpdater::BuildSQL(table, ds, exclusion, keys, kind));
            TTableDataUpdater::UpdateRecord(table, ds, exclusion, keys, action, kind);
        };
        query.AfterPost = [](TDataSet& ds) { static_cast<TIBQuery&>(ds).ApplyUpdates(); };
        query.AfterDelete = query.AfterPost;
        query.Open();
        query.FetchAll();
    }
    std::unique_ptr<TIBTransaction> tr;
    TIBQuery query;
    QStringList statements;
};

class TableDataUpdaterTest : public DataFixture {
protected:
    std::unique_ptr<Editor> NewEditor(const QString& table = QStringLiteral("ITEM"),
                                      const QString& exclusion = QStringLiteral("ID,UPDATED"),
                                      const QVariant& keys = QStringLiteral("ID"))
    {
        return std::make_unique<Editor>(db.get(), NewTransaction(*db), table, exclusion, keys);
    }
};

TEST_F(TableDataUpdaterTest, StatementsFollowTheChangedColumns)
{
    struct Case {
        const char* name;
        QString table;
        QVariant keys;
        std::function<void(TIBQuery&)> change;
        QString expected;  // the statement, "" when nothing runs
        QString check;     // a query that must answer 1 afterwards
    };
    const QString id = QStringLiteral("ID");
    const std::vector<Case> cases = {
        {"only VALOR changed", "ITEM", id,
         [](TIBQuery& q) {
             q.Locate("ID", 1);
             q.Edit();
             q.FieldByName("VALOR").SetAsFloat(30);
             q.Post();
         },
         "update ITEM set\r\nVALOR = :VALOR\r\nwhere\r\n ID = :OLD_ID\r\n and VALOR = :OLD_VALOR\r\n",
         "select count(*) from ITEM where ID = 1 and VALOR = 30 and NOME = 'Filtro de óleo'"},
        {"VALOR was Null", "ITEM", id,
         [](TIBQuery& q) {
             q.Locate("ID", 3);
             q.Edit();
             q.FieldByName("VALOR").SetAsFloat(9);
             q.Post();
         },
         "update ITEM set\r\nVALOR = :VALOR\r\nwhere\r\n ID = :OLD_ID\r\n and VALOR IS NULL\r\n",
         "select count(*) from ITEM where ID = 3 and VALOR = 9"},
        {"nothing changed", "ITEM", id,
         [](TIBQuery& q) {
             q.Locate("ID", 2);
             q.Edit();
             q.FieldByName("NOME").SetAsString("Pastilha");
             q.Post();
         },
         "", "select count(*) from ITEM where ID = 2 and NOME = 'Pastilha'"},
        {"excluded UPDATED is not written by a modify", "ITEM", id,
         [](TIBQuery& q) {
             q.Locate("ID", 2);
             q.Edit();
             q.FieldByName("NOME").SetAsString("Disco");
             q.FieldByName("UPDATED").SetAsDateTime(QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
             q.Post();
         },
         "update ITEM set\r\nNOME = :NOME\r\nwhere\r\n ID = :OLD_ID\r\n and NOME = :OLD_NOME\r\n and UPDATED IS NULL\r\n",
         "select count(*) from ITEM where ID = 2 and NOME = 'Disco' and UPDATED is null"},
        {"insert leaves Null columns to the database", "ITEM", id,
         [](TIBQuery& q) {
             q.Append();
             q.FieldByName("ID").SetAsInteger(9);
             q.FieldByName("UPDATED").SetAsDateTime(QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
             q.Post();
         },
         "insert into ITEM (ID\r\n,UPDATED\r\n) values (\r\n:ID\r\n,:UPDATED\r\n)\r\n",
         "select count(*) from ITEM where ID = 9 and QTDE = 7 and UPDATED is not null"},
        {"two keys", "PEDIDO_ITEM", QVariantList{"PEDIDO_ID", "ITEM_ID"},
         [](TIBQuery& q) {
             q.Locate("ITEM_ID", 2);
             q.Edit();
             q.FieldByName("DESCR").SetAsString("novo");
             q.Post();
         },
         "update PEDIDO_ITEM set\r\nDESCR = :DESCR\r\nwhere\r\n PEDIDO_ID = :OLD_PEDIDO_ID and\r\n ITEM_ID = "
         ":OLD_ITEM_ID\r\n and DESCR = :OLD_DESCR\r\n",
         "select count(*) from PEDIDO_ITEM where PEDIDO_ID = 10 and ITEM_ID = 2 and DESCR = 'novo'"},
        {"delete by key", "ITEM", id,
         [](TIBQuery& q) {
             q.Locate("ID", 3);
             q.Delete();
         },
         "delete from ITEM where\r\n ID = :OLD_ID\r\n", "select count(*) + 1 from ITEM where ID = 3"},
    };
    for (const Case& c : cases) {
        auto editor = NewEditor(c.table, QStringLiteral("ID,UPDATED"), c.keys);
        c.change(editor->query);
        ASSERT_EQ(editor->statements.size(), 1u) << c.name;
        EXPECT_EQ(editor->statements[0], c.expected) << c.name;
        EXPECT_FALSE(editor->query.UpdatesPending()) << c.name;
        editor->tr->Commit();
        EXPECT_EQ(Scalar(c.check).toInt(), 1) << c.name;
    }
}

TEST_F(TableDataUpdaterTest, AStaleCopyGetsTheConflictMessageAndLosesNothing)
{
    auto first = NewEditor();
    auto second = NewEditor();
    first->query.Edit();
    first->query.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Filtro A"));
    first->query.Post();
    first->tr->Commit();

    second->query.Edit();
    second->query.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Filtro B"));
    try {
        second->query.Post();
        ADD_FAILURE() << "a stale change was written";
    } catch (const ELostUpdateError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Registro alterado ou excluído por outro usuário. Atualize os dados e "
                                              "repita a operação."));
    }
    EXPECT_TRUE(second->query.UpdatesPending());
    EXPECT_EQ(second->query.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("Filtro B"));
    second->tr->Rollback();
    EXPECT_EQ(Scalar(QStringLiteral("select NOME from ITEM where ID = 1")).toString(), QStringLiteral("Filtro A"));
}

// One update object kept across rows, as a module writing many rows does: a row that finds its
// row by a Null as read, or changed other columns, still gets its own statement.
TEST_F(TableDataUpdaterTest, AKeptUpdateObjectWritesEachRowByItsOwnChanges)
{
    auto tr = NewTransaction(*db);
    TIBQuery query(db.get(), tr.get());
    TIBUpdateSQL executor;
    QStringList executed;
    query.SetSQL(QStringLiteral("select * from ITEM"));
    query.CachedUpdates = true;
    query.OnUpdateRecord = [&](TDataSet& ds, TUpdateKind kind, TUpdateAction& action) {
        TTableDataUpdater::UpdateRecord(QStringLiteral("ITEM"), ds, QStringLiteral("ID,UPDATED"), QStringLiteral("ID"),
                                        action, kind, executor);
        executed << executor.ModifySQL;
    };
    query.AfterPost = [](TDataSet& ds) { static_cast<TIBQuery&>(ds).ApplyUpdates(); };
    query.Open();
    query.FetchAll();

    struct Step {
        int id;
        const char* field;
        QVariant value;
        QString expected;  // the statement that ran
    };
    const QString valor = QStringLiteral("update ITEM set\r\nVALOR = :VALOR\r\nwhere\r\n ID = :OLD_ID\r\n and VALOR = :OLD_VALOR\r\n");
    const std::vector<Step> steps = {
        {1, "VALOR", 30.0, valor},
        {2, "VALOR", 81.0, valor},
        {3, "VALOR", 9.0,
         QStringLiteral("update ITEM set\r\nVALOR = :VALOR\r\nwhere\r\n ID = :OLD_ID\r\n and VALOR IS NULL\r\n")},
        {1, "NOME", QStringLiteral("Filtro"),
         QStringLiteral("update ITEM set\r\nNOME = :NOME\r\nwhere\r\n ID = :OLD_ID\r\n and NOME = :OLD_NOME\r\n")},
        {2, "VALOR", VarNull(), valor},
        {2, "VALOR", 7.0,
         QStringLiteral("update ITEM set\r\nVALOR = :VALOR\r\nwhere\r\n ID = :OLD_ID\r\n and VALOR IS NULL\r\n")},
        {3, "VALOR", 10.0, valor},
    };
    for (const Step& step : steps) {
        const QString name = QStringLiteral("ITEM %1 %2").arg(step.id).arg(QLatin1String(step.field));
        ASSERT_TRUE(query.Locate(QStringLiteral("ID"), step.id)) << qPrintable(name);
        query.Edit();
        query.FieldByName(QLatin1String(step.field)).SetValue(step.value);
        executed.clear();
        query.Post();
        ASSERT_EQ(executed.size(), 1) << qPrintable(name);
        EXPECT_EQ(executed[0], step.expected) << qPrintable(name);
        EXPECT_FALSE(query.UpdatesPending()) << qPrintable(name);
    }
    tr->Commit();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ITEM where (ID = 1 and VALOR = 30 and NOME = 'Filtro')"
                                    " or (ID = 2 and VALOR = 7) or (ID = 3 and VALOR = 10)")).toInt(), 3);
}

}  // namespace
