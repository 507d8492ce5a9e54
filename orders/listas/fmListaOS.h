#pragma once

#include "orders/listas/fmCustomListaOsOrcamento.h"

// "Listagem de Ordem de Serviços": the service orders, with "Reservar Todos" for the user with code 0.
class TfrmListaOS : public TfrmCustomListaOSOrcamento {
    Q_OBJECT
public:
    explicit TfrmListaOS(QWidget* parent = nullptr);

    void AfterConstruction() override;
    QString Tipo() const override { return QStringLiteral("R"); }
    void btnReservarTodosClick();
    // The form the order opens in for this edition.
    QString FormularioDoPedido() const;

    TkwButton* btnReservarTodos;

protected:
    void AbrirPedido(int pedidoId) override;
    void AdicionarRestricaoTipo(ICriteria& criteria) override;
};
