#pragma once

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>

#include "platform/data/Field.h"

class TDataSet;

// The digest the family's programs check on an order row: MD5 of the installation's record prefix
// followed by the digest texts of the named columns, in that order (the values being written while
// a change is applied).
QString CalcDigestoRegistro(TDataSet& dataSet, std::initializer_list<const char*> colunas);
// The same with the prefix already read (the station file is read from disk on every look-up).
QString CalcDigestoRegistro(const QString& prefixo, TDataSet& dataSet, std::initializer_list<const char*> colunas);
// The same digest of values read without a data set, each with the type of its column's field.
QString CalcDigestoValores(const QString& prefixo, std::initializer_list<std::pair<TFieldType, QVariant>> valores);
