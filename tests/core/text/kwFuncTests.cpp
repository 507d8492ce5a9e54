/*
 * Checks a library of text routines: character classes, searching by position, wrapping and
 * justifying, writing numbers and names, and a reversible scrambling of text. Positions count from
 * 1 and 0 means not found. The scrambling depends on a table of rotations shared by its callers,
 * so the last test, which replaces the table, has to put the default back.
 */
#include "core/text/kwFunc.h"
#include "core/errors/Errors.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

TEST(kwFunc, ClassifiesCharacters)
{
    // The letter class is its own set, not the Unicode one: a blank counts as a letter, and so do
    // several accented characters, but "ü" does not.
    const std::tuple<char16_t, bool, bool, bool> cases[] = {
        // character, letter, digit, control
        {u'a', true, false, false},  {u'Z', true, false, false}, {u'Ç', true, false, false},
        {u'ú', true, false, false},  {u'õ', true, false, false}, {u' ', true, false, false},
        {u'ü', false, false, false}, {u'-', false, false, false}, {u'5', false, true, false},
        {u'\t', false, false, true}, {u'\x1f', false, false, true},
    };
    for (const auto& [ch, letter, digit, control] : cases) {
        EXPECT_EQ(IsLetter(ch), letter) << int(ch);
        EXPECT_EQ(IsDigit(ch), digit) << int(ch);
        EXPECT_EQ(IsLetterOrDigit(ch), letter || digit) << int(ch);
        EXPECT_EQ(IsControlChar(ch), control) << int(ch);
    }
    EXPECT_TRUE(IsCharInSet(u'x', TCharSet::Of(u"xyz")));
    // This character lies outside the 8-bit range and must simply not be found.
    EXPECT_FALSE(IsCharInSet(u'ŕ', TCharSet::Of(u"xyz")));
}

TEST(kwFunc, FindsAndCopiesByPosition)
{
    // A start just past the end gives an empty text, not an error.
    EXPECT_EQ(CopyFrom("abc", 4).toStdString(), "");
    EXPECT_EQ(CopyFrom("abc", 2).toStdString(), "bc");
    EXPECT_EQ(CopyFrom("abc", 1).toStdString(), "abc");

    // The result counts from the start of the text, not from the start of the search: "b" sought
    // in "abab" from 3 gives 4. A start of 0 finds nothing, and "ab" from 4 fails because a single
    // character is left.
    const std::tuple<const char*, const char*, int, int> posFrom[] = {
        {"b", "abab", 3, 4}, {"b", "abab", 1, 2}, {"b", "abab", 0, 0}, {"x", "abab", 1, 0},
        {"b", "ab", 2, 2},   {"ab", "abab", 3, 3}, {"ab", "abab", 4, 0},
    };
    for (const auto& [sub, text, from, expected] : posFrom)
        EXPECT_EQ(PosFrom(sub, text, from), expected) << sub << " in " << text << " from " << from;

    // Searches backwards. A match may begin at the start position at the latest, so "ab" from 3
    // gives 3 and from 2 gives 1, while from 1 it gives 0. A start of -1 means the end of the
    // text, as does one beyond it such as 9, while 0 and -2 find nothing. An empty text is not
    // found either.
    const std::tuple<const char*, const char*, int, int> lastPos[] = {
        {"b", "abab", -1, 4}, {"b", "abab", 3, 2},  {"", "abab", -1, 0}, {"b", "abab", 0, 0},
        {"b", "abab", -2, 0}, {"ab", "abab", 1, 0}, {"ab", "abab", 3, 3}, {"ab", "abab", 2, 1},
        {"x", "abab", -1, 0}, {"b", "abab", 9, 4},
    };
    for (const auto& [sub, text, start, expected] : lastPos)
        EXPECT_EQ(LastPos(sub, text, start), expected) << sub << " in " << text << " before " << start;
}

struct LinesCase {
    const char* text;
    // The most characters a line may hold, counting the blank at its end.
    int width;
    // Read by the justify test alone. The wrap test leaves it unused.
    bool normalize;
    QStringList expected;
};

TEST(kwFunc, WrapsAtBlanks)
{
    // A line breaks after the last blank that fits and keeps that blank, so "aaa bbb ccc" at width
    // 5 starts with "aaa " of four characters. A word longer than the width is cut at the width,
    // and a width of 0 gives no lines at all.
    const LinesCase cases[] = {
        {"aaa bbb ccc", 5, false, {"aaa ", "bbb ", "ccc"}},
        {"abcdefgh", 3, false, {"abc", "def", "gh"}},
        {"aaaa bbb", 5, false, {"aaaa ", "bbb"}},
        {"abc", 5, false, {"abc"}},
        {"ab cd", 0, false, {}},
    };
    for (const auto& c : cases) {
        QStringList lines;
        WrapText(c.text, lines, c.width);
        EXPECT_EQ(lines, c.expected) << c.text;
    }
}

