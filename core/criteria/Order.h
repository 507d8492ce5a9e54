#pragma once

#include <QString>
#include <memory>

#include "core/json/JSONSerializable.h"

// One sort order: "property asc" or "property desc".
class IOrder : public virtual IJSONSerializable {
public:
    virtual QString ToSQL() const = 0;
    // Set the direction and return the same order.
    virtual std::shared_ptr<IOrder> Asc() = 0;
    virtual std::shared_ptr<IOrder> Desc() = 0;
};

using IOrderPtr = std::shared_ptr<IOrder>;

class TOrder : public TJSONSerializable, public IOrder, public std::enable_shared_from_this<TOrder> {
public:
    TOrder() = default;
    TOrder(const QString& propName, bool ascending) : propName_(propName), ascending_(ascending) {}

    QString ToSQL() const override;
    IOrderPtr Asc() override;
    IOrderPtr Desc() override;
    void ToJSON(QJsonObject& json) const override;
    void FromJSON(const QJsonObject& json) override;

private:
    QString propName_;
    bool ascending_ = true;
};
