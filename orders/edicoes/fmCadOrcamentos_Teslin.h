#pragma once

#include <memory>

#include "orders/forms/fmCadOrcamentos.h"

class QColor;
class TCustomCadOrcamentosController;

// "Lançamento de Orçamentos" of the Teslin edition: in the reference mode the clerk is asked
// whether the first product of the found product's reference is meant, and a service takes the
// description the clerk types.
class TfrmCadOrcamentos_Teslin : public TfrmCadOrcamentos {
    Q_OBJECT
public:
    explicit TfrmCadOrcamentos_Teslin(QWidget* parent = nullptr);

    // The line launched, the description box closed again (silver).
    void LancarItem() override;

protected:
    TfrmCadOrcamentos_Teslin(std::unique_ptr<TCustomCadOrcamentosController> controller, QWidget* parent);
    // A product found shows its description in a closed (silver) box; a service opens the box
    // (white) with the focus in it, for the work done to be described.
    void edtCodigoProdutoExit() override;

private:
    void PintarDescricao(const QColor& cor);
};

// "Ordens de Serviços" of the Teslin edition.
class TfrmCadOS_Teslin : public TfrmCadOrcamentos_Teslin {
    Q_OBJECT
public:
    explicit TfrmCadOS_Teslin(QWidget* parent = nullptr);

protected:
    TfrmCadOS_Teslin(std::unique_ptr<TCustomCadOrcamentosController> controller, QWidget* parent);
    // A number of no service order leaves the number box enabled for another try.
    bool CarregarPorNumero(int numero) override;
};
