/*
 * Grows one QString through chained calls. The Append forms turn their value into text and all end
 * in Append(QString, bool), which alone adds the line break. Editing and searching convert 1-based
 * positions to the 0-based ones of QString.
 */
#include "core/text/StringBuilder.h"

#include "platform/rtl/SysUtils.h"

namespace {
// CR LF on every platform, so a line break adds two to Length().
const QString kLineBreak = QStringLiteral("\r\n");
}

std::shared_ptr<IStringBuilder> TStringBuilder::Create(const QString& initial)
{
    return std::make_shared<TStringBuilder>(initial);
}

IStringBuilder& TStringBuilder::Append(const QString& text, bool newLine)
{
    text_ += text;
    if (newLine)
        text_ += kLineBreak;
    return *this;
}

IStringBuilder& TStringBuilder::Append(double value, bool newLine)
{
    return Append(FloatToStr(value), newLine);
}

IStringBuilder& TStringBuilder::AppendCurr(double value, bool newLine)
{
    return Append(CurrToStr(value), newLine);
}

IStringBuilder& TStringBuilder::Append(int value, bool newLine)
{
    return Append(IntToStr(value), newLine);
}

IStringBuilder& TStringBuilder::Append(qint64 value, bool newLine)
{
    return Append(IntToStr(value), newLine);
}

IStringBuilder& TStringBuilder::AppendDate(const QDate& value, bool newLine)
{
    return Append(DateToStr(value), newLine);
}

IStringBuilder& TStringBuilder::AppendTime(const QDateTime& value, bool newLine)
{
    return Append(TimeToStr(value), newLine);
}

IStringBuilder& TStringBuilder::AppendDateTime(const QDateTime& value, bool newLine)
{
    const TFormatSettings& fs = FormatSettings();
    return Append(FormatDateTime(fs.ShortDateFormat + u' ' + fs.LongTimeFormat, value), newLine);
}

IStringBuilder& TStringBuilder::AppendFormat(const QString& format, const QVariantList& args)
{
    return Append(Format(format, args));
}

IStringBuilder& TStringBuilder::AppendLine(const QString& text)
{
    return Append(text, true);
}

IStringBuilder& TStringBuilder::AppendLineIfNotEmpty(const QString& text)
{
    if (!text.isEmpty())
        AppendLine(text);
    return *this;
}

IStringBuilder& TStringBuilder::AppendLineFormat(const QString& format, const QVariantList& args)
{
    return AppendLine(Format(format, args));
}

IStringBuilder& TStringBuilder::Insert(const QString& text, int position)
{
    // A position outside the text is clamped: 0 inserts at the front, anything past Length() + 1
    // at the end. "X" at 2 in "abc" gives "aXbc".
    text_.insert(std::clamp(position, 1, Length() + 1) - 1, text);
    return *this;
}

IStringBuilder& TStringBuilder::Delete(int position, int count)
{
    // A count that runs past the end removes just what is there.
    if (position >= 1 && position <= Length() && count > 0)
        text_.remove(position - 1, count);
    return *this;
}

IStringBuilder& TStringBuilder::DeleteRange(int first, int last)
{
    // Both ends are included: 2 to 4 removes 4 - 2 + 1 = 3 characters. A last before first gives a
    // count of 0 or less, which Delete ignores.
    return Delete(first, last - first + 1);
}

QString TStringBuilder::Copy(int position, int count) const
{
    if (count <= 0 || position > Length())
        return QString();
    // A start below 1 moves to 1 with the count kept: -1 and 3 on "abcdef" give "abc".
    return text_.mid(std::max(position, 1) - 1, count);
}

int TStringBuilder::IndexOf(const QString& text) const
{
    // indexOf returns -1 when nothing is found, so adding 1 gives the 0 for absent.
    return text_.indexOf(text) + 1;
}

int TStringBuilder::IndexOf(const QString& text, int offset) const
{
    // Offset 0 must not reach indexOf, where a start of -1 means the last character.
    if (offset < 1 || offset > Length())
        return 0;
    return text_.indexOf(text, offset - 1) + 1;
}
