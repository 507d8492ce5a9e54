#pragma once

#include <QVariantList>
#include <functional>

#include "core/text/Periodo.h"
#include "shell/controls/fmDlgOkCancelHelpApp.h"

class QCheckBox;
class QToolButton;
class TfmePeriodo;
class TkwEdit;

// The period and the optional filters (client, plate, mechanic, service-order number) of the
// service-time report. OK runs the report and leaves the dialog open for another; Cancel closes it.
class TfrmDlgParamRelTempoDeServico : public TfrmDlgOkCancelHelpApp {
    Q_OBJECT
public:
    using TReportProc = std::function<void(const IPeriodo& periodo, const QVariantList& filtros)>;

    explicit TfrmDlgParamRelTempoDeServico(QWidget* parent = nullptr);

    // Creates the dialog, shows it modally and frees it.
    static void Execute();

    // The report OK runs (the service-time report unless set otherwise).
    void SetReportProc(TReportProc proc) { reportProc_ = std::move(proc); }
    // The four filters (plate, client, mechanic, number; Null when not ticked). EValidationError
    // for a ticked filter without a valid value.
    QVariantList GetFiltros() const;
    void btnOkClick();

    TfmePeriodo* fmePeriodo;
    QCheckBox* chkCliente;
    TkwEdit* edtCodCliente;
    TkwEdit* edtNomeCliente;
    QCheckBox* chkPlaca;
    TkwEdit* edtPLACA;
    QCheckBox* chkMecanico;
    TkwEdit* edtCodMecanico;
    TkwEdit* edtNomeMecanico;
    QCheckBox* chkNumeroOS;
    TkwEdit* edtNumeroOS;
    QToolButton* spdCliente;
    QToolButton* spdPlaca;
    QToolButton* spdMecanico;

    // The searches of the filters, also F3 in their fields: OK fills the code and name (the
    // plate of the chosen service order); cancel leaves code 0.
    void PesquisarCliente();
    void PesquisarMecanico();
    void PesquisarPlaca();

private:
    void ClienteExit();
    void MecanicoExit();

    TReportProc reportProc_;
};

// Makes "TfrmDlgParamRelTempoDeServico" a command of the main window.
void RegisterRelTempoDeServico();
