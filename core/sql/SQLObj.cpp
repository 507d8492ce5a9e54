/*
 * Joins the parts of a select into its text, clause by clause in the order SQL requires, leaving
 * out the optional ones that are empty.
 */
#include "core/sql/SQLObj.h"

namespace {
const QString CRLF = QStringLiteral("\r\n");
}

QString TSQL::GetWhere() const
{
    // The parentheses keep an "or" inside its own condition: "a = :a or b = :b" and "c = :c" give
    // "(a = :a or b = :b) and (c = :c)".
    QString where;
    for (const QString& condition : conditions_) {
        if (!where.isEmpty())
            where += QLatin1String(" and ");
        where += u'(' + condition + u')';
    }
    return where;
}

void TSQL::Build()
{
    QString sql = QStringLiteral("select ");
    if (first_ >= 0) {
        if (dialect_ == 0)
            sql += QStringLiteral("first %1 ").arg(first_);
        else if (dialect_ == 1)
            sql += QStringLiteral("top %1 ").arg(first_);
    }
    // Firebird wants skip after first and before distinct: 10 and 20 give "select first 10 skip 20
    // ". Dialect 1 ignores the skip.
    if (dialect_ == 0 && skip_ > 0)
        sql += QStringLiteral("skip %1 ").arg(skip_);
    if (distinct_)
        sql += QLatin1String("distinct ");
    sql += fields_ + CRLF;
    sql += QLatin1String("from ") + from_ + CRLF;
    const QString where = GetWhere();
    if (!where.isEmpty())
        sql += QLatin1String("where ") + where + CRLF;
    if (!groupBy_.isEmpty())
        sql += QLatin1String("group by ") + groupBy_ + CRLF;
    if (!having_.isEmpty())
        sql += QLatin1String("having ") + having_ + CRLF;
    if (!orderBy_.isEmpty())
        sql += QLatin1String("order by ") + orderBy_ + CRLF;
    sql_ = sql;
    if (onChange_)
        onChange_(this);
}
