#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "core/connection/Consulta.h"

class TLeitoresInfoPedido;

// Everything the database knows about one order, read in a read-only transaction of its own: the
// header, the items with their counts, the vehicle, the sales voucher and the fiscal documents
// with their items, the stock reserved, the journal and the delivery. Works for every kind of
// order, not only quotes and service orders.
class TInfoPedidoOS {
public:
    TInfoPedidoOS();
    ~TInfoPedidoOS();
    TInfoPedidoOS(const TInfoPedidoOS&) = delete;
    TInfoPedidoOS& operator=(const TInfoPedidoOS&) = delete;

    // Reads every part of the order; EValidationError when no order (with a payment form) has it.
    void Carregar(int pedidoId);
    int PedidoId() const { return pedidoId_; }

    IConsultaPtr qryPedidoOS;
    IConsultaPtr qryItensPedidoOS;
    IConsultaPtr qryDadosVeiculo;
    IConsultaPtr qryRomaneio;
    IConsultaPtr qryRomaneioItens;
    IConsultaPtr qryDocFiscal;
    IConsultaPtr qryDocFiscalItens;
    IConsultaPtr qryReservasPedidoOS;
    IConsultaPtr qryHistPedidoOS;
    IConsultaPtr qryDadosEntrega;

    int QtdeServicos = 0;
    int QtdeProdutos = 0;

    // The statements as they run, each with the parameter "pedido_id" (the documents' items
    // "nota_id"), in the order Carregar runs them; the counts come from the items. Each text is
    // built once: every order opened runs the same ones.
    static QString SqlPedido();
    static QString SqlItens();
    static QString SqlVeiculo();
    static QString SqlDocumentos(bool romaneio);
    static QString SqlDocumentoItens();
    static QString SqlReservas();
    static QString SqlHistorico();
    static QString SqlEntrega();

    // "Sim" / "Não" of a count.
    static QString SimNao(int qtde) { return qtde > 0 ? QStringLiteral("Sim") : QStringLiteral("Não"); }
    // The background of "Fat. Produtos" / "Fat. Seviços": grey without such items, light red when
    // not billed, light blue when billed.
    static QColor CorFaturamento(int qtde, const QString& faturado);
    // A cancelled item row ("C" in any case) is painted light red; every other white.
    static QColor CorItem(const QString& status);

private:
    static QString SqlDocumentosDe(bool romaneio);
    void Ler(TLeitoresInfoPedido& leitores);
    void AbrirItensDocumento(TLeitoresInfoPedido& leitores, IConsulta& documentos, IConsultaPtr& itens);

    // The statements the queries above read through; another connection's need queries of their own.
    QPointer<QObject> leitores_;
    int pedidoId_ = 0;
};
