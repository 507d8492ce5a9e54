#pragma once

#include "core/bundle/IBundle.h"
#include "shell/search/fmDlgPesquisa.h"

class QLineEdit;
class TRowDisplay;

// "Pesquisa Veículos": vehicles by code, plate, model, type, owner or chassis.
class TfrmDlgPesquisaVeiculos : public TfrmDlgPesquisa {
    Q_OBJECT
public:
    explicit TfrmDlgPesquisaVeiculos(QWidget* parent = nullptr, TIBDatabase* database = nullptr);

    TRowDisplay* Display;
    QLineEdit* edtCombustivel;  // the fuel's name of the current row

    void BuildSQL() override;
    void AfterSearch() override;
    bool FormKeyDown(QKeyEvent& event) override;
    void ShowCombustivel();

    // The name of a fuel code; empty for a code outside the list.
    static QString NomeCombustivel(const QString& codigo);

    // On OK, `result` holds "codigo", "placa" and "ano"; otherwise it is empty.
    static bool Execute(IBundlePtr& result);

protected:
    void resizeEvent(QResizeEvent* event) override;
};
