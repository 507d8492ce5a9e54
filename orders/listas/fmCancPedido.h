#pragma once

#include <QString>

#include "shell/controls/fmDlgGeneric.h"

class QLabel;
class TkwButton;
class TkwEdit;

// "Cancelamento/Estorno de Pedido": a service order typed by number (F3 searches it) is shown and
// cancelled or reversed through the same service as the service-order list.
class TfrmCancPedido : public TfrmDlgGeneric {
    Q_OBJECT
public:
    explicit TfrmCancPedido(QWidget* parent = nullptr);

    // Loads the service order of the number typed; a number without an order is told and loads none.
    void edtPedidoExit();
    void spdFindPedidoClick();
    void btnCancelarClick();
    void btnEstornarClick();
    void LimparCampos();
    // The id of the loaded order; 0 when none.
    int PedidoId() const { return pedidoId_; }

    bool FormKeyDown(QKeyEvent& event) override;

    QLabel* lblTitulo;
    TkwEdit* edtPedido;
    TkwButton* spdFindPedido;
    TkwEdit* edtCodCliente;
    TkwEdit* edtNomeCliente;
    TkwEdit* edtData;
    TkwEdit* edtValor;
    TkwEdit* edtPlaca;
    TkwEdit* edtStatus;
    QLabel* lblAtencao;
    TkwButton* btnCancelar;
    TkwButton* btnEstornar;
    TkwButton* btnFechar;

private:
    int pedidoId_ = 0;
    int numero_ = 0;
    QString status_;
};
