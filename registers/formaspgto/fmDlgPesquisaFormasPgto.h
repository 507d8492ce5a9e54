#pragma once

#include "core/bundle/IBundle.h"
#include "shell/search/fmDlgPesquisaCodDesc.h"

// "Pesquisa de formas de pagamento": the payment forms by code or description. Restricted forms are
// shown only to the user whose code is 0.
class TfrmDlgPesquisaFormasPgto : public TfrmDlgPesquisaCodDesc {
    Q_OBJECT
public:
    explicit TfrmDlgPesquisaFormasPgto(QWidget* parent = nullptr, TIBDatabase* database = nullptr);

    QString GetKeyField() const override { return QStringLiteral("codigo"); }
    QString GetDescField() const override { return QStringLiteral("descricao"); }
    QString GetTableName() const override { return QStringLiteral("formas_pgto"); }
    void BuildSQL() override;
    void FieldChanged() override;

    // On OK, `result` holds "codigo" and "descricao" of the chosen form; otherwise it is empty.
    static bool Execute(IBundlePtr& result);
};
