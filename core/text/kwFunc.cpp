/*
 * Small free functions: character tests on the shared sets, 1-based searching and copying,
 * wrapping and justifying, number formatting, a reversible byte rotation for stored passwords, and
 * paths and links. JustifyText optionally normalizes blanks, wraps, then widens the lines.
 * ScrambleStr and UnscrambleStr read one process-wide table, so a text comes back only under the
 * amounts it was scrambled with; SetScrambleRotations must run first where the installation's
 * amounts differ from the defaults.
 */
#include "core/text/kwFunc.h"

#include "core/errors/Errors.h"
#include "core/text/TString.h"
#include "platform/rtl/SysUtils.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QStringList>
#include <QUrl>

#include <array>

bool IsCharInSet(QChar ch, const TCharSet& set)
{
    return set.Contains(ch);
}

bool IsLetter(QChar ch)
{
    return LetterChars().Contains(ch);
}

bool IsDigit(QChar ch)
{
    return DigitChars().Contains(ch);
}

bool IsLetterOrDigit(QChar ch)
{
    return IsLetter(ch) || IsDigit(ch);
}

bool IsControlChar(QChar ch)
{
    return ch.unicode() < 32;
}

QString CopyFrom(const QString& text, int from)
{
    if (from > text.size())
        return QString();
    return text.mid(std::max(from, 1) - 1);
}

int PosFrom(const QString& sub, const QString& text, int from)
{
    // A text that ends with `sub` is found from its own position too.
    if (from < 1 || from > text.size() - sub.size() + 1)
        return 0;
    // For "ab" in "abcab" from 2 this gives 4.
    return text.indexOf(sub, from - 1) + 1;
}

int LastPos(const QString& sub, const QString& text, int start)
{
    if (sub.isEmpty() || start == 0 || start < -1)
        return 0;
    // -1 asks for a search from the end; any other start is the last position where a match may
    // begin. A blank sought in "a b c" from 3 is found at 2.
    if (start == -1)
        start = text.size();
    if (start < sub.size())
        return 0;
    // A match cannot begin later than this: a sub of 3 in a text of 10 begins at 8 at the latest.
    const int lastBegin = std::min(start, static_cast<int>(text.size() - sub.size() + 1));
    if (lastBegin < 1)
        return 0;
    return text.lastIndexOf(sub, lastBegin - 1) + 1;
}

void WrapText(const QString& text, QStringList& lines, int width)
{
    // No line is added for such a width; a cut of 0 would never shorten rest and the loop would
    // not end.
    if (width <= 0)
        return;
    QString rest = text;
    while (rest.size() > width) {
        int cut = width;
        // The blank stays on the line it closes: "aaa bbb" at width 5 gives "aaa " and "bbb". A
        // word with no blank before it is cut at the width.
        if (rest[width - 1] != u' ') {
            const int blank = LastPos(QStringLiteral(" "), rest, width);
            if (blank > 0)
                cut = blank;
        }
        lines << rest.left(cut);
        rest.remove(0, cut);
    }
    // Runs for an empty text too, which gives one empty line.
    lines << rest;
}

QString NormalizeBlanks(const QString& text)
{
    QString out = Trim(text);
    out.remove(QStringLiteral("\r\n"));
    QString collapsed;
    collapsed.reserve(out.size());
    // A blank is copied only when the output does not already end in one, so a run of them shrinks
    // to one.
    for (const QChar ch : out)
        if (ch != u' ' || !collapsed.endsWith(u' '))
            collapsed += ch;
    return collapsed;
}

namespace {

// Widens a line to `width` by doubling blanks from its last blank leftwards, round and round.
QString WidenLine(QString line, int width)
{
    const int lastBlank = line.lastIndexOf(u' ');
    if (lastBlank < 0)
        return line;
    int pos = lastBlank;  // 0-based position of the blank to double
    // "a b c" to 8 gains a blank in the last gap, then in the first, then in the last again,
    // giving gaps of 2 and 3.
    while (line.size() < width) {
        line.insert(pos + 1, u' ');
        int p = pos;
        // Steps over the whole gap and then over the word before it, landing on the last blank of
        // the next gap to the left.
        while (p >= 0 && line[p] == u' ')
            --p;
        while (p >= 0 && line[p] != u' ')
            --p;
        // Past the first gap the round restarts at the right; the last blank is looked up again
        // because the insertions have moved it.
        pos = p >= 0 ? p : line.lastIndexOf(u' ');
    }
    return line;
}

}  // namespace

