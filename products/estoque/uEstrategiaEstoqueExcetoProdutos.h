#pragma once

#include "products/estoque/uEstrategiaEstoquePadrao.h"

// Stock controlled per sector without bringing sector changes into the product's totals.
class TEstrategiaEstoqueExcetoProdutos : public TEstrategiaEstoquePadrao {
public:
    using TEstrategiaEstoquePadrao::TEstrategiaEstoquePadrao;

protected:
    void _AtualizarProduto(const QString&, const QString&, double, int, int) override {}
    void _AtualizarReservaProduto(const QString&, const QString&, double, int, int) override {}
};
