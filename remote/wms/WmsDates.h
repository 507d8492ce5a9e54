#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

// Date conventions of the warehouse server: it writes UTC time stamps in ISO 8601 and reads the
// order date as local time without a zone mark.

// Reads "yyyy-mm-ddThh:nn:ss" from the first 19 characters (the separators are not checked, so a
// blank and a T read alike; fractions and zone marks after them are ignored). The result is a UTC
// date-time. A text too short, not numeric in those places or an impossible date raises
// EConvertError.
QDateTime WmsStrToDateTime(const QString& text);

// The instant in the zone's local time, with the zone's offset for that very instant (daylight
// time included).
QDateTime UtcToLocalTime(const QDateTime& utc, const QTimeZone& zone);
// The same in the station's zone.
QDateTime UtcToLocalTime(const QDateTime& utc);

// "yyyy-mm-dd hh:nn:ss" of the value as it stands (local time, no zone mark).
QString WmsDateTimeToStr(const QDateTime& value);
