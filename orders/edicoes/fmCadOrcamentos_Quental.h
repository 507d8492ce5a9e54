#pragma once

#include <memory>

#include "orders/forms/fmCadOrcamentos.h"

class TCustomCadOrcamentosController;

// "Lançamento de Orçamentos" of the Quental editions: leaving the plate box runs the edition's
// plate rule.
class TfrmCadOrcamentos_Quental : public TfrmCadOrcamentos {
    Q_OBJECT
public:
    explicit TfrmCadOrcamentos_Quental(QWidget* parent = nullptr);

protected:
    TfrmCadOrcamentos_Quental(std::unique_ptr<TCustomCadOrcamentosController> controller, QWidget* parent);
};

// "Ordens de Serviços" of the Quental editions.
class TfrmCadOS_Quental : public TfrmCadOrcamentos_Quental {
    Q_OBJECT
public:
    explicit TfrmCadOS_Quental(QWidget* parent = nullptr);

protected:
    bool CarregarPorNumero(int numero) override;
};
