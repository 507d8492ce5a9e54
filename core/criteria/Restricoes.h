#pragma once

#include <QString>
#include <QVariant>

#include "core/criteria/Criteria.h"

// Makes criteria. A value is a Variant; its type says how it is written (ftVariant: from the value).
// An array of values is a QVariantList (or QStringList).
class IRestricoesFactory {
public:
    virtual ~IRestricoesFactory() = default;

    // By operator: "=", ">", "<", "<=", ">=", "<>"; any other raises EArgumentoInvalido
    // "Operador não suportado: <operator>".
    virtual ICriterionPtr Op(const QString& propName, const QString& oper, const QVariant& value,
                             TCritDataType type = TCritDataType::ftVariant) = 0;
    virtual ICriterionPtr OpProperty(const QString& propName, const QString& oper, const QString& otherPropName) = 0;
    virtual ICriterionPtr And(ICriterionPtr left, ICriterionPtr right) = 0;
    // Under ftVariant, a date in either bound makes both bounds dates (ftDate).
    virtual ICriterionPtr Between(const QString& propName, const QVariant& low, const QVariant& high,
                                  TCritDataType type = TCritDataType::ftVariant) = 0;
    virtual ICriterionPtr Eq(const QString& propName, const QVariant& value, TCritDataType type = TCritDataType::ftVariant) = 0;
    virtual ICriterionPtr EqProperty(const QString& propName, const QString& otherPropName) = 0;
    virtual ICriterionPtr Ge(const QString& propName, const QVariant& value, TCritDataType type = TCritDataType::ftVariant) = 0;
    virtual ICriterionPtr GeProperty(const QString& propName, const QString& otherPropName) = 0;
    virtual ICriterionPtr Gt(const QString& propName, const QVariant& value, TCritDataType type = TCritDataType::ftVariant) = 0;
    virtual ICriterionPtr GtProperty(const QString& propName, const QString& otherPropName) = 0;
    virtual ICriterionPtr In(const QString& propName, const QVariant& values, TCritDataType type = TCritDataType::ftVariant) = 0;
    virtual ICriterionPtr IsNotNull(const QString& propName) = 0;
    virtual ICriterionPtr IsNull(const QString& propName) = 0;
    virtual ICriterionPtr Le(const QString& propName, const QVariant& value, TCritDataType type = TCritDataType::ftVariant) = 0;
    virtual ICriterionPtr LeProperty(const QString& propName, const QString& otherPropName) = 0;
    // A text without "%" gets "%" appended.
    virtual ICriterionPtr Like(const QString& propName, const QVariant& value, TCritDataType type = TCritDataType::ftVariant) = 0;
    virtual ICriterionPtr Lt(const QString& propName, const QVariant& value, TCritDataType type = TCritDataType::ftVariant) = 0;
    virtual ICriterionPtr LtProperty(const QString& propName, const QString& otherPropName) = 0;
    virtual ICriterionPtr Ne(const QString& propName, const QVariant& value, TCritDataType type = TCritDataType::ftVariant) = 0;
    virtual ICriterionPtr NeProperty(const QString& propName, const QString& otherPropName) = 0;
    virtual ICriterionPtr Not(ICriterionPtr criterion) = 0;
    virtual ICriterionPtr Or(ICriterionPtr left, ICriterionPtr right) = 0;
    virtual ICriterionPtr Sql(const QString& sql, const QVariant& values, TCritDataType type = TCritDataType::ftVariant) = 0;
    virtual IJuncaoPtr Conjunction() = 0;
    virtual IJuncaoPtr Disjunction() = 0;
    virtual IOrderPtr Asc(const QString& propName) = 0;
};

class IOrdensFactory {
public:
    virtual ~IOrdensFactory() = default;
    virtual IOrderPtr Asc(const QString& propName) = 0;
    virtual IOrderPtr Desc(const QString& propName) = 0;
};

class ICriteriaFactory {
public:
    virtual ~ICriteriaFactory() = default;
    virtual ICriteriaPtr Create() = 0;
    virtual ICriteriaPtr CreateFromJSON(const QJsonObject& json) = 0;
};

// The process-wide factories.
IRestricoesFactory& Restricoes();
IOrdensFactory& Ordens();
ICriteriaFactory& CriteriaFactory();
