#pragma once

#include "orders/forms/CadOSController.h"
#include "orders/forms/CustomCadOrcamentosController.h"

// The Quental editions' quote: some editions take the plate as typed, and the client's
// restrictions are only its situation (no restriction is looked up through the plate).
class TCadOrcamentosQuentalController : public TCustomCadOrcamentosController {
public:
    // Leaving the plate box: nothing for the editions 16, 25, 30 and 32, the standard rules for
    // the others.
    void PlacaSaida();
    void CheckClienteRestricoes() override;
};

// The Quental editions' service order.
class TCadOSQuentalController : public TCadOSPolicy<TCadOrcamentosQuentalController> {
public:
    QStringList GetTextosStatus() const override;
    bool CheckEstoqueItem(TBaseProdutos& produtos, bool qtdeInalterada) override;
    // The editions' service orders have no placeholder: every description is the product's.
    bool IsItemCoringa(TBaseProdutos&) const override { return false; }
    void Aprovar(const QString& numeroDigitado) override;
};
