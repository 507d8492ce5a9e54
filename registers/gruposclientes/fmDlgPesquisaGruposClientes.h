#pragma once

#include "core/bundle/IBundle.h"
#include "shell/search/fmDlgPesquisaCodDesc.h"

// "Pesquisa de grupos de clientes": the client groups by code or description.
class TfrmDlgPesquisaGruposClientes : public TfrmDlgPesquisaCodDesc {
    Q_OBJECT
public:
    explicit TfrmDlgPesquisaGruposClientes(QWidget* parent = nullptr, TIBDatabase* database = nullptr);

    QString GetKeyField() const override { return QStringLiteral("codigo"); }
    QString GetDescField() const override { return QStringLiteral("descricao"); }
    QString GetTableName() const override { return QStringLiteral("grupos_clientes"); }

    // On OK, `result` holds the integer "codigo" and the text "descricao"; otherwise it is empty.
    static bool Execute(IBundlePtr& result);
};
