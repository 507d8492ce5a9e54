#pragma once

#include <QString>
#include <memory>

#include "reports/base/qrGenHeader.h"

// The choices of the editions that adjust prices and print one kind of item: only items with a sale
// price, of the kind chosen (0 both, 1 products, 2 services), the price raised or lowered by a
// percentage, and the heading typed by the clerk.
struct TOpcoesIncidPadrao {
    int Tipo = 0;
    double Percentual = 0;
    bool Menos = false;
    QString Empresa;
    QString Titulo;
    QString Endereco;
    QString CNPJ;
    QString Fone;
};

// The standard incidences (quote templates) with their products and services: grouped by template,
// then by kind of item.
class TqrIncidPadrao : public TqrGenHeader {
public:
    TqrIncidPadrao();

    // Points a query at the items of the chosen templates: with a number other than 0 the templates
    // whose description equals the text; with 0 those whose description is like it ("%" added when
    // the text holds none, so a blank text takes every template).
    static void Selecionar(TIBQuery& query, int numero, const QString& descricao,
                           const TOpcoesIncidPadrao* opcoes = nullptr);
    // The report ready to be prepared over that selection.
    static std::unique_ptr<TqrIncidPadrao> Criar(int numero, const QString& descricao);
    // The editions' report: their selection, prices and heading.
    static std::unique_ptr<TqrIncidPadrao> CriarAjustado(int numero, const QString& descricao,
                                                         const TOpcoesIncidPadrao& opcoes);
    // "SERVIÇOS" for the service kinds ("2", "3"), else "PRODUTOS (ITEMS)".
    static QString TituloTipo(const QString& tipoProduto);

    TReportGroup* qrgModelo;
    TReportBand* qrbEmpresa = nullptr;  // the typed address, CNPJ and phone (editions)
    TReportGroup* qrgTipo;
};
