#pragma once

class TDataSet;

// The net value of the current row of any item data set that has the columns ACRESCIMO_DESCONTO,
// QTDE, VALORUNIT and DESCONTO: quantity x unit price with the surcharge ("A") or the discount
// (anything else) of DESCONTO percent, cut to cents by the company's rounding method. The one
// rule for an item's value wherever an order shows it (form, pages, receipts, e-mail).
double CalcValorLiquidoItem(TDataSet& itens);
// The same rule over values already read: acrescimo when ACRESCIMO_DESCONTO is "A".
double CalcValorLiquidoItem(long double quantidade, long double preco, long double percentual, bool acrescimo);

// What the client pays for an order, counted once: VALORPEDIDO already nets the item discounts and
// carries the item surcharges; freight and IPI come on top.
double CalcValorTotalPedido(double valorPedido, double valorFrete, double valorIpi);
