#pragma once

#include "orders/forms/CadOrcamentosItens.h"

// The item entry of the quote and service-order window: the stock test and the purchase-request
// offer of a service-order line are the controller's, so the entry hands them over.
class TCadOSItens : public TCadOrcamentosItens {
public:
    explicit TCadOSItens(TCustomCadOrcamentosController& form);

    bool CheckEstoqueItem(bool& qtdeInalterada) override;
    void OfferSolicitacaoCompra(TProdutos& produtos, double qtde) override;
};
