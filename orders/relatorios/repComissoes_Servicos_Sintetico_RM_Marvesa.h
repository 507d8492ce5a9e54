#pragma once

#include <QDate>
#include <memory>

#include "orders/relatorios/repComissoes_Servicos_Sintetico.h"

// The synthetic service commissions of the price-adjusting editions: goods and services without
// ICMS at their full price, concluded orders in state "P" or "Y", and a salesperson user who is no
// supervisor sees his own orders only.
class TqrComissoes_Servicos_Sintetico_RM_Marvesa : public TqrComissoes_Servicos_Sintetico {
public:
    static std::unique_ptr<TqrComissoes_Servicos_Sintetico_RM_Marvesa> Criar(const QDate& inicio, const QDate& fim,
                                                                             int status, int mecanico);

    // The company heading without its e-mail line, and the query opened with its errors passed on.
    void qrGenericoBeforePrint(bool& printReport) override;
};
