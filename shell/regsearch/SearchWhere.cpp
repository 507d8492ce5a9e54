/*
 * Wraps the criteria's text in a list, empty when there is none.
 */
#include "shell/regsearch/SearchWhere.h"

#include "core/criteria/Criteria.h"

QStringList SearchWhere(const ICriteria& criteria)
{
    const QString where = criteria.GetWhere();
    return where.isEmpty() ? QStringList() : QStringList{where};
}
