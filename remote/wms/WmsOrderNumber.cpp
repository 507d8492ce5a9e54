/*
 * Builds an order number by turning the kind into a prefix and appending the number padded with
 * zeros.
 */
#include "remote/wms/WmsOrderNumber.h"

namespace {

QString WmsOrderPrefix(const QString& tipo)
{
    const QString kind = tipo.trimmed();
    if (kind == u"V")
        return QStringLiteral("DAV");
    if (kind == u"P")
        return QStringLiteral("PV");
    if (kind == u"S")
        return QStringLiteral("DAVOS");
    if (kind == u"T")
        return QStringLiteral("DAT");
    if (kind == u"R")
        return QStringLiteral("OS");
    return QString();
}

}  // namespace

QString WmsOrderNumber(const QString& tipo, qint64 numero)
{
    // Ten is a minimum width: 1234 gains six zeros, while a number of eleven digits is written
    // whole.
    return WmsOrderPrefix(tipo) + QStringLiteral("%1").arg(numero, 10, 10, QLatin1Char('0'));
}
