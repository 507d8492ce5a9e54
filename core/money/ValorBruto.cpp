#include "core/money/ValorBruto.h"

#include <QString>

#include "core/config/Config.h"
#include "core/money/MoneyRules.h"

long double CalcValorBruto(long double quantidade, long double precoUnitario, bool truncar)
{
    const long double bruto = quantidade * precoUnitario;
    return truncar ? TruncTo(bruto, -2) : RoundABNT(bruto, 2);
}

long double CalcValorBruto(long double quantidade, long double precoUnitario)
{
    return CalcValorBruto(quantidade, precoUnitario, MetodoArredTrunca());
}

bool MetodoArredTrunca()
{
    return Config().GetMetodoArred().trimmed() == QLatin1String("T");
}
