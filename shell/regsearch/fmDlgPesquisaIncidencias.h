#pragma once

#include "shell/search/fmDlgPesquisaCodDesc.h"

// "Pesquisa de Incidencias": the standard incidences (quote templates) by code or description.
class TfrmDlgPesquisaIncidencias : public TfrmDlgPesquisaCodDesc {
    Q_OBJECT
public:
    explicit TfrmDlgPesquisaIncidencias(QWidget* parent = nullptr, TIBDatabase* database = nullptr);

    QString GetKeyField() const override { return QStringLiteral("id"); }
    QString GetDescField() const override { return QStringLiteral("adescricao"); }
    QString GetTableName() const override { return QStringLiteral("orcamentos_modelos"); }
};
