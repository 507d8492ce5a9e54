#include "core/criteria/Criterion.h"

#include "core/criteria/CriterionFactory.h"
#include "platform/rtl/Variants.h"

#include <QJsonArray>
#include <QStringList>
#include <QStringView>

#include <initializer_list>

namespace {

const QLatin1String kClassName("ClassName");
const QLatin1String kPropName("PropName");
const QLatin1String kOper("Oper");

QJsonObject ValueToJSON(const ICritValuePtr& value)
{
    QJsonObject json;
    if (value)
        value->ToJSON(json);
    return json;
}

ICritValuePtr ValueFromJSON(const QJsonValue& json)
{
    return TJSONSerializable::CreateFromJSON<TCritValue>(json.toObject());
}

QJsonArray ValuesToJSON(const TCritValues& values)
{
    QJsonArray array;
    for (const ICritValuePtr& value : values)
        array.append(ValueToJSON(value));
    return array;
}

TCritValues ValuesFromJSON(const QJsonValue& json)
{
    TCritValues values;
    for (const QJsonValue& item : json.toArray())
        values.append(ValueFromJSON(item));
    return values;
}

QJsonObject CriterionToJSON(const ICriterionPtr& criterion)
{
    QJsonObject json;
    if (criterion)
        criterion->ToJSON(json);
    return json;
}

// A missing nested criterion stays missing and renders as an empty text.
ICriterionPtr CriterionFromJSON(const QJsonValue& json)
{
    if (!json.isObject())
        return nullptr;
    return TCriterionFactory::CreateFromJSON(json.toObject());
}

QString SQLOf(const ICriterionPtr& criterion)
{
    return criterion ? criterion->ToSQL() : QString();
}

QString SQLOf(const ICritValuePtr& value)
{
    return value ? value->ToSQL() : QStringLiteral("NULL");
}

QString ParamSQLOf(const ICriterionPtr& criterion, TCritParams& params)
{
    return criterion ? criterion->ToParamSQL(params) : QString();
}

// A condition written from its parts into one piece of memory: searches write theirs every time.
QString Concat(std::initializer_list<QStringView> parts)
{
    qsizetype size = 0;
    for (QStringView part : parts)
        size += part.size();
    QString text;
    text.reserve(size);
    for (QStringView part : parts)
        text.append(part);
    return text;
}

// A Null value stays the literal NULL: it never changes from one search to the next.
QString ParamOf(const ICritValuePtr& value, TCritParams& params)
{
    const QVariant param = value ? value->ToParam() : QVariant();
    return param.isValid() ? params.Add(param) : QStringLiteral("NULL");
}

// The characters before the first wildcard of a "like" text.
QString LikePrefix(const QString& pattern)
{
    qsizetype end = 0;
    while (end < pattern.size() && pattern[end] != u'%' && pattern[end] != u'_')
        ++end;
    return pattern.left(end);
}

}  // namespace

// ---- TSimpleExpression

TSimpleExpression::TSimpleExpression(const QString& propName, const QString& oper, ICritValuePtr value)
    : propName_(propName), oper_(oper), value_(std::move(value))
{
}

QString TSimpleExpression::ToSQL() const
{
    if (!value_ || VarIsNull(value_->GetValue())) {
        if (oper_ == QLatin1String("="))
            return QStringLiteral("(%1 is NULL)").arg(propName_);
        if (oper_ == QLatin1String("<>"))
            return QStringLiteral("(%1 is not NULL)").arg(propName_);
    }
    return QStringLiteral("(%1 %2 %3)").arg(propName_, oper_, SQLOf(value_));
}

QString TSimpleExpression::ToParamSQL(TCritParams& params) const
{
    const QVariant param = value_ ? value_->ToParam() : QVariant();
    if (!param.isValid())
        return ToSQL();
    if (oper_.compare(QLatin1String("like"), Qt::CaseInsensitive) == 0 && param.typeId() == QMetaType::QString) {
        // The condition the engine adds to a literal of the same text, so that the index serves.
        const QString pattern = param.toString();
        const QString prefix = LikePrefix(pattern);
        if (!prefix.isEmpty()) {
            const QString start = params.Add(prefix);
            // A prefix and a final "%" say no more than the prefix; and the engine sizes a "like"
            // parameter by the column, which the "%" after a text as long as the column would pass.
            if (pattern.size() == prefix.size() + 1 && pattern.endsWith(u'%'))
                return Concat({u"(", propName_, u" starting with ", start, u")"});
            const QString whole = params.Add(param);
            return Concat({u"(", propName_, u" starting with ", start, u" and ", propName_, u" like ", whole, u")"});
        }
    }
    const QString placeholder = params.Add(param);
    return Concat({u"(", propName_, u" ", oper_, u" ", placeholder, u")"});
}

