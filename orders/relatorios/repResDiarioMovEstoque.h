#pragma once

#include "reports/engine/Report.h"

class TClientDataSet;

// "Resumo Diário de Movimentação de Estoque": the lines of a daily movement summary, grouped by
// day, with the receipts beside the deliveries to each service order and the day's sub-totals.
class TqrResDiarioMovEstoque : public TReport {
public:
    explicit TqrResDiarioMovEstoque(TClientDataSet& cdsDados);

    double SubQtdeEnt = 0;
    double SubValorEnt = 0;
    double SubQtdeSai = 0;
    double SubValorSai = 0;
    TReportBand* qrbTitulo;
    TReportGroup* qrgDia;
    TReportBand* qrbSubTotais;
    TReportBand* qrbRodape;

private:
    TClientDataSet& cdsDados_;
};
