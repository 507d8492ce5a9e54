#pragma once

#include <memory>

#include "reports/base/qrGenHeader.h"

// The standard incidences (quote templates) with their products and services: grouped by template,
// then by kind of item.
class TqrIncidPadrao : public TqrGenHeader {
public:
    TqrIncidPadrao();

    // Points a query at the items of the chosen templates: with a number other than 0 the templates
    // whose description equals the text; with 0 those whose description is like it ("%" added when
    // the text holds none, so a blank text takes every template).
    static void Selecionar(TIBQuery& query, int numero, const QString& descricao);
    // The report ready to be prepared over that selection.
    static std::unique_ptr<TqrIncidPadrao> Criar(int numero, const QString& descricao);
    // "SERVIÇOS" for the service kinds ("2", "3"), else "PRODUTOS (ITEMS)".
    static QString TituloTipo(const QString& tipoProduto);

    TReportGroup* qrgModelo;
    TReportGroup* qrgTipo;
};
