#pragma once

#include <QDate>
#include <memory>

#include "reports/base/qrGenHeader.h"

// What each mechanic earns on the services of the service orders of a period: one line per
// mechanic with the services' value after the discounts and his commission on it.
class TqrComissoes_Servicos_Sintetico : public TqrGenHeader {
public:
    TqrComissoes_Servicos_Sintetico();

    // Status option: 0 open (by emission), 1 concluded, 2 billed (by conclusion), 3 all but the
    // cancelled ones (by emission). Mechanic 0: every mechanic with a commission.
    static std::unique_ptr<TqrComissoes_Servicos_Sintetico> Criar(const QDate& inicio, const QDate& fim, int status,
                                                                 int mecanico);
    // Sets the title, period and query; the variant of the price-adjusting editions takes goods and
    // services without ICMS at their full price, concluded orders in state "P" or "Y", and only the
    // orders of a salesperson user who is no supervisor.
    static void Preparar(TqrComissoes_Servicos_Sintetico& report, const QDate& inicio, const QDate& fim, int status,
                         int mecanico, bool variante);
    // "PENDENTES", "CONCLUIDAS", "FATURADAS", "TODAS".
    static QString NomeStatus(int status);
    // The period and state condition of a status option on the orders aliased O; `concluidas` is
    // the state list of option 1.
    static QString CondicaoStatus(int status, const QString& concluidas);

    void qrGenericoBeforePrint(bool& printReport) override;

    double SumVrServicos = 0;
    double SumVrComissao = 0;
    TReportBand* qrbCabecalho;
    TReportBand* qrbSumario;
};
