#pragma once

#include <QDate>

#include "reports/base/qrGenHeader.h"

// "RELATÓRIO DE EXECUTADOS NO PERÍODO": one line per service-order item with its vehicle, date,
// state and value, and the total.
class TqrServicosExecutadosNoPeriodoSimplificado : public TqrGenHeader {
public:
    struct TParametros {
        int Mecanico = 0;      // 0: every one
        int Ordem = 0;         // 0 number, 1 description, 2 plate, 3 state
        int Status = 3;        // 0 open, 1 concluded, 2 billed, 3 all but cancelled
        QDate Inicio;
        QDate Fim;
        QString TipoProduto;   // "3" services, "1" parts, blank both
    };

    TqrServicosExecutadosNoPeriodoSimplificado();

    static void MontarSelecao(TkwIBQuery& query, const TParametros& parametros);
    void Montar(const TParametros& parametros);
    static void Execute(const TParametros& parametros);

    double Total = 0;

    void qrGenericoBeforePrint(bool& printReport) override;
};
