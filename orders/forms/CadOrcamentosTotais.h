#pragma once

#include <QString>
#include <functional>

class TCadOrcamentosItens;
class TCustomCadOrcamentosController;
class TDataSet;

// The order-wide discount of the quote and service-order form without its widgets: its kind and
// box live in the controller (TipoDesconto, DescontoSubtotal); applying it checks the shop's and
// the items' limits and gives it to the regular items (a percentage to each row, an amount spread
// with its remainder on the last row), so that the net value the clerk saw in the foot is the one
// the items then hold. A change of the payment form rescales each item's discount to the new
// maximum.
class TCadOrcamentosTotais {
public:
    TCadOrcamentosTotais(TCustomCadOrcamentosController& form, TCadOrcamentosItens& itens);

    // What the window does; every member may stay empty.
    std::function<void()> BloquearDescontoGlobal;   // kind list and box disabled, dark
    std::function<void()> HabilitarDescontoGlobal;  // kind list and box enabled, the box focused
    std::function<bool()> TipoDescontoFocado;       // the kind list holds the focus
    std::function<void()> FocarCodigo;

    // VR_DESCONTO of the current row of any item data set.
    static void SetVrDescontoItem(TDataSet& itens);

    // The kind list changed: the box is converted from the present subtotal and net.
    void MudarTipoDesconto(int tipo);
    // Ctrl+D: the kind list and the box are opened for typing.
    void HabilitarDesconto();
    // Applies the order discount typed in the box; false when it was refused (box back to 0).
    bool AplicarDescontoGlobal();
    // Spreads an amount over the regular items, the dearest (then the highest item number) last.
    void DistribuirDesconto(double valor);
    // Every regular item takes the percentage as its own discount.
    void DistribuirPercentual(double percentual);
    // Leaving the order discount box.
    void DescontoSubtotalSaida();
    // Ctrl+Shift+D and Ctrl+Shift+V.
    bool DescontoPorPercentual();
    bool DescontoPorValor();
    // The payment-form list changed to that entry.
    void MudarFormaPgto(int indice);

    // The largest amount the items' maximum discounts allow.
    double CalcMaiorDescontoItens();

private:
    void Bloquear();
    void Recusar(const QString& texto);
    bool AplicarDigitado(double valor, int tipo);

    TCustomCadOrcamentosController& form_;
    TCadOrcamentosItens& itens_;
};
