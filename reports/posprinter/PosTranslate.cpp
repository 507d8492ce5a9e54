/*
 * Translates a receipt text into the bytes for the printer. Translate flattens the segments,
 * indexes where tags can end and where closing tags stand, then walks the text once from left to
 * right. Switch tags are looked up in tags_, tags with attributes go to ExecuteTag, and elements
 * with content go to ExecuteContent. Whatever is not recognised stays in the text, which is
 * converted to Windows-1252 between the commands.
 */
#include <QHash>
#include <algorithm>
#include <vector>

#include "core/errors/Errors.h"
#include "platform/ini/Cp1252.h"
#include "reports/posprinter/PosAttributes.h"
#include "reports/posprinter/PosPrinter.h"

namespace {

// Accepts ASCII only, so a bracketed word with an accented letter is never a tag and prints as
// written.
bool IsWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

bool IsName(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), IsWordChar);
}

enum class TTagForm { Simple, Closing, Attribute };

// Name holds no slash even for a closing tag; Form tells the two apart. ParseTag may leave it half
// filled when it fails, so each attempt needs a fresh one.
struct TTag {
    TTagForm Form = TTagForm::Simple;
    QString Name;
    TPosAttributes Attributes;
};

// inner: the characters between "<" and ">". A name, then attributes each as one space, a name,
// "=" and a value (digits, or word characters and hyphens in double quotes); or "/" and a name.
bool ParseTag(QStringView inner, TTag& tag)
{
    const qsizetype n = inner.size();
    if (n > 0 && inner[0] == u'/') {
        if (!IsName(inner.mid(1)))
            return false;
        tag.Form = TTagForm::Closing;
        tag.Name = inner.mid(1).toString();
        return true;
    }
    qsizetype i = 0;
    while (i < n && IsWordChar(inner[i]))
        ++i;
    if (i == 0)
        return false;
    tag.Name = inner.left(i).toString();
    // Anything after the name makes this the attribute form, and the loop below must then consume
    // it to the end or reject the tag.
    tag.Form = i == n ? TTagForm::Simple : TTagForm::Attribute;
    while (i < n) {
        // Exactly one space comes before each attribute. A second space or a trailing one leaves
        // an empty key and fails the check below.
        if (inner[i] != u' ')
            return false;
        qsizetype start = ++i;
        while (i < n && IsWordChar(inner[i]))
            ++i;
        if (i == start || i >= n || inner[i] != u'=')
            return false;
        const QString key = inner.mid(start, i - start).toString();
        ++i;
        QString value;
        if (i < n && inner[i] == u'"') {
            start = ++i;
            while (i < n && (IsWordChar(inner[i]) || inner[i] == u'-'))
                ++i;
            if (i == start || i >= n || inner[i] != u'"')
                return false;
            value = inner.mid(start, i - start).toString();
            ++i;
        } else {
            start = i;
            // Unquoted values are digits only: ls=30 is accepted, while cp=pc850 needs quotes. In
            // ls=30x the value ends at the x, which the next round rejects because it is not a
            // space.
            while (i < n && inner[i] >= u'0' && inner[i] <= u'9')
                ++i;
            if (i == start)
                return false;
            value = inner.mid(start, i - start).toString();
        }
        tag.Attributes.Add(key, value);
    }
    return true;
}

bool IsContentName(const QString& name)
{
    static const QStringList names = {QStringLiteral("qrcode"), QStringLiteral("code128"), QStringLiteral("code39"),
                                      QStringLiteral("code93"), QStringLiteral("UPCA"),    QStringLiteral("UPCE"),
                                      QStringLiteral("EAN13"),  QStringLiteral("EAN8"),    QStringLiteral("im")};
    return names.contains(name);
}

bool KeysWithin(const TPosAttributes& attributes, const QString& allowed)
{
    for (const auto& item : attributes.Items())
        if (!allowed.contains(item.first))
            return false;
    return true;
}

// Low byte first: 576 is 0x0240 and is appended as 40 02. Bits above the lowest sixteen are
// dropped.
void AppendWord(QByteArray& out, int value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

} // namespace

