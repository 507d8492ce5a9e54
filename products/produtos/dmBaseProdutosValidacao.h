#pragma once

#include <QString>

// The check digit of a numeric product code: the digits from the right weighted 2, 3, 4, ...;
// the sum modulo 11, a remainder of 10 giving 0.
QString CalcularDVProduto(const QString& codigo);
// The description of a tax legend ("T", "F", "I", "N", "S") for messages.
QString GetDescrLegendaAliquota(const QString& legenda);
// The description of the two ICMS CST digits for messages.
QString GetDescrCSTICMS(const QString& cst);
