/*
 * Tests how TSQL composes a select statement from its parts and when it reports a new text.
 * Setters only store parts; Build joins them, stores the result and then calls the change handler
 * if there is one. The composition cases are a table run through one parameterized test, each
 * adjusting a plain select on PRODUTOS.
 */
#include "core/sql/SQLObj.h"

#include <gtest/gtest.h>

namespace {

struct BuildCase {
    const char* name;
    int dialect;
    // Runs after the default fields and table are set, so a case can override them.
    std::function<void(TSQL&)> setUp;
    QString expected;
};

class SQLObjBuild : public ::testing::TestWithParam<BuildCase> {};

TEST_P(SQLObjBuild, ComposesTheParts)
{
    const BuildCase& c = GetParam();
    TSQL sql(c.dialect);
    sql.SetFields(QStringLiteral("*"));
    sql.SetFrom(QStringLiteral("PRODUTOS"));
    c.setUp(sql);
    // Guards the rule that setters leave the text alone until Build is called.
    EXPECT_TRUE(sql.GetSQL().isEmpty());
    sql.Build();
    EXPECT_EQ(sql.GetSQL(), c.expected);
}

// Dialect 0 limits with first and skip, dialect 1 with top and no skip, and dialect 2 drops both.
// A first of 0 is still written, since it differs from no limit, while a skip of 0 is left out.
INSTANTIATE_TEST_SUITE_P(
    Cases, SQLObjBuild,
    ::testing::Values(
        BuildCase{"Plain", 0, [](TSQL&) {}, "select *\r\nfrom PRODUTOS\r\n"},
        BuildCase{"FirstSkipFirebird", 0, [](TSQL& s) { s.SetFirst(10); s.SetSkip(20); },
                  "select first 10 skip 20 *\r\nfrom PRODUTOS\r\n"},
        BuildCase{"TopDialectHasNoSkip", 1, [](TSQL& s) { s.SetFirst(10); s.SetSkip(20); },
                  "select top 10 *\r\nfrom PRODUTOS\r\n"},
        BuildCase{"UnknownDialectNoLimit", 2, [](TSQL& s) { s.SetFirst(10); s.SetSkip(20); },
                  "select *\r\nfrom PRODUTOS\r\n"},
        BuildCase{"FirstZeroSkipZero", 0, [](TSQL& s) { s.SetFirst(0); s.SetSkip(0); },
                  "select first 0 *\r\nfrom PRODUTOS\r\n"},
        BuildCase{"AllParts", 0,
                  [](TSQL& s) {
                      s.SetDistinct(true);
                      s.SetFields(QStringLiteral("acodgrupo, count(*)"));
                      // Each condition gets its own parentheses before being joined with and, so
                      // an or inside one cannot change how the others group.
                      s.Conditions() << QStringLiteral("a = :a") << QStringLiteral("b = :b");
                      s.SetGroupBy(QStringLiteral("acodgrupo"));
                      s.SetHaving(QStringLiteral("count(*) > 1"));
                      s.SetOrderBy(QStringLiteral("2 desc"));
                  },
                  "select distinct acodgrupo, count(*)\r\nfrom PRODUTOS\r\n"
                  "where (a = :a) and (b = :b)\r\ngroup by acodgrupo\r\nhaving count(*) > 1\r\n"
                  "order by 2 desc\r\n"},
        BuildCase{"ConditionsReplaced", 0,
                  [](TSQL& s) {
                      s.Conditions() << QStringLiteral("x = 1");
                      // Setting a list discards what was appended before it, so x = 1 must not
                      // appear.
                      s.SetConditions({QStringLiteral("c = :c")});
                  },
                  "select *\r\nfrom PRODUTOS\r\nwhere (c = :c)\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SQLObj, WhereIsEmptyWithoutConditions)
{
    TSQL sql;
    EXPECT_TRUE(sql.GetWhere().isEmpty());
    // Conditions hands out the live list, and GetWhere follows it without a Build. The result
    // lacks the word where.
    sql.Conditions() << QStringLiteral("a = :a");
    EXPECT_EQ(sql.GetWhere(), QStringLiteral("(a = :a)"));
}

TEST(SQLObj, OnChangeSeesTheNewTextAndTheSender)
{
    TSQL sql;
    sql.SetFields(QStringLiteral("*"));
    sql.SetFrom(QStringLiteral("T"));
    sql.Build();  // no handler: only stores the text
    EXPECT_EQ(sql.GetSQL(), QStringLiteral("select *\r\nfrom T\r\n"));

    QString seen;
    ISQLObj* sender = nullptr;
    // The handler reads the text from its sender, so Build must store the new text before calling
    // it.
    sql.SetOnChange([&](ISQLObj* s) { sender = s; seen = s->GetSQL(); });
    sql.SetFrom(QStringLiteral("U"));
    EXPECT_TRUE(seen.isEmpty());
    sql.Build();
    EXPECT_EQ(sender, &sql);
    EXPECT_EQ(seen, QStringLiteral("select *\r\nfrom U\r\n"));
}

}  // namespace
