/*
 * Checks what a table model shows of a query as it is opened, scrolled, edited, refreshed and
 * reopened. Each test links a TIBQuery to the model through a TDataSource, drives the query, and
 * compares the model's counts, cell texts and signals. Signal counters are connected after the
 * first opening, so they count just the steps under test.
 */
#include "DataFixture.h"

#include "platform/data/DataSetTableModel.h"
#include "platform/data/IBQuery.h"

#include <QItemSelectionModel>

namespace {

class DataSetTableModelTest : public DataFixture {};

TEST_F(DataSetTableModelTest, RowsArriveAsTheViewAsksForThem)
{
    // Adds IDs 100 to 699, 600 rows, to the three of the fixture: 603 in all. The script commits,
    // so the query's own transaction can read them.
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
    // Fields exist once the query is open, so the title and visibility are set then; the reopening
    // shows that they outlive a Close and lets the model take them up. Hiding VALOR leaves two of
    // the three columns.
    query.FieldByName(QStringLiteral("NOME")).DisplayLabel = QStringLiteral("Nome");
    query.FieldByName(QStringLiteral("VALOR")).Visible = false;
    query.Close();
    query.Open();

    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    // The user role carries the field's width in characters, here the 40 of varchar(40).
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::UserRole).toInt(), 40);
    EXPECT_EQ(model.rowCount(), 1);  // only what the open read
    EXPECT_TRUE(model.canFetchMore(QModelIndex()));
    model.fetchMore(QModelIndex());
    EXPECT_EQ(model.rowCount(), 1 + model.BatchSize);
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("Pastilha"));
    // Rows 0 to 2 are IDs 1 to 3 and row 3 is ID 100, so row 200 is ID 100 + 197 = 297. The row is
    // loaded only if BatchSize is at least 200.
    EXPECT_EQ(model.data(model.index(200, 1)).toString(), QStringLiteral("Peça 297"));

    // Going to the last row reads all the rest, so the model has nothing more to fetch.
    query.Last();
    EXPECT_EQ(model.rowCount(), 603);
    EXPECT_FALSE(model.canFetchMore(QModelIndex()));
    query.Edit();
    query.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Última"));
    // The text shows in the model while the edit is still pending, before any post.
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
    // Descending order puts ID 3, 'Vela', in row 0, which is also the current row that the later
    // Refresh reads again.
    query.SetSQL(QStringLiteral("select ID, NOME from ITEM order by ID desc"));
    query.Open();
    query.EnableControls();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("Vela"));

    // With the controls enabled, Close and Open each reset the model: 1 + 2 = 3.
    query.Close();
    query.Open();
    ASSERT_EQ(resets, 3);
    // The script commits its update, and since tr is read_committed, Refresh can see the new name
    // without a new transaction.
    TIBScript(db.get()).ExecuteScript(QStringLiteral("update ITEM set NOME = 'Vela nova' where ID = 3; commit;"));
    int redrawn = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++redrawn; });
    query.Refresh();
    EXPECT_EQ(resets, 3);
    EXPECT_EQ(redrawn, 1);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("Vela nova"));

    // Once the clerk has moved, a change shows the rows anew, as before.
    query.Next();
    // Taken after Next, so that the comparison covers the Refresh alone.
    const int before = resets;
    query.Refresh();
    EXPECT_EQ(resets, before + 1);
}

// A read-only grid that keeps its columns: a result reopened with the same columns, titles and
// widths changes only its rows, and the rows still there keep their selection; other columns or
// another title show the result anew.
TEST_F(DataSetTableModelTest, AResultReopenedWithTheSameColumnsChangesOnlyItsRows)
{
    const QString inicial = QStringLiteral("select ID, NOME from ITEM order by ID");
    // Each case is one reopening: the SQL and title to use, then the expected reset, row count,
    // first name and whether row 0 stays selected. An empty titulo leaves the label alone.
    struct Caso {
        const char* nome;
        QString sql;
        QString titulo;
        bool reset;
        int linhas;
        QString primeira;
        bool selecionada;
    } casos[] = {
        {"fewer rows", QStringLiteral("select ID, NOME from ITEM where ID > 1 order by ID"), QString(), false, 2,
         QStringLiteral("Pastilha"), true},
        {"more rows", QStringLiteral("select ID, NOME from ITEM union all select ID + 10, NOME from ITEM order by 1"),
         QString(), false, 6, QStringLiteral("Filtro de óleo"), true},
        {"the same rows", inicial, QString(), false, 3, QStringLiteral("Filtro de óleo"), true},
        {"nothing listed", QStringLiteral("select ID, NOME from ITEM where ID < 0"), QString(), false, 0, QString(),
         false},
        {"another title", inicial, QStringLiteral("Peça"), true, 3, QStringLiteral("Filtro de óleo"), false},
        {"another column", QStringLiteral("select ID, NOME, VALOR from ITEM order by ID"), QString(), true, 3,
         QStringLiteral("Filtro de óleo"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Query, model and selection are new for each case, so a title or selection set in one
        // does not carry into the next.
        TIBQuery query(db.get(), tr.get());
        TDataSource source(&query);
        TDataSetTableModel model(&source);
        model.KeepColumnsOnReopen = true;
        QItemSelectionModel selecao(&model);
        // The whole reopening happens with the controls disabled, so the model judges the final
        // state once, at EnableControls. The title and FetchAll must therefore come before it: a
        // later title would miss the comparison, and without FetchAll the model could show fewer
        // rows than the result has.
        const auto abrir = [&](const QString& sql, const QString& titulo) {
            query.DisableControls();
            query.Close();
            query.SetSQL(sql);
            query.Open();
            if (!titulo.isEmpty())
                query.FieldByName(QStringLiteral("NOME")).DisplayLabel = titulo;
            query.FetchAll();
            query.EnableControls();
        };
        abrir(inicial, QString());
        ASSERT_EQ(model.rowCount(), 3);
        // Rows widens the selection to the whole row, which isRowSelected needs in order to answer
        // true.
        selecao.select(model.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        int resets = 0;
        QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });

        abrir(c.sql, c.titulo);
        EXPECT_EQ(resets, c.reset ? 1 : 0);
        // For "more rows" the union gives IDs 1, 2, 3, 11, 12 and 13, hence 6.
        EXPECT_EQ(model.rowCount(), c.linhas);
        if (c.linhas > 0)
            EXPECT_EQ(model.data(model.index(0, 1)).toString(), c.primeira);
        // Selection goes by position, not by record: in "fewer rows", row 0 was ID 1 and is now ID
        // 2, yet stays selected. It is lost when row 0 is removed or when a reset clears the
        // selection model.
        EXPECT_EQ(selecao.isRowSelected(0), c.selecionada);
        // Without a title of its own, a column is headed by its field name.
        EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), c.titulo.isEmpty() ? QStringLiteral("NOME") : c.titulo);
    }
}

}  // namespace
