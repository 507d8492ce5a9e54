#pragma once

#include <QJsonValue>
#include <QVariant>

// A JSON value as a Variant: null (or no value) is Null; booleans, integers (qint64) and other
// numbers (double) keep their kind; texts holding an ISO 8601 date-time with milliseconds
// ("2024-03-05T14:30:15.123Z"), a date ("2024-03-05") or a time ("T14:30:15.123Z") become
// QDateTime values read as local time; other texts stay texts; objects and arrays become their
// JSON text. A date text with impossible values raises EConvertError.
QVariant JSONToVariant(const QJsonValue& value);

// Null when value equals other, else value.
QVariant NullIf(const QVariant& value, const QVariant& other);

// fallback when value is Null, else value.
QVariant IfNull(const QVariant& value, const QVariant& fallback);
