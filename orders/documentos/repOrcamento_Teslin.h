#pragma once

#include <vector>

#include "orders/documentos/repOrcamentoBase.h"

// The Teslin edition's page layout of a quote or service order, loaded by its id (PedidoId): the
// items in the standard groups, each line with its reference, group sub-totals of gross value,
// discount and net value for the editions that ask for them (5, 31, 37, 38), the order's totals, the
// technician's notes, the signature, the blank grid of extra services (open orders outside edition
// 15, as the standard service) and the warranty note. Editions 31 and 38 number the lines instead
// of printing the incidence code.
class TqrOrcamento_Teslin : public TqrOrcamentoBase {
public:
    TqrOrcamento_Teslin();
    ~TqrOrcamento_Teslin() override;

    void qrGenericoBeforePrint(bool& printReport) override;

    // The group title of the group's first item.
    static QString NomeGrupoTeslin(bool pecaOriginal, bool servicoTerceiros, const QString& tipoProduto);
    // "Ordem de Serviço Pendente"... as this layout titles an order.
    static QString TituloTeslin(const QString& tipo, const QString& status);

    TReportBand* qrbEspaco;  // the spacer under the column header
    TReportGroup* qrgGrupo;
    TReportBand* qrbGroupFooter;
    TReportBand* QRBand3;  // summary
    TReportLabel* qrlNumeroLabel;
    TReportLabel* qrlVendedorLabel;  // "Recepcionista:" with the salesperson's nickname
    TReportLabel* qrlIncid;          // incidence column title
    TReportText* qrdbIncid;          // incidence code
    TReportLabel* qrlItemNumero;     // the running item number, in the incidence's place
    TReportLabel* qrlObsTecnicoLabel;
    TReportRichText* qrObsTecnico;
    std::vector<TReportControl*> GradeServicosExtras;

    double SomaBrutoGrupo() const { return brutoGrupo_; }

protected:
    // The blank grid of extra services prints for open orders outside edition 15.
    bool MostrarGrade() const;

private:
    void MontarCabecalho(double largura);
    void MontarItens(double largura);
    void MontarResumo(double largura);

    int numeroItem_ = 0;
    double brutoGrupo_ = 0;
    double brutoPedido_ = 0;
    double descontosGrupo_ = 0;
    double valorLinha_ = 0;
};
