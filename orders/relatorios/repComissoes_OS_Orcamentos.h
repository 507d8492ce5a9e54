#pragma once

#include <QDate>
#include <QString>
#include <memory>

#include "reports/base/qrGenHeader.h"

// What a receptionist or a technician earns as a share of the whole value of each service order
// that names him: per person, the orders with their value and commission, a sub-total per person
// and the report's total; the synthetic form leaves the order lines out.
class TqrComissoes_OS_Orcamentos : public TqrGenHeader {
public:
    struct Parametros {
        QDate inicio, fim;
        QString textoInicio, textoFim;  // the period's dates as the clerk typed them
        bool tecnico = false;          // the order's technician; otherwise its receptionist
        int codigo = 0;                // 0: everybody
        int ordem = 0;                 // 0 number, 1 client, 2 value, 3 date
        int status = 0;                // 0 open, 1 concluded, 2 billed, 3 all but the cancelled
        bool sintetico = false;
        int comissoes = 0;             // 0 with a commission, 1 without, 2 all
    };

    TqrComissoes_OS_Orcamentos();

    static std::unique_ptr<TqrComissoes_OS_Orcamentos> Criar(const Parametros& parametros);

    void qrGenericoBeforePrint(bool& printReport) override;

    bool Sintetico = false;  // no order lines
    double SubValor = 0;
    double SubComissao = 0;
    double TotalValor = 0;
    double TotalComissao = 0;
    TReportBand* qrbCabecalhoColunas;
    TReportLabel* qrlTipoPessoa;
    TReportGroup* QRGroup1;
    TReportBand* qrbSubTotal;
    TReportBand* qrbTotal;
};
