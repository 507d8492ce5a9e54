#pragma once

#include "core/connection/kwIBQuery.h"
#include "orders/relatorios/uServicosExecutados.h"
#include "reports/engine/Report.h"

// "Relatório Executados no Período": the items of the service orders of a period, by plate, order
// and product kind, with the order's and the kind's sums and a general total.
class TqrpServExecutados : public TReport {
public:
    TqrpServExecutados();

    void Montar(const ServicosExecutados::TParametros& parametros, const QString& periodo);
    static void MontarSelecao(TkwIBQuery& query, const ServicosExecutados::TParametros& parametros);

    TkwIBQuery qryDados;
    double TotalOS = 0;
    double SubTotal = 0;
    double TotalGeral = 0;

protected:
    void DoBeforePrint(bool& print) override;
};
