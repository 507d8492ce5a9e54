#pragma once

#include <QDialog>
#include <functional>

#include "orders/relatorios/repServicosExecNoPeriodoPorFormaDePgto.h"

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class TfmePeriodo;
class TkwEdit;

// "Serviços executados no periodo por forma de pagamento": OK prints and keeps the dialog open.
class TfrmDlgParamRelServicosExecNoPeriodoPorFormaDePgto : public QDialog {
    Q_OBJECT
public:
    using TFiltros = TqrServicosExecNoPeriodoPorFormaDePgto::TFiltros;

    explicit TfrmDlgParamRelServicosExecNoPeriodoPorFormaDePgto(QWidget* parent = nullptr);

    static void Execute();
    // EValidationError "Selecione pelo menos uma forma de pgto." when no form is ticked.
    TFiltros GetFiltros() const;
    std::function<void(const TFiltros&)> ReportProc = TqrServicosExecNoPeriodoPorFormaDePgto::Execute;

    TfmePeriodo* fmePeriodo1;
    TkwEdit* edtCliente;
    QLabel* edtNomeCliente;
    TkwEdit* edtCodProduto;
    QLabel* edtDescricaoProduto;
    QToolButton* spdFindCliente;
    QToolButton* spdFindProduto;
    QRadioButton* rbTipo[3];
    QListWidget* ckbFormasPgto;
    QPushButton* btnOk;
    QPushButton* btnCancela;

public slots:
    void btnOkClick();
    void edtCodProdutoExit();
    void edtClienteExit();
    // The searches, also F3 in their fields: client (cancel: code 0, no name) and product.
    void spdFindClienteClick();
    void spdFindProdutoClick();

private:
    QString ProdutoDoCodigo() const;
};
