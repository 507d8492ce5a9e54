#pragma once

#include "orders/relatorios/uServicosExecutados.h"
#include "reports/base/qrGenHeader.h"

// "SERVIÇOS EXECUTADOS NO PERÍODO - POR TÉCNICO": the items of the service orders of a period by the
// technician of the order, the technician of the item or the receptionist, then plate, product
// kind and order, with a total per technician and a general total. Every user sees every order.
class TqrServExec_Tecnico : public TqrGenHeader {
public:
    TqrServExec_Tecnico();

    ServicosExecutados::TParametros Parametros;

    // Writes the selection of `parametros` into `query` (bound parameters).
    static void MontarSelecao(TkwIBQuery& query, const ServicosExecutados::TParametros& parametros);
    // Takes the parameters: the selection, the title and the period line.
    void Montar(const ServicosExecutados::TParametros& parametros);

    double TotalTecnico = 0;
    double TotalOS = 0;
    double SubTotal = 0;
    double TotalGeral = 0;

    void qrGenericoBeforePrint(bool& printReport) override;
};
