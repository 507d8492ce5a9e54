#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class ISQLObj;

// Called after every Build with the builder that composed the text.
using TSQLChangeEvent = std::function<void(ISQLObj* sender)>;

// The parts of one select statement. Setting a part composes nothing; only Build does. Parts are
// joined unchanged: they hold column and table names and conditions with parameter markers,
// never values.
class ISQLObj {
public:
    virtual ~ISQLObj() = default;

    virtual QString GetSQL() const = 0;
    // Each condition in parentheses, joined by " and "; empty without conditions.
    virtual QString GetWhere() const = 0;
    virtual bool GetDistinct() const = 0;
    virtual void SetDistinct(bool value) = 0;
    virtual QString GetFrom() const = 0;
    virtual void SetFrom(const QString& value) = 0;
    virtual QString GetGroupBy() const = 0;
    virtual void SetGroupBy(const QString& value) = 0;
    virtual QString GetHaving() const = 0;
    virtual void SetHaving(const QString& value) = 0;
    virtual QString GetOrderBy() const = 0;
    virtual void SetOrderBy(const QString& value) = 0;
    virtual QString GetFields() const = 0;
    virtual void SetFields(const QString& value) = 0;
    // The builder's own list, one condition per entry; callers fill it directly.
    virtual QStringList& Conditions() = 0;
    virtual void SetConditions(const QStringList& value) = 0;
    virtual TSQLChangeEvent GetOnChange() const = 0;
    virtual void SetOnChange(TSQLChangeEvent value) = 0;
    // Row limit; below 0 means none.
    virtual int GetFirst() const = 0;
    virtual void SetFirst(int value) = 0;
    virtual int GetSkip() const = 0;
    virtual void SetSkip(int value) = 0;
    virtual void Build() = 0;
};

using ISQLObjPtr = std::shared_ptr<ISQLObj>;

class TSQL : public ISQLObj {
public:
    // 0: "first n skip m" (Firebird); 1: "top n".
    explicit TSQL(int dialect = 0) : dialect_(dialect) {}

    QString GetSQL() const override { return sql_; }
    QString GetWhere() const override;
    bool GetDistinct() const override { return distinct_; }
    void SetDistinct(bool value) override { distinct_ = value; }
    QString GetFrom() const override { return from_; }
    void SetFrom(const QString& value) override { from_ = value; }
    QString GetGroupBy() const override { return groupBy_; }
    void SetGroupBy(const QString& value) override { groupBy_ = value; }
    QString GetHaving() const override { return having_; }
    void SetHaving(const QString& value) override { having_ = value; }
    QString GetOrderBy() const override { return orderBy_; }
    void SetOrderBy(const QString& value) override { orderBy_ = value; }
    QString GetFields() const override { return fields_; }
    void SetFields(const QString& value) override { fields_ = value; }
    QStringList& Conditions() override { return conditions_; }
    void SetConditions(const QStringList& value) override { conditions_ = value; }
    TSQLChangeEvent GetOnChange() const override { return onChange_; }
    void SetOnChange(TSQLChangeEvent value) override { onChange_ = std::move(value); }
    int GetFirst() const override { return first_; }
    void SetFirst(int value) override { first_ = value; }
    int GetSkip() const override { return skip_; }
    void SetSkip(int value) override { skip_ = value; }
    void Build() override;

private:
    int dialect_;
    QString sql_;
    bool distinct_ = false;
    QString from_;
    QString groupBy_;
    QString fields_;
    QString having_;
    QString orderBy_;
    QStringList conditions_;
    TSQLChangeEvent onChange_;
    int first_ = -1;
    int skip_ = 0;
};
