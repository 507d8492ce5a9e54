#pragma once

#include <QDialog>
#include <functional>

#include "orders/relatorios/repServicosExecNoPeriodoSintetico.h"

class QLabel;
class QPushButton;
class QRadioButton;
class TfmePeriodo;
class TkwEdit;

// "Serviços Executados no Período Por Mecânico - Sintético": OK prints and keeps the dialog open.
class TfrmServicosExecPeriodoSintetico : public QDialog {
    Q_OBJECT
public:
    explicit TfrmServicosExecPeriodoSintetico(QWidget* parent = nullptr);

    // Opens the dialog modally.
    static void Execute();

    TqrServicosExecNoPeriodoSintetico::TParametros Parametros() const;
    // What OK prints (the preview in production).
    std::function<void(const TqrServicosExecNoPeriodoSintetico::TParametros&)> Imprimir =
        TqrServicosExecNoPeriodoSintetico::Execute;

    TfmePeriodo* fmePeriodo;
    TkwEdit* edtCodServico;
    QLabel* edtDescricao;
    TkwEdit* edtCodMecanico;
    QLabel* edtNomeMecanico;
    QRadioButton* rbPendentes;
    QRadioButton* rbConcluidas;
    QRadioButton* rbFaturadas;
    QRadioButton* rbTodas;
    QRadioButton* rbOS;
    QRadioButton* rbOrcamentos;
    QRadioButton* rbAmbos;
    QPushButton* btnOk;
    QPushButton* btnCancela;

public slots:
    void btnOkClick();
    void edtCodMecanicoExit();
    void edtCodServicoExit();
};
