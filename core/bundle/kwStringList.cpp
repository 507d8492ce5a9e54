/*
 * Stores entries as plain lines and finds them by scanning from the top, so a lookup costs one
 * pass over the list. Names and values are not kept apart but cut at the first '=' whenever asked
 * for. Blank lines and duplicate names are kept as parsed; lookups by name reach only the first
 * match. Both text parsers discard the old lines before they start.
 */
#include "core/bundle/kwStringList.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"

namespace {

bool IsControl(QChar c)
{
    return c.unicode() < 32;
}

}  // namespace

const QString& TkwStringList::Line(int index) const
{
    if (index < 0 || index >= lines_.size())
        throw EListError(QStringLiteral("Índice fora dos limites da lista (%1)").arg(index));
    // The reference points into the list and must not be used after the lines change.
    return lines_.at(index);
}

QString TkwStringList::NameAt(int index) const
{
    const QString& line = Line(index);
    const int separator = line.indexOf(u'=');
    return separator < 0 ? QString() : Trim(line.left(separator));
}

QString TkwStringList::RawValueAt(int index) const
{
    const QString& line = Line(index);
    const int separator = line.indexOf(u'=');
    return separator < 0 ? QString() : line.mid(separator + 1);
}

QString TkwStringList::ValueAt(int index) const
{
    return Trim(RawValueAt(index));
}

int TkwStringList::IndexOfName(const QString& name) const
{
    // NameAt's rule read in place: settings look names up often, and a copy per line adds up.
    for (int i = 0; i < lines_.size(); ++i) {
        const QStringView line(lines_.at(i));
        const qsizetype separator = line.indexOf(u'=');
        QStringView key = separator < 0 ? QStringView() : line.left(separator);
        while (!key.isEmpty() && key.front() <= u' ')
            key = key.mid(1);
        while (!key.isEmpty() && key.back() <= u' ')
            key.chop(1);
        // The given name is compared untrimmed, so callers pass it without surrounding blanks. An
        // empty name matches the first line that has no '=' or only blanks before it.
        if (key.size() == name.size() && key.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TkwStringList::Value(const QString& name) const
{
    const int index = IndexOfName(name);
    return index < 0 ? QString() : ValueAt(index);
}

void TkwStringList::SetValue(const QString& name, const QString& value)
{
    // The value may contain '=' because reading cuts at the first one: "a" with "b=c" is stored as
    // "a=b=c" and read back as "b=c". The name may not.
    const QString line = name + u'=' + value;
    const int index = IndexOfName(name);
    if (index < 0)
        lines_.append(line);
    else
        lines_[index] = line;
}

void TkwStringList::Delete(int index)
{
    Line(index);  // bounds check
    lines_.removeAt(index);
}

QString TkwStringList::Text() const
{
    QString text;
    for (const QString& line : lines_) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return text;
}

void TkwStringList::SetText(const QString& text)
{
    lines_.clear();
    const int n = text.size();
    int start = 0;
    int i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines_.append(text.mid(start, i - start));
            // CR LF is one break; without this step its LF would add an empty line after each
            // entry.
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
        ++i;
    }
    // Only a last line without a break is left to add. Text ending in a break gains no empty line,
    // so the output of Text() reads back with the same number of entries.
    if (start < n)
        lines_.append(text.mid(start));
}

void TkwStringList::SetDelimitedText(const QString& text, QChar delimiter)
{
    constexpr QChar quote = u'"';
    lines_.clear();
    const int n = text.size();
    int p = 0;
    auto skipControls = [&] {
        while (p < n && IsControl(text.at(p)))
            ++p;
    };

    skipControls();
    while (p < n) {
        QString item;
        // Quotes count only at the start of an item and so must enclose name and value together:
        // a=1;"b=x;y" gives "a=1" and "b=x;y". An unclosed quote runs to the end of the text.
        if (text.at(p) == quote) {
            ++p;
            while (p < n) {
                if (text.at(p) == quote) {
                    if (p + 1 < n && text.at(p + 1) == quote) {
                        item += quote;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text.at(p++);
            }
        } else {
            const int start = p;
            while (p < n && !IsControl(text.at(p)) && text.at(p) != delimiter)
                ++p;
            item = text.mid(start, p - start);
        }
        lines_.append(item);

        // Skipping control characters here means the next pass starts on an ordinary character, so
        // each pass consumes something and the loop ends.
        skipControls();
        if (p < n && text.at(p) == delimiter) {
            if (p + 1 == n)
                lines_.append(QString());
            ++p;
            skipControls();
        }
    }
}
