// FormatDateTime and the date/time text conversions with the shop's formats.

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/PaddedNumber.h"

#include <algorithm>
#include <QTime>

namespace {

// The run time's day zero (30/12/1899), shown for an unset value as for a zero date.
const QDate kDayZero(1899, 12, 30);

// Expands one format string for one date and time. Write starts the walk in Append, which calls
// itself for the letters that stand for a whole format of the settings, so nested formats write
// into the same output string.
class DateTimeWriter {
public:
    // An invalid value becomes day zero at midnight, so the fields below are always valid and the
    // month and weekday indexes stay within the name lists.
    explicit DateTimeWriter(const QDateTime& value)
        : date_(value.isValid() ? value.date() : kDayZero), time_(value.isValid() ? value.time() : QTime(0, 0))
    {
    }

    QString Write(const QString& format, int depth = 0)
    {
        QString out;
        out.reserve(format.size() + 16);
        Append(out, format.isEmpty() ? QStringLiteral("c") : format, depth);
        return out;
    }

private:
    // The depth limit ends formats that refer to themselves: a ShortDateFormat containing "ddddd"
    // would otherwise recurse for ever. Write enters at 0, "c" opens its formats at 1, a format
    // named inside those runs at 2, and anything deeper writes nothing.
    void Append(QString& out, const QString& format, int depth)
    {
        if (depth > 2)
            return;
        const TFormatSettings& fs = FormatSettings();
        // Looked up before the walk because the hour normally stands before its AM/PM marker. Each
        // nested format is searched on its own.
        const bool twelveHour = HasAmPm(format);
        QChar lastToken;
        int i = 0;
        const int n = format.size();
        // Consumes the run of one letter in either case and returns its length. Every branch of
        // the switch must move i forward, through this or by itself, or the loop would not end.
        auto count = [&](QChar letter) {
            int k = 0;
            while (i < n && format[i].toLower() == letter) {
                ++k;
                ++i;
            }
            return k;
        };
        while (i < n) {
            const QChar c = format[i];
            const QChar lower = c.toLower();
            if (lower.isLetter() && lower.unicode() < 128) {
                QChar token = lower;
                // An m whose previous letter token was h means minutes: "hh:mm" gives hour and
                // minute, "dd/mm" day and month. Separators and quoted text leave lastToken alone,
                // so the colon in between does not matter.
                if (token == u'm' && lastToken == u'h')
                    token = u'n';
                lastToken = token;
            }
            switch (lower.unicode()) {
            case 'y': {
                const int k = count(u'y');
                // One or two letters give the last two digits, so 2005 is written "05"; three or
                // more give "2005".
                if (k <= 2)
                    AppendPaddedNumber(out, date_.year() % 100, 2);
                else
                    AppendPaddedNumber(out, date_.year(), 4);
                break;
            }
            case 'm': {
                const int k = count(u'm');
                // lastToken was set for this very letter, so n here means the m was taken for
                // minutes. The run was still counted as m, since that is what the format holds.
                if (lastToken == u'n') {
                    AppendPaddedNumber(out, time_.minute(), k >= 2 ? 2 : 1);
                } else if (k <= 2) {
                    AppendPaddedNumber(out, date_.month(), k);
                } else {
                    out += (k == 3 ? fs.ShortMonthNames : fs.LongMonthNames)[date_.month() - 1];
                }
                break;
            }
            case 'd': {
                const int k = count(u'd');
                // Qt numbers Monday 1 to Sunday 7; the remainder moves Sunday to index 0 of the
                // name lists.
                const int weekDay = date_.dayOfWeek() % 7;  // Sunday first
                if (k <= 2)
                    AppendPaddedNumber(out, date_.day(), k);
                else if (k == 3)
                    out += fs.ShortDayNames[weekDay];
                else if (k == 4)
                    out += fs.LongDayNames[weekDay];
                else if (k == 5)
                    Append(out, fs.ShortDateFormat, depth + 1);
                else
                    Append(out, fs.LongDateFormat, depth + 1);
                break;
            }
            case 'h': {
                const int k = count(u'h');
                int hour = time_.hour();
                if (twelveHour) {
                    // On the 12-hour clock 0 and 12 are both shown as 12, and 13 becomes 1.
                    hour %= 12;
                    if (hour == 0)
                        hour = 12;
                }
                AppendPaddedNumber(out, hour, k >= 2 ? 2 : 1);
                break;
            }
            case 'n': {
                const int k = count(u'n');
                AppendPaddedNumber(out, time_.minute(), k >= 2 ? 2 : 1);
                break;
            }
            case 's': {
                const int k = count(u's');
                AppendPaddedNumber(out, time_.second(), k >= 2 ? 2 : 1);
                break;
            }
            case 'z': {
                const int k = count(u'z');
                // Only three or more letters pad: 7 ms is "007" with "zzz" but "7" with "z" or
                // "zz".
                AppendPaddedNumber(out, time_.msec(), k >= 3 ? 3 : 1);
                break;
            }
            case 't': {
                const int k = count(u't');
                Append(out, k == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, depth + 1);
                break;
            }
            case 'c': {
                // Takes a single letter, not a run: "cc" writes the default text twice.
                ++i;
                AppendDefault(out, depth);
                break;
            }
            case 'a':
                AppendAmPm(out, format, i);
                break;
            // A slash or colon stands for the separator of the settings; to get the character
            // itself the format must quote it.
            case '/':
                out += fs.DateSeparator;
                ++i;
                break;
            case ':':
                out += fs.TimeSeparator;
                ++i;
                break;
            case '\'':
            case '"': {
                // Quoted text is copied as it stands, up to the same kind of quote, so the other
                // kind may appear inside it. Without a closing quote the rest of the format is
                // literal.
                const int end = format.indexOf(c, i + 1);
                if (end < 0) {
                    out += format.mid(i + 1);
                    i = n;
                } else {
                    out += format.mid(i + 1, end - i - 1);
                    i = end + 1;
                }
                break;
            }
            default:
                out += c;
                ++i;
            }
        }
    }

