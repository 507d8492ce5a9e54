#pragma once

#include <memory>

#include "reports/base/qrGenHeader.h"

// The listing of the active mechanics of every company, by name: code, name, address, district,
// city, state, phone and commission.
class TqrListagemMecanicos : public TqrGenHeader {
public:
    TqrListagemMecanicos();

    // The report ready to be prepared, with the shop's title for its mechanics.
    static std::unique_ptr<TqrListagemMecanicos> Criar();
    // "LISTAGEM DE TÉCNICOS" in the editions whose shops call them technicians.
    static QString TituloListagem();
    // Builds and previews the listing.
    static void Visualizar();

    TReportBand* qrbCabecalho;
    TReportDBText* qrdbCodigo;
    TReportDBText* qrdbComissao;
};
