/*
 * Gathers the choices for the per-technician report and owns the report last printed, so that it
 * outlives the click that made it.
 */
#pragma once

#include <QDialog>
#include <memory>

#include "orders/relatorios/repServicosExecutadosTecnico.h"

class QLabel;
class QPushButton;
class QRadioButton;
class TfmePeriodo;
class TkwEdit;

// "Serviços Executados no Período - Por Técnico".
class TfrmDlgServicosExecutados_Tecnico : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDlgServicosExecutados_Tecnico(QWidget* parent = nullptr);
    ~TfrmDlgServicosExecutados_Tecnico() override;

    TqrServicosExecutados_Tecnico::TParametros Parametros() const;
    // Null until a print has passed the period check. The dialog keeps ownership: the next print
    // or the dialog's destruction frees the report, so the pointer must not be kept across either.
    TqrServicosExecutados_Tecnico* Relatorio() const { return relatorio_.get(); }

    QLabel* lblTitulo;
    TfmePeriodo* fmePeriodo;
    QRadioButton* rbTecnicoOS;
    QRadioButton* rbTecnicoServico;
    QRadioButton* rbOS;
    QRadioButton* rbOrcamentos;
    QRadioButton* rbPendentes;
    QRadioButton* rbConcluidas;
    QRadioButton* rbFaturadas;
    // Parametros doesn't read this button; it is the case left when the other three are unchecked.
    QRadioButton* rbTodas;
    QRadioButton* rbServicos;
    QRadioButton* rbPecas;
    QRadioButton* rbAmbos;
    QLabel* lblTecServico;
    TkwEdit* edtTecServico;
    QLabel* lblNomeTecnico;
    TkwEdit* edtItem;
    QLabel* lblDescItem;
    QPushButton* btnImprimir;
    QPushButton* btnFechar;

public slots:
    void btnImprimirClick();
    // EValidationError "Técnico não cadastrado, ou inativo!" for a code of no active mechanic.
    void edtTecServicoExit();

private:
    std::unique_ptr<TqrServicosExecutados_Tecnico> relatorio_;
};