    // "c": the short date, then the long time unless the time is midnight.
    void AppendDefault(QString& out, int depth)
    {
        // Day zero with a time counts as a time alone, and its date is left out. Day zero at
        // midnight still writes the date, so the result is not empty merely because both parts are
        // zero.
        const bool hasTime = time_ != QTime(0, 0);
        if (date_ != kDayZero || !hasTime)
            Append(out, FormatSettings().ShortDateFormat, depth + 1);
        if (hasTime) {
            if (date_ != kDayZero)
                out += u' ';
            Append(out, FormatSettings().LongTimeFormat, depth + 1);
        }
    }

    static bool HasAmPm(const QString& format)
    {
        if (!format.contains(u'a', Qt::CaseInsensitive))  // most formats: no need for the three searches
            return false;
        return format.contains(QLatin1String("am/pm"), Qt::CaseInsensitive)
            || format.contains(QLatin1String("a/p"), Qt::CaseInsensitive)
            || format.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
    }

    // Writes the marker found at i and moves i past it. For "am/pm" and "a/p" the text is cut from
    // the format itself, keeping its case: at 15:00 "AM/PM" gives "PM" and "am/pm" gives "pm".
    // "ampm" takes the strings of the settings instead, and an a that starts no marker is copied
    // as a plain letter.
    void AppendAmPm(QString& out, const QString& format, int& i)
    {
        const bool pm = time_.hour() >= 12;
        auto at = [&](const char* word) {
            return format.mid(i, static_cast<int>(qstrlen(word))).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
        };
        if (at("am/pm")) {
            const QString word = format.mid(pm ? i + 3 : i, 2);
            out += word;
            i += 5;
        } else if (at("a/p")) {
            out += format[pm ? i + 2 : i];
            i += 3;
        } else if (at("ampm")) {
            out += pm ? FormatSettings().TimePMString : FormatSettings().TimeAMString;
            i += 4;
        } else {
            out += format[i];
            ++i;
        }
    }

