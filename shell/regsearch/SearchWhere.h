#pragma once

#include <QStringList>

class ICriteria;

// The where clauses of a register search: the criteria's text, or none when the user set no filter.
QStringList SearchWhere(const ICriteria& criteria);
