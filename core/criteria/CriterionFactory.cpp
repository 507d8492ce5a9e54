#include "core/criteria/CriterionFactory.h"

#include "core/criteria/Criteria.h"

#include <functional>
#include <utility>
#include <vector>

namespace {

using Creator = std::function<IJSONSerializablePtr(const QJsonObject&)>;

template <class T>
std::pair<QString, Creator> Entry(const char* name)
{
    return {QString::fromLatin1(name), [](const QJsonObject& json) { return TJSONSerializable::CreateFromJSON<T>(json); }};
}

const std::vector<std::pair<QString, Creator>>& Registry()
{
    static const std::vector<std::pair<QString, Creator>> registry{
        Entry<TCritValue>("TCritValue"),
        Entry<TBetweenExpression>("TBetweenExpression"),
        Entry<TLogicalExpression>("TLogicalExpression"),
        Entry<TNotNullExpression>("TNotNullExpression"),
        Entry<TNullExpression>("TNullExpression"),
        Entry<TPropertyExpression>("TPropertyExpression"),
        Entry<TSimpleExpression>("TSimpleExpression"),
        Entry<TSQLCriterion>("TSQLCriterion"),
        Entry<TNotExpression>("TNotExpression"),
        Entry<TInExpression>("TInExpression"),
        Entry<TConjuncao>("TConjuncao"),
        Entry<TDisjuncao>("TDisjuncao"),
        Entry<TCriteria>("TCriteria"),
    };
    return registry;
}

EClassNotFound ClassNotFound(const QString& name)
{
    return EClassNotFound(QStringLiteral("Class %1 not found").arg(name));
}

}  // namespace

IJSONSerializablePtr TCriterionFactory::CreateObject(const QString& className, const QJsonObject& json)
{
    // Class names are found without regard to case.
    for (const auto& [name, create] : Registry())
        if (name.compare(className, Qt::CaseInsensitive) == 0)
            return create(json);
    throw ClassNotFound(className);
}

ICriterionPtr TCriterionFactory::CreateFromJSON(const QJsonObject& json)
{
    const QString className = json.value(QLatin1String("ClassName")).toString();
    auto criterion = std::dynamic_pointer_cast<ICriterion>(CreateObject(className, json));
    if (!criterion)
        throw ClassNotFound(className);
    return criterion;
}
