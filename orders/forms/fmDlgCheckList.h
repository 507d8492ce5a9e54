#pragma once

#include <memory>

#include "orders/forms/fmDlgCheckListBase.h"

class TCustomCadOrcamentosController;
class TqrCheckList;

// The car's check-list of an order: accessories, sound system, battery, tyres, fuel and remarks,
// edited on the order's own check-list row; Ok prints the inspection sheet.
class TfrmDlgCheckList : public TfrmDlgCheckListBase {
    Q_OBJECT
public:
    explicit TfrmDlgCheckList(QWidget* parent = nullptr);

    // Opens the car check-list on the order the form holds; true on Ok.
    static bool Execute(TCustomCadOrcamentosController& form);

    // The sheet of the order as the dialog shows it.
    std::unique_ptr<TqrCheckList> MontarFicha();
    // Prints the sheet (preview) before the dialog closes with Ok.
    void btnOkClick();
    // A change of the tyre make frees the other brand's edit only for "Outros".
    void DSCheckListDataChange(TField* field) override;

    TkwEdit* edtQtdeTanque;

    QCheckBox* chkExtintor;
    QCheckBox* chkMacaco;
    QCheckBox* chkEstepe;
    QCheckBox* chkDocumentos;
    QCheckBox* chkCalotas;
    QCheckBox* chkIsqueiro;
    QCheckBox* chkTapetes;
    QCheckBox* chkRetrovisores;
    QCheckBox* chkLuzes;
    QCheckBox* chkAlarme;
    QCheckBox* chkProtetorMotor;
    QCheckBox* chkProtetorCarter;
    QCheckBox* chkVidrosEletricos;
    QCheckBox* chkTravasEletricas;
    QCheckBox* chkArCondicionado;
    QCheckBox* chkTacografo;
    QCheckBox* chkChaves;
    QCheckBox* chkTriangulo;
    QCheckBox* chkSom;
    TkwEdit* edtMarcaSom;
    TkwEdit* edtModeloSom;
    QCheckBox* chkBateria;
    TkwEdit* edtMarcaBateria;
    TkwEdit* edtNumeroBateria;
    TkwDbValueCombobox* cmbTipoPneus;
    TkwEdit* edtOutros_3;
    TkwDbValueCombobox* cmbEstadoPneuDianteiro;
    TkwDbValueCombobox* cmbEstadoPneuTraseiro;
    TkwDbValueCombobox* cmbEstadoPneuEstepe;
};

// "Firestone", "Hankok", "Pirelli" for "F", "H", "P"; for "O" the brand typed as the other one.
QString MarcaPneus(const QString& tipo, const QString& outraMarca);