    QDate date_;
    QTime time_;
};

// Splits "12/05/2024" or "12/5" into numbers; false when anything else is in the text.
bool ReadNumbers(const QString& text, QChar separator, QList<int>& numbers, QList<int>& widths)
{
    const QStringList parts = text.split(separator);
    for (const QString& raw : parts) {
        const QString part = raw.trimmed();
        // Nine digits at most, so that toInt cannot overflow. An empty part, as in "12//2024",
        // rejects the whole text.
        if (part.isEmpty() || part.size() > 9)
            return false;
        for (const QChar c : part)
            if (c < u'0' || c > u'9')
                return false;
        numbers << part.toInt();
        // The width tells a year typed as "24" from one typed as "0024", which the number alone
        // cannot.
        widths << part.size();
    }
    return true;
}

// Reads day, month and an optional year in that fixed order; the settings supply only the
// separator and the century window. The value is assigned only on success.
bool ScanDate(const QString& text, QDate& value)
{
    const TFormatSettings& fs = FormatSettings();
    QList<int> numbers;
    QList<int> widths;
    if (!ReadNumbers(text, fs.DateSeparator, numbers, widths))
        return false;
    int day = 0;
    int month = 0;
    int year = 0;
    if (numbers.size() == 2) {
        day = numbers[0];
        month = numbers[1];
        year = QDate::currentDate().year();
    } else if (numbers.size() == 3) {
        day = numbers[0];
        month = numbers[1];
        year = numbers[2];
        if (widths[2] <= 2) {
            // Two-digit years fall in the window of 50 years either side of this year.
            const int thisYear = QDate::currentDate().year();
            // With 2024 as this year and a window of 50, the pivot is 1974: "30" becomes 2030 and
            // stays, while "80" becomes 2080, lies beyond 2074 and drops to 1980. With a window of
            // 0 the year stays in the current century.
            year += thisYear - thisYear % 100;
            if (fs.TwoDigitYearCenturyWindow > 0) {
                const int pivot = thisYear - fs.TwoDigitYearCenturyWindow;
                if (year < pivot)
                    year += 100;
                else if (year > pivot + 100)
                    year -= 100;
            }
        }
    } else {
        return false;
    }
    if (year < 1 || year > 9999)
        return false;
    const QDate date(year, month, day);
    if (!date.isValid())
        return false;
    value = date;
    return true;
}

// Reads hours with optional minutes, seconds, milliseconds and a trailing AM or PM in either case.
// The parts are cut off from the end, marker first and then milliseconds, until only numbers and
// separators remain. The value is assigned only on success.
bool ScanTime(const QString& text, QTime& value)
{
    QString rest = text.trimmed();
    int pmShift = -1;  // -1: 24 hours; 0: AM; 12: PM
    for (const auto& [word, shift] : {std::pair{QStringLiteral("AM"), 0}, std::pair{QStringLiteral("PM"), 12}}) {
        if (rest.endsWith(word, Qt::CaseInsensitive)) {
            rest = rest.chopped(word.size()).trimmed();
            pmShift = shift;
        }
    }
    int msec = 0;
    // indexOf gives -1 for a mark that is absent, so the larger result is the position of the one
    // present.
    const int msAt = std::max(rest.indexOf(u','), rest.indexOf(u'.'));
    if (msAt >= 0) {
        const QString ms = rest.mid(msAt + 1);
        if (ms.isEmpty() || ms.size() > 3)
            return false;
        for (const QChar c : ms)
            if (!c.isDigit())
                return false;
        // The digits are a count of milliseconds, not a decimal fraction: "10:20:30.5" means 5 ms.
        msec = ms.toInt();
        rest = rest.left(msAt);
    }
    QList<int> numbers;
    QList<int> widths;
    // ReadNumbers rejects empty parts, so success means at least one number and numbers[0] exists.
    if (!ReadNumbers(rest, FormatSettings().TimeSeparator, numbers, widths) || numbers.size() > 3)
        return false;
    int hour = numbers[0];
    const int minute = numbers.size() > 1 ? numbers[1] : 0;
    const int second = numbers.size() > 2 ? numbers[2] : 0;
    if (pmShift >= 0) {
        if (hour < 1 || hour > 12)
            return false;
        // The remainder turns 12 into 0 before the shift: 12 AM is 0, 12 PM is 12 and 1 PM is 13.
        hour = hour % 12 + pmShift;
    }
    // Milliseconds are accepted only after explicit seconds: "10:20.500" is refused.
    if (msAt >= 0 && numbers.size() < 3)
        return false;
    const QTime time(hour, minute, second, msec);
    if (!time.isValid())
        return false;
    value = time;
    return true;
}

}  // namespace

