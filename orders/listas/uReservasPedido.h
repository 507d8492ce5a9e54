#pragma once

#include <QString>
#include <functional>
#include <vector>

// The repairs of stock reservations the user with code 0 runs from the order lists, in the shared
// transaction.
class TReservasPedido {
public:
    // Each step's text for the status bar; empty: none.
    std::function<void(const QString&)> Progresso;

    // Gives back and deletes the order's reservations, then, unless the order is cancelled or
    // billed, reserves its items again with their full quantities; one unit of work.
    void CorrigirReservas(int pedidoId, const QString& status);

    // Reserves each order anew with full quantities, committing order by order; an error rolls that
    // order back and stops the walk with the error, keeping the orders done before it.
    void ReservarTodos(const std::vector<int>& pedidoIds);
};