QByteArray TCustomPosPrinter::Translate(const TPosText& posText)
{
    QString text;
    // Runs parallel to text, one flag per QChar, so that the origin of every character is still
    // known after the segments are joined.
    std::vector<char> data;
    for (const TPosText::Segment& segment : posText.Segments()) {
        text += segment.Text;
        data.insert(data.end(), static_cast<size_t>(segment.Text.size()), segment.Data ? 1 : 0);
    }
    const int n = static_cast<int>(text.size());

    // Where a tag begun before i must end: the first ">", line break or data character from i.
    std::vector<int> nextStop(static_cast<size_t>(n) + 1, n);
    // Filled backwards so each entry can reuse the one after it, which keeps the search for tag
    // ends linear however many "<" the text holds. In "<n>A", entry 1 is 2 and entry 3 is 4, the
    // text length, meaning no stop. The extra last element makes lookups just past the end valid.
    for (int i = n - 1; i >= 0; --i) {
        const QChar c = text[i];
        nextStop[i] = (data[i] || c == u'>' || c == u'\r' || c == u'\n') ? i : nextStop[i + 1];
    }
    // A stop can also be a line break, a data character or the end of the text; only a ">" from
    // markup completes a tag.
    auto endsTag = [&](int e) { return e < n && text[e] == u'>' && !data[e]; };

    // Every closing tag, by name, in order: elements find theirs without scanning again.
    QHash<QString, std::vector<int>> closings;
    for (int i = 0; i + 1 < n; ++i) {
        // Both characters must be markup, so a "<" from data cannot join with markup after it to
        // form a closing tag.
        if (text[i] != u'<' || text[i + 1] != u'/' || data[i] || data[i + 1])
            continue;
        const int e = nextStop[i + 2];
        // Positions are added in ascending order, which the binary search below depends on.
        if (endsTag(e) && IsName(QStringView(text).mid(i + 2, e - i - 2)))
            closings[text.mid(i + 2, e - i - 2)].push_back(i);
    }

    QByteArray out;
    int runStart = 0;
    int p = 0;
    while (p < n) {
        if (text[p] != u'<' || data[p]) {
            ++p;
            continue;
        }
        const int e = nextStop[p + 1];
        TTag tag;
        // The stop comes no later than the first data character, so a tag that passes here
        // consists of markup alone.
        if (!endsTag(e) || !ParseTag(QStringView(text).mid(p + 1, e - p - 1), tag)) {
            // Only the "<" is skipped, so a tag starting right after it is still found, as in
            // "<<n>".
            ++p;
            continue;
        }
        int end = e + 1;
        QByteArray bytes;
        bool handled = false;
        if (tag.Form == TTagForm::Closing) {
            // The table keeps closing tags with their slash. A closing tag without an entry, such
            // as one left over from an element, stays in the text.
            const auto it = tags_.constFind(QLatin1Char('/') + tag.Name);
            if ((handled = it != tags_.constEnd()))
                bytes = *it;
        } else if (IsContentName(tag.Name)) {
            const auto found = closings.constFind(tag.Name);
            if (found != closings.constEnd()) {
                // Takes the first closing tag of the same name at or after the end of the opening
                // one. Without one, the opening tag is left as text.
                const auto close = std::lower_bound(found->begin(), found->end(), end);
                if (close != found->end()) {
                    // The content is passed on as it stands, so tags inside it are not translated
                    // here.
                    handled = ExecuteContent(tag.Name, tag.Form == TTagForm::Attribute, tag.Attributes,
                                             text.mid(end, *close - end), bytes);
                    // The 3 covers "<", "/" and ">". For "<qrcode>ABC</qrcode>" the closing tag is
                    // at 11, and 11 + 6 + 3 = 20 is just past the element.
                    if (handled)
                        end = *close + static_cast<int>(tag.Name.size()) + 3;
                }
            }
        } else if (tag.Form == TTagForm::Simple) {
            const auto it = tags_.constFind(tag.Name);
            if ((handled = it != tags_.constEnd()))
                bytes = *it;
        } else {
            handled = ExecuteTag(tag.Name, tag.Attributes, bytes);
        }
        if (!handled) {
            // runStart does not move, so the "<" stays in the pending run and is printed with it.
            ++p;
            continue;
        }
        // The pending text must go out before the command bytes, or the command would act ahead of
        // text that precedes it.
        if (p > runStart)
            out += StringToCp1252(text.mid(runStart, p - runStart));
        out += bytes;
        runStart = p = end;
    }
    // Flushes the text after the last tag; a text without tags is converted here in one piece.
    if (n > runStart)
        out += StringToCp1252(text.mid(runStart, n - runStart));
    return out;
}

