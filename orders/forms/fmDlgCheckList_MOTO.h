#pragma once

#include <memory>

#include "orders/forms/fmDlgCheckListBase.h"

class TCustomCadOrcamentosController;
class TqrCheckList_MOTO;

// The motorcycle's check-list of an order: lights, indicators, mirrors, tools, tyres, battery,
// fuel and remarks, edited on the order's own check-list row; Ok prints the inspection sheet.
class TfrmDlgCheckList_MOTO : public TfrmDlgCheckListBase {
    Q_OBJECT
public:
    explicit TfrmDlgCheckList_MOTO(QWidget* parent = nullptr);

    // Opens the motorcycle check-list on the order the form holds; true on Ok.
    static bool Execute(TCustomCadOrcamentosController& form);

    TDataSource DSItems;

    // The sheet of the order as the dialog shows it.
    std::unique_ptr<TqrCheckList_MOTO> MontarFicha();
    // Prints the sheet (preview) before the dialog closes with Ok.
    void btnOkClick();


    QCheckBox* chkFarolAlto;
    QCheckBox* chkFarolBaixo;
    QCheckBox* chkFarolMilha;
    QCheckBox* chkBuzina;
    QCheckBox* chkRetrovisorEsq;
    QCheckBox* chkRetrovisorDir;
    QCheckBox* chkKitFerramentas;
    QCheckBox* chkDocumentos;
    QCheckBox* chkLanternaTras;
    QCheckBox* chkAlarme;
    QCheckBox* chkProtetorMotor;
    QCheckBox* chkProtetorCarter;
    QCheckBox* chkPiscaDE;
    QCheckBox* chkPiscaDD;
    QCheckBox* chkPiscaTE;
    QCheckBox* chkPiscaTD;
    QCheckBox* chkChaves;
    QCheckBox* chkOutros_3;
    TkwEdit* edtOutros_3;
    TkwDbValueCombobox* cmbEstadoPneuDiant;
    TkwDbValueCombobox* cmbEstadoPneuTras;
    TkwEdit* edtMarcaPneuDiant;
    TkwEdit* edtMarcaPneuTras;
    TkwEdit* edtMarcaBateria;
    TkwEdit* edtNumeroBateria;
};
