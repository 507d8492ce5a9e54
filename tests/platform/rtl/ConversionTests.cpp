/*
 * Checks the conversions between text and numbers, booleans, dates and variants in the shop's
 * Brazilian notation: decimal comma, day before month, Portuguese names and messages. Most tests
 * walk a table of inputs and expected results, so one failing row does not stop the rest, and the
 * row is named in the failure. Texts that must be refused go through one shared helper, which
 * compares the whole error message. The Def variants are checked to return their fallback instead
 * of raising.
 */
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"

#include <gtest/gtest.h>

namespace {

// Runs `convert` on each bad text and checks the run time's message.
template <class Convert>
void ExpectConvertErrors(std::initializer_list<const char*> texts, Convert convert, const char* messageTail)
{
    for (const char* text : texts) {
        try {
            // The result is dropped, since only the exception matters here. An exception of a type
            // other than EConvertError is not caught and fails the calling test.
            convert(QString::fromUtf8(text));
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& e) {
            // The message starts with the refused text in quotes, exactly as given: for "1,5x" it
            // is '1,5x' followed by the tail. An empty text gives a pair of quotes with nothing
            // between.
            EXPECT_EQ(e.Message().toStdString(), "'" + std::string(text) + "' " + messageTail);
        }
    }
}

TEST(StrToFloat, ReadsTheDecimalCommaOnly)
{
    // Spaces on both sides are accepted, and the digit before the comma may be missing: ",5" is
    // 0.5.
    const std::pair<const char*, double> cases[] = {
        {"1,5", 1.5}, {" -2,25 ", -2.25}, {"+3", 3}, {"1E3", 1000}, {",5", 0.5}, {"1,5e-2", 0.015}, {"0", 0},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_DOUBLE_EQ(StrToFloat(text), expected) << text;
    // A point is refused even as a thousands separator, so "1.234,5" is an error and is not read
    // as 1234.5.
    ExpectConvertErrors({"1.5", "1.234,5", "", "abc", "1,5x", "e5", "1e", "-"}, StrToFloat,
                        "não é um número válido");
    EXPECT_DOUBLE_EQ(StrToFloatDef("x", 7.5), 7.5);
}

TEST(StrToInt, ReadsDecimalAndHexadecimal)
{
    // Hexadecimal takes all 32 bits as a pattern, so $FFFFFFFF is -1, while decimal stops at
    // 2147483647. The lowest int is written as a subtraction because 2147483648 does not fit an
    // int literal.
    const std::pair<const char*, int> cases[] = {
        {"123", 123},       {" 42", 42},         {"-17", -17},      {"+8", 8},
        {"$1F", 31},        {"0x1F", 31},        {"0X1f", 31},      {"-$10", -16},
        {"$FFFFFFFF", -1},  {"2147483647", 2147483647},             {"-2147483648", -2147483647 - 1},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(StrToInt(text), expected) << text;
    // Unlike StrToFloat, a trailing space is an error: " 42" is read but "12 " is not. $100000000
    // needs a 33rd bit.
    ExpectConvertErrors({"2147483648", "12 ", "", "1,5", "abc", "$", "0x", "$100000000"}, StrToInt,
                        "não é um número inteiro válido");
    EXPECT_EQ(StrToIntDef("x", -1), -1);
    EXPECT_EQ(StrToInt64("9223372036854775807"), Q_INT64_C(9223372036854775807));
    // With 64 bits the same text no longer fills the sign bit, so it stays positive.
    EXPECT_EQ(StrToInt64("$FFFFFFFF"), Q_INT64_C(4294967295));
    // One above the largest qint64: overflow counts as bad text and yields the fallback.
    EXPECT_EQ(StrToInt64Def("9223372036854775808", 5), 5);
    EXPECT_EQ(IntToStr(-5).toStdString(), "-5");
    EXPECT_EQ(IntToHex(255, 4).toStdString(), "00FF");
}

TEST(StrToBool, ReadsWordsAndNumbers)
{
    // Numbers count as well as words: whatever is not zero is true, and "0,0" shows that the
    // decimal comma is understood.
    const std::pair<const char*, bool> cases[] = {
        {"True", true}, {"false", false}, {"T", true}, {"f", false}, {"Y", true},  {"N", false},
        {"yes", true},  {"No", false},    {"1", true}, {"0", false}, {"-1", true}, {"0,0", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(StrToBool(text), expected) << text;
    ExpectConvertErrors({"talvez", ""}, StrToBool, "não é um valor lógico válido");
    // Without the second argument the result is a number, -1 for true; with it, a word.
    EXPECT_EQ(BoolToStr(true).toStdString(), "-1");
    EXPECT_EQ(BoolToStr(false, true).toStdString(), "False");
}

TEST(FormatDateTime, WritesEachToken)
{
    const QDateTime moment(QDate(2024, 3, 5), QTime(14, 7, 9, 45));  // a Tuesday
    // The letters mm mean the month, except after an hour, where they mean minutes: "dd/mm" gives
    // 05/03 but "hh:mm" gives 14:07. Quoted text is copied as it stands, and an empty format acts
    // like "c".
    const std::pair<const char*, const char*> cases[] = {
        {"dd/mm/yyyy hh:nn:ss,zzz", "05/03/2024 14:07:09,045"},
        {"yyyymmddhhnnss", "20240305140709"},
        {"d/m/yy", "5/3/24"},
        {"ddd, dddd", "ter, terça-feira"},
        {"mmm mmmm", "mar março"},
        {"hh:mm", "14:07"},
        {"h:nn am/pm", "2:07 pm"},
        {"h:nn ampm", "2:07 PM"},
        {"ddddd", "05/03/2024"},
        {"dddddd", "terça-feira, 5 de março de 2024"},
        {"c", "05/03/2024 14:07:09"},
        {"", "05/03/2024 14:07:09"},
        {"t|tt", "14:07|14:07:09"},
        {"'Data:' dd \"mm\"", "Data: 05 mm"},
    };
    for (const auto& [format, expected] : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(format), moment).toStdString(), expected) << format;

    // For a plain date, "c" leaves the time out instead of writing midnight.
    EXPECT_EQ(FormatDateTime("c", QDate(2024, 3, 5)).toStdString(), "05/03/2024");
    EXPECT_EQ(DateToStr(QDate(2024, 12, 31)).toStdString(), "31/12/2024");
    EXPECT_EQ(DateTimeToStr(moment).toStdString(), "05/03/2024 14:07:09");
    EXPECT_EQ(TimeToStr(moment).toStdString(), "14:07:09");
}

TEST(StrToDate, ReadsDayMonthYear)
{
    // A text without a year takes the current one, so the expected date cannot be a constant.
    const int thisYear = QDate::currentDate().year();
    const std::pair<const char*, QDate> cases[] = {
        {"05/03/2024", QDate(2024, 3, 5)},
        {"5/3/2024", QDate(2024, 3, 5)},
        {" 5/3/24 ", QDate(2024, 3, 5)},
        {"29/02/2024", QDate(2024, 2, 29)},
        {"05/03", QDate(thisYear, 3, 5)},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(StrToDate(text), expected) << text;
    // Days are checked against the calendar: 29/02 passes for 2024, a leap year, and fails for
    // 2023.
    ExpectConvertErrors({"31/02/2024", "29/02/2023", "2024-03-05", "", "05/13/2024", "a/b/c"}, StrToDate,
                        "não é uma data válida");

    // A date alone means midnight, and seconds and milliseconds may be left out.
    const std::pair<const char*, QDateTime> times[] = {
        {"05/03/2024", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"05/03/2024 14:07", QDateTime(QDate(2024, 3, 5), QTime(14, 7))},
        {"05/03/2024 14:07:09,045", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 45))},
        {"05/03/2024 2:07 PM", QDateTime(QDate(2024, 3, 5), QTime(14, 7))},
    };
    for (const auto& [text, expected] : times)
        EXPECT_EQ(StrToDateTime(text), expected) << text;
    ExpectConvertErrors({"05/03/2024 25:00", "05/03/2024 x", "31/02/2024 10:00"}, StrToDateTime,
                        "não é uma data e hora válida");
}

TEST(Strings, TrimAndQuote)
{
    EXPECT_EQ(Trim(" \t a b \n").toStdString(), "a b");
    EXPECT_EQ(TrimLeft("  a ").toStdString(), "a ");
    EXPECT_EQ(TrimRight("  a \r\n").toStdString(), "  a");
    EXPECT_EQ(Trim(" \t ").toStdString(), "");
    // A quote inside the text is doubled, as SQL literals need.
    EXPECT_EQ(QuotedStr("D'Avila").toStdString(), "'D''Avila'");
}

TEST(Variants, ConvertToText)
{
    // Null and unassigned both become an empty text; the other values follow the shop's notation,
    // such as 1,5 for 1.5.
    const std::pair<QVariant, const char*> cases[] = {
        {VarNull(), ""},      {Unassigned(), ""},         {QVariant(1.5), "1,5"},
        {QVariant(true), "True"},                         {QVariant(42), "42"},
        {QVariant(QDate(2024, 3, 5)), "05/03/2024"},      {QVariant(QStringLiteral("ok")), "ok"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(VarToStr(value).toStdString(), expected) << expected;
    // The fallback replaces a null, which VarToStr would turn into an empty text.
    EXPECT_EQ(VarToStrDef(VarNull(), "-").toStdString(), "-");
}

}  // namespace
