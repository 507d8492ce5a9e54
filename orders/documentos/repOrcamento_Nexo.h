#pragma once

#include "orders/documentos/repOrcamentoBase.h"

// The Nexo edition's page layout of a quote or service order, loaded by its id (PedidoId): the
// order, optionally twice (ImprimirCopia), each copy from a new page with its own totals; the items
// grouped into products and services with their sub-totals; the material received, the reported
// defect, the grand total, the signatures and the warranty note. The technical copy (SemValores)
// prints "-" for every money value; the customer's copy (ViaCliente) leaves out the material
// received, or, in edition 22, the items and totals.
class TqrOrcamento_Nexo : public TqrOrcamentoBase {
public:
    TqrOrcamento_Nexo();
    ~TqrOrcamento_Nexo() override;

    bool ViaCliente = false;
    bool SemValores = false;
    bool ImprimirCopia = false;

    void qrGenericoBeforePrint(bool& printReport) override;

    // "ORDEM DE SERVIÇO PENDENTE"... as this layout titles an order.
    static QString TituloNexo(const QString& tipo, const QString& status);

    TReportBand* qrbPageHeader;
    TReportGroup* qrgCopia;
    TReportDataBand* qrbItens;
    TReportGroup* qrgTipo;
    TReportBand* qrbTipoFooter;
    TReportBand* qrbCopiaFooter;

private:
    void MontarCabecalho(double largura);
    void MontarItens(double largura);
    void MontarRodape(double largura);
    QString Dinheiro(double valor) const;

    double servicos_ = 0;
    double produtos_ = 0;
    double valorLinha_ = 0;
    QString garantiaDesenho_;
};
