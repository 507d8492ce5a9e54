#pragma once

#include <memory>

#include "platform/data/ClientDataSet.h"
#include "shell/controls/fmDlgGeneric.h"

class TfmePeriodo;
class TkwButton;
class TkwEdit;
class TqrResDiarioMovEstoque;

// "Resumo Diário de Movimentação de Estoque": asks for the period and previews, day by day, the
// parts delivered to service orders and the purchases received. "Imprimir" rebuilds the lines each
// time; the dialog stays open.
class TfrmResDiarioMovEstoque : public TfrmDlgGeneric {
    Q_OBJECT
public:
    explicit TfrmResDiarioMovEstoque(QWidget* parent = nullptr);
    ~TfrmResDiarioMovEstoque() override;

    void edtItemExit();
    void btnImprimirClick();
    // Builds the lines of the typed period and answers the report over them.
    std::unique_ptr<TqrResDiarioMovEstoque> CriarRelatorio();

    TClientDataSet cdsDados;
    TfmePeriodo* fmePeriodo1;
    TkwEdit* edtItem;
    TkwEdit* edtNomeItem;
    TkwButton* btnImprimir;
    TkwButton* btnFechar;
};

// Makes "TfrmResDiarioMovEstoque" a dialog of the main window.
void RegisterResDiarioMovEstoque();
