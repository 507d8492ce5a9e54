#pragma once

#include <memory>

#include "shell/controls/fmDlgOkCancelHelp.h"

class QLabel;
class QRadioButton;
class QToolButton;
class TfmePeriodo;
class TkwEdit;
class TqrComissoes_OS_Orcamentos;

// "Relatório de Comissões sobre as OS / Orçamentos": the receptionist's or the technician's share of
// each service order of a period. "Ok" previews and the dialog stays open; "Cancela" closes it.
class TfrmDlgComissoes_OS_Orcamentos : public TfrmDlgOkCancelHelp {
    Q_OBJECT
public:
    explicit TfrmDlgComissoes_OS_Orcamentos(QWidget* parent = nullptr);

    bool Tecnico() const;
    void TipoClick();
    void edtCodigoExit();
    void spdPesquisaTecnicoClick();
    void btnOkClick();
    // The report the choices ask for, ready to be prepared.
    std::unique_ptr<TqrComissoes_OS_Orcamentos> CriarRelatorio();

    TfmePeriodo* fmePeriodo1;
    QRadioButton* radTecnico;
    QRadioButton* radRecepcionista;
    QLabel* lblTipoTecnico;
    TkwEdit* edtCodigo;
    TkwEdit* edtNome;
    QToolButton* spdPesquisaTecnico;
    QRadioButton* rbOrdem[4];
    QRadioButton* rbStatus[4];
    QRadioButton* rbAnalitico;
    QRadioButton* rbSintetico;
    QRadioButton* rbComissoes[3];

private:
    QString NaoCadastrado() const;
};

// Makes "TfrmDlgComissoes_OS_Orcamentos" a dialog of the main window.
void RegisterComissoes_OS_Orcamentos();