void TSimpleExpression::ToJSON(QJsonObject& json) const
{
    json.insert(kClassName, ClassName());
    json.insert(kPropName, propName_);
    json.insert(QStringLiteral("Value"), ValueToJSON(value_));
    json.insert(kOper, oper_);
}

void TSimpleExpression::FromJSON(const QJsonObject& json)
{
    propName_ = json.value(kPropName).toString();
    value_ = ValueFromJSON(json.value(QLatin1String("Value")));
    oper_ = json.value(kOper).toString();
}

// ---- TPropertyExpression

TPropertyExpression::TPropertyExpression(const QString& propName, const QString& otherPropName, const QString& oper)
    : propName_(propName), otherPropName_(otherPropName), oper_(oper)
{
}

QString TPropertyExpression::ToSQL() const
{
    return QStringLiteral("(%1 %2 %3)").arg(propName_, oper_, otherPropName_);
}

void TPropertyExpression::ToJSON(QJsonObject& json) const
{
    json.insert(kClassName, ClassName());
    json.insert(kPropName, propName_);
    json.insert(QStringLiteral("OtherPropName"), otherPropName_);
    json.insert(kOper, oper_);
}

void TPropertyExpression::FromJSON(const QJsonObject& json)
{
    propName_ = json.value(kPropName).toString();
    otherPropName_ = json.value(QLatin1String("OtherPropName")).toString();
    oper_ = json.value(kOper).toString();
}

// ---- TBetweenExpression

TBetweenExpression::TBetweenExpression(const QString& propName, ICritValuePtr low, ICritValuePtr high)
    : propName_(propName), low_(std::move(low)), high_(std::move(high))
{
}

QString TBetweenExpression::ToSQL() const
{
    return QStringLiteral("(%1 between %2 and %3)").arg(propName_, SQLOf(low_), SQLOf(high_));
}

QString TBetweenExpression::ToParamSQL(TCritParams& params) const
{
    const QString low = ParamOf(low_, params);
    return QStringLiteral("(%1 between %2 and %3)").arg(propName_, low, ParamOf(high_, params));
}

void TBetweenExpression::ToJSON(QJsonObject& json) const
{
    json.insert(kClassName, ClassName());
    json.insert(kPropName, propName_);
    json.insert(QStringLiteral("LowValue"), ValueToJSON(low_));
    json.insert(QStringLiteral("HighValue"), ValueToJSON(high_));
}

void TBetweenExpression::FromJSON(const QJsonObject& json)
{
    propName_ = json.value(kPropName).toString();
    low_ = ValueFromJSON(json.value(QLatin1String("LowValue")));
    high_ = ValueFromJSON(json.value(QLatin1String("HighValue")));
}

// ---- TInExpression

TInExpression::TInExpression(const QString& propName, TCritValues values)
    : propName_(propName), values_(std::move(values))
{
}

QString TInExpression::ToSQL() const
{
    QStringList literals;
    for (const ICritValuePtr& value : values_)
        literals.append(SQLOf(value));
    return QStringLiteral("(%1 in (%2))").arg(propName_, literals.join(u','));
}

QString TInExpression::ToParamSQL(TCritParams& params) const
{
    QStringList placeholders;
    for (const ICritValuePtr& value : values_)
        placeholders.append(ParamOf(value, params));
    return QStringLiteral("(%1 in (%2))").arg(propName_, placeholders.join(u','));
}

void TInExpression::ToJSON(QJsonObject& json) const
{
    json.insert(kClassName, ClassName());
    json.insert(kPropName, propName_);
    json.insert(QStringLiteral("Values"), ValuesToJSON(values_));
}

void TInExpression::FromJSON(const QJsonObject& json)
{
    propName_ = json.value(kPropName).toString();
    values_ = ValuesFromJSON(json.value(QLatin1String("Values")));
}

// ---- TNullExpression, TNotNullExpression

QString TNullExpression::ToSQL() const
{
    return QStringLiteral("(%1 is null)").arg(propName_);
}

