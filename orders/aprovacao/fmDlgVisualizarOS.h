#pragma once

#include <memory>

#include "core/connection/kwIBQuery.h"
#include "shell/controls/fmDlgOkCancelHelp.h"

class QButtonGroup;
class QComboBox;
class QToolButton;
class TDataSource;
class TfmePeriodo;
class TkwDBGrid;
class TkwEdit;

// "Visualização de OS's Personalizada": the quotes and service orders of a period, filtered by
// client, salesperson, situation, kind and state, listed in a grid. OK lists; the dialog stays open.
class TfrmDlgVisualizarOS : public TfrmDlgOkCancelHelp {
    Q_OBJECT
public:
    explicit TfrmDlgVisualizarOS(QWidget* parent = nullptr);
    ~TfrmDlgVisualizarOS() override;

    void btnOkClick();
    void edtClienteExit();
    void edtVendedorExit();
    void spdFindClienteClick();
    void spdFindVendedorClick();

    TkwEdit* edtCliente;
    QToolButton* spdFindCliente;
    TkwEdit* edtNomeCliente;
    TkwEdit* edtVendedor;
    QToolButton* spdFindVendedor;
    TkwEdit* edtNomeVendedor;
    TkwEdit* edtSituacao;
    QComboBox* dlcbSituacoes;
    TfmePeriodo* fmePeriodo;
    QButtonGroup* rgTipo;    // 0 "Ordem de Servico", 1 "Orcamentos", 2 "Ambos"
    QButtonGroup* rgStatus;  // 0 "Pendentes", 1 "Concluidas", 2 "Faturadas", 3 "Todos"
    TkwDBGrid* grdPedidos;
    TkwIBQuery Pedidos;

private:
    TkwIBQuery qryVendedores_;
    std::unique_ptr<TDataSource> dsPedidos_;
};
