#pragma once

#include "core/errors/Errors.h"
#include "orders/forms/CustomCadOrcamentosController.h"

class TBaseProdutos;

// A service-order item without stock in the sales sector.
OFICINEX_DECLARE_EXCEPTION(ENaoPodeVenderProduto, EAplicacaoLocalError);

// The service order of the standard edition: kind "R", its own counter and title, the
// conclusion in place of the approval, the stock test of a launched item, the reservations
// after every save, the refusal of the temporary plate and its own print.
class TCadOSController : public TCustomCadOrcamentosController {
public:
    TCadOSController();

    QString GetTipoPedido() const override { return QStringLiteral("R"); }
    QString GetTitulo() const override { return QStringLiteral("ORDEM DE SERVICO"); }
    int GetNextNumero() override;
    void PedidoNewRecord(TDataSet& dataSet) override;
    void AfterSave() override;
    void Imprimir() override;
    // The conclusion of the service order on screen.
    void Aprovar(const QString& numeroDigitado) override;

    // The stock test of the item being launched on `produtos`, with the quantity of the current
    // item row; ENaoPodeVenderProduto after cancelling the item edit when a changed quantity
    // finds no stock.
    bool CheckEstoqueItem(TBaseProdutos& produtos, bool qtdeInalterada);
    // The temporary vehicle's plate is refused (after the message) and the plate left empty;
    // false then.
    bool ValidarPlaca(const QString& placa);
};
