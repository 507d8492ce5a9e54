#include "core/criteria/Restricoes.h"

#include "core/errors/Errors.h"

#include <QDate>
#include <QDateTime>

namespace {

bool IsDate(const QVariant& value)
{
    const int id = value.metaType().id();
    return id == QMetaType::QDate || id == QMetaType::QDateTime;
}

bool IsText(const QVariant& value)
{
    const int id = value.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray;
}

bool IsArray(const QVariant& value)
{
    const int id = value.metaType().id();
    return id == QMetaType::QVariantList || id == QMetaType::QStringList;
}

TCritValues ValuesOf(const QVariant& values, TCritDataType type)
{
    TCritValues list;
    if (IsArray(values)) {
        for (const QVariant& item : values.toList())
            list.append(NewCritValue(type, item));
    } else {
        list.append(NewCritValue(type, values));
    }
    return list;
}

ICriterionPtr Simple(const QString& propName, const char* oper, const QVariant& value, TCritDataType type)
{
    return std::make_shared<TSimpleExpression>(propName, QString::fromLatin1(oper), NewCritValue(type, value));
}

ICriterionPtr Property(const QString& propName, const char* oper, const QString& otherPropName)
{
    return std::make_shared<TPropertyExpression>(propName, otherPropName, QString::fromLatin1(oper));
}

const char* const kOperators[] = {"=", ">", "<", "<=", ">=", "<>"};

const char* SupportedOperator(const QString& oper)
{
    for (const char* known : kOperators)
        if (oper == QLatin1String(known))
            return known;
    throw EArgumentoInvalido(QStringLiteral("Operador não suportado: %1").arg(oper));
}

class TRestricoesFactory : public IRestricoesFactory {
public:
    ICriterionPtr Op(const QString& p, const QString& oper, const QVariant& v, TCritDataType t) override
    {
        return Simple(p, SupportedOperator(oper), v, t);
    }
    ICriterionPtr OpProperty(const QString& p, const QString& oper, const QString& other) override
    {
        return Property(p, SupportedOperator(oper), other);
    }
    ICriterionPtr And(ICriterionPtr left, ICriterionPtr right) override
    {
        return std::make_shared<TLogicalExpression>(std::move(left), QStringLiteral("and"), std::move(right));
    }
    ICriterionPtr Between(const QString& p, const QVariant& low, const QVariant& high, TCritDataType t) override
    {
        if (t == TCritDataType::ftVariant && (IsDate(low) || IsDate(high)))
            t = TCritDataType::ftDate;
        return std::make_shared<TBetweenExpression>(p, NewCritValue(t, low), NewCritValue(t, high));
    }
    ICriterionPtr Eq(const QString& p, const QVariant& v, TCritDataType t) override { return Simple(p, "=", v, t); }
    ICriterionPtr EqProperty(const QString& p, const QString& o) override { return Property(p, "=", o); }
    ICriterionPtr Ge(const QString& p, const QVariant& v, TCritDataType t) override { return Simple(p, ">=", v, t); }
    ICriterionPtr GeProperty(const QString& p, const QString& o) override { return Property(p, ">=", o); }
    ICriterionPtr Gt(const QString& p, const QVariant& v, TCritDataType t) override { return Simple(p, ">", v, t); }
    ICriterionPtr GtProperty(const QString& p, const QString& o) override { return Property(p, ">", o); }
    ICriterionPtr In(const QString& p, const QVariant& values, TCritDataType t) override
    {
        return std::make_shared<TInExpression>(p, ValuesOf(values, t));
    }
    ICriterionPtr IsNotNull(const QString& p) override { return std::make_shared<TNotNullExpression>(p); }
    ICriterionPtr IsNull(const QString& p) override { return std::make_shared<TNullExpression>(p); }
    ICriterionPtr Le(const QString& p, const QVariant& v, TCritDataType t) override { return Simple(p, "<=", v, t); }
    ICriterionPtr LeProperty(const QString& p, const QString& o) override { return Property(p, "<=", o); }
    ICriterionPtr Like(const QString& p, const QVariant& v, TCritDataType t) override
    {
        QVariant value = v;
        if (IsText(v) && !v.toString().contains(u'%'))
            value = v.toString() + u'%';
        return Simple(p, "like", value, t);
    }
    ICriterionPtr Lt(const QString& p, const QVariant& v, TCritDataType t) override { return Simple(p, "<", v, t); }
    ICriterionPtr LtProperty(const QString& p, const QString& o) override { return Property(p, "<", o); }
    ICriterionPtr Ne(const QString& p, const QVariant& v, TCritDataType t) override { return Simple(p, "<>", v, t); }
    ICriterionPtr NeProperty(const QString& p, const QString& o) override { return Property(p, "<>", o); }
    ICriterionPtr Not(ICriterionPtr criterion) override { return std::make_shared<TNotExpression>(std::move(criterion)); }
    ICriterionPtr Or(ICriterionPtr left, ICriterionPtr right) override
    {
        return std::make_shared<TLogicalExpression>(std::move(left), QStringLiteral("or"), std::move(right));
    }
    ICriterionPtr Sql(const QString& sql, const QVariant& values, TCritDataType t) override
    {
        return std::make_shared<TSQLCriterion>(sql, ValuesOf(values, t));
    }
    IJuncaoPtr Conjunction() override { return std::make_shared<TConjuncao>(); }
    IJuncaoPtr Disjunction() override { return std::make_shared<TDisjuncao>(); }
    IOrderPtr Asc(const QString& p) override { return std::make_shared<TOrder>(p, true); }
};

class TOrdensFactory : public IOrdensFactory {
public:
    IOrderPtr Asc(const QString& p) override { return std::make_shared<TOrder>(p, true); }
    IOrderPtr Desc(const QString& p) override { return std::make_shared<TOrder>(p, false); }
};

class TCriteriaFactory : public ICriteriaFactory {
public:
    ICriteriaPtr Create() override { return std::make_shared<TCriteria>(); }
    ICriteriaPtr CreateFromJSON(const QJsonObject& json) override
    {
        return TJSONSerializable::CreateFromJSON<TCriteria>(json);
    }
};

}  // namespace

IRestricoesFactory& Restricoes()
{
    static TRestricoesFactory factory;
    return factory;
}

IOrdensFactory& Ordens()
{
    static TOrdensFactory factory;
    return factory;
}

ICriteriaFactory& CriteriaFactory()
{
    static TCriteriaFactory factory;
    return factory;
}
