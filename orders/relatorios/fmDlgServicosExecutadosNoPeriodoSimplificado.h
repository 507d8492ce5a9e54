/*
 * Offers the period, technician, status, sort order and product type of the report, and passes
 * them to Imprimir as TParametros when OK is clicked.
 */
#pragma once

#include <QDialog>
#include <functional>

#include "orders/relatorios/repServicosExecutadosNoPeriodoSimplificado.h"

class QLabel;
class QPushButton;
class QRadioButton;
class TfmePeriodo;
class TkwEdit;

// "Serviços Executados no Período - Simplificado": OK prints and keeps the dialog open.
class TfrmDlgServicosExecutadosNoPeriodoSimplificado : public QDialog {
    Q_OBJECT
public:
    using TParametros = TqrServicosExecutadosNoPeriodoSimplificado::TParametros;

    explicit TfrmDlgServicosExecutadosNoPeriodoSimplificado(QWidget* parent = nullptr);

    static void Execute();
    // Reads the controls as they stand, without checking the period; btnOkClick does that
    // beforehand.
    TParametros Parametros() const;
    // What OK prints (the preview in production).
    std::function<void(const TParametros&)> Imprimir = TqrServicosExecutadosNoPeriodoSimplificado::Execute;

    TfmePeriodo* fmePeriodo;
    TkwEdit* edtVendedor;
    QLabel* edtNomeVendedor;
    QRadioButton* rbStatus[4];
    // The index of the checked button becomes Ordem, so "Placa" at index 2 gives 2.
    QRadioButton* rbOrdem[4];
    QRadioButton* rbTipo[3];
    QPushButton* btnOk;
    QPushButton* btnCancela;

public slots:
    void btnOkClick();
    void edtVendedorExit();
};
