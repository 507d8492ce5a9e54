#pragma once

#include <QString>

#include "shell/controls/fmCustomMDI.h"

class QPlainTextEdit;
class QToolButton;
class TkwButton;
class TkwEdit;
class TNumEdit;

// "Requisições Emergenciais": adds a part or service to an open service order at short notice and
// prints the requisition sheet; with no product it only prints the sheet of the order's shortages.
class TfrmReqEmergencial : public TfrmCustomMDI {
    Q_OBJECT
public:
    explicit TfrmReqEmergencial(QWidget* parent = nullptr);

    bool FormKeyDown(QKeyEvent& event) override;

    void edtPedidoExit();
    void edtItemExit();
    void spdFindProdutoClick();
    void btnImprimirClick();

    // The loaded order's id; 0 while none is loaded.
    int PedidoId() const { return pedidoId_; }

    TkwEdit* edtPedido;
    QPlainTextEdit* DadosPedido;
    TkwEdit* edtItem;
    QToolButton* spdFindProduto;
    TkwEdit* edtNomeItem;
    TkwEdit* edtQtde;
    TNumEdit* edtPreco;
    TkwButton* btnImprimir;
    TkwButton* btnFechar;

private:
    // The code as the shop writes product codes (zero-padded to its digits).
    QString CodigoProduto() const;
    bool PedidoTemProduto(const QString& codigo, double* quantidade) const;
    void Requisitar(const QString& codigo);

    int pedidoId_ = 0;
};
