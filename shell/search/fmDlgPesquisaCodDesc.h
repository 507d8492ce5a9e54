#pragma once

#include <QVariant>

#include "shell/search/fmDlgPesquisa.h"

// The search over a table of code and description: fields "Código" and "Descrição", opening on the
// description. Descendants name the key field, the description field and the table.
class TfrmDlgPesquisaCodDesc : public TfrmDlgPesquisa {
    Q_OBJECT
public:
    explicit TfrmDlgPesquisaCodDesc(QWidget* parent = nullptr, TIBDatabase* database = nullptr);

    virtual QString GetKeyField() const = 0;
    virtual QString GetDescField() const = 0;
    virtual QString GetTableName() const = 0;

    QVariant GetKeyValue() const;
    QString GetDescricao() const;

    void BuildSQL() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool columnsSet_ = false;
};
