/*
 * Trims, upper-cases and drops hyphens, so " xxx-9999" matches the shared plate XXX9999.
 */
#include "orders/model/uPlacas.h"

bool IsPlacaCompartilhada(const QString& placa)
{
    QString texto = placa.trimmed().toUpper();
    texto.remove(QLatin1Char('-'));
    return texto == kPlacaTemporaria || texto == kPlacaBalcao;
}
