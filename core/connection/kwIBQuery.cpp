#include "core/connection/kwIBQuery.h"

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
    static const QString lineBreak = QStringLiteral("\r\n");
    QString sql = QStringLiteral("SELECT") + (Distinct ? QStringLiteral(" DISTINCT ") : QStringLiteral(" ALL "))
                  + SelectFields + lineBreak + QStringLiteral(" FROM ") + Table + lineBreak;
    const QString where = GetWhereText();
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where + lineBreak;
    if (!GroupBy.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + GroupBy + lineBreak;
    if (!Having.isEmpty())
        sql += QStringLiteral(" HAVING ") + Having + lineBreak;
    if (!OrderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + OrderBy + lineBreak;
    Close();
    SetSQL(sql);
}
