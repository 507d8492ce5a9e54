#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

#include "core/json/JSONSerializable.h"

// The data-set field types a criterion value may carry, by the ordinals that travel in the JSON
// form (the same numbers as the field types of the family's other programs).
enum class TCritDataType : quint8 {
    ftUnknown = 0,
    ftString = 1,
    ftSmallint = 2,
    ftInteger = 3,
    ftWord = 4,
    ftBoolean = 5,
    ftFloat = 6,
    ftCurrency = 7,
    ftBCD = 8,
    ftDate = 9,
    ftTime = 10,
    ftDateTime = 11,
    ftLargeint = 25,
    ftVariant = 32,  // the type is taken from the value itself
    ftTimeStamp = 36,
    ftFMTBcd = 37,
};

// A typed value of a criterion, written into SQL as an escaped literal or given as a parameter.
class ICritValue : public virtual IJSONSerializable {
public:
    virtual TCritDataType GetDataType() const = 0;
    virtual QVariant GetValue() const = 0;
    virtual void SetDataType(TCritDataType type) = 0;
    virtual void SetValue(const QVariant& value) = 0;
    virtual QString ToSQL() const = 0;
    // The value the literal stands for, as a parameter takes it (Null for NULL).
    virtual QVariant ToParam() const = 0;
};

using ICritValuePtr = std::shared_ptr<ICritValue>;
using TCritValues = QList<ICritValuePtr>;

class TCritValue : public TJSONSerializable, public ICritValue {
public:
    TCritValue() = default;
    TCritValue(TCritDataType type, const QVariant& value) : dataType_(type), value_(value) {}

    TCritDataType GetDataType() const override { return dataType_; }
    QVariant GetValue() const override { return value_; }
    void SetDataType(TCritDataType type) override { dataType_ = type; }
    void SetValue(const QVariant& value) override { value_ = value; }
    QString ToSQL() const override;
    QVariant ToParam() const override;

    // "DataType": the ordinal; "Value": Base64 of the Variant's binary form.
    void ToJSON(QJsonObject& json) const override;
    void FromJSON(const QJsonObject& json) override;

    // The field type of a Variant, as ftVariant values are rendered.
    static TCritDataType TypeOfVariant(const QVariant& value);

private:
    TCritDataType dataType_ = TCritDataType::ftUnknown;
    QVariant value_;
};

ICritValuePtr NewCritValue(TCritDataType type, const QVariant& value);
