#pragma once

#include <memory>

#include "orders/forms/fmCadOrcamentos.h"

class TCadOrcamentosMarvesaController;
class TCustomCadOrcamentosController;

// "Lançamento de Orçamentos" of the Marvesa edition: product codes typed without their zeros.
class TfrmCadOrcamentos_Marvesa : public TfrmCadOrcamentos {
    Q_OBJECT
public:
    explicit TfrmCadOrcamentos_Marvesa(QWidget* parent = nullptr);

protected:
    TfrmCadOrcamentos_Marvesa(std::unique_ptr<TCustomCadOrcamentosController> controller, QWidget* parent);
    // The code is padded to the shop's digits before the product is looked up.
    void edtCodigoProdutoExit() override;

private:
    TCadOrcamentosMarvesaController& Marvesa();
};

// "Ordens de Serviços" of the Marvesa edition.
class TfrmCadOS_Marvesa : public TfrmCadOrcamentos_Marvesa {
    Q_OBJECT
public:
    explicit TfrmCadOS_Marvesa(QWidget* parent = nullptr);

protected:
    bool CarregarPorNumero(int numero) override;
};
