#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "core/criteria/CritParams.h"
#include "core/criteria/CritValue.h"

// One condition of a query, rendered as parenthesised SQL with its values as literals, or with
// placeholders whose values go to `params`.
// Property names and operators are written unchanged: they come from the program, never from input.
class ICriterion : public virtual IJSONSerializable {
public:
    virtual QString ToSQL() const = 0;
    // The same condition with a placeholder for each value. A "like" whose text starts with plain
    // characters also gets "starting with" their prefix (the engine reads an index for a parameter
    // only so, as it does for such a literal), and a text that is a prefix and a final "%" only that.
    virtual QString ToParamSQL(TCritParams& params) const = 0;
    // The name under which the class is registered and written as "ClassName".
    virtual QString ClassName() const = 0;
};

using ICriterionPtr = std::shared_ptr<ICriterion>;

// A criterion without values renders alike in both forms.
class TCriterion : public TJSONSerializable, public virtual ICriterion {
public:
    QString ToParamSQL(TCritParams&) const override { return ToSQL(); }
};

// property operator value; a Null value with "=" or "<>" becomes "is" / "is not" NULL.
class TSimpleExpression : public TCriterion {
public:
    TSimpleExpression() = default;
    TSimpleExpression(const QString& propName, const QString& oper, ICritValuePtr value);
    QString ToSQL() const override;
    QString ToParamSQL(TCritParams& params) const override;
    QString ClassName() const override { return QStringLiteral("TSimpleExpression"); }
    void ToJSON(QJsonObject& json) const override;
    void FromJSON(const QJsonObject& json) override;

private:
    QString propName_;
    QString oper_;
    ICritValuePtr value_;
};

// property operator other property.
class TPropertyExpression : public TCriterion {
public:
    TPropertyExpression() = default;
    TPropertyExpression(const QString& propName, const QString& otherPropName, const QString& oper);
    QString ToSQL() const override;
    QString ClassName() const override { return QStringLiteral("TPropertyExpression"); }
    void ToJSON(QJsonObject& json) const override;
    void FromJSON(const QJsonObject& json) override;

private:
    QString propName_;
    QString otherPropName_;
    QString oper_;
};

class TBetweenExpression : public TCriterion {
public:
    TBetweenExpression() = default;
    TBetweenExpression(const QString& propName, ICritValuePtr low, ICritValuePtr high);
    QString ToSQL() const override;
    QString ToParamSQL(TCritParams& params) const override;
    QString ClassName() const override { return QStringLiteral("TBetweenExpression"); }
    void ToJSON(QJsonObject& json) const override;
    void FromJSON(const QJsonObject& json) override;

private:
    QString propName_;
    ICritValuePtr low_;
    ICritValuePtr high_;
};

class TInExpression : public TCriterion {
public:
    TInExpression() = default;
    TInExpression(const QString& propName, TCritValues values);
    QString ToSQL() const override;
    QString ToParamSQL(TCritParams& params) const override;
    QString ClassName() const override { return QStringLiteral("TInExpression"); }
    void ToJSON(QJsonObject& json) const override;
    void FromJSON(const QJsonObject& json) override;

private:
    QString propName_;
    TCritValues values_;
};

class TNullExpression : public TCriterion {
public:
    TNullExpression() = default;
    explicit TNullExpression(const QString& propName) : propName_(propName) {}
    QString ToSQL() const override;
    QString ClassName() const override { return QStringLiteral("TNullExpression"); }
    void ToJSON(QJsonObject& json) const override;
    void FromJSON(const QJsonObject& json) override;

protected:
    QString propName_;
};

class TNotNullExpression : public TNullExpression {
public:
    using TNullExpression::TNullExpression;
    QString ToSQL() const override;
    QString ClassName() const override { return QStringLiteral("TNotNullExpression"); }
};

class TNotExpression : public TCriterion {
public:
    TNotExpression() = default;
    explicit TNotExpression(ICriterionPtr criterion) : criterion_(std::move(criterion)) {}
    QString ToSQL() const override;
    QString ToParamSQL(TCritParams& params) const override;
    QString ClassName() const override { return QStringLiteral("TNotExpression"); }
    void ToJSON(QJsonObject& json) const override;
    void FromJSON(const QJsonObject& json) override;

private:
    ICriterionPtr criterion_;
};

// left "and"/"or" right.
class TLogicalExpression : public TCriterion {
public:
    TLogicalExpression() = default;
    TLogicalExpression(ICriterionPtr left, const QString& oper, ICriterionPtr right);
    QString ToSQL() const override;
    QString ToParamSQL(TCritParams& params) const override;
    QString ClassName() const override { return QStringLiteral("TLogicalExpression"); }
    void ToJSON(QJsonObject& json) const override;
    void FromJSON(const QJsonObject& json) override;

private:
    ICriterionPtr left_;
    QString oper_;
    ICriterionPtr right_;
};

// A fragment of SQL written by the program; its values travel with it in the JSON form only.
class TSQLCriterion : public TCriterion {
public:
    TSQLCriterion() = default;
    TSQLCriterion(const QString& sql, TCritValues values);
    QString ToSQL() const override { return sql_; }
    QString ClassName() const override { return QStringLiteral("TSQLCriterion"); }
    const TCritValues& Values() const { return values_; }
    void ToJSON(QJsonObject& json) const override;
    void FromJSON(const QJsonObject& json) override;

private:
    QString sql_;
    TCritValues values_;
};

// Criteria joined by one operator; Add chains.
class IJuncao : public virtual ICriterion {
public:
    virtual std::shared_ptr<IJuncao> Add(ICriterionPtr criterion) = 0;
    virtual QString GetOper() const = 0;
};

using IJuncaoPtr = std::shared_ptr<IJuncao>;

class TJuncao : public TCriterion, public IJuncao, public std::enable_shared_from_this<TJuncao> {
public:
    explicit TJuncao(const QString& oper) : oper_(oper) {}
    QString ToSQL() const override;
    QString ToParamSQL(TCritParams& params) const override;
    IJuncaoPtr Add(ICriterionPtr criterion) override;
    QString GetOper() const override { return oper_; }
    void ToJSON(QJsonObject& json) const override;
    void FromJSON(const QJsonObject& json) override;

private:
    QList<ICriterionPtr> criteria_;
    QString oper_;
};

class TConjuncao : public TJuncao {
public:
    TConjuncao() : TJuncao(QStringLiteral("and")) {}
    QString ClassName() const override { return QStringLiteral("TConjuncao"); }
};

class TDisjuncao : public TJuncao {
public:
    TDisjuncao() : TJuncao(QStringLiteral("or")) {}
    QString ClassName() const override { return QStringLiteral("TDisjuncao"); }
};