// The digit count is a minimum width and never cuts: 7 with 2 digits gives "07", while 2024 with 2
// digits stays "2024".
void AppendPaddedNumber(QString& out, qint64 value, int digits)
{
    if (value < 0) {
        out += QStringLiteral("%1").arg(value, digits, 10, QChar(u'0'));
        return;
    }
    // Written backwards into a buffer, its padding too, and appended in one piece.
    char16_t text[24];
    int at = 24;
    // The body runs at least once, so zero still produces a digit. A qint64 has at most 19 digits,
    // which fit the buffer.
    do {
        text[--at] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    const int padded = std::min(digits, 24);
    while (24 - at < padded)
        text[--at] = u'0';
    // Padding wider than the buffer goes out first: for 30 digits, six zeros here and then the
    // full 24 characters.
    for (int pad = 24; pad < digits; ++pad)
        out += u'0';
    out.append(reinterpret_cast<const QChar*>(text + at), 24 - at);
}

QString FormatDateTime(const QString& format, const QDateTime& value)
{
    return DateTimeWriter(value).Write(format);
}

QString FormatDateTime(const QString& format, const QDate& value)
{
    // An invalid date is passed on as an invalid date-time, which the writer shows as day zero.
    return DateTimeWriter(value.isValid() ? QDateTime(value, QTime(0, 0)) : QDateTime()).Write(format);
}

QString DateToStr(const QDate& value)
{
    return FormatDateTime(FormatSettings().ShortDateFormat, value);
}

QString DateTimeToStr(const QDateTime& value)
{
    return FormatDateTime(QStringLiteral("c"), value);
}

QString TimeToStr(const QDateTime& value)
{
    return FormatDateTime(FormatSettings().LongTimeFormat, value);
}

bool TryStrToDate(const QString& text, QDate& value)
{
    return ScanDate(text.trimmed(), value);
}

QDate StrToDate(const QString& text)
{
    QDate value;
    if (!TryStrToDate(text, value))
        throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(text));
    return value;
}

bool TryStrToDateTime(const QString& text, QDateTime& value)
{
    const QString trimmed = text.trimmed();
    // Only the first blank divides the text, so in "12/05/2024 10:30 PM" the marker stays with the
    // time.
    const int blank = trimmed.indexOf(u' ');
    QDate date;
    QTime time(0, 0);
    if (blank < 0) {
        // A date alone, or a time alone (on day zero, as the run time does).
        if (ScanDate(trimmed, date)) {
            value = QDateTime(date, time);
            return true;
        }
        // The separator is required here; without this test a bare "10" would be accepted as ten
        // o'clock.
        if (trimmed.contains(FormatSettings().TimeSeparator) && ScanTime(trimmed, time)) {
            value = QDateTime(kDayZero, time);
            return true;
        }
        return false;
    }
    if (!ScanDate(trimmed.left(blank), date) || !ScanTime(trimmed.mid(blank + 1), time))
        return false;
    value = QDateTime(date, time);
    return true;
}

QDateTime StrToDateTime(const QString& text)
{
    QDateTime value;
    if (!TryStrToDateTime(text, value))
        throw EConvertError(QStringLiteral("'%1' não é uma data e hora válida").arg(text));
    return value;
}
