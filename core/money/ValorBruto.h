#pragma once

// The gross value of an order's item line: quantity x unit price to the cent by the company's
// rounding method, cut under "T" and rounded half to even under any other letter. The one rule
// wherever an order is counted, stored or printed: the form, the conclusion and the documents.
long double CalcValorBruto(long double quantidade, long double precoUnitario, bool truncar);
// The same under the company's method (TABPARAM.metodo_arred, read at every call).
long double CalcValorBruto(long double quantidade, long double precoUnitario);

// The company's rounding method cuts money to cents ("T") instead of rounding it.
bool MetodoArredTrunca();
