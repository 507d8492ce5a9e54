/*
 * Serves the month abbreviations from one list built on the first call; month m is at index m - 1.
 */
#include "core/codes/Meses.h"

const QStringList& MesesAbreviados()
{
    static const QStringList meses = {
        QStringLiteral("JAN"), QStringLiteral("FEV"), QStringLiteral("MAR"), QStringLiteral("ABR"),
        QStringLiteral("MAI"), QStringLiteral("JUN"), QStringLiteral("JUL"), QStringLiteral("AGO"),
        QStringLiteral("SET"), QStringLiteral("OUT"), QStringLiteral("NOV"), QStringLiteral("DEZ"),
    };
    return meses;
}
