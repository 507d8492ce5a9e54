#pragma once

#include <memory>

#include "shell/controls/fmCustomMDI.h"

class QCloseEvent;
class QLabel;
class QToolButton;
class TEditFieldLink;
class TLanIncidencias;
class TNumEdit;
class TkwButton;
class TkwDBGrid;
class TkwEdit;

// "Lançamento de Incidências Padrão...": creates a standard incidence (a named template of products
// and services with quantities that a quote can start from) or adds items to a stored one.
class TfrmLanIncidenc : public TfrmCustomMDI {
    Q_OBJECT
public:
    explicit TfrmLanIncidenc(QWidget* parent = nullptr);
    ~TfrmLanIncidenc() override;

    bool FormKeyDown(QKeyEvent& event) override;

    void edtIncidExit();
    void edtDescIncidExit();
    void edtCodigoProdutoExit();
    void spdFindIncidenciasClick();
    void spdFindProdutoClick();
    void btnLancarClick();
    void btnGravarClick();
    void Button1Click();  // "Conferir Incidencias..."

    TLanIncidencias& Dados() { return *dados_; }

    TkwEdit* edtIncid;
    QToolButton* spdFindIncidencias;
    TkwEdit* edtDescIncid;
    TkwEdit* edtCodigoProduto;
    QToolButton* spdFindProduto;
    TkwEdit* edtDescricao;
    TNumEdit* edtQtde;
    TkwDBGrid* DBGrid2;
    TkwButton* btnLancar;
    TkwButton* btnGravar;
    TkwButton* Button1;
    TkwButton* btnFechar;
    TkwButton* Button3;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void HabilitarDescricao(bool habilitar);
    void LimparItem();
    // Leaving a box towards a close button runs no check: the clerk is leaving.
    bool SaindoParaFechar() const;

    std::unique_ptr<TLanIncidencias> dados_;
    TEditFieldLink* linkDescricao_ = nullptr;
};

// Makes "TfrmLanIncidenc" a form of the main window.
void RegisterLanIncidenc();
