#pragma once

#include <QString>
#include <vector>

#include "orders/documentos/repOrcamentoBase.h"

// The values of the category table under the summary, as the service-order conclusion form shows
// them: per category (parts, other products, services, other services, genuine parts) the value,
// the discount as a percentage (as the clerk typed it: 10 for 10 %) and in money, and the sub-total;
// then the general discount and the grand total.
struct TCategoriasOrcamento {
    struct Linha {
        double Valor = 0;
        double DescontoPerc = 0;
        double DescontoValor = 0;
        double SubTotal = 0;
    };
    Linha Pecas, OutrosProdutos, Servicos, OutrosServicos, PecasOriginais;
    double DescGeralPerc = 0;
    double DescGeralValor = 0;
    double TotalGeral = 0;
};

// The standard page layout of one quote or service order, loaded by its id (PedidoId): header with
// the order's, vehicle's and client's data, the items in five groups (parts, services, outsourced
// services, genuine parts, other products) with sub-totals, the totals, the technician's notes, the
// client's signature, a blank grid for extra services written by hand, the category table (off unless
// a caller fills it) and the warranty note. Each line prints its value to the cent and a surcharge
// line adds its surcharge, so the printed totals are the ones the order holds.
class TqrOrcamento : public TqrOrcamentoBase {
public:
    TqrOrcamento();
    ~TqrOrcamento() override;

    void qrGenericoBeforePrint(bool& printReport) override;

    // Fills the category table and shows it.
    void PreencherCategorias(const TCategoriasOrcamento& valores);

    // The group title of a group number (1 to 5).
    static QString NomeGrupo(int grupo);

    TReportBand* QRBand3;          // summary
    TReportBand* ChildBand2;       // category table
    TReportBand* qrbGarantia;      // warranty memo
    TReportGroup* qrgGrupo;        // group header on MEUCAMPO
    TReportBand* qrbGroupFooter;
    TReportLabel* qrlSecaoOrdem;
    TReportLabel* qrlNumeroLabel;
    TReportRichText* qrObsTecnico;
    TReportLabel* qrlObsTecnico;
    TReportLabel* qrlCodigo;
    TReportLabel* qrlReferencia;
    TReportLabel* qrlDescricao;
    TReportLabel* qrlQuant;
    std::vector<TReportShape*> LinhasGrade;  // lin1, Lin2 ... Lin24
    // Prices and totals (the technical copy hides them).
    TReportLabel* qrlItemPreco;
    TReportLabel* qrlItemDesc;
    TReportLabel* qrlItemTotal;
    TReportDBText* qrdbItemPreco;
    TReportDBText* qrdbItemDesc;
    TReportLabel* qrlItemVrLiquido;
    TReportLabel* qrlSumSubTotalLabel;
    TReportLabel* qrlSumSubTotal;
    TReportLabel* qrlSumValorBrutoLabel;
    TReportLabel* qrlSumValorBruto;
    TReportLabel* qrlDescSubTotalLabel;
    TReportDBText* qdbtDescSubTotal;
    TReportLabel* qrlValorPedidoLabel;
    TReportDBText* qdbtValorLiquido;
    TReportShape* qrsSubTotal;

    // The sums of the last printing: the item discounts (a surcharge counts negative) and the five
    // category sums (1 parts, 2 services, 3 outsourced services, 4 genuine parts, 5 other products).
    double SomaDescontos() const { return somaDescontos_; }
    double SomaCategoria(int grupo) const { return somaCategorias_[grupo]; }

private:
    void MontarCabecalho(double largura);
    void MontarItens(double largura);
    void MontarResumo(double largura);
    void MontarCategorias(double largura);
    void ItemAntesDeImprimir();

    double somaDescontos_ = 0;
    double somaCategorias_[6] = {0, 0, 0, 0, 0, 0};
    double valorLinha_ = 0;
    bool categoriasVisiveis_ = false;
    QString vendedorProduto_;
};
