#pragma once

#include <QString>
#include <array>
#include <memory>

#include "orders/conclusao/CalculoConclusaoOS.h"

class TqrOrcamento;

// What the conclusion dialog hands to the service order's print: the order and, per category,
// the boxes' values, then the general discount (value and additional together) and the total.
struct TResumoImpressaoOS {
    struct TLinha {
        double Bruto = 0;
        double Percentual = 0;  // as shown: 10 for 10 %
        double Valor = 0;
        double SubTotal = 0;
    };
    int PedidoId = 0;
    QString Status;
    std::array<TLinha, kCategoriasOS> Categorias{};
    double PercentualGeral = 0;
    double DescontoGeral = 0;
    double TotalGeral = 0;
};

// The category summary prints for an order no longer open, and always in edition 15.
bool MostraResumoCategorias(const QString& status, int codCliente);

// The standard service-order page of the order, with the category summary in place of the blank
// grid of extra services when the summary shows; the genuine parts' row only in editions 5 and 37.
std::unique_ptr<TqrOrcamento> MontarImpressaoOS(const TResumoImpressaoOS& resumo, int codCliente);

// Builds the page and shows it in the preview.
void ImprimirOS(const TResumoImpressaoOS& resumo, int codCliente);