bool TCustomPosPrinter::ExecuteTag(const QString& name, const TPosAttributes& attributes, QByteArray& out)
{
    if (name == QLatin1String("set")) {
        if (!KeysWithin(attributes, QStringLiteral("ls,line_spacing,gui,cp,code_page,lm,left_margin,paw,print_area_width")))
            return false;
        out = SetBytes(attributes);
        return true;
    }
    if (name == QLatin1String("bmp")) {
        if (!KeysWithin(attributes, QStringLiteral("i,index,x,y")))
            return false;
        // The short name wins over the long one, and the picture number is 0 when neither is
        // given.
        const int picture = attributes.Integer(QStringLiteral("i"), attributes.Integer(QStringLiteral("index"), 0));
        // The command holds the picture number in two decimal digits.
        if (picture < 0 || picture > 99)
            return false;
        out = QByteArray::fromHex("1D284C06003045");
        // Two ASCII digits, with a leading zero where needed: picture 7 gives 30 37.
        out.append(static_cast<char>('0' + picture / 10));
        out.append(static_cast<char>('0' + picture % 10));
        out.append(static_cast<char>(attributes.Integer(QStringLiteral("x"), 1) & 0xFF));
        out.append(static_cast<char>(attributes.Integer(QStringLiteral("y"), 1) & 0xFF));
        return true;
    }
    for (const char* barcode : {"code39", "code93", "UPCA", "UPCE", "EAN13", "EAN8"})
        if (QLatin1String(barcode).contains(name))
            throw EValidationError(QStringLiteral("Tipo de código de barras inválido"));
    return false;
}

// The commands come out in the order of the code below, not in that of the attributes, and only
// for those present. For lm=16 ls=30 the bytes are 1B 33 1E, then 1D 4C 10 00.
QByteArray TCustomPosPrinter::SetBytes(const TPosAttributes& attributes) const
{
    auto has = [&](const char* shortName, const char* longName) {
        return attributes.Contains(QLatin1String(shortName)) || attributes.Contains(QLatin1String(longName));
    };
    auto value = [&](const char* shortName, const char* longName, int defaultValue) {
        return attributes.Integer(QLatin1String(shortName), attributes.Integer(QLatin1String(longName), defaultValue));
    };
    QByteArray out;
    if (has("ls", "line_spacing")) {
        out += QByteArray::fromHex("1B33");
        out.append(static_cast<char>(value("ls", "line_spacing", 31) & 0xFF));
    }
    if (has("cp", "code_page"))
        out += CodePageCommand(attributes);
    if (has("lm", "left_margin")) {
        out += QByteArray::fromHex("1D4C");
        AppendWord(out, value("lm", "left_margin", 0));
    }
    if (has("paw", "print_area_width")) {
        out += QByteArray::fromHex("1D57");
        AppendWord(out, value("paw", "print_area_width", 0));
    }
    return out;
}

bool TCustomPosPrinter::ExecuteContent(const QString& name, bool hasAttributes, const TPosAttributes& attributes,
                                       const QString& content, QByteArray& out)
{
    if (name == QLatin1String("im")) {
        // This element takes no attributes; returning false makes Translate print the tag as text.
        if (hasAttributes)
            return false;
        out = ImageBytes(content);
        return true;
    }
    if (name == QLatin1String("qrcode")) {
        out = QRCodeElement(attributes, content);
        return true;
    }
    // Translate calls this only for names that pass IsContentName, so what is left here is a
    // barcode name.
    out = BarcodeElement(name, attributes, content);
    return true;
}
