/*
 * Lays a stored value into an edit mask and takes it out again. Format and ToValue walk the mask
 * the same way, and both return their input untouched when literals are stored with the value.
 */
#include "platform/data/MaskText.h"

#include <QStringList>

namespace {
bool IsMaskChar(QChar c)
{
    return QStringLiteral("09#LlAaCc").contains(c);
}
bool IsModifier(QChar c)
{
    return c == u'>' || c == u'<' || c == u'!';
}
}  // namespace

TEditMask::TEditMask(const QString& editMask)
{
    QStringList parts = editMask.split(u';');
    Mask = parts.value(0);
    // Any second section other than 0 keeps the literals in the value.
    if (parts.size() > 1)
        SaveLiterals = parts[1].trimmed() != QStringLiteral("0");
    if (parts.size() > 2 && !parts[2].isEmpty())
        Blank = parts[2].at(0);
}

QString TEditMask::Format(const QString& value) const
{
    if (SaveLiterals || value.isEmpty())
        return value;
    QString out;
    int v = 0;
    for (int i = 0; i < Mask.size(); ++i) {
        QChar m = Mask.at(i);
        if (IsModifier(m))
            continue;
        if (m == u'\\' && i + 1 < Mask.size()) {
            out += Mask.at(++i);
            continue;
        }
        // With 99.999 and blank _, the value 123 becomes 12.3__.
        if (IsMaskChar(m))
            out += v < value.size() ? value.at(v++) : Blank;
        else
            out += m;
    }
    return out;
}

QString TEditMask::ToValue(const QString& text) const
{
    if (SaveLiterals)
        return text;
    QString out;
    int t = 0;
    for (int i = 0; i < Mask.size() && t < text.size(); ++i) {
        QChar m = Mask.at(i);
        if (IsModifier(m))
            continue;
        if (m == u'\\' && i + 1 < Mask.size()) {
            ++i;
            // A literal missing from the text consumes nothing, so 12.345 and 12345 both give
            // 12345 under 99\.999.
            if (text.at(t) == Mask.at(i))
                ++t;
            continue;
        }
        if (IsMaskChar(m)) {
            QChar c = text.at(t++);
            if (c != Blank && c != u' ')
                out += c;
        } else if (text.at(t) == m) {
            ++t;  // the literal as shown
        }
    }
    return out;
}
