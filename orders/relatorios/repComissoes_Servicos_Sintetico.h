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
