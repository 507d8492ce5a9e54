#pragma once

#include "shell/ordersearch/fmDlgPesquisaOrcamento.h"

// The quote and service-order search of one customer's edition: client, date or number, newest
// first, without rights, option flags or the salesperson lock.
class TfrmDlgPesquisaOrcamento_Nexo : public TfrmDlgPesquisaOrcamento {
    Q_OBJECT
public:
    explicit TfrmDlgPesquisaOrcamento_Nexo(QWidget* parent = nullptr, TIBDatabase* database = nullptr);

    void BeforeSearch() override;
    void BuildSQL() override;

    // On OK gives the chosen document's id and number.
    static bool Execute(bool ordemServico, int& id, int& numero);
};
