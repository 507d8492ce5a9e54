/*
 * Reads single columns back from one-row selects on the fixture's connection and checks the exact
 * value that reaches the caller. Numbers are compared without tolerance, and raw text byte by
 * byte, padding included.
 */
#include "IBFixture.h"

#include <string_view>

namespace {

class IBColumnReadTest : public IBFixture {
protected:
    // Runs a one-row select and leaves its cursor on that row.
    TIBSQL& Select(const QString& sql)
    {
        // Replacing the pointer destroys the statement before it, so a reference from an earlier
        // call must not be used after this one.
        select_ = std::make_unique<TIBSQL>(db.get(), tr.get());
        select_->SetSQL(sql);
        select_->ExecQuery();
        return *select_;
    }
    std::unique_ptr<TIBSQL> select_;
};

// A NUMERIC reads as the double nearest to its decimal value, the same as the literal in code.
TEST_F(IBColumnReadTest, NumericReadsAsTheNearestDouble)
{
    struct Case {
        const char* text;
        const char* type;
        double expected;
    };
    // 0.3 as numeric(9,1) is held as the integer 3 with one decimal place: 3 * 0.1 gives
    // 0.30000000000000004, while 3 / 10 gives the literal's 0.3.
    const Case cases[] = {
        {"0.3", "numeric(9,1)", 0.3},          {"1.1", "numeric(9,1)", 1.1},
        {"0.07", "numeric(18,2)", 0.07},       {"-123.4567", "numeric(15,4)", -123.4567},
        {"9999.99", "numeric(9,2)", 9999.99},  {"0.000123", "decimal(18,6)", 0.000123},
        {"42", "numeric(9,0)", 42.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TIBSQL& select = Select(QStringLiteral("select cast('%1' as %2) from rdb$database")
                                    .arg(QLatin1String(c.text), QLatin1String(c.type)));
        EXPECT_EQ(select.Fields()[0].AsDouble(), c.expected);
        EXPECT_EQ(select.Fields()[0].AsVariant().toDouble(), c.expected);
    }
}

TEST_F(IBColumnReadTest, RawTextGivesTheBytesInTheRowBuffer)
{
    TIBSQL& select = Select(QStringLiteral(
        "select cast('ab' as char(4)), cast('Ação' as varchar(10)), cast(null as varchar(5)), "
        "cast(12.5 as numeric(9,2)), cast(1.5 as double precision) from rdb$database"));
    const TIBXSQLDA& f = select.Fields();

    // A char(4) is padded with blanks to its full length, and the raw text keeps them.
    EXPECT_EQ(f[0].RawText(), std::string_view("ab  "));
    // The accented letters arrive as one Latin-1 byte each, so the text is four bytes long.
    EXPECT_EQ(f[1].RawText(), std::string_view("A\xE7\xE3o"));
    EXPECT_TRUE(f[2].RawText().empty());
    EXPECT_TRUE(f[3].RawText().empty());  // not a text
    EXPECT_TRUE(f[4].RawText().empty());
}

}  // namespace
