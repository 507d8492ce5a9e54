#pragma once

class TDataSet;

// The gross value of the current row of any item data set that has the columns QTDE and VALORUNIT:
// quantity x unit price to the cent by the company's rounding method (CalcValorBruto).
double CalcValorBrutoItem(TDataSet& itens);

// The net value of the current row of any item data set that has the columns ACRESCIMO_DESCONTO,
// QTDE, VALORUNIT and DESCONTO: the gross value plus the surcharge ("A") or less the discount
// (anything else) of DESCONTO percent, each amount as the company's calculator gives it. The one
// rule for an item's value wherever an order shows it (form, conclusion, pages, receipts, e-mail),
// so that a line's net is always its gross less the VR_DESCONTO stored with it.
double CalcValorLiquidoItem(TDataSet& itens);
// The same rule over values already read: acrescimo when ACRESCIMO_DESCONTO is "A".
double CalcValorLiquidoItem(long double quantidade, long double preco, long double percentual, bool acrescimo);

// What the client pays for an order, counted once: VALORPEDIDO already nets the item discounts and
// carries the item surcharges; freight and IPI come on top.
double CalcValorTotalPedido(double valorPedido, double valorFrete, double valorIpi);
