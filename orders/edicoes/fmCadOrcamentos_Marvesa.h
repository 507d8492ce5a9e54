#pragma once

#include <memory>

#include "orders/forms/fmCadOrcamentos.h"

class QLabel;
class QTimer;
class TCadOrcamentosMarvesaController;
class TCustomCadOrcamentosController;
class TkwDbValueCombobox;

// "Lançamento de Orçamentos" of the Marvesa edition: product codes typed without their zeros, a
// client registered on the spot, and a blinking warning when an invoice goes to a client without
// its invoice e-mail.
class TfrmCadOrcamentos_Marvesa : public TfrmCadOrcamentos {
    Q_OBJECT
public:
    explicit TfrmCadOrcamentos_Marvesa(QWidget* parent = nullptr);

    // The note type of the order ("Tipo de Pedido:"), kept hidden.
    QLabel* lblTipoNota;
    TkwDbValueCombobox* cboTipoNota;
    // "Atenção, o E-mail do cliente não foi informado!", blinking by Timer1 while wanted.
    QLabel* lblAvisoEmail;
    QTimer* Timer1;

    // A note type chosen: the e-mail warning shown and blinking, or hidden.
    void cboTipoNotaChange();
    // Every tick shows or hides the warning in turn.
    void Timer1Timer();

protected:
    TfrmCadOrcamentos_Marvesa(std::unique_ptr<TCustomCadOrcamentosController> controller, QWidget* parent);
    // The code is padded to the shop's digits before the product is looked up.
    void edtCodigoProdutoExit() override;
    // A known client's name and phone; an unknown code stays in the box; none offers registering one.
    void dbeClienteExit() override;

private:
    void MontarAvisoEmail();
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
