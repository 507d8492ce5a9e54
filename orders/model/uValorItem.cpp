#include "orders/model/uValorItem.h"

#include "core/money/Descontos.h"
#include "core/money/MoneyRules.h"
#include "core/money/ValorBruto.h"
#include "platform/data/DataSet.h"

double CalcValorBrutoItem(TDataSet& itens)
{
    return static_cast<double>(CalcValorBruto(itens.FieldByName(QStringLiteral("QTDE")).AsFloat(),
                                              itens.FieldByName(QStringLiteral("VALORUNIT")).AsFloat()));
}

double CalcValorLiquidoItem(TDataSet& itens)
{
    const long double quantidade = itens.FieldByName(QStringLiteral("QTDE")).AsFloat();
    const long double preco = itens.FieldByName(QStringLiteral("VALORUNIT")).AsFloat();
    const long double percentual = itens.FieldByName(QStringLiteral("DESCONTO")).AsFloat();
    return CalcValorLiquidoItem(quantidade, preco, percentual,
                                itens.FieldByName(QStringLiteral("ACRESCIMO_DESCONTO")).AsString().trimmed()
                                    == QLatin1String("A"));
}

double CalcValorLiquidoItem(long double quantidade, long double preco, long double percentual, bool acrescimo)
{
    // Under "T" and "A" this is the calculator's own net value; under the other letters the gross is
    // rounded where the standard calculator would cut it, and the line keeps that gross.
    const long double bruto = CalcValorBruto(quantidade, preco);
    const long double ajuste =
        acrescimo ? -TAcrescimoFactory::GetInstance()->CreateAcrescimo()->CalcValorAcrescimo(quantidade, preco, percentual)
                  : TDescontoFactory::GetInstance()->CreateDesconto()->CalcValorDesconto(quantidade, preco, percentual);
    // Both are whole cents: the rounding only drops the binary noise of the subtraction.
    return static_cast<double>(RoundABNT(bruto - ajuste, 2));
}

double CalcValorTotalPedido(double valorPedido, double valorFrete, double valorIpi)
{
    return static_cast<double>(RoundABNT(static_cast<long double>(valorPedido) + valorFrete + valorIpi, 2));
}
