#include "core/criteria/Order.h"

QString TOrder::ToSQL() const
{
    return propName_ + (ascending_ ? QLatin1String(" asc") : QLatin1String(" desc"));
}

IOrderPtr TOrder::Asc()
{
    ascending_ = true;
    return shared_from_this();
}

IOrderPtr TOrder::Desc()
{
    ascending_ = false;
    return shared_from_this();
}

void TOrder::ToJSON(QJsonObject& json) const
{
    json.insert(QStringLiteral("ClassName"), QStringLiteral("TOrder"));
    json.insert(QStringLiteral("PropName"), propName_);
    json.insert(QStringLiteral("Asc"), ascending_);
}

void TOrder::FromJSON(const QJsonObject& json)
{
    propName_ = json.value(QLatin1String("PropName")).toString();
    ascending_ = json.value(QLatin1String("Asc")).toBool(true);
}
