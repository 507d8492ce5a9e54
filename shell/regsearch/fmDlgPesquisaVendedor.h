#pragma once

#include "core/bundle/IBundle.h"
#include "shell/search/fmDlgPesquisaPessoa.h"

class TRowDisplay;

// "Pesquisa Vendedor/Corretor": salespeople and brokers. Flags: $01 salespeople, $02 brokers
// (7 lists both), $04 inactive ones too.
class TfrmDlgPesquisaVendedor : public TfrmDlgPesquisaPessoa {
    Q_OBJECT
public:
    explicit TfrmDlgPesquisaVendedor(QWidget* parent = nullptr, TIBDatabase* database = nullptr);

    int Flags = 0x01;
    TRowDisplay* Display;

    void FieldChanged() override;
    void BuildSQL() override;

    // On OK, `result` holds "codigo", "codigo_corretor" and "nome"; otherwise it is empty.
    static bool Execute(IBundlePtr& result, int flags);
    static bool Find(int& codigo, QString& nome, int flags);

protected:
    void resizeEvent(QResizeEvent* event) override;
};
