#pragma once

#include <QDate>
#include <memory>

#include "orders/relatorios/repComissoes_Servicos_Analitico.h"

// The analytic service commissions of the price-adjusting editions: each item's value after its own
// discount, the commission on its full price, every mechanic listed, and a salesperson user who is
// no supervisor sees his own orders only. Editions 5 and 37 print it as a follow-up sheet: another
// title, the mechanic's code alone in the group heading and no period line.
class TqrComissoes_Servicos_Analitico_RM_Marvesa : public TqrComissoes_Servicos_Analitico {
public:
    static std::unique_ptr<TqrComissoes_Servicos_Analitico_RM_Marvesa> Criar(const QDate& inicio, const QDate& fim,
                                                                             int status, int mecanico, int ordem);

    // The company heading without its e-mail line, and the query opened with its errors passed on.
    void qrGenericoBeforePrint(bool& printReport) override;
};
