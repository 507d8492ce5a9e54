#pragma once

#include "orders/listas/fmCustomListaOsOrcamento.h"

// "Listagem de Orcamentos": the quotes. Its salesperson lock does not expire while idle.
class TfrmListaOrcamento : public TfrmCustomListaOSOrcamento {
    Q_OBJECT
public:
    explicit TfrmListaOrcamento(QWidget* parent = nullptr);

    void AfterConstruction() override;
    QString Tipo() const override { return QStringLiteral("X"); }
    // The form the quote opens in for this edition.
    QString FormularioDoPedido() const;

protected:
    void AbrirPedido(int pedidoId) override;
    void AdicionarRestricaoTipo(ICriteria& criteria) override;
};
