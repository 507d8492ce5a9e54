#pragma once

#include <memory>

#include "core/connection/kwIBQuery.h"
#include "platform/data/DataLink.h"
#include "shell/controls/fmDlgGeneric.h"

class QToolButton;
class TkwButton;
class TkwDBGrid;
class TkwEdit;

// "Relatório de Incidências Padrão": a template chosen by number, or templates by description
// (blank: every one), printed or exported.
class TfrmIncidPadrao : public TfrmDlgGeneric {
    Q_OBJECT
public:
    explicit TfrmIncidPadrao(QWidget* parent = nullptr);
    ~TfrmIncidPadrao() override;

    void edtIncidenciaExit();
    // The template search, also F3 in the number: fills number and description.
    void spdFindIncidenciasClick();
    virtual void Button1Click();  // "&Imprimir"
    void btnExportarClick();  // "&Exportar"

    TkwEdit* edtIncidencia;
    TkwEdit* lblIncidencia;
    QToolButton* spdFindIncidencias;
    TkwButton* Button1;
    TkwButton* btnExportar;
    TkwButton* Button2;
    TkwDBGrid* dbgExportacao;  // hidden: the columns the export writes

protected:
    int Numero() const;

private:

    TkwIBQuery qryExportacao_;
    std::unique_ptr<TDataSource> dsExportacao_;
};

// Makes "TfrmIncidPadrao" a dialog of the main window.
void RegisterIncidPadrao();
