/*
 * Checks static text helpers with tables of inputs and expected results: padding, cutting and
 * repeating, capitalizing names, splitting at a regular expression, and reading dates by pattern.
 * Results are mostly compared as UTF-8 strings, so accented letters are covered too. Bad patterns
 * and impossible dates must raise an exception instead of giving a default value.
 */
#include "core/text/TString.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

namespace {

TEST(TString, PadsCutsAndRepeats)
{
    // Padding also cuts text that is too long, and the side decides what survives: at width 3,
    // PadLeft keeps the last characters of "12345" and PadRight the first. Asking RightStr for
    // more than there is gives the whole text.
    const std::pair<QString, const char*> cases[] = {
        {TString::PadLeft("12345", 3), "345"},
        {TString::PadRight("12345", 3), "123"},
        {TString::PadLeft("ab", 4), "  ab"},
        {TString::PadRight("ab", 4), "ab  "},
        {TString::PadRight("abc", 3), "abc"},
        {TString::PadLeftWith("7", 3, u'0'), "007"},
        {TString::PadRightWith("ab", 4, u'*'), "ab**"},
        {TString::RightStr("abcdef", 2), "ef"},
        {TString::RightStr("ab", 5), "ab"},
        {TString::RightStr("ab", 0), ""},
        {TString::Replicate("ab", 3), "ababab"},
        {TString::Replicate("ab", 0), ""},
        {TString::FilterChars("a1b2", DigitChars(), true), "12"},
        {TString::FilterChars("a1b2", DigitChars(), false), "ab"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual.toStdString(), expected);
}

TEST(TString, CapitalizesPersonalNames)
{
    // Linking words such as "do" and "da" become lower case except at the start, hence "Do Carmo".
    // An underscore, hyphen or dot starts a new word just as a blank does, and repeated blanks are
    // kept.
    const std::pair<const char*, const char*> cases[] = {
        {"maria do carmo_souza", "Maria do Carmo_Souza"},
        {"DO CARMO", "Do Carmo"},
        {"JOSÉ DA SILVA-SANTOS", "José da Silva-Santos"},
        {"ana DE souza", "Ana de Souza"},
        {"joão.paulo  ÇÃO", "João.Paulo  Ção"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TString::Capitalize(QString::fromUtf8(text)).toStdString(), expected) << text;
}

TEST(TString, SplitsAtARegularExpression)
{
    // The separator is a pattern, so a literal dot has to be escaped.
    EXPECT_EQ(TString::Split(R"(\.)", "Impressora.Porta"), QStringList({"Impressora", "Porta"}));
    // The blanks after a comma belong to the separator and do not reach the parts.
    EXPECT_EQ(TString::Split(R"(,\s*)", "a, b,c"), QStringList({"a", "b", "c"}));
    EXPECT_EQ(TString::Split(R"(\.)", "abc"), QStringList({"abc"}));
    // An unclosed group is not a valid pattern and raises an error instead of returning the text
    // unsplit.
    EXPECT_THROW(TString::Split("(", "abc"), EArgumentException);
}

TEST(TString, ReadsDateTimesByPattern)
{
    // Day zero of the Delphi date type. A pattern with a time alone gives this date.
    const QDate dayZero(1899, 12, 30);
    // Pattern letters work in either case, and minutes are "nn" because "mm" is the month.
    // Two-digit years are placed in a century: 24 becomes 2024 and 99 becomes 1999. Text after the
    // end of the pattern is ignored.
    const std::tuple<const char*, const char*, QDateTime> cases[] = {
        {"2024-03-05", "YYYY-MM-DD", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"14:30", "HH:NN", QDateTime(dayZero, QTime(14, 30))},
        {"2024-03-05T14:30:15,250", "yyyy-mm-ddThh:nn:ss,zzz", QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15, 250))},
        {"20240305", "yyyymmdd", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"05/03/24", "dd/mm/yy", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"05/03/99", "dd/mm/yy", QDateTime(QDate(1999, 3, 5), QTime(0, 0))},
        {"2024-03-05 extra", "yyyy-mm-dd", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
    };
    for (const auto& [text, pattern, expected] : cases)
        EXPECT_EQ(TString::StrToDateTimeFmt(text, pattern), expected) << text;

    // A month of 13, a 30th of February, an hour of 25 and letters in place of digits are refused,
    // not carried over into the next unit.
    const std::pair<const char*, const char*> bad[] = {
        {"2024-13-05", "yyyy-mm-dd"}, {"2024-02-30", "yyyy-mm-dd"}, {"25:00", "hh:nn"}, {"ab", "hh"},
    };
    for (const auto& [text, pattern] : bad)
        EXPECT_THROW(TString::StrToDateTimeFmt(text, pattern), EConvertError) << text;
}

}  // namespace
