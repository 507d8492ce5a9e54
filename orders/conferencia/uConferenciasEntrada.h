#pragma once

// Finishes the items of an order that wait for the warehouse's inbound check (item state "F"): for
// each, asks the server whether its checking is finished and, when it is, closes the item ("C").
// Counts the closed items in sucessos and the ones still waiting in falhas; true when at least one
// item was waiting. Everything runs in one session of its own, committed once at the end; any error
// rolls back what this call changed and passes on.
bool ProcessarConferenciasEntrada(int pedidoId, int& sucessos, int& falhas);
