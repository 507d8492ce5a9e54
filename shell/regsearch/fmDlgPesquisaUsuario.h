#pragma once

#include "core/bundle/IBundle.h"
#include "shell/search/fmDlgPesquisaPessoa.h"

// "Pesquisa Usuario": users and groups by code or name. Flags: $01 lists inactive rows too,
// $04 users only, $08 groups only.
class TfrmDlgPesquisaUsuario : public TfrmDlgPesquisaPessoa {
    Q_OBJECT
public:
    explicit TfrmDlgPesquisaUsuario(QWidget* parent = nullptr, TIBDatabase* database = nullptr);

    int Flags = 0;

    void FieldChanged() override;
    void BuildSQL() override;

    // On OK, `result` holds "codigo" and "nome"; otherwise it is empty.
    static bool Execute(IBundlePtr& result, int flags);
};
