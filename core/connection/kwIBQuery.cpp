#include "core/connection/kwIBQuery.h"

#include <QStringView>

QString TkwIBQuery::GetWhereText() const
{
    QString text;
    for (const QString& condition : Where) {
        if (!text.isEmpty())
            text += QStringLiteral(" AND ");
        text += u'(' + condition + u')';
    }
    return text;
}

void TkwIBQuery::BuildSQL()
{
    // Searches build their statement again at every search: it is written into one piece of memory.
    static constexpr QStringView lineBreak = u"\r\n";
    qsizetype size = 40 + SelectFields.size() + Table.size() + GroupBy.size() + Having.size() + OrderBy.size();
    for (const QString& condition : Where)
        size += condition.size() + 7;
    QString sql;
    sql.reserve(size);
    sql.append(u"SELECT").append(Distinct ? QStringView(u" DISTINCT ") : QStringView(u" ALL "));
    sql.append(SelectFields).append(lineBreak);
    sql.append(u" FROM ").append(Table).append(lineBreak);
    if (!Where.isEmpty()) {
        sql.append(u" WHERE ");
        for (qsizetype i = 0; i < Where.size(); ++i) {
            if (i > 0)
                sql.append(u" AND ");
            sql.append(u'(').append(Where[i]).append(u')');
        }
        sql.append(lineBreak);
    }
    if (!GroupBy.isEmpty())
        sql.append(u" GROUP BY ").append(GroupBy).append(lineBreak);
    if (!Having.isEmpty())
        sql.append(u" HAVING ").append(Having).append(lineBreak);
    if (!OrderBy.isEmpty())
        sql.append(u" ORDER BY ").append(OrderBy).append(lineBreak);
    Close();
    SetSQL(sql);
}
