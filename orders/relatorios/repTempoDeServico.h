#pragma once

#include <QVariant>
#include <QVariantList>
#include <memory>

#include "core/text/Periodo.h"
#include "reports/base/qrGenHeader.h"

// The concluded or billed service orders emitted in a period, with the time between their
// emission and their conclusion.
class TqrTempoDeServico : public TqrGenHeader {
public:
    // Positions in the filter list; each element is Null when its filter is not used.
    enum Filtro { FiltroPlaca = 0, FiltroCliente = 1, FiltroMecanico = 2, FiltroNumeroOS = 3 };

    TqrTempoDeServico();

    // The report ready to be prepared: period from its start day at 00:00:00 to its end day at
    // 23:59:59.999, filters as above.
    static std::unique_ptr<TqrTempoDeServico> Criar(const IPeriodo& periodo, const QVariantList& filtros);
    // Builds and previews the report.
    static void Execute(const IPeriodo& periodo, const QVariantList& filtros);
    // "2 dia(s) e 06:30:00 hs"; "Data final inválida" when the conclusion is missing or before
    // the emission.
    static QString FormatTempoDecorrido(const QDateTime& emissao, const QDateTime& conclusao);

    QString Filtros;  // "Filtros Aplicados: ..."
    TReportBand* qrbFiltros;
    TReportLabel* qrmFiltros;
    TReportBand* qrbCabecalho;
};
