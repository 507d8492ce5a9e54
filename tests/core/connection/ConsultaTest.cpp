/*
 * Tests the query object that the program's code works with: its statement text, parameters, row
 * counts, client-side edits and lifetime. Most tests take a query from ConsultaFactory, which runs
 * on the global Connection, set its text, open or execute it and compare with the fixture's three
 * people. Edits pass through three stages, Post, ApplyUpdates and commit, and the tests check what
 * is lost when a later stage is missing. The last test needs no database, since it only compares
 * generated text.
 */
#include "ConnectionFixture.h"

#include "core/connection/ConsultaFactory.h"
#include "core/connection/kwIBQuery.h"

namespace {

using ConsultaTest = ConnectionFixture;

// Returned closed, so the caller decides when to open it. The order by ID is what makes one Next
// land on ID 2.
IConsultaPtr Pessoas()
{
    IConsultaPtr query = ConsultaFactory()->CreateConsulta();
    query->GetSQL().SetText(QStringLiteral("select ID, ANOME, ACIDADE from PESSOA_TESTE order by ID"));
    return query;
}

TEST_F(ConsultaTest, SetSQLKeepsAnOpenResultOnlyForTheSameText)
{
    IConsultaPtr query = Pessoas();
    query->Open();
    query->Next();
    // Setting identical lines is a no-op: the result stays open and the cursor stays on the second
    // row.
    query->SetSQL(query->GetSQL().Lines());
    EXPECT_TRUE(query->DataSet().Active());
    EXPECT_EQ(query->FieldByName(QStringLiteral("ID")).AsInteger(), 2);

    // Different text closes the result at once, and the caller must open it again to get rows of
    // the new statement.
    query->SetSQL({QStringLiteral("select ID from PESSOA_TESTE"), QStringLiteral("where ID = 3")});
    EXPECT_FALSE(query->DataSet().Active());
    query->Open();
    EXPECT_EQ(query->GetFieldValue(QStringLiteral("ID")).toInt(), 3);
}

TEST_F(ConsultaTest, EveryLineAddedClosesTheResultAndBecomesTheCommandText)
{
    // The lines are chosen so that the text is a complete statement after each addition and can be
    // opened every time. Each pass therefore adds to an open query, except the first. The last
    // line reverses the order, so the first row becomes ID 3.
    IConsultaPtr query = ConsultaFactory()->CreateConsulta();
    const QStringList lines = {QStringLiteral("select ID from PESSOA_TESTE"), QStringLiteral("where ID > 1"),
                               QStringLiteral("order by ID desc")};
    QString expected;
    for (const QString& line : lines) {
        query->GetSQL().Add(line);
        expected += line + u'\n';
        EXPECT_FALSE(query->DataSet().Active());
        EXPECT_EQ(query->DataSet().CommandText(), expected);
        query->Open();
    }
    EXPECT_EQ(query->FieldByName(QStringLiteral("ID")).AsInteger(), 3);
}

TEST_F(ConsultaTest, RowsAffectedCountsTheLastExecute)
{
    IConsultaPtr update = ConsultaFactory()->CreateConsulta();
    EXPECT_EQ(update->RowsAffected(), 0);
    const struct {
        QString uf;
        int rows;
    } cases[] = {{QStringLiteral("CE"), 2}, {QStringLiteral("PB"), 0}, {QString(), 3}};
    // One parameter fills both places. CE matches Ana and Bruno; PB matches nobody; null makes the
    // equality unknown but the second test true, so all 3 rows change. The cast gives the
    // parameter a type where it is only tested for null. Since AUF is never changed, the earlier
    // passes do not affect later counts.
    update->GetSQL().SetText(
        QStringLiteral("update PESSOA_TESTE set ACIDADE = 'X' where AUF = :uf or cast(:uf as char(2)) is null"));
    for (const auto& c : cases) {
        if (c.uf.isEmpty())
            update->ParamByName(QStringLiteral("uf")).Clear();
        else
            update->ParamByName(QStringLiteral("uf")).SetAsString(c.uf);
        update->Execute();
        EXPECT_EQ(update->RowsAffected(), c.rows) << c.uf.toStdString();
    }
}

TEST_F(ConsultaTest, ValuesTravelAsParametersAndClientChangesApplyInTheBoundTransaction)
{
    IConnectionSessionPtr session = Connection().NewSession();
    session->StartTransaction();
    IConsultaPtr query = session->CreateConsulta();
    query->GetSQL().SetText(QStringLiteral("select ID, ANOME from PESSOA_TESTE where ANOME = :nome"));
    // Pasted into the text, this would turn the condition into one that is true for every row. As
    // a parameter it is just a name nobody has, so the result is empty.
    query->ParamByName(QStringLiteral("nome")).SetAsString(QStringLiteral("Ana' or '1'='1"));
    query->Open();
    EXPECT_TRUE(query->IsEmpty());

    query->ParamByName(QStringLiteral("nome")).SetAsString(QStringLiteral("Ana"));
    // The open result does not follow a changed parameter; closing and opening runs the statement
    // with the new value.
    query->Close();
    query->Open();
    ASSERT_FALSE(query->IsEmpty());
    query->Edit();
    query->SetFieldValue(QStringLiteral("ANOME"), QStringLiteral("Ana d'Ávila"));
    query->Post();
    // Sends the posted edit to the database inside the session's transaction. Another connection
    // still finds nothing until Commit.
    EXPECT_EQ(query->ApplyUpdates(), 0);
    EXPECT_EQ(Count(QStringLiteral("ANOME = 'Ana d''Ávila'")), 0);
    session->Commit();
    EXPECT_EQ(Count(QStringLiteral("ANOME = 'Ana d''Ávila'")), 1);
}

TEST_F(ConsultaTest, SelectBuilderWritesTheStatementLines)
{
    IConsultaPtr query = ConsultaFactory()->CreateConsulta();
    ISQLObjPtr builder = query->GetSQLObj();
    builder->SetFields(QStringLiteral("ID, ANOME"));
    builder->SetFrom(QStringLiteral("PESSOA_TESTE"));
    builder->Conditions().append(QStringLiteral("AUF = :uf"));
    builder->SetOrderBy(QStringLiteral("ID desc"));
    builder->Build();
    // The builder separates its lines with carriage return and line feed, so these are stripped
    // and blank lines dropped before comparing with the query's own lines.
    EXPECT_EQ(query->GetSQL().Lines(), builder->GetSQL().remove(u'\r').split(u'\n', Qt::SkipEmptyParts));
    query->ParamByName(QStringLiteral("uf")).SetAsString(QStringLiteral("CE"));
    query->Open();
    // CE leaves IDs 1 and 2, and the descending order puts Bruno first.
    EXPECT_EQ(query->FieldByName(QStringLiteral("ANOME")).AsString(), QStringLiteral("Bruno"));
}

TEST_F(ConsultaTest, QueryDroppedWhileOpenFreesItselfAndLosesItsChanges)
{
    // A weak pointer does not keep the query alive, so its expiry proves that nothing else held on
    // to it.
    std::weak_ptr<IConsulta> watch;
    {
        IConsultaPtr query = Pessoas();
        watch = query;
        query->Open();
        query->Edit();
        query->FieldByName(QStringLiteral("ANOME")).SetAsString(QStringLiteral("Perdido"));
        query->Post();
    }
    EXPECT_TRUE(watch.expired());
    // Post alone keeps the edit on the client. Committing here would publish anything that had
    // reached the shared transaction, so the zero count shows that nothing did.
    Connection().GetTransaction()->CommitRetaining();
    EXPECT_EQ(Count(QStringLiteral("ANOME = 'Perdido'")), 0);
}

// Each condition is wrapped in parentheses before being joined with AND, so the "or" inside "b =
// :b or c = 2" cannot swallow "a = 1". Empty clauses leave no line at all, and every line ends
// with carriage return and line feed, the last one included.
TEST(kwIBQueryTest, BuildSQLComposesOneClausePerLine)
{
    const struct {
        bool distinct;
        QStringList where;
        QString groupBy, having, orderBy;
        QString expected;
    } cases[] = {
        {false, {QStringLiteral("PLACA = :placa")}, {}, {}, {},
         QStringLiteral("SELECT ALL *\r\n FROM VEICULOS\r\n WHERE (PLACA = :placa)\r\n")},
        {true, {}, {}, {}, {}, QStringLiteral("SELECT DISTINCT *\r\n FROM VEICULOS\r\n")},
        {false, {QStringLiteral("a = 1"), QStringLiteral("b = :b or c = 2")}, QStringLiteral("MARCA"),
         QStringLiteral("count(*) > 1"), QStringLiteral("MARCA"),
         QStringLiteral("SELECT ALL *\r\n FROM VEICULOS\r\n WHERE (a = 1) AND (b = :b or c = 2)\r\n"
                        " GROUP BY MARCA\r\n HAVING count(*) > 1\r\n ORDER BY MARCA\r\n")},
    };
    for (const auto& c : cases) {
        TkwIBQuery query;
        query.Table = QStringLiteral("VEICULOS");
        query.Distinct = c.distinct;
        query.Where = c.where;
        query.GroupBy = c.groupBy;
        query.Having = c.having;
        query.OrderBy = c.orderBy;
        query.BuildSQL();
        EXPECT_EQ(query.SQL(), c.expected);
    }
}

}  // namespace
