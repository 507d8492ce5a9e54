#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "core/criteria/Criterion.h"
#include "core/criteria/Order.h"

// The criteria and sort orders of one query: renders the WHERE text (joined by " and ") and the
// ORDER BY text (joined by ", "), and carries a row limit, a skip count and custom parameters.
class ICriteria : public virtual IJSONSerializable {
public:
    // Empties both lists; limits and custom parameters stay.
    virtual void Clear() = 0;
    // A missing criterion raises EArgumentoInvalido "Criterion é requerido".
    virtual std::shared_ptr<ICriteria> Add(ICriterionPtr criterion) = 0;
    virtual void AddOrder(IOrderPtr order) = 0;
    virtual QString GetWhere() const = 0;
    // As GetWhere, with placeholders whose values go to `params`.
    virtual QString GetParamWhere(TCritParams& params) const = 0;
    // As GetWhere, but " and " only after a text that is not empty.
    virtual QString GetWhereSkipEmpty() const = 0;
    virtual QString GetOrderBy() const = 0;
    virtual int GetMaxResults() const = 0;
    virtual void SetMaxResults(int value) = 0;
    virtual int GetSkipCount() const = 0;
    virtual void SetSkipCount(int value) = 0;
    virtual QString GetCustomParams() const = 0;
    virtual void SetCustomParams(const QString& value) = 0;
};

using ICriteriaPtr = std::shared_ptr<ICriteria>;

class TCriteria : public TJSONSerializable, public ICriteria, public std::enable_shared_from_this<TCriteria> {
public:
    void Clear() override;
    ICriteriaPtr Add(ICriterionPtr criterion) override;
    void AddOrder(IOrderPtr order) override;
    QString GetWhere() const override;
    QString GetParamWhere(TCritParams& params) const override;
    QString GetWhereSkipEmpty() const override;
    QString GetOrderBy() const override;
    int GetMaxResults() const override { return maxResults_; }
    void SetMaxResults(int value) override { maxResults_ = value; }
    int GetSkipCount() const override { return skipCount_; }
    void SetSkipCount(int value) override { skipCount_ = value; }
    QString GetCustomParams() const override { return customParams_; }
    void SetCustomParams(const QString& value) override { customParams_ = value; }
    void ToJSON(QJsonObject& json) const override;
    void FromJSON(const QJsonObject& json) override;

private:
    QList<ICriterionPtr> criteria_;
    QList<IOrderPtr> orders_;
    int maxResults_ = -1;  // no limit
    int skipCount_ = 0;
    QString customParams_;
};