TEST(kwFunc, JustifiesEveryLineButTheLast)
{
    // Lines are filled to the width by widening their blanks. At width 10, "um dois " has 8
    // characters and two blanks, so each blank grows by one. "tres " has a single blank, which
    // takes all five missing characters. In the third case a line break is dropped without leaving
    // a blank, so "bbb" and "ccc" join into one word that is cut after five characters.
    const LinesCase cases[] = {
        {"aaa bbb ccc", 5, false, {"aaa  ", "bbb  ", "ccc"}},
        {"um dois tres quatro", 10, false, {"um  dois  ", "tres      ", "quatro"}},
        {"  aaa   bbb\r\nccc ", 5, true, {"aaa  ", "bbbcc", "c"}},
        {"abc", 10, false, {"abc"}},
    };
    for (const auto& c : cases) {
        // The line already in the list must survive, which shows that JustifyText appends to it.
        QStringList lines{"antes"};
        JustifyText(c.text, lines, c.width, c.normalize);
        EXPECT_EQ(lines, QStringList{"antes"} + c.expected) << c.text;
    }
    EXPECT_EQ(NormalizeBlanks("  a  b\r\n c  ").toStdString(), "a b c");
}

TEST(kwFunc, WritesNumbersAndNames)
{
    // ZeroPad counts digits without the sign and does not shorten longer numbers. FormatNumber has
    // two overloads told apart by argument type: value then decimals, or decimals then value.
    // ProperCase, unlike TString::Capitalize, does not start a new word after an underscore.
    // IncludeBackslash adds a forward slash when there is none at the end.
    const std::pair<QString, const char*> cases[] = {
        {ZeroPad(42, 5), "00042"},
        {ZeroPad(-42, 5), "-00042"},
        {ZeroPad(123456, 3), "123456"},
        {FormatNumber(1234.5, 2), "1.234,50"},
        {FormatNumber(1234567.891, 0), "1.234.568"},
        {FormatNumber(-0.5, 1), "-0,5"},
        {FormatNumber(2, 1234.5), "1.234,50"},
        {OnlyDigits("(11) 98765-4321"), "11987654321"},
        {ProperCase("maria do carmo_souza"), "Maria do Carmo_souza"},
        {IncludeBackslash("/tmp"), "/tmp/"},
        {IncludeBackslash("/tmp/"), "/tmp/"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual.toStdString(), expected);
    EXPECT_EQ(GetExeDir(), QCoreApplication::applicationDirPath() + u'/');
    EXPECT_TRUE(GetTempDir().endsWith(u'/'));
}

TEST(kwFunc, ScrambleIsReversibleAndHidesTheText)
{
    const QString texts[] = {"", "senha", QString::fromUtf8("Açúcar123"), "abcdefghijklmnopqrstuvwxyz0123456789"};
    for (const QString& text : texts) {
        const QString scrambled = ScrambleStr(text);
        EXPECT_EQ(scrambled.size(), text.size());
        // An empty text scrambles to itself, so it cannot take part in this check.
        if (!text.isEmpty())
            EXPECT_NE(scrambled, text);
        EXPECT_EQ(UnscrambleStr(scrambled), text);
        // The reverse order is tested as well: unscrambling text that was not scrambled must also
        // lose nothing.
        EXPECT_EQ(ScrambleStr(UnscrambleStr(text)), text);
    }
    // Every byte of the code page comes back.
    QString all;
    // Code 0 is left out, which makes a text of 255 characters, longer than the rotation table, so
    // the table has to be reused along the way.
    for (int code = 1; code < 256; ++code)
        all += QChar(code);
    EXPECT_EQ(UnscrambleStr(ScrambleStr(all)), all);
}

// The rotations come from the installation setting; a bad table is refused and the current one stays.
TEST(kwFunc, ScrambleRotationsComeFromTheSetting)
{
    // Nine characters, as many as the table has rotations.
    const QString senha = QStringLiteral("senha123!");
    const QString padrao = ScrambleStr(senha);
    EXPECT_EQ(DefaultScrambleRotations(), QStringLiteral("3,5,1,6,2,7,4,1,5"));

    // The blank after the first comma shows that spaces around the numbers are accepted.
    SetScrambleRotations(QStringLiteral("1, 2,3,4,5,6,7,1,2"));
    const QString outra = ScrambleStr(senha);
    EXPECT_NE(outra, padrao);
    EXPECT_EQ(UnscrambleStr(outra), senha);
    // The first character is rotated left by 2 bits, not by the 1 that opens the table: "s" is
    // 0x73, its shifted part is 0xCC, and the two top bits come back as 0x01, giving 0xCD.
    EXPECT_EQ(static_cast<quint8>(outra.at(0).toLatin1()), quint8((quint8('s') << 2) | (quint8('s') >> 6)));

    // A table needs exactly nine numbers from 1 to 7. The rows are, in order, empty, too short,
    // with an 8, with a 0, with a letter and too long. A byte rotated by 0 or 8 bits would stay as
    // it was.
    const QString invalid[] = {"", "1,2,3", "1,2,3,4,5,6,7,8,1", "0,2,3,4,5,6,7,1,2", "a,2,3,4,5,6,7,1,2",
                               "1,2,3,4,5,6,7,1,2,3"};
    for (const QString& table : invalid) {
        EXPECT_THROW(SetScrambleRotations(table), EArgumentoInvalido) << table.toStdString();
        // Compared with the result of the table set above, not the default one, so a refused table
        // must leave the current one untouched.
        EXPECT_EQ(ScrambleStr(senha), outra);
    }
    // The table outlives this test, so it is put back for later users. The checks above are
    // non-fatal, so this line is reached even when one of them fails.
    SetScrambleRotations(DefaultScrambleRotations());
    EXPECT_EQ(ScrambleStr(senha), padrao);
}

}  // namespace
