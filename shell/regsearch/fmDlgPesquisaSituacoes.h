#pragma once

#include "shell/search/fmDlgPesquisaCodDesc.h"

// "Pesquisa Situações": the situations of quotes and service orders by code or description.
class TfrmDlgPesquisaSituacoes : public TfrmDlgPesquisaCodDesc {
    Q_OBJECT
public:
    explicit TfrmDlgPesquisaSituacoes(QWidget* parent = nullptr, TIBDatabase* database = nullptr);

    QString GetKeyField() const override { return QStringLiteral("id"); }
    QString GetDescField() const override { return QStringLiteral("descricao"); }
    QString GetTableName() const override { return QStringLiteral("situacoes"); }
};
