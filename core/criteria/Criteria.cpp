#include "core/criteria/Criteria.h"

#include "core/criteria/CriterionFactory.h"
#include "core/errors/Errors.h"

#include <QJsonArray>
#include <QStringList>

void TCriteria::Clear()
{
    criteria_.clear();
    orders_.clear();
}

ICriteriaPtr TCriteria::Add(ICriterionPtr criterion)
{
    if (!criterion)
        throw EArgumentoInvalido(QStringLiteral("Criterion é requerido"));
    criteria_.append(std::move(criterion));
    return shared_from_this();
}

void TCriteria::AddOrder(IOrderPtr order)
{
    orders_.append(std::move(order));
}

QString TCriteria::GetWhere() const
{
    QStringList texts;
    for (const ICriterionPtr& criterion : criteria_)
        texts.append(criterion->ToSQL());
    return texts.join(QLatin1String(" and "));
}

QString TCriteria::GetParamWhere(TCritParams& params) const
{
    // Written at every search: the conditions go straight into one text.
    QString where;
    for (qsizetype i = 0; i < criteria_.size(); ++i) {
        if (i > 0)
            where += QLatin1String(" and ");
        where += criteria_[i]->ToParamSQL(params);
    }
    return where;
}

QString TCriteria::GetWhereSkipEmpty() const
{
    QString where;
    for (const ICriterionPtr& criterion : criteria_) {
        if (!where.isEmpty())
            where += QLatin1String(" and ");
        where += criterion->ToSQL();
    }
    return where;
}

QString TCriteria::GetOrderBy() const
{
    QStringList texts;
    for (const IOrderPtr& order : orders_)
        texts.append(order ? order->ToSQL() : QString());
    return texts.join(QLatin1String(", "));
}

void TCriteria::ToJSON(QJsonObject& json) const
{
    QJsonArray criteria;
    for (const ICriterionPtr& criterion : criteria_) {
        QJsonObject item;
        criterion->ToJSON(item);
        criteria.append(item);
    }
    QJsonArray orders;
    for (const IOrderPtr& order : orders_) {
        QJsonObject item;
        if (order)
            order->ToJSON(item);
        orders.append(item);
    }
    json.insert(QStringLiteral("ClassName"), QStringLiteral("TCriteria"));
    json.insert(QStringLiteral("MaxRes"), maxResults_);
    json.insert(QStringLiteral("SkipCount"), skipCount_);
    json.insert(QStringLiteral("CritList"), criteria);
    json.insert(QStringLiteral("OrdList"), orders);
    json.insert(QStringLiteral("CustomParams"), customParams_);
}

void TCriteria::FromJSON(const QJsonObject& json)
{
    Clear();
    maxResults_ = json.value(QLatin1String("MaxRes")).toInt(-1);
    skipCount_ = json.value(QLatin1String("SkipCount")).toInt(0);
    for (const QJsonValue& item : json.value(QLatin1String("CritList")).toArray())
        criteria_.append(TCriterionFactory::CreateFromJSON(item.toObject()));
    for (const QJsonValue& item : json.value(QLatin1String("OrdList")).toArray())
        orders_.append(TJSONSerializable::CreateFromJSON<TOrder>(item.toObject()));
    customParams_ = json.value(QLatin1String("CustomParams")).toString();
}