void TNullExpression::ToJSON(QJsonObject& json) const
{
    json.insert(kClassName, ClassName());
    json.insert(kPropName, propName_);
}

void TNullExpression::FromJSON(const QJsonObject& json)
{
    propName_ = json.value(kPropName).toString();
}

QString TNotNullExpression::ToSQL() const
{
    return QStringLiteral("(%1 is not null)").arg(propName_);
}

// ---- TNotExpression

QString TNotExpression::ToSQL() const
{
    return QStringLiteral("not ") + SQLOf(criterion_);
}

QString TNotExpression::ToParamSQL(TCritParams& params) const
{
    return QStringLiteral("not ") + ParamSQLOf(criterion_, params);
}

void TNotExpression::ToJSON(QJsonObject& json) const
{
    json.insert(kClassName, ClassName());
    json.insert(QStringLiteral("Criterion"), CriterionToJSON(criterion_));
}

void TNotExpression::FromJSON(const QJsonObject& json)
{
    criterion_ = CriterionFromJSON(json.value(QLatin1String("Criterion")));
}

// ---- TLogicalExpression

TLogicalExpression::TLogicalExpression(ICriterionPtr left, const QString& oper, ICriterionPtr right)
    : left_(std::move(left)), oper_(oper), right_(std::move(right))
{
}

QString TLogicalExpression::ToSQL() const
{
    return QStringLiteral("(%1 %2 %3)").arg(SQLOf(left_), oper_, SQLOf(right_));
}

QString TLogicalExpression::ToParamSQL(TCritParams& params) const
{
    const QString left = ParamSQLOf(left_, params);
    return QStringLiteral("(%1 %2 %3)").arg(left, oper_, ParamSQLOf(right_, params));
}

void TLogicalExpression::ToJSON(QJsonObject& json) const
{
    json.insert(kClassName, ClassName());
    json.insert(QStringLiteral("Left"), CriterionToJSON(left_));
    json.insert(QStringLiteral("Right"), CriterionToJSON(right_));
    json.insert(kOper, oper_);
}

void TLogicalExpression::FromJSON(const QJsonObject& json)
{
    left_ = CriterionFromJSON(json.value(QLatin1String("Left")));
    right_ = CriterionFromJSON(json.value(QLatin1String("Right")));
    oper_ = json.value(kOper).toString();
}

// ---- TSQLCriterion

TSQLCriterion::TSQLCriterion(const QString& sql, TCritValues values) : sql_(sql), values_(std::move(values)) {}

void TSQLCriterion::ToJSON(QJsonObject& json) const
{
    json.insert(kClassName, ClassName());
    json.insert(QStringLiteral("Sql"), sql_);
    json.insert(QStringLiteral("Values"), ValuesToJSON(values_));
}

void TSQLCriterion::FromJSON(const QJsonObject& json)
{
    sql_ = json.value(QLatin1String("Sql")).toString();
    values_ = ValuesFromJSON(json.value(QLatin1String("Values")));
}

// ---- TJuncao

QString TJuncao::ToSQL() const
{
    if (criteria_.isEmpty())
        return QString();
    QStringList texts;
    for (const ICriterionPtr& criterion : criteria_)
        texts.append(SQLOf(criterion));
    return u'(' + texts.join(u' ' + oper_ + u' ') + u')';
}

QString TJuncao::ToParamSQL(TCritParams& params) const
{
    if (criteria_.isEmpty())
        return QString();
    QStringList texts;
    for (const ICriterionPtr& criterion : criteria_)
        texts.append(ParamSQLOf(criterion, params));
    return u'(' + texts.join(u' ' + oper_ + u' ') + u')';
}

IJuncaoPtr TJuncao::Add(ICriterionPtr criterion)
{
    criteria_.append(std::move(criterion));
    return shared_from_this();
}

void TJuncao::ToJSON(QJsonObject& json) const
{
    QJsonArray criteria;
    for (const ICriterionPtr& criterion : criteria_)
        criteria.append(CriterionToJSON(criterion));
    json.insert(kClassName, ClassName());
    json.insert(QStringLiteral("Criteria"), criteria);
    json.insert(kOper, oper_);
}

void TJuncao::FromJSON(const QJsonObject& json)
{
    criteria_.clear();
    for (const QJsonValue& item : json.value(QLatin1String("Criteria")).toArray())
        criteria_.append(CriterionFromJSON(item));
    oper_ = json.value(kOper).toString(oper_);
}
