#pragma once

class IConnectionSession;

// Queues the regular parts of a new service order for separation at the warehouse
// (TBL_ITENS_SEPARACAO): a header row and one row per part with what the sales sector holds of it,
// up to the item's quantity. It reads the stock as it is before the order's reservations take it,
// so call it before reserving; a part the sector cannot supply at all is not queued, and an order
// with nothing to separate writes no row. Runs in the approval's session.
void AdicionarRegistrosParaConferencia(int pedidoId, IConnectionSession& sessao);
