#pragma once

#include <QDate>
#include <memory>

#include "reports/base/qrGenHeader.h"

// What each mechanic earns on the service-order items he performed in a period: one line per item,
// grouped by mechanic, with the group's and the report's totals.
class TqrComissoes_Servicos_Analitico : public TqrGenHeader {
public:
    TqrComissoes_Servicos_Analitico();

    // Status option as the synthetic report's; order option: 0 number, 1 item text, 2 plate,
    // 3 date (emission for the open orders, conclusion otherwise). Mechanic 0: every mechanic.
    static std::unique_ptr<TqrComissoes_Servicos_Analitico> Criar(const QDate& inicio, const QDate& fim, int status,
                                                                 int mecanico, int ordem);

    // Sets the title, period and query; the variant of the price-adjusting editions leaves the
    // order's discount out, pays on the full price, lists mechanics without a commission too and
    // takes only the orders of a salesperson user who is no supervisor.
    static void Preparar(TqrComissoes_Servicos_Analitico& report, const QDate& inicio, const QDate& fim, int status,
                         int mecanico, int ordem, bool variante);

    void qrGenericoBeforePrint(bool& printReport) override;

    double GrupoServicos = 0;
    double GrupoComissao = 0;
    double TotalServicos = 0;
    double TotalComissao = 0;
    TReportGroup* QRGroup1;
    TReportBand* qrbTotais;
    TReportBand* qrbSumario;
};
