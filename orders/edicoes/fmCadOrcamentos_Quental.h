#pragma once

#include <memory>

#include "orders/forms/fmCadOrcamentos.h"

class TCustomCadOrcamentosController;

// "Lançamento de Orçamentos" of the Quental editions: leaving the plate box runs the edition's
// plate rule, and leaving the client box empty offers registering a client.
class TfrmCadOrcamentos_Quental : public TfrmCadOrcamentos {
    Q_OBJECT
public:
    explicit TfrmCadOrcamentos_Quental(QWidget* parent = nullptr);

protected:
    TfrmCadOrcamentos_Quental(std::unique_ptr<TCustomCadOrcamentosController> controller, QWidget* parent);
    void edtPlacaExit() override;
    // A known client's name and phone; an unknown code stays in the box; an empty box offers
    // registering a client and, on No, keeps the clerk there.
    void dbeClienteExit() override;
};

// "Ordens de Serviços" of the Quental editions, with the vehicle's check-list on the tool bar.
class TfrmCadOS_Quental : public TfrmCadOrcamentos_Quental {
    Q_OBJECT
public:
    explicit TfrmCadOS_Quental(QWidget* parent = nullptr);

protected:
    bool CarregarPorNumero(int numero) override;
};
