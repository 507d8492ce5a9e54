/*
 * Checks how numbers become text: Format with its specifiers, FormatFloat with its pictures,
 * FloatToStr and CurrToStr, and AppendPaddedNumber. Tables of inputs and expected texts pin down
 * rounding, padding, signs and separators, and a second Format table pins down the error messages.
 * One test repeats a few conversions under a German C locale and an American Qt locale, and puts
 * both settings back at its end because they are shared by the whole process.
 */
#include "platform/rtl/PaddedNumber.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>

namespace {

// For the error table, `expected` holds the message instead of the formatted text.
struct FormatCase {
    const char* format;
    QVariantList args;
    const char* expected;
};

TEST(Format, WritesEachSpecifierWithTheShopSeparators)
{
    // An index also moves the position for what follows: in "%1:s %s" the second specifier takes
    // argument 2, giving "b c". Each * takes an argument first, so {8, 5, 42} is width 8,
    // precision 5 and value 42. Ties round away from zero: 1.125 gives 1,13 and -2.5 gives -3. For
    // %e the precision counts all significant digits, so "%.3e" writes 1,23 and not 1,235.
    const FormatCase cases[] = {
        {"%d", {42}, "42"},
        {"%D", {-7}, "-7"},
        {"%.6d", {123}, "000123"},
        {"%.6d", {-123}, "-000123"},
        {"[%5d]", {42}, "[   42]"},
        {"[%-5d]", {42}, "[42   ]"},
        {"%d", {Q_INT64_C(9000000000)}, "9000000000"},
        {"%s/%s", {"a", QStringLiteral("ção")}, "a/ção"},
        {"[%-6s]", {"ab"}, "[ab    ]"},
        {"[%6s]", {"ab"}, "[    ab]"},
        {"%.2s", {"abcd"}, "ab"},
        {"%0:s-%1:s-%0:s", {"a", "b"}, "a-b-a"},
        {"%1:s %s", {"a", "b", "c"}, "b c"},
        {"[%*.*d]", {8, 5, 42}, "[   00042]"},
        {"%f", {1234.5}, "1234,50"},
        {"%.2f", {1.125}, "1,13"},
        {"%.0f", {2.5}, "3"},
        {"%.0f", {-2.5}, "-3"},
        {"%.3f", {3}, "3,000"},
        {"%n", {1234567.891}, "1.234.567,89"},
        {"%.0n", {-1234.0}, "-1.234"},
        {"%.2n", {999.999}, "1.000,00"},
        {"%x", {255}, "FF"},
        {"%.4x", {255}, "00FF"},
        {"%x", {-1}, "FFFFFFFF"},
        {"%u", {-1}, "4294967295"},
        {"%e", {1234.5}, "1,23450000000000E+003"},
        {"%.3e", {-0.000123456}, "-1,23E-004"},
        {"%g", {1234.5}, "1234,5"},
        {"%g", {0.5}, "0,5"},
        {"100%%", {}, "100%"},
        {"Pedido %d de %s: %.2f", {12, "Ana", 10.0}, "Pedido 12 de Ana: 10,00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(QString::fromUtf8(c.format), c.args).toStdString(), c.expected) << c.format;
}

TEST(Format, RejectsWrongOrMissingArguments)
{
    // The message quotes only the specifier at fault, not the whole format: "abc %" reports '%'.
    // Types are strict too: %d refuses 1.5, and %s refuses the number 5.
    const FormatCase cases[] = {
        {"%d", {"abc"}, "Formato '%d' inválido ou incompatível com o argumento"},
        {"%d", {1.5}, "Formato '%d' inválido ou incompatível com o argumento"},
        {"%s", {5}, "Formato '%s' inválido ou incompatível com o argumento"},
        {"%.2f", {"1,5"}, "Formato '%.2f' inválido ou incompatível com o argumento"},
        {"%d %d", {1}, "Falta o argumento do formato '%d'"},
        {"%2:s", {"a"}, "Falta o argumento do formato '%2:s'"},
        {"%y", {1}, "Formato '%y' inválido ou incompatível com o argumento"},
        {"abc %", {1}, "Formato '%' inválido ou incompatível com o argumento"},
    };
    for (const auto& c : cases) {
        try {
            Format(QString::fromUtf8(c.format), c.args);
            // Reached only when Format returns normally, so a format wrongly accepted is not
            // passed over in silence.
            ADD_FAILURE() << "no error for " << c.format;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message().toStdString(), c.expected) << c.format;
        }
    }
}

struct FloatCase {
    const char* format;
    double value;
    const char* expected;
};

TEST(FormatFloat, FollowsThePicture)
{
    // Sections stand for positive, negative and zero, and the choice looks at the rounded value:
    // 0.001 under "0.00;;zero" rounds to 0 and takes the third. For the same reason -0.001 loses
    // its minus sign. Digits beyond the picture are kept, so 12345 under "000" is whole. Doubles
    // near 123456789012345678 lie 16 apart, and the nearest one ends in 680.
    const FloatCase cases[] = {
        {"##,###,##0.00", 1234.5, "1.234,50"},
        {"##,###,##0.00", 0, "0,00"},
        {"##,###,##0.00", -1234567.891, "-1.234.567,89"},
        {"##,###,##0.00", 1234567890.5, "1.234.567.890,50"},
        {"0.00", 0.125, "0,13"},
        {"0.00", -0.001, "0,00"},
        {"0.00", 12, "12,00"},
        {"#,##0.###", 1234.5, "1.234,5"},
        {"#,##0.###", 0.0004, "0"},
        {"#.##", 0.5, ",5"},
        {"#", 0, ""},
        {"000", 7, "007"},
        {"000", -7, "-007"},
        {"000", 12345, "12345"},
        {"000", -0.0, "000"},
        {"000", 0.0004, "000"},
        {"000", -0.4, "000"},
        {"000", 6.5, "007"},
        {"000000000000000000", 125000, "000000000000125000"},
        {"000000000000000000", 123456789012345678.0, "123456789012345680"},
        {"0.00;(0.00)", -5.5, "(5,50)"},
        {"0.00;(0.00);'zero'", 0, "zero"},
        {"0.00;;zero", 0.001, "zero"},
        {"0.00E+00", 1234.5, "1,23E+03"},
        {"0.0E-0", 0.00012, "1,2E-4"},
        {"\"R$ \"#,##0.00", 1234.5, "R$ 1.234,50"},
        {"", 1.5, "1,5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.format), c.value).toStdString(), c.expected) << c.format;
}

TEST(FloatToStr, WritesTheShortestFormWithFifteenDigits)
{
    // Fifteen digits hide binary noise: 0.1 + 0.2 is 0.30000000000000004 and comes out as 0,3.
    // 1e15 would need sixteen digits and turns to exponent form, as does 0.00001, while 0.0001 is
    // still written out.
    const std::pair<double, const char*> cases[] = {
        {1.5, "1,5"},           {0.1, "0,1"},         {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},              {100, "100"},
        {-2.5, "-2,5"},         {0, "0"},             {1234567.891, "1234567,891"},
        {123456789012345.0, "123456789012345"},       {1e15, "1E15"},
        {0.0001, "0,0001"},     {0.00001, "1E-5"},    {-1.5e-10, "-1,5E-10"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(FloatToStr(value).toStdString(), expected) << expected;

    // Currency keeps at most four decimals and drops trailing zeros: 10.12345 gives 10,1235, and
    // 0.00004 rounds to 0.
    const std::pair<double, const char*> currencies[] = {
        {10.12345, "10,1235"}, {-2.5, "-2,5"}, {100, "100"}, {0.00004, "0"}, {1234567.8, "1234567,8"},
    };
    for (const auto& [value, expected] : currencies)
        EXPECT_EQ(CurrToStr(value).toStdString(), expected) << expected;
}

// Switches the C library to a German locale, building it in a scratch folder when the machine
// has none compiled; false when that cannot be done here.
bool UseGermanCLocale(QTemporaryDir& scratch)
{
    // A null result means that the locale is not installed, and leaves the current one as it was.
    if (setlocale(LC_ALL, "de_DE.UTF-8"))
        return true;
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                                  QStringLiteral("UTF-8"), scratch.filePath(QStringLiteral("de_DE.UTF-8"))});
    // Also false when localedef is not on the machine, because a process that never started cannot
    // finish.
    if (!localedef.waitForFinished(60000) || localedef.exitCode() != 0)
        return false;
    // glibc looks for compiled locales in LOCPATH, so it must be set before the second attempt.
    // The caller owns the folder, which therefore outlives this function.
    qputenv("LOCPATH", scratch.path().toLocal8Bit());
    return setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

// Neither the C library's locale nor Qt's default locale may leak into the shop's formats.
TEST(Locale, DoesNotChangeTheFormats)
{
    const QLocale savedDefault;
    // With a null pointer setlocale only reports the current setting. The text is copied because
    // later calls may overwrite the C library's buffer.
    const std::string savedC = setlocale(LC_ALL, nullptr);
    QTemporaryDir scratch;
    if (!UseGermanCLocale(scratch))
        GTEST_SKIP() << "no German locale can be made on this machine";
    // Proves that the switch took effect; otherwise the checks below would pass without testing
    // anything.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5");  // the C library now writes German numbers
    // The two locales disagree on the separators, so a leak from either can show: a German one
    // writes month names in German, an American one a decimal point.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    EXPECT_EQ(Format("%.2f|%n|%e|%d", {1234.5, 1234.5, 1.5, 1234567}).toStdString(),
              "1234,50|1.234,50|1,50000000000000E+000|1234567");
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5).toStdString(), "1.234,50");
    EXPECT_EQ(FloatToStr(1234.5).toStdString(), "1234,5");
    EXPECT_DOUBLE_EQ(StrToFloat("1234,5"), 1234.5);
    EXPECT_THROW(StrToFloat("1234.5"), EConvertError);
    EXPECT_EQ(StrToDate("05/03/2024"), QDate(2024, 3, 5));
    EXPECT_EQ(FormatDateTime("dddd, d mmmm", QDate(2024, 3, 5)).toStdString(), "terça-feira, 5 março");

    setlocale(LC_ALL, savedC.c_str());
    QLocale::setDefault(savedDefault);
}

}  // namespace

namespace {

// `digits` is the least width wanted, not a limit.
struct PaddedCase {
    qint64 value;
    int digits;
    const char* expected;
};

}  // namespace

TEST(PaddedNumber, AppendsTheDigitsPaddedOnTheLeftAndNeverCut)
{
    // The minus sign counts towards the width: -42 in 5 gives -0042, whereas Format's "%.6d" pads
    // the digits alone. The largest qint64 has 19 digits and stays whole in a width of 18.
    const PaddedCase cases[] = {
        {0, 1, "0"},
        {0, 4, "0000"},
        {7, 2, "07"},
        {2026, 4, "2026"},
        {12345, 3, "12345"},
        {105000, 18, "000000000000105000"},
        {Q_INT64_C(9223372036854775807), 18, "9223372036854775807"},
        {42, 0, "42"},
        {42, 30, "000000000000000000000000000042"},
        {-42, 5, "-0042"},
    };
    for (const PaddedCase& c : cases) {
        // Starting from a text that is not empty shows that the number is appended and the text
        // before it is kept.
        QString text = QStringLiteral("x");
        AppendPaddedNumber(text, c.value, c.digits);
        EXPECT_EQ(text, QStringLiteral("x") + QLatin1String(c.expected)) << c.value << " " << c.digits;
    }
}
