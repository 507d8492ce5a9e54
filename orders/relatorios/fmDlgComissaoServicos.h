#pragma once

#include <memory>

#include "shell/controls/fmDlgGeneric.h"

class QRadioButton;
class QToolButton;
class TfmePeriodo;
class TkwButton;
class TkwEdit;
class TqrGenHeader;

// "Relatório de Comissões sobre os Serviços": period, mechanic (0 for all), analytic or synthetic,
// order status and, for the analytic one, the order of the lines. "&Imprimir" previews and the
// dialog stays open.
class TfrmComissaoServicos : public TfrmDlgGeneric {
    Q_OBJECT
public:
    explicit TfrmComissaoServicos(QWidget* parent = nullptr);

    void edtVendedorExit();
    // The mechanic search (also F3 in the code): OK fills code and name, cancel leaves code 0.
    void spdPesquisaTecnicoClick();
    void btnImprimirClick();
    // The report the choices ask for, ready to be prepared; null when the period is reversed
    // (the clerk has been told).
    std::unique_ptr<TqrGenHeader> CriarRelatorio();

    TfmePeriodo* fmePeriodo1;
    TkwEdit* edtVendedor;
    TkwEdit* edtNomeVendedor;
    QToolButton* spdPesquisaTecnico;
    QRadioButton* rbAnalitico;
    QRadioButton* rbSintetico;
    QRadioButton* rbStatus[4];
    QRadioButton* rbOrdem[4];
    TkwButton* btnImprimir;
    TkwButton* btnFechar;
};

// Makes "TfrmComissaoServicos" a dialog of the main window.
void RegisterComissaoServicos();
