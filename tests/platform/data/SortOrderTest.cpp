/*
 * Checks how a client data set sorts its rows by named orders, and how a query shows part of its
 * rows through a filter. Rows travel from the query through the provider into cds, where the tests
 * change them, and go back to the database with ApplyUpdates. An order is first defined with
 * AddIndex and takes effect once SetIndexName selects it. Most checks read a column down the rows
 * and then look at the current record, since sorting must move rows without losing the cursor. The
 * expected lists build on the rows with ID 1 to 3 that the tests find already in ITEM.
 */
#include "DataFixture.h"

#include <memory>

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSetProvider.h"
#include "platform/data/IBQuery.h"
#include "platform/ib/IBScript.h"
#include "platform/rtl/Exception.h"

namespace {

class SortOrderTest : public DataFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the query below takes the pointers db and tr.
        DataFixture::SetUp();
        query = std::make_unique<TIBQuery>(db.get(), tr.get());
        query->SetSQL(QStringLiteral("select * from ITEM order by ID"));
        provider = std::make_unique<TDataSetProvider>(query.get());
        provider->UpdateMode = TUpdateMode::upWhereChanged;
        cds.SetProvider(provider.get());
    }

    // The values of a field down the rows, as shown.
    static QStringList Column(TDataSet& dataSet, const char* field)
    {
        QStringList values;
        const TField& f = dataSet.FieldByName(QLatin1String(field));
        // Rows are read by number and not by moving the cursor, so a test can still check the
        // current record after calling this.
        for (int row = 0; row < dataSet.RecordCount(); ++row)
            values << dataSet.ValueAt(row, f).toString();
        return values;
    }

    // Builds a query whose :ID parameter follows the current row of the master source. The Name
    // matters: the nested test finds the detail rows in cds as a field called qryDetalhe. The
    // master is handed over by address, so it has to outlive the query returned.
    std::unique_ptr<TIBQuery> DetailQuery(TDataSource& master) const
    {
        auto detail = std::make_unique<TIBQuery>(db.get(), tr.get());
        detail->Name = QStringLiteral("qryDetalhe");
        detail->SetSQL(QStringLiteral("select * from DETALHE where ITEM_ID = :ID order by ID"));
        detail->SetDataSource(&master);
        return detail;
    }

    // Adds and posts one row in cds; it reaches the database only if the test calls ApplyUpdates.
    // VALOR comes as a QVariant so that an empty one can leave the field null.
    void Append(int id, const QString& nome, const QVariant& valor)
    {
        cds.Append();
        cds.FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        cds.FieldByName(QStringLiteral("NOME")).SetAsString(nome);
        cds.FieldByName(QStringLiteral("VALOR")).SetValue(valor);
        cds.Post();
    }

    // Members are destroyed in reverse order, so cds goes before the provider it points to, and
    // the provider before its query.
    std::unique_ptr<TIBQuery> query;
    std::unique_ptr<TDataSetProvider> provider;
    TClientDataSet cds;
};

