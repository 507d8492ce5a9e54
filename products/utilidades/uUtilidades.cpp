#include "products/utilidades/uUtilidades.h"

#include <QDateTime>

#include "platform/data/Field.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"

namespace {

// Text that is not a number counts as 0.
long double NumberOf(const QVariant& value)
{
    if (VarIsClear(value))
        return 0;
    if (value.typeId() == QMetaType::QString) {
        double number = 0;
        if (TryStrToFloat(value.toString(), number))
            return number;
        bool ok = false;
        number = value.toString().toDouble(&ok);
        return ok ? number : 0;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : 0;
}

}  // namespace

bool TUtilidades::FieldValueAsText(const TField& field, QString& text)
{
    QVariant value = field.NewValue();
    if (VarIsEmpty(value))
        value = field.OldValue();
    if (VarIsEmpty(value))
        value = field.Value();
    const QString digits = QStringLiteral("000000000000000000");
    switch (field.DataType) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftMemo:
        text = VarIsClear(value) ? QString() : value.toString();
        return true;
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        text = FormatFloat(digits, static_cast<double>(static_cast<qint64>(NumberOf(value))));
        return true;
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime: {
        QDateTime moment(QDate(1899, 12, 30), QTime(0, 0));
        if (!VarIsClear(value)) {
            if (value.typeId() == QMetaType::QDate)
                moment = QDateTime(value.toDate(), QTime(0, 0));
            else if (value.typeId() == QMetaType::QTime)
                moment = QDateTime(QDate(1899, 12, 30), value.toTime());
            else
                moment = value.toDateTime();
        }
        text = FormatDateTime(QStringLiteral("yyyymmddhhnnss"), moment);
        return true;
    }
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        text = FormatFloat(digits, static_cast<double>(NumberOf(value) * 10000.0L));
        return true;
    default:
        text.clear();
        return false;
    }
}