void JustifyText(const QString& text, QStringList& lines, int width, bool normalize)
{
    QStringList wrapped;
    WrapText(normalize ? NormalizeBlanks(text) : text, wrapped, width);
    // The last line keeps its wrapped width.
    for (int i = 0; i + 1 < wrapped.size(); ++i)
        wrapped[i] = WidenLine(wrapped[i], width);
    lines << wrapped;
}

QString ProperCase(const QString& text)
{
    // No underscore here, unlike TString::Capitalize: "ana_maria" gives "Ana_maria".
    static const TCharSet separators = TCharSet::Of(u" -.");
    return TString::CapitalizeWith(text, separators);
}

QString ZeroPad(qint64 value, int width)
{
    // The width serves as the precision too, which is what adds the zeros: 42 at 5 gives 00042.
    return Format(QStringLiteral("%*.*d"), {width, width, value});
}

QString FormatNumber(double value, int decimals)
{
    return Format(QStringLiteral("%.*n"), {decimals, value});
}

QString OnlyDigits(const QString& text)
{
    return TString::FilterChars(text, DigitChars(), true);
}

namespace {

// Rotation of each byte by its position. The amounts must equal those of the sibling programs that
// share the database, or the passwords they store cannot be read here (and the reverse): the
// installation setting holds them, and these are the amounts until it is read.
constexpr std::array<int, 9> kDefaultScrambleRotations = {3, 5, 1, 6, 2, 7, 4, 1, 5};

std::array<int, 9>& ScrambleRotations()
{
    static std::array<int, 9> rotations = kDefaultScrambleRotations;
    return rotations;
}

QString Rotate(const QString& text, bool left)
{
    // The text must be Latin-1: other characters are lost in this conversion and cannot be brought
    // back.
    QByteArray bytes = text.toLatin1();
    for (int i = 0; i < bytes.size(); ++i) {
        // The first byte takes entry 1 and the ninth entry 0. Stored texts depend on this order as
        // much as on the amounts.
        const int amount = ScrambleRotations()[static_cast<size_t>((i + 1) % 9)];
        const auto byte = static_cast<quint8>(bytes[i]);
        // Turning left by 8 - amount undoes a turn by amount: with 5, 0x41 becomes 0x28, and 3
        // more steps give 0x41 again.
        const int shift = left ? amount : 8 - amount;
        bytes[i] = static_cast<char>(static_cast<quint8>((byte << shift) | (byte >> (8 - shift))));
    }
    return QString::fromLatin1(bytes);
}

}  // namespace

QString DefaultScrambleRotations()
{
    QStringList amounts;
    for (const int amount : kDefaultScrambleRotations)
        amounts << QString::number(amount);
    return amounts.join(u',');
}

void SetScrambleRotations(const QString& text)
{
    const QStringList parts = text.split(u',');
    // Filled apart from the live table, which is replaced only after all nine amounts pass, so a
    // bad text changes nothing.
    std::array<int, 9> rotations{};
    bool valid = parts.size() == int(rotations.size());
    for (qsizetype i = 0; valid && i < parts.size(); ++i) {
        bool ok = false;
        rotations[static_cast<size_t>(i)] = parts[i].trimmed().toInt(&ok);
        // 0 or 8 would leave a byte as it was, and a larger amount would make a shift count
        // negative.
        valid = ok && rotations[static_cast<size_t>(i)] >= 1 && rotations[static_cast<size_t>(i)] <= 7;
    }
    if (!valid)
        throw EArgumentoInvalido(
            QStringLiteral("Tabela de embaralhamento de senhas inválida: \"%1\" (nove números de 1 a 7, separados por vírgula)").arg(text));
    ScrambleRotations() = rotations;
}

QString ScrambleStr(const QString& text)
{
    return Rotate(text, true);
}

QString UnscrambleStr(const QString& text)
{
    return Rotate(text, false);
}

QString GetExeDir()
{
    return IncludeBackslash(QCoreApplication::applicationDirPath());
}

QString GetTempDir()
{
    return IncludeBackslash(QDir::tempPath()).left(260);
}

QString IncludeBackslash(const QString& path)
{
    // The separator is a forward slash, whatever the name says, and is not doubled; an empty path
    // becomes "/".
    if (path.endsWith(u'/'))
        return path;
    return path + u'/';
}

void OpenMailTo(const QString& address)
{
    // The address goes in as the path only, so it cannot add headers or attachments to the message.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address, QUrl::DecodedMode);
    QDesktopServices::openUrl(url);
}

void OpenURL(const QString& address)
{
    // fromUserInput supplies a missing scheme, so a bare host name opens too.
    QDesktopServices::openUrl(QUrl::fromUserInput(address));
}
