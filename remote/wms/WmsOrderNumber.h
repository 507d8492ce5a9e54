#pragma once

#include <QString>

// The number of a local order on the warehouse server: the prefix of its kind (PEDIDOS.TIPO) and
// its number in ten digits. A service order 1234 is "OS0000001234"; a kind without a prefix sends
// the digits alone.
QString WmsOrderNumber(const QString& tipo, qint64 numero);
