/*
 * Converts between the warehouse server's date texts and Qt date-times. Reading cuts six digit
 * groups out at fixed places, checks each one and builds a UTC value; moving that instant to local
 * time is a separate step left to the caller.
 */
#include "remote/wms/WmsDates.h"

#include "platform/rtl/Exception.h"

namespace {

int WmsDatePart(const QString& text, int from, int length)
{
    bool ok = false;
    const int value = text.mid(from, length).toInt(&ok, 10);
    // toInt accepts signs and blanks; a time stamp holds digits only.
    for (int i = from; i < from + length; ++i)
        if (!text.at(i).isDigit())
            ok = false;
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é uma data e hora válida").arg(text));
    return value;
}

}  // namespace

QDateTime WmsStrToDateTime(const QString& text)
{
    // The seconds are the last group, at positions 17 and 18, so 19 characters keep every at() in
    // WmsDatePart inside the text.
    if (text.size() < 19)
        throw EConvertError(QStringLiteral("'%1' não é uma data e hora válida").arg(text));
    const QDate date(WmsDatePart(text, 0, 4), WmsDatePart(text, 5, 2), WmsDatePart(text, 8, 2));
    const QTime time(WmsDatePart(text, 11, 2), WmsDatePart(text, 14, 2), WmsDatePart(text, 17, 2));
    // Digits alone do not make a date: "2023-02-30T10:00:00" passes WmsDatePart and is refused
    // here.
    if (!date.isValid() || !time.isValid())
        throw EConvertError(QStringLiteral("'%1' não é uma data e hora válida").arg(text));
    return QDateTime(date, time, Qt::UTC);
}

QDateTime UtcToLocalTime(const QDateTime& utc, const QTimeZone& zone)
{
    return utc.toTimeZone(zone);
}

QDateTime UtcToLocalTime(const QDateTime& utc)
{
    return utc.toLocalTime();
}

QString WmsDateTimeToStr(const QDateTime& value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
