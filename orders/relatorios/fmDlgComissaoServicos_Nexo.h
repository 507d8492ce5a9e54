#pragma once

#include <memory>

#include "shell/controls/fmDlgOkCancelHelp.h"

class QGroupBox;
class QRadioButton;
class QToolButton;
class TfmePeriodo;
class TkwEdit;
class TqrComissoes_Servicos_Analitico_Tesl_Nexo;

// "Relatório de Comissões sobre os Serviços - Por Técnico": period, status and technician (0 for
// all), as the order's technician or the item's. "Imprimir" previews and the dialog stays open.
class TfrmDlgComissaoServicos_Nexo : public TfrmDlgOkCancelHelp {
    Q_OBJECT
public:
    explicit TfrmDlgComissaoServicos_Nexo(QWidget* parent = nullptr);

    void edtVendedorExit();
    void spdPesquisaTecnicoClick();
    void btnOkClick();
    // The report the choices ask for; null when the period is reversed (the clerk has been told).
    std::unique_ptr<TqrComissoes_Servicos_Analitico_Tesl_Nexo> CriarRelatorio();

    TfmePeriodo* fmePeriodo1;
    QRadioButton* rbStatus[4];
    TkwEdit* edtVendedor;
    TkwEdit* edtNomeVendedor;
    QToolButton* spdPesquisaTecnico;
    QGroupBox* rgpTipoTecnico;
    QRadioButton* rbTecnicoOS;
    QRadioButton* rbTecnicoServicos;
};

// Makes "TfrmDlgComissaoServicos_Nexo" a dialog of the main window.
void RegisterComissaoServicos_Nexo();
