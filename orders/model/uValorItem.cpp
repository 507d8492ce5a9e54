#include "orders/model/uValorItem.h"

#include "core/money/Descontos.h"
#include "core/money/MoneyRules.h"
#include "platform/data/DataSet.h"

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
    if (acrescimo)
        return static_cast<double>(
            TAcrescimoFactory::GetInstance()->CreateAcrescimo()->CalcValorTotal(quantidade, preco, percentual));
    return static_cast<double>(
        TDescontoFactory::GetInstance()->CreateDesconto()->CalcValorLiquido(quantidade, preco, percentual));
}

double CalcValorTotalPedido(double valorPedido, double valorFrete, double valorIpi)
{
    return static_cast<double>(RoundABNT(static_cast<long double>(valorPedido) + valorFrete + valorIpi, 2));
}
