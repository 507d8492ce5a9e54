#pragma once

#include "core/bundle/IBundle.h"
#include "shell/regsearch/RowColors.h"
#include "shell/search/fmDlgPesquisaPessoa.h"

// "Pesquisa Fornecedor, Fabricante, Representante...": the supplier table, which also keeps
// manufacturers, representatives, carriers and salespeople. Inactive rows are drawn in red.
class TfrmDlgPesquisaForn : public TfrmDlgPesquisaPessoa {
    Q_OBJECT
public:
    explicit TfrmDlgPesquisaForn(QWidget* parent = nullptr, TIBDatabase* database = nullptr);

    // Which kinds and whether inactive rows show (all false at creation).
    IConfigurationPtr Options;

    void FieldChanged() override;
    void BuildSQL() override;
    TRowColors ColorsOfRow(int row) const;

    // On OK, `result` holds "codigo", "nome", "tipo", "cpf_cnpj" and "ie"; otherwise it is empty.
    static bool Execute(IBundlePtr& result, const IConfigurationPtr& options = nullptr);
    static bool ExecuteWithOptions(IBundlePtr& result, const QString& optionsText, bool fromDefaults);
};
