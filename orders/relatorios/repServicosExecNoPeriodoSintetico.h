#pragma once

#include <QDate>
#include <QString>
#include <map>

#include "reports/base/qrGenHeader.h"

class TReportChart;

// "Serviços Executados No Período - Sintético": one line per mechanic and service with the quantity
// and value, a sum per mechanic and a bar chart of the 20 largest mechanics' totals.
class TqrServicosExecNoPeriodoSintetico : public TqrGenHeader {
public:
    struct TParametros {
        int Mecanico = 0;    // 0: every one
        QString Servico;     // blank: every one
        int TipoPedido = 0;  // 0 service orders, 1 quotes, 2 both
        int Status = 3;      // 0 open, 1 concluded, 2 billed, 3 all but cancelled
        QDate Inicio;
        QDate Fim;
    };

    TqrServicosExecNoPeriodoSintetico();

    static void MontarSelecao(TkwIBQuery& query, const TParametros& parametros);
    void Montar(const TParametros& parametros);
    static void Execute(const TParametros& parametros);

    TReportChart* chtDiagramaPareto;
    TReportLabel* qrlFiltros;  // "Filtros Aplicados: ..."
    double SubTotal = 0;
    double TotalGeral = 0;

    void qrGenericoBeforePrint(bool& printReport) override;

private:
    TParametros parametros_;
    std::map<QString, double> totaisMecanicos_;  // the chart's bars: each mechanic's total as printed
};
