#pragma once

#include <QDate>
#include <memory>

#include "reports/base/qrGenHeader.h"

// The service items of a period with their value and the commissions of both technicians: the
// order's own ("TECNICO DA OS") and the item's ("TECNICO DO SERVIÇO"), grouped by the first and,
// within it, by the second, with sub-totals at both levels and a grand total.
class TqrComissoes_Servicos_Analitico_Tesl_Nexo : public TqrGenHeader {
public:
    TqrComissoes_Servicos_Analitico_Tesl_Nexo();

    // Status option as the other commission reports (option 1 takes state "P" only); technician 0:
    // all; porOS: the code is the order's technician, otherwise the item's.
    static std::unique_ptr<TqrComissoes_Servicos_Analitico_Tesl_Nexo> Criar(const QDate& inicio, const QDate& fim,
                                                                            int status, int tecnico, bool porOS);

    void qrGenericoBeforePrint(bool& printReport) override;

    // Service value, service technician's and OS technician's commission, per level.
    struct Somas {
        double servico = 0, tecServico = 0, tecOS = 0;
    };
    Somas SubTecnicoServico;
    Somas SubTecnicoOS;
    Somas TotalGeral;
    TReportGroup* QRGroup1;
    TReportGroup* QRGroup2;
    TReportBand* qrbSubTotalServico;
    TReportBand* qruSubTotalOS;
    TReportBand* smbTotalGeral;
};
