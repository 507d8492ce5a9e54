#pragma once

#include <QString>

#include "orders/edicoes/CadOrcamentosTeslin.h"

// The Korvane edition's quote, over the Teslin one: the receptionist's name follows the user
// code of the order.
class TCadOrcamentosKorvaneController : public TCadOrcamentosTeslinController {
public:
    // The name of the user in acodusuario; empty when none or unknown.
    QString GetNomeRecepcionista();
};

// The Korvane edition's service order, over the Teslin one.
class TCadOSKorvaneController : public TCadOSTeslinController {
public:
    QString GetNomeRecepcionista();
};
