/*
 * Follows parameters from the SQL text to the engine. The parser turns named markers into '?' and
 * lists their names, and the statement tests then set values by name and run against real tables,
 * procedures and a generator. Text crosses to the engine as Latin-1, so the conversion is checked
 * here too.
 */
#include "IBFixture.h"

#include "platform/ib/IBError.h"

namespace {

TEST(ParseParams, ReplacesNamesOutsideLiteralsCommentsAndQuotedNames)
{
    struct Case {
        const char* sql;
        const char* parsed;
        QStringList names;
    };
    // Plain names come back in capitals, while a quoted one keeps its case. A repeated name is
    // listed once per marker, so ':v' twice gives V, V. An unclosed literal or comment runs to the
    // end of the text and hides its markers, and a colon with no name after it stays as it is.
    const Case cases[] = {
        {"select * from t where a = :a and b = :B1", "select * from t where a = ? and b = ?", {"A", "B1"}},
        {"update t set x = :v where y = :v", "update t set x = ? where y = ?", {"V", "V"}},
        {"select ':a' from t where c = :c", "select ':a' from t where c = ?", {"C"}},
        {"select 'it''s :a' from t", "select 'it''s :a' from t", {}},
        {"select \"col:x\" from t -- :y\nwhere z = :z", "select \"col:x\" from t -- :y\nwhere z = ?", {"Z"}},
        {"select /* :a */ 1 from t where w=:w_1$", "select /* :a */ 1 from t where w=?", {"W_1$"}},
        {"select 1 from t where a = :\"Mixed\"", "select 1 from t where a = ?", {"Mixed"}},
        {"select 1 from t where a = 'unterminated :x", "select 1 from t where a = 'unterminated :x", {}},
        {":a||:b", "?||?", {"A", "B"}},
        {"select 1 from t /* open :a", "select 1 from t /* open :a", {}},
        {"select 1 from t -- :a", "select 1 from t -- :a", {}},
        {"select 1 from t where a = :\"open", "select 1 from t where a = ?", {"open"}},
        {"select 'a:' || x from t where y = :", "select 'a:' || x from t where y = :", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        QStringList names;
        EXPECT_EQ(ib::ParseParams(QString::fromUtf8(c.sql), names), QString::fromUtf8(c.parsed));
        EXPECT_EQ(names, c.names);
    }
}

TEST(Latin1, UnmappableCharactersBecomeQuestionMarks)
{
    // The euro sign has no place in Latin-1, so it becomes '?'.
    EXPECT_EQ(ib::ToLatin1(QStringLiteral("Ação €")), QByteArray("A\xe7\xe3o ?"));
    // The length counts bytes, here one per character.
    EXPECT_EQ(ib::FromLatin1("A\xe7\xe3o", 4), QStringLiteral("Ação"));
}

class IBParamsTest : public IBFixture {};

TEST_F(IBParamsTest, AwkwardTextPassesUnchangedAndRepeatedNamesShareTheValue)
{
    Ddl(QStringLiteral("create table textos (id integer, a varchar(100), b varchar(100))"));
    // The quote, the colon and the comment marks would change the statement if the value were
    // pasted into the SQL instead of being sent apart from it.
    const QString tricky = QStringLiteral("O'Brien :x -- não /* é */ comentário ?");

    TIBSQL insert(db.get(), tr.get());
    insert.SetSQL(QStringLiteral("insert into textos (id, a, b) values (:id, :valor, :valor)"));
    // Three markers but two names: both uses of 'valor' are set through one parameter.
    EXPECT_EQ(insert.Params().Count(), 2);
    for (int id = 1; id <= 3; ++id) {
        insert.ParamByName(QStringLiteral("id")).SetAsInteger(id);
        // The name is found whatever its case. The text grows with the id, to 10, 20 and 30
        // characters, so the three rows differ.
        insert.ParamByName(QStringLiteral("VALOR")).SetAsString(tricky.left(10 * id));
        insert.ExecQuery();
    }

    TIBSQL select(db.get(), tr.get());
    select.SetSQL(QStringLiteral("select a, b from textos where a = :valor and b = :valor"));
    select.ParamByName(QStringLiteral("valor")).SetAsString(tricky.left(30));
    select.ExecQuery();
    ASSERT_FALSE(select.Eof());
    EXPECT_EQ(select.Fields()[0].AsString(), tricky.left(30));
    EXPECT_EQ(select.Fields()[1].AsString(), tricky.left(30));
    // Only the row with id 3 holds the 30-character text.
    EXPECT_FALSE(select.Next());
    EXPECT_THROW(select.ParamByName(QStringLiteral("outro")), EIBClientError);
}

TEST_F(IBParamsTest, ProceduresGeneratorsAndRowsAffected)
{
    Ddl(QStringLiteral("create generator gen_teste"));
    Ddl(QStringLiteral("create table itens (id integer, qtd integer)"));
    Ddl(QStringLiteral("create procedure dobro (n integer) returns (r integer) as begin r = n * 2; end"));
    Ddl(QStringLiteral("create procedure serie (n integer) returns (i integer) as begin i = 1; "
                       "while (i <= n) do begin suspend; i = i + 1; end end"));

    TIBSQL gen(db.get(), tr.get());
    gen.SetSQL(QStringLiteral("select gen_id(gen_teste, 1) from rdb$database"));
    gen.ExecQuery();
    const qint64 first = gen.Fields()[0].AsInt64();
    gen.ExecQuery();
    // Running the statement again evaluates gen_id again, which moves the generator by 1. The
    // check is relative, so the generator's starting value does not matter.
    EXPECT_EQ(gen.Fields()[0].AsInt64(), first + 1);

    TIBSQL exec(db.get(), tr.get());
    exec.SetSQL(QStringLiteral("execute procedure dobro :n"));
    exec.ParamByName(QStringLiteral("n")).SetAsInteger(21);
    exec.ExecQuery();
    EXPECT_EQ(exec.SQLStatementType(), TIBSQL::StatementType::ExecProcedure);
    // The output of an executed procedure is read straight from the fields, with no call to Next:
    // 21 * 2 = 42.
    EXPECT_EQ(exec.FieldByName(QStringLiteral("r")).AsInteger(), 42);

    TIBSQL selectable(db.get(), tr.get());
    selectable.SetSQL(QStringLiteral("select i from serie(:n)"));
    selectable.ParamByName(QStringLiteral("n")).SetAsInteger(4);
    selectable.ExecQuery();
    QList<int> values;
    // ExecQuery already stands on the first row, so the loop reads before it moves on; calling
    // Next first would lose the 1.
    for (; !selectable.Eof(); selectable.Next())
        values << selectable.Fields()[0].AsInteger();
    EXPECT_EQ(values, QList<int>({1, 2, 3, 4}));

    Exec(QStringLiteral("insert into itens select i, i * 10 from serie(5)"));
    TIBSQL update(db.get(), tr.get());
    update.SetSQL(QStringLiteral("update itens set qtd = qtd + 1 where id > :id"));
    update.ParamByName(QStringLiteral("id")).SetAsInteger(2);
    update.ExecQuery();
    // The table holds ids 1 to 5, and those above 2 are 3, 4 and 5.
    EXPECT_EQ(update.RowsAffected(), 3);
    update.ParamByName(QStringLiteral("id")).SetAsInteger(99);
    update.ExecQuery();
    // The count belongs to the latest run: the 3 from before does not remain when nothing matches.
    EXPECT_EQ(update.RowsAffected(), 0);
}

}  // namespace
