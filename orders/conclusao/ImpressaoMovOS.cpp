#include "orders/conclusao/ImpressaoMovOS.h"

bool MostraResumoCategorias(const QString& status, int codCliente)
{
    return status.trimmed() != QLatin1String("A") || codCliente == 15;
}