// The names are chosen so that a comparison of character codes would fail: "água" must come before
// "Filtro", and "Óleo" between "Filtro" and "pastilha", though accented letters have higher codes
// than the plain ones. With case regarded, "pastilha" stands before "Pastilha"; without it they
// are equal and ID 2 precedes ID 6.
TEST_F(SortOrderTest, EachOrderSortsTheRowsAsThePortugueseAlphabetAndNullsFirst)
{
    cds.AddIndex(QStringLiteral("nome"), QStringLiteral("NOME"));
    cds.AddIndex(QStringLiteral("nomedesc"), QStringLiteral("NOME"), ixDescending);
    cds.AddIndex(QStringLiteral("valor"), QStringLiteral("VALOR;NOME"));
    cds.AddIndex(QStringLiteral("nomecaixa"), QStringLiteral("NOME"), ixCaseInsensitive);
    cds.Open();
    Append(4, QStringLiteral("Óleo 5W30"), 30);
    // The null VALOR puts this row first under the order "valor".
    Append(5, QStringLiteral("água destilada"), QVariant());
    Append(6, QStringLiteral("pastilha"), 80);
    const struct {
        const char* index;
        QStringList nomes;
    } cases[] = {
        {"nome", {"água destilada", "Filtro de óleo", "Óleo 5W30", "pastilha", "Pastilha", "Vela"}},
        {"nomedesc", {"Vela", "Pastilha", "pastilha", "Óleo 5W30", "Filtro de óleo", "água destilada"}},
        {"valor", {"água destilada", "Vela", "Filtro de óleo", "Óleo 5W30", "pastilha", "Pastilha"}},
        // Without regard to case; equal names stand in the order they were read.
        {"nomecaixa", {"água destilada", "Filtro de óleo", "Óleo 5W30", "Pastilha", "pastilha", "Vela"}},
        {"", {"Filtro de óleo", "Pastilha", "Vela", "Óleo 5W30", "água destilada", "pastilha"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Puts the cursor on ID 2 before each change of order, so the check at the end of the loop
        // shows that the record was followed and not just its row number.
        cds.Locate(QStringLiteral("ID"), 2);
        cds.SetIndexName(QLatin1String(c.index));
        EXPECT_EQ(cds.IndexName(), QLatin1String(c.index));
        EXPECT_EQ(Column(cds, "NOME"), c.nomes);
        // The current record stays current.
        EXPECT_EQ(cds.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
    }
    EXPECT_EQ(cds.IndexNames(), (QStringList{"nome", "nomedesc", "valor", "nomecaixa"}));
    EXPECT_THROW(cds.SetIndexName(QStringLiteral("nenhum")), EDatabaseError);
    // Defining an order over a field that does not exist is accepted; the error comes when the
    // order is selected.
    cds.AddIndex(QStringLiteral("falta"), QStringLiteral("NAO_EXISTE"));
    EXPECT_THROW(cds.SetIndexName(QStringLiteral("falta")), EDatabaseError);
    // A refused selection leaves the order that the last case set.
    EXPECT_EQ(cds.IndexName(), QString());
}

// A posted record takes its place and the cursor follows it; a cancel, an apply and a new open keep
// the order; clearing the orders puts the rows back as they were read, new rows after them.
TEST_F(SortOrderTest, RowsKeepTheOrderThroughPostsCancelsAppliesAndOpens)
{
    cds.AddIndex(QStringLiteral("nome"), QStringLiteral("NOME"));
    // The order is selected while the data set is still closed, and Open has to apply it to the
    // rows it reads.
    cds.SetIndexName(QStringLiteral("nome"));
    cds.Open();
    EXPECT_EQ(Column(cds, "NOME"), (QStringList{"Filtro de óleo", "Pastilha", "Vela"}));
    // Renaming "Vela" to "Amortecedor" takes ID 3 from the last row to the first, so RecNo must be
    // 1 with ID 3 still current.
    cds.Locate(QStringLiteral("ID"), 3);
    cds.Edit();
    cds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Amortecedor"));
    cds.Post();
    EXPECT_EQ(Column(cds, "NOME"), (QStringList{"Amortecedor", "Filtro de óleo", "Pastilha"}));
    EXPECT_EQ(cds.RecNo(), 1);
    EXPECT_EQ(cds.FieldByName(QStringLiteral("ID")).AsInteger(), 3);
    cds.First();
    Append(4, QStringLiteral("Junta"), 10);
    EXPECT_EQ(Column(cds, "NOME"), (QStringList{"Amortecedor", "Filtro de óleo", "Junta", "Pastilha"}));
    EXPECT_EQ(cds.FieldByName(QStringLiteral("ID")).AsInteger(), 4);

    // Undoes both the renaming and the added "Junta", so "Vela" is back in the last place and ID 4
    // is free to be used again below.
    cds.CancelUpdates();
    EXPECT_EQ(Column(cds, "NOME"), (QStringList{"Filtro de óleo", "Pastilha", "Vela"}));

    Append(4, QStringLiteral("Correia"), 10);
    // The new row must be applied and committed before Close, because the next Open reads the rows
    // again from the database.
    ASSERT_EQ(cds.ApplyUpdates(0), 0);
    tr->Commit();
    cds.Close();
    cds.Open();
    EXPECT_EQ(Column(cds, "NOME"), (QStringList{"Correia", "Filtro de óleo", "Pastilha", "Vela"}));

    // Sorted by name the IDs would run 5, 4, 1, 2, 3. Clearing the orders gives 1 to 5: ID 4 was
    // read by the last Open, and ID 5 was added after it.
    Append(5, QStringLiteral("Bateria"), 10);
    cds.ClearIndexes();
    EXPECT_TRUE(cds.IndexNames().isEmpty());
    EXPECT_EQ(Column(cds, "ID"), (QStringList{"1", "2", "3", "4", "5"}));
}

// Without an order nothing moves: a record inserted before the current one stays where it was put.
TEST_F(SortOrderTest, WithoutAnOrderRowsStayWhereTheyWerePut)
{
    // The order is defined but not selected, so it must have no effect; under it "Amortecedor"
    // would come first.
    cds.AddIndex(QStringLiteral("nome"), QStringLiteral("NOME"));
    cds.Open();
    cds.Last();
    cds.Insert();
    cds.FieldByName(QStringLiteral("ID")).SetAsInteger(9);
    cds.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("Amortecedor"));
    cds.Post();
    EXPECT_EQ(Column(cds, "ID"), (QStringList{"1", "2", "9", "3"}));
    // The inserted row was never applied, so closing drops it and ID 9 is gone after the new open.
    cds.Close();
    cds.Open();
    EXPECT_EQ(Column(cds, "ID"), (QStringList{"1", "2", "3"}));
}

// The order belongs to the detail data set and must hold for whichever nested rows the master's
// current record brings in, including a row posted there.
TEST_F(SortOrderTest, NestedRowsFollowTheDetailsOrderForEachMasterRow)
{
    TDataSource masterSource(query.get());
    std::unique_ptr<TIBQuery> detailQuery = DetailQuery(masterSource);
    // The row is inserted before cds opens so that it is among the nested rows read, giving the
    // second item two rows to sort.
    TIBScript(db.get()).ExecuteScript(QStringLiteral("insert into DETALHE (ITEM_ID, TEXTO) values (2, 'a'); commit;"));
    cds.Open();
    TClientDataSet detail;
    // The nested field exists once cds is open with the detail query attached, so this has to
    // follow Open.
    detail.SetDataSetField(&cds.FieldByName(QStringLiteral("qryDetalhe")));
    detail.AddIndex(QStringLiteral("textodesc"), QStringLiteral("TEXTO"), ixDescending);
    detail.SetIndexName(QStringLiteral("textodesc"));
    EXPECT_EQ(Column(detail, "TEXTO"), (QStringList{"b", "a"}));
    cds.Next();
    EXPECT_EQ(Column(detail, "TEXTO"), (QStringList{"c", "a"}));
    detail.Append();
    detail.FieldByName(QStringLiteral("ID")).SetAsInteger(99);
    detail.FieldByName(QStringLiteral("ITEM_ID")).SetAsInteger(2);
    detail.FieldByName(QStringLiteral("TEXTO")).SetAsString(QStringLiteral("d"));
    detail.Post();
    EXPECT_EQ(Column(detail, "TEXTO"), (QStringList{"d", "c", "a"}));
    cds.First();
    EXPECT_EQ(Column(detail, "TEXTO"), (QStringList{"b", "a"}));
}

// A filter shows the accepted rows as they are read, keeps the current one when it can, refuses
// changes, stays over a new open, and gives every row back in its order when taken away.
TEST_F(SortOrderTest, AFilterShowsTheAcceptedRowsOfAResultReadAsItGoes)
{
    QString rows;
    // Makes 60 rows with IDs 10 to 69 and QTDE as the remainder of ID by 3. The 20 multiples of 3,
    // from 12 to 69, get 0 and fail the filter, which leaves 40.
    for (int id = 10; id < 70; ++id)
        rows += QStringLiteral("insert into ITEM (ID, NOME, QTDE) values (%1, 'P%1', %2);\n").arg(id).arg(id % 3);
    TIBScript(db.get()).ExecuteScript(rows + QStringLiteral("commit;"));
    TIBQuery result(db.get(), tr.get());
    result.SetSQL(QStringLiteral("select ID, QTDE from ITEM where ID >= 10 order by ID"));
    result.Open();
    // Asks for a few rows, so the filter is set while the result is still being read and must also
    // apply to the rows that come later.
    result.FetchRows(5);
    result.Locate(QStringLiteral("ID"), 13);  // QTDE 1
    // The null test comes first, so a row without QTDE is rejected before its number is read. The
    // lambda holds result by reference and looks the column up at each call.
    const auto comQtde = [&result](const TRecordStore& store, int row) {
        const int col = result.FieldByName(QStringLiteral("QTDE")).Index();
        return !store.IsNull(row, col) && store.Int(row, col) > 0;
    };
    result.SetFilter(comQtde);
    EXPECT_TRUE(result.Filtered());
    EXPECT_EQ(result.FieldByName(QStringLiteral("ID")).AsInteger(), 13);
    // Going to the last row reads the result to its end; before that RecordCount need not be the
    // full count.
    result.Last();
    EXPECT_EQ(result.RecordCount(), 40);
    EXPECT_EQ(Column(result, "ID").mid(0, 4), (QStringList{"10", "11", "13", "14"}));
    result.First();
    EXPECT_THROW(result.Edit(), EDatabaseError);
    EXPECT_THROW(result.Delete(), EDatabaseError);
    EXPECT_THROW(result.Append(), EDatabaseError);

    result.Close();
    result.Open();
    EXPECT_EQ(result.FieldByName(QStringLiteral("ID")).AsInteger(), 10);
    result.Locate(QStringLiteral("ID"), 14);
    result.SetFilter(nullptr);
    EXPECT_EQ(result.FieldByName(QStringLiteral("ID")).AsInteger(), 14);
    result.Last();
    EXPECT_EQ(result.RecordCount(), 60);
    EXPECT_EQ(Column(result, "ID").mid(0, 4), (QStringList{"10", "11", "12", "13"}));
    // A current row the filter hides gives way to the first row shown.
    result.Locate(QStringLiteral("ID"), 12);
    // ID 12 has QTDE 0, so the cursor falls back to ID 10.
    result.SetFilter(comQtde);
    EXPECT_EQ(result.FieldByName(QStringLiteral("ID")).AsInteger(), 10);
}

}  // namespace
