#pragma once

#include "core/bundle/IBundle.h"
#include "shell/search/fmDlgPesquisa.h"

class TRowDisplay;

// "Pesquisa de Tipos de Veículos": vehicle types by code, description or manufacturer.
class TfrmDlgPesquisaVeiculos_Tipos : public TfrmDlgPesquisa {
    Q_OBJECT
public:
    explicit TfrmDlgPesquisaVeiculos_Tipos(QWidget* parent = nullptr, TIBDatabase* database = nullptr);

    TRowDisplay* Display;

    void BuildSQL() override;

    // On OK, `result` holds "codigo" and "descricao"; otherwise it is empty.
    static bool Execute(IBundlePtr& result);

protected:
    void resizeEvent(QResizeEvent* event) override;
};
