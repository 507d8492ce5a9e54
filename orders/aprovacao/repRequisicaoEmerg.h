#pragma once

#include <QString>

#include "platform/data/IBQuery.h"
#include "reports/base/qrGenHeader.h"
#include "reports/engine/ReportBand.h"
#include "reports/engine/ReportControls.h"


// The emergency parts requisition sheet of one order: either the one product just requisitioned
// (SomenteProduto) or every part of the order whose stock does not cover it, with the quantity to
// buy, and the requisition's value.
class TqrRequisicaoEmerg : public TqrGenHeader {
public:
    TqrRequisicaoEmerg();

    int PedidoID = 0;
    QString CodProduto;
    bool SomenteProduto = false;

    void qrGenericoBeforePrint(bool& printReport) override;

    // The value printed after "VALOR DA REQUISIÇÃO:" (after printing).
    double ValorRequisicao() const { return valor_; }

    // Shows the sheet of that order in the preview.
    static void Visualizar(int pedidoId, bool somenteProduto, const QString& codProduto);

    TkwIBQuery qryItems;
    TReportDataBand* qrbItens;
    TReportBand* qrbResumo;
    TReportLabel* qrlValor;

private:
    double valor_ = 0;
};
