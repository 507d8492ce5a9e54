#pragma once

#include <QRectF>
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

#include "core/connection/kwIBQuery.h"
#include "reports/base/qrGenHeader.h"

// What the page layouts of a quote or service order share: the order loaded by its id (PedidoId)
// with its items, the reprint line, the captioned values, the item columns under their group, the
// client's signature and the blank grid of extra services. Each edition's layout derives from it and
// places these pieces where its page has them.
class TqrOrcamentoBase : public TqrGenHeader {
public:
    ~TqrOrcamentoBase() override;

    int PedidoId = 0;

    TkwIBQuery qryItems;

    TReportBand* qrbColumnHeader = nullptr;
    TReportLabel* qrlReimpressao = nullptr;
    TReportLabel* qrlGarantia = nullptr;

protected:
    // Titled "Orçamento" until an order is loaded.
    TqrOrcamentoBase();

    // The reprint line across the page, off until an order printed before is loaded.
    void AddReimpressao(TReportBand& band, double y, double largura, const QString& texto);
    // A small bold caption and the field's value beside it (a label to fill when campo is empty).
    TReportText& AddRotuloValor(TReportBand& band, const char* nomeRotulo, const char* rotulo, const char* nome,
                                const char* campo, const QRectF& areaRotulo, const QRectF& areaValor);
    // A bold section title with a line under it.
    void AddSecao(TReportBand& band, const char* nome, const QString& texto, const char* nomeLinha, double y,
                  double largura);
    // The row of the order's cells: number, issue and validity dates, plate, year, model, colour, place.
    void AddLinhaOrdem(TReportBand& band, double y, double largura);
    // The order's number, issue and validity dates, fuel and CPF/CNPJ cells as the page prints them;
    // the number's caption reads "No Ordem" for a service order and numeroOrcamento for a quote.
    void FormatarCelulasPedido(TReportBand& band, const QString& numeroOrcamento);

    // The items' group on MEUCAMPO, repeated on a new page, titled by nomeGrupo.
    TReportGroup& AddGrupoItens(std::function<QString()> nomeGrupo);
    // One item column: its title on the group header, its value on the detail band.
    struct TColunaItem {
        const char* Titulo;
        const char* NomeTitulo;
        const char* Nome;
        const char* Campo;  // empty: a label the layout fills
        double Largura;
        bool Direita;
    };
    // The columns side by side from the left, the titles at y on the group header.
    void AddColunasItens(TReportBand& grupo, double y, std::initializer_list<TColunaItem> colunas);
    // The item's description, wrapped; the product's own when the line has none.
    void DescricaoItem(TReportDBText& descricao);

    // The line and caption where the client signs, centred on the page.
    void AddAssinatura(TReportBand& band, double largura, double y);
    // The blank grid where the workshop writes extra services by hand: four titled columns and six
    // lines under them. Returns its titles and lines, in that order.
    std::vector<TReportControl*> AddGradeServicos(TReportBand& band, double largura, double yTitulos, double yLinhas,
                                                  const char* const (&titulos)[4][2], const QString& nomePrimeiraLinha);

    // Loads the order and its items before a printing; false, with nothing printed, for an unknown order.
    bool AbrirPedido(bool& printReport);
};
