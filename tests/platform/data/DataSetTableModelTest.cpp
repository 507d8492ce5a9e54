#include "DataFixture.h"

#include "platform/data/DataSetTableModel.h"
#include "platform/data/IBQuery.h"

namespace {

class DataSetTableModelTest : public DataFixture {};

TEST_F(DataSetTableModelTest, RowsArriveAsTheViewAsksForThem)
{
    TIBScript(db.get()).ExecuteScript(QStringLiteral(R"(
        set term ^ ;
        execute block as declare i integer = 100; begin
          while (i < 700) do begin insert into ITEM (ID, NOME, VALOR) values (:i, 'Peça ' || :i, :i); i = i + 1; end
        end^
        set term ; ^
        commit;
    )"));
    TIBQuery query(db.get(), tr.get());
    query.SetSQL(QStringLiteral("select ID, NOME, VALOR from ITEM order by ID"));
    TDataSource source(&query);
    TDataSetTableModel model(&source);
    EXPECT_EQ(model.columnCount(), 0);
    query.Open();
    query.FieldByName(QStringLiteral("NOME")).DisplayLabel = QStringLiteral("Nome");
    query.FieldByName(QStringLiteral("VALOR")).Visible = false;
    query.Close();
    query.Open();

    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::UserRole).toInt(), 40);
    EXPECT_EQ(model.rowCount(), 1);  // only what the open read
    EXPECT_TRUE(model.canFetchMore(QModelIndex()));
    model.fetchMore(QModelIndex());
    EXPECT_EQ(model.rowCount(), 1 + model.BatchSize);
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("Pastilha"));
    EXPECT_EQ(model.data(model.index(200, 1)).toString(), QStringLiteral("Peça 297"));

    query.Last();
    EXPECT_EQ(model.rowCount(), 603);
    EXPECT_FALSE(model.canFetchMore(QModelIndex()));
    query.Edit();
    query.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Última"));
    EXPECT_EQ(model.data(model.index(602, 1)).toString(), QStringLiteral("Última"));
    query.Cancel();
    query.Close();
    EXPECT_EQ(model.rowCount(), 0);
}

// A result reopened with the controls disabled reaches the grid as one reset, not two; a change
// told right after a reset (a refresh reading what another station wrote) still shows, as a
// redraw of the rows.
TEST_F(DataSetTableModelTest, AReopenedResultIsOneResetAndARefreshAfterItStillShows)
{
    TIBQuery query(db.get(), tr.get());
    query.SetSQL(QStringLiteral("select ID, NOME from ITEM order by ID"));
    TDataSource source(&query);
    TDataSetTableModel model(&source);
    query.Open();
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });

    query.DisableControls();
    query.Close();
    query.SetSQL(QStringLiteral("select ID, NOME from ITEM order by ID desc"));
    query.Open();
    query.EnableControls();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("Vela"));

    query.Close();
    query.Open();
    ASSERT_EQ(resets, 3);
    TIBScript(db.get()).ExecuteScript(QStringLiteral("update ITEM set NOME = 'Vela nova' where ID = 3; commit;"));
    int redrawn = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++redrawn; });
    query.Refresh();
    EXPECT_EQ(resets, 3);
    EXPECT_EQ(redrawn, 1);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("Vela nova"));

    // Once the clerk has moved, a change shows the rows anew, as before.
    query.Next();
    const int before = resets;
    query.Refresh();
    EXPECT_EQ(resets, before + 1);
}

}  // namespace
