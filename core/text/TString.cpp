/*
 * Text helpers that return new values and leave their input alone: filtering by character set,
 * padding to an exact width, capitalizing names, splitting by a pattern and reading date-times by
 * position. PadRight, PadLeft and Capitalize only supply a blank or a separator set to their With
 * forms. A bad pattern or an impossible date or time raises an exception.
 */
#include "core/text/TString.h"

#include "platform/rtl/SysUtils.h"

#include <QRegularExpression>

QString TString::FilterChars(const QString& text, const TCharSet& set, bool include)
{
    QString out;
    // Characters above 255 are in no set, so they are dropped when include is true and kept when
    // it is false.
    for (const QChar ch : text)
        if (set.Contains(ch) == include)
            out += ch;
    return out;
}

QString TString::PadRightWith(const QString& text, int length, QChar ch)
{
    length = std::max(length, 0);
    // A longer text is cut, so the result has exactly length characters: "abcd" to 2 gives "ab".
    if (text.size() >= length)
        return text.left(length);
    return text + QString(length - text.size(), ch);
}

QString TString::PadRight(const QString& text, int length)
{
    return PadRightWith(text, length, u' ');
}

QString TString::PadLeftWith(const QString& text, int length, QChar ch)
{
    length = std::max(length, 0);
    // The excess goes from the left here: "12345" to 3 gives "345", while "7" to 3 with '0' gives
    // "007".
    if (text.size() >= length)
        return text.right(length);
    return QString(length - text.size(), ch) + text;
}

QString TString::PadLeft(const QString& text, int length)
{
    return PadLeftWith(text, length, u' ');
}

QString TString::RightStr(const QString& text, int n)
{
    return n >= text.size() ? text : text.right(std::max(n, 0));
}

QString TString::Replicate(const QString& text, int n)
{
    return n > 0 ? text.repeated(n) : QString();
}

QString TString::CapitalizeWith(const QString& text, const TCharSet& separators)
{
    QString out = text;
    bool afterSeparator = true;  // the first character counts as following one
    for (QChar& ch : out) {
        if (separators.Contains(ch)) {
            afterSeparator = true;
        } else {
            ch = afterSeparator ? ch.toUpper() : ch.toLower();
            afterSeparator = false;
        }
    }
    // Particles of Portuguese names stay in lower case.
    out.replace(QStringLiteral(" Do "), QStringLiteral(" do "));
    // The blanks on both sides matter: a leading "Da" keeps its capital, and "Daniel" is not
    // touched.
    out.replace(QStringLiteral(" De "), QStringLiteral(" de "));
    out.replace(QStringLiteral(" Da "), QStringLiteral(" da "));
    return out;
}

QString TString::Capitalize(const QString& text)
{
    static const TCharSet separators = TCharSet::Of(u" -._");
    return CapitalizeWith(text, separators);
}

QStringList TString::Split(const QString& delimiterPattern, const QString& text)
{
    const QRegularExpression delimiter(delimiterPattern);
    if (!delimiter.isValid())
        throw EArgumentException(QStringLiteral("Expressão regular inválida '%1': %2")
                                     .arg(delimiterPattern, delimiter.errorString()));
    // Neighbouring delimiters give empty pieces; a text without a match comes back as one piece.
    return text.split(delimiter);
}

QDateTime TString::StrToDateTimeFmt(const QString& text, const QString& pattern)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    // Fields the text does not reach stay 0, so a date alone read against a full pattern gives
    // midnight.
    const int n = std::min(text.size(), pattern.size());
    for (int i = 0; i < n; ++i) {
        int* counter = nullptr;
        switch (pattern[i].toUpper().unicode()) {
        case 'Y': counter = &year; break;
        case 'M': counter = &month; break;
        case 'D': counter = &day; break;
        case 'H': counter = &hour; break;
        case 'N': counter = &minute; break;
        case 'S': counter = &second; break;
        case 'Z': counter = &msec; break;
        // Other pattern characters skip their place in the text unchecked, so "2024/03/05" also
        // fits "yyyy-mm-dd".
        default: continue;
        }
        // Checked before the multiplication, which could otherwise overflow an int as digits go
        // on; 100000000 * 10 plus one more digit still fits.
        if (*counter > 100000000)
            throw EConvertError(QStringLiteral("'%1' não é uma data e hora válida").arg(text));
        *counter = *counter * 10 + (text[i].unicode() - 48);
    }
    const QTime time(hour, minute, second, msec);
    if (!time.isValid())
        throw EConvertError(QStringLiteral("Hora inválida"));
    if (year == 0 && month == 0 && day == 0)
        return QDateTime(QDate(1899, 12, 30), time);  // a time alone sits on day zero
    if (year >= 0 && year < 100) {
        // The run time's two-digit-year window: the century that puts the year within
        // TwoDigitYearCenturyWindow years before this one and the following hundred.
        const int window = FormatSettings().TwoDigitYearCenturyWindow;
        const int base = QDate::currentDate().year() - window;
        // In 2024 with a window of 50, base is 1974 and its century 1900: 80 becomes 1980, while
        // 30 gives 1930, which lies before base and moves on to 2030.
        year += base / 100 * 100;
        if (window > 0 && year < base)
            year += 100;
    }
    const QDate date(year, month, day);
    if (!date.isValid() || year < 1)
        throw EConvertError(QStringLiteral("Data inválida"));
    return QDateTime(date, time);
}
