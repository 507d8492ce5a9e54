/*
 * Reads and writes the ADESCRICAO field of the module data set's current row.
 */
#include "core/bizobj/CodDescBizObj.h"

void TCodDescBizObj::SetDescricao(const QString& value)
{
    FieldByName(QStringLiteral("ADESCRICAO")).SetAsString(value);
}

QString TCodDescBizObj::GetDescricao()
{
    return FieldByName(QStringLiteral("ADESCRICAO")).AsString();
}
