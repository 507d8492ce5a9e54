#pragma once

#include "shell/search/fmDlgPesquisaCodDesc.h"

// "Pesquisa Grupo de Produto": the product classes (groups) by code or description.
class TfrmDlgPesquisaClasse : public TfrmDlgPesquisaCodDesc {
    Q_OBJECT
public:
    explicit TfrmDlgPesquisaClasse(QWidget* parent = nullptr, TIBDatabase* database = nullptr);

    QString GetKeyField() const override { return QStringLiteral("acodclasse"); }
    QString GetDescField() const override { return QStringLiteral("adescricao"); }
    QString GetTableName() const override { return QStringLiteral("classes"); }
    void FieldChanged() override;
};
