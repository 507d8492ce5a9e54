#include "core/criteria/CritValue.h"

#include "core/bundle/Base64.h"
#include "core/bundle/VarSerialization.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"

#include <QDateTime>
#include <cmath>

namespace {

const QDate kDayZero(1899, 12, 30);

QString QuotedText(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'\'', QLatin1String("''"));
    return u'\'' + escaped + u'\'';
}

qint32 ToInt32(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        int integer = 0;
        if (TryStrToInt(text, integer))
            return integer;
        double number = 0;
        if (TryStrToFloat(text, number))
            return qint32(std::nearbyint(number));
        throw EConvertError(QStringLiteral("Não é possível converter um valor do tipo (Texto) para o tipo (Inteiro)"));
    }
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0;
    case QMetaType::Float:
    case QMetaType::Double:
        return qint32(std::nearbyint(value.toDouble()));
    default:
        if (value.canConvert<qlonglong>())
            return qint32(value.toLongLong());
        throw EConvertError(QStringLiteral("Não é possível converter um valor do tipo (%1) para o tipo (Inteiro)")
                                .arg(QString::fromLatin1(value.typeName())));
    }
}

double ToDouble(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QString)
        return StrToFloat(value.toString());
    if (value.metaType() == QMetaType::fromType<TVarCurrency>())
        return double(value.value<TVarCurrency>().Scaled) / 10000.0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("Não é possível converter um valor do tipo (%1) para o tipo (Decimal)")
                                .arg(QString::fromLatin1(value.typeName())));
    return number;
}

QDateTime ToDateTime(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return value.toDate().startOfDay();
    case QMetaType::QTime:
        return QDateTime(kDayZero, value.toTime());
    case QMetaType::QString:
        return StrToDateTime(value.toString());
    default: {
        // A number of days since 30/12/1899, as the family stores date-times.
        const double days = ToDouble(value);
        return QDateTime(kDayZero, QTime(0, 0)).addMSecs(qint64(std::llround(days * 86400000.0)));
    }
    }
}

bool ToBoolean(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QString)
        return StrToBool(value.toString());
    return value.toBool();
}

// General format with "." as the decimal separator and no thousands separator.
QString FloatLiteral(double value)
{
    QString text = FloatToStr(value);
    text.replace(FormatSettings().DecimalSeparator, u'.');
    return text;
}

}  // namespace

TCritDataType TCritValue::TypeOfVariant(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<TVarCurrency>())
        return TCritDataType::ftBCD;
    switch (value.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::UChar:
        return TCritDataType::ftSmallint;
    case QMetaType::Int:
    case QMetaType::UShort:
        return TCritDataType::ftInteger;
    case QMetaType::UInt:
        return TCritDataType::ftFloat;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return TCritDataType::ftLargeint;
    case QMetaType::Float:
    case QMetaType::Double:
        return TCritDataType::ftFloat;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return TCritDataType::ftDateTime;
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        return TCritDataType::ftString;
    case QMetaType::Bool:
        return TCritDataType::ftBoolean;
    default:
        return TCritDataType::ftUnknown;
    }
}

QVariant TCritValue::ToParam() const
{
    if (VarIsNull(value_))
        return QVariant();
    const TCritDataType type = dataType_ == TCritDataType::ftVariant ? TypeOfVariant(value_) : dataType_;
    switch (type) {
    case TCritDataType::ftSmallint:
    case TCritDataType::ftInteger:
        return ToInt32(value_);
    case TCritDataType::ftBoolean:
        return ToBoolean(value_) ? QStringLiteral("T") : QStringLiteral("F");
    case TCritDataType::ftFloat:
    case TCritDataType::ftBCD:
    case TCritDataType::ftFMTBcd:
        return ToDouble(value_);
    case TCritDataType::ftDate:
        return ToDateTime(value_).date();
    case TCritDataType::ftTime:
        return ToDateTime(value_).time();
    case TCritDataType::ftDateTime:
    case TCritDataType::ftTimeStamp:
        return ToDateTime(value_);
    default:
        return VarToStr(value_);
    }
}

// The literal of the parameter's value: both forms say the same.
QString TCritValue::ToSQL() const
{
    const QVariant param = ToParam();
    switch (param.typeId()) {
    case QMetaType::UnknownType:
        return QStringLiteral("NULL");
    case QMetaType::Int:
        return QString::number(param.toInt());
    case QMetaType::Double:
        return FloatLiteral(param.toDouble());
    case QMetaType::QDate:
        return QuotedText(param.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    case QMetaType::QTime:
        return QuotedText(param.toTime().toString(QStringLiteral("HH:mm:ss")));
    case QMetaType::QDateTime: {
        // Milliseconds only when there are any: a day's last moment is 23:59:59.999.
        const QDateTime stamp = param.toDateTime();
        return QuotedText(stamp.toString(stamp.time().msec() != 0 ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                                  : QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    default:
        return QuotedText(param.toString());
    }
}

void TCritValue::ToJSON(QJsonObject& json) const
{
    json.insert(QStringLiteral("DataType"), int(dataType_));
    json.insert(QStringLiteral("Value"), EncodeBase64(TVarSerialization::VariantToBinary(value_)));
}

void TCritValue::FromJSON(const QJsonObject& json)
{
    dataType_ = TCritDataType(quint8(json.value(QLatin1String("DataType")).toInt()));
    value_ = TVarSerialization::BinaryToVariant(DecodeBase64(json.value(QLatin1String("Value")).toString()));
}

ICritValuePtr NewCritValue(TCritDataType type, const QVariant& value)
{
    return std::make_shared<TCritValue>(type, value);
}
