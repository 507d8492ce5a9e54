#pragma once

#include "shell/controls/fmDlgOkCancelHelpApp.h"

class TfmeEstoqueLojas;

// "Estoque das lojas": the stock of one product in this store and in the group's other stores.
// Setting the property "codigo" starts the query (the product search does so before showing it).
class TfrmDlgConEstoqueLojas : public TfrmDlgOkCancelHelpApp {
    Q_OBJECT
    Q_PROPERTY(QString codigo READ Codigo WRITE Consultar)
public:
    explicit TfrmDlgConEstoqueLojas(QWidget* parent = nullptr);

    // Queries the product and shows the dialog modally; errors of the query come out before it shows.
    static void Execute(const QString& codigo);

    QString Codigo() const;
    void Consultar(const QString& codigo);

    TfmeEstoqueLojas* fmeEstoqueLojas;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

// Makes the dialog reachable by name from the product search.
void RegisterEstoqueLojas();
