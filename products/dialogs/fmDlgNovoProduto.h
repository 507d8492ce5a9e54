#pragma once

#include "shell/controls/fmDlgOkCancelHelp.h"

class QComboBox;
class QLabel;
class TkwEdit;
class TkwGradient;

// Asks the description, unit and kind of a product registered on the spot from an order. It checks
// nothing: what was typed is handed back as it is.
class TfrmDlgNovoProduto : public TfrmDlgOkCancelHelp {
    Q_OBJECT
public:
    explicit TfrmDlgNovoProduto(QWidget* parent = nullptr);

    QString GetDescricao() const;
    QString GetUnidade() const;
    // 1 (goods for resale) for "Produto", 3 (service without ICMS) for "Serviço".
    int GetTipoProduto() const;

    TkwGradient* pnlTitulo;
    QLabel* lblTitulo;
    QLabel* lblDescricao;
    TkwEdit* edtDescricao;
    QLabel* lblUnidade;
    TkwEdit* edtUnidade;
    QLabel* lblTipo;
    QComboBox* cboTipo;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

// Shows the dialog; on OK gives its three values and answers true.
bool InputNovoProduto(QString& descricao, QString& unidade, int& tipo);
