#pragma once

#include "orders/forms/CadOSController.h"
#include "orders/forms/CustomCadOrcamentosController.h"

// The Teslin edition's quote: in the reference mode the clerk may take the first product of the
// found product's reference ("Referência Mãe").
class TCadOrcamentosTeslinController : public TCustomCadOrcamentosController {};

// The Teslin edition's service order: its own save, confirmed first, without the save checks of
// the base form.
class TCadOSTeslinController : public TCadOSPolicy<TCadOrcamentosTeslinController> {
public:
    QStringList GetTextosStatus() const override;
    // "Confirma a gravação da Ordem de Serviço?"; Yes stores the header and item changes, the
    // reservations when the shop says so, then the warehouse send after the commit.
    bool Salvar() override;
    bool CheckEstoqueItem(TBaseProdutos& produtos, bool qtdeInalterada) override;
    // The editions' service orders have no placeholder: every description is the product's.
    bool IsItemCoringa(TBaseProdutos&) const override { return false; }
    void Aprovar(const QString& numeroDigitado) override;
};
