#pragma once

#include <QString>

#include "orders/forms/CadOSController.h"
#include "orders/forms/CustomCadOrcamentosController.h"

class TBaseProdutos;
class TField;

// One line of the Nexo item entry as the clerk filled it.
struct TLancamentoNexo {
    QString CodigoDigitado;
    QString ProdutoId;  // the product's code as found
    QString Descricao;
    double Qtde = 1;
    double Preco = 0;
    double Desconto = 0;
    QString Referencia;
    QString Unidade;
    QString TipoProduto;
    bool ServTerc = false;
    QString Mecanico;
};

// The Nexo edition's quote: a fixed plate (the vehicle boxes are hidden), the wildcard codes 99
// and 88 always launched as new lines, a quantity of zero deleting a product's line, and its own
// print that toggles the reprint mark.
class TCadOrcamentosNexoController : public TCustomCadOrcamentosController {
public:
    static constexpr const char* kPlacaNexo = "QKX4821";

    void PedidoNewRecord(TDataSet& dataSet) override;
    // The situation, client and receptionist codes name what they stand for as they change (the
    // client also its phone); a code no row has is refused after a message box (EAbort), so the
    // field keeps the code it had. The new order's own defaults are never refused.
    void DescreverCampoNexo(TField& campo);
    // The checks of the line; EValidationError with the first refusal.
    void CheckItemNexo(TBaseProdutos& produtos, const TLancamentoNexo& linha);
    // The line into Items: false when a zero quantity deleted the product's line.
    bool LancarItemNexo(const TLancamentoNexo& linha);

    // Set by "Imprimir OS Técnica" and "Imprimir OS Cliente" for the print that follows.
    bool ImprimirTecnica = false;
    bool ImprimirViaCliente = false;
    // The Nexo layout in the print preview, then the reprint mark toggled. An order with changes
    // not saved is refused, as every print of the form is.
    void ImprimirOS() override;
    // The reprint mark of the order flipped by one update, committed alone.
    void AlternarReimpressao(int pedidoId);

private:
    bool preenchendoNovo_ = false;
};

// The Nexo edition's service order: its own save (no save checks of the base form, the
// reservations always made again), the temporary plate accepted, no stock test on launch.
class TCadOSNexoController : public TCadOSPolicy<TCadOrcamentosNexoController> {
public:
    QStringList GetTextosStatus() const override;
    bool Salvar() override;
    void AfterSave() override;
    bool CheckEstoqueItem(TBaseProdutos& produtos, bool qtdeInalterada) override;
    // The editions' service orders have no placeholder: every description is the product's.
    bool IsItemCoringa(TBaseProdutos&) const override { return false; }
    void Aprovar(const QString& numeroDigitado) override;
};
