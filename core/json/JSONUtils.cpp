/*
 * Turns JSON values into Variants and offers two small helpers for Null. JSONToVariant chooses by
 * JSON type and hands texts to TextToVariant, which recognises dates and times by their shape.
 * NullIf and IfNull work on Variants from any source.
 */
#include "core/json/JSONUtils.h"

#include "core/text/TString.h"
#include "platform/rtl/Variants.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// The date-time test must come first: "2024-03-05T14:30:15.123Z" also matches the plain date
// pattern and would lose its time.
QVariant TextToVariant(const QString& text)
{
    static const QRegularExpression dateTime(QStringLiteral(R"((\d{4}-\d{2}-\d{2})T(\d{2}:\d{2}:\d{2}\.\d{3})Z)"));
    static const QRegularExpression date(QStringLiteral(R"((\d{4}-\d{2}-\d{2}))"));
    static const QRegularExpression time(QStringLiteral(R"(T(\d{2}:\d{2}:\d{2}\.\d{3})Z)"));
    // The patterns are read by position from the start of the text, wherever the match was.
    if (dateTime.match(text).hasMatch())
        return TString::StrToDateTimeFmt(text, QStringLiteral("yyyy-mm-ddThh:nn:ss,zzz"));
    if (date.match(text).hasMatch())
        return TString::StrToDateTimeFmt(text, QStringLiteral("yyyy-mm-dd"));
    if (time.match(text).hasMatch())
        return TString::StrToDateTimeFmt(text.mid(1), QStringLiteral("hh:nn:ss,zzz"));
    return text;
}

}  // namespace

QVariant JSONToVariant(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return VarNull();
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double: {
        const QVariant number = value.toVariant();
        // Integers are taken as qint64 because a double cannot hold every integer above 2^53
        // exactly; 2.5 goes on as a double.
        if (number.metaType().id() == QMetaType::LongLong)
            return number.toLongLong();
        return value.toDouble();
    }
    case QJsonValue::String:
        return TextToVariant(value.toString());
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return VarNull();
}

QVariant NullIf(const QVariant& value, const QVariant& other)
{
    // Null equals only Null here and never reaches the comparison below.
    if (VarIsNull(value) || VarIsNull(other))
        return VarIsNull(value) && VarIsNull(other) ? VarNull() : value;
    // Values that cannot be ordered against each other are not Equivalent, so value comes back
    // unchanged.
    return QVariant::compare(value, other) == QPartialOrdering::Equivalent ? VarNull() : value;
}

QVariant IfNull(const QVariant& value, const QVariant& fallback)
{
    return VarIsNull(value) ? fallback : value;
}
