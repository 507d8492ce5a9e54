#pragma once

#include <QString>

// The built-in e-mail templates of the order kinds, used when no template file lies beside the
// program. Tags are written "<#name>".
QString ModeloEmailPedidoVenda();       // "V" and "P"
QString ModeloEmailOrcamentoVenda();    // "O"
QString ModeloEmailOrdemServicos();     // "R"
QString ModeloEmailOrcamentoServicos(); // "X"
QString ModeloEmailPedidoCompra();      // "C"
