#pragma once

#include <QDate>
#include <QStringList>

#include "reports/base/qrGenHeader.h"

// "SERVIÇOS EXECUTADOS NO PERÍODO POR FORMA DE PGTO": the items of the service orders of a period
// (cancelled ones too) by payment form, order and product type, with the sums of each.
class TqrServicosExecNoPeriodoPorFormaDePgto : public TqrGenHeader {
public:
    struct TFiltros {
        QDate Inicio;
        QDate Fim;
        int Tipo = 2;             // 0 services, 1 parts, 2 both
        QStringList Formas;       // the ticked payment-form codes
        QString Produto;          // blank: every product
        int Cliente = 0;          // 0: every client
    };

    TqrServicosExecNoPeriodoPorFormaDePgto();

    static void MontarSelecao(TkwIBQuery& query, const TFiltros& filtros);
    void Montar(const TFiltros& filtros);
    static void Execute(const TFiltros& filtros);

    double TotalTipo = 0;
    double TotalOS = 0;
    double TotalForma = 0;

    void qrGenericoBeforePrint(bool& printReport) override;
};
