#pragma once

#include <QStringList>
#include <memory>

#include "platform/data/IBQuery.h"
#include "shell/controls/fmDlgOkCancelHelpApp.h"

class QCheckBox;
class QLabel;
class TDataSource;
class TkwDBGrid;
class TkwEdit;

// "Lançamento de Incidências Padrão": a standard incidence (a quote template) chosen by number or
// by the start of its description, and the items of it to launch into the order.
class TfrmDlgAbrirModelo : public TfrmDlgOkCancelHelpApp {
    Q_OBJECT
public:
    explicit TfrmDlgAbrirModelo(QWidget* parent = nullptr);
    ~TfrmDlgAbrirModelo() override;

    // Leaving the number: the template of that number and its items, or every template.
    void edtCodigoExit();
    // Lists the templates whose description is like the one typed.
    void FiltrarPorDescricao();
    // The current template becomes the chosen one and its items are loaded.
    void EscolherModeloAtual();
    bool FormKeyDown(QKeyEvent& event) override;

    // The current template's number and the codes to launch: every item with "&Lançar Todos",
    // else the selected rows.
    int IdModeloAtual() const;
    QStringList ItensEscolhidos() const;

    TIBQuery& Modelos() { return qryModelos_; }
    TIBQuery& ModelosItens() { return qryModelosItens_; }

    TkwEdit* edtCodigo;
    TkwEdit* edtDescr;
    TkwDBGrid* DBGrid1;
    TkwDBGrid* dbgItens;
    QCheckBox* chkLancarTodos;
    QLabel* memDica;

private:
    TIBQuery qryModelos_;
    TIBQuery qryModelosItens_;
    std::unique_ptr<TDataSource> dsModelos_;
    std::unique_ptr<TDataSource> dsModelosItens_;
};

// Shows the picker; on OK the chosen template's number and the item codes to launch.
bool ExecuteAbrirModelo(QStringList& itens, int& idModelo);
// Makes the picker the order form's "OpenModeloOrcamento".
void RegisterAbrirModelo();
