#pragma once

#include "orders/relatorios/uServicosExecutados.h"
#include "reports/base/qrGenHeader.h"

// The services performed of editions 10 and 22: every service order of the period (cancelled ones
// too) by emission day, client and product kind; each day closes with the running total since the
// first line of the report.
class TqrServicosExecutados_Nexo : public TqrGenHeader {
public:
    TqrServicosExecutados_Nexo();

    static void MontarSelecao(TkwIBQuery& query, const ServicosExecutados::TParametros& parametros);
    void Montar(const ServicosExecutados::TParametros& parametros);

    double SubTotal = 0;
    double Acumulado = 0;

    void qrGenericoBeforePrint(bool& printReport) override;
};
