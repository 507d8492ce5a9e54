#pragma once

#include <QDateTime>
#include <QString>

#include "core/bundle/IBundle.h"
#include "core/connection/Consulta.h"
#include "core/connection/ConnectionSession.h"
#include "orders/conferencia/IWmsConferenciaMercadoriasServicos.h"
#include "remote/wms/IWmsClient.h"

class TIBSQL;

// The goods-check services over the warehouse client, working in the caller's session: every
// statement runs in its transaction, and each step the server accepted is committed (retaining)
// at once, so what it marked stays marked when a later step fails; the caller commits the rest or
// rolls it back. Without a session only the product operations may be used.
class TWmsConferenciaMercadoriasServicos : public IWmsConferenciaMercadoriasServicos {
public:
    // The configuration must hold "server.end_point" and "server.api_key". With commitSteps false the
    // accepted steps are not committed: the caller's one commit (or rollback) takes them all.
    TWmsConferenciaMercadoriasServicos(IConnectionSessionPtr session, const IConfigurationPtr& configuration,
                                       bool commitSteps = true);
    static IWmsConferenciaMercadoriasServicosPtr Create(IConnectionSessionPtr session,
                                                        const IConfigurationPtr& configuration,
                                                        bool commitSteps = true);
    // The configuration of the company's parameters (end point and key of the warehouse server).
    static IConfigurationPtr ConfiguracaoDoSistema();

    TProgress OnProgress() const override { return progress_; }
    void SetOnProgress(TProgress progress) override { progress_ = std::move(progress); }

    void GetOrCreateProduct(const QString& sku, const QString& name, const QString& partNumber, const QString& gtin14,
                            QString& productId) override;
    void UpdateProduct(const QString& productId, const QString& sku, const QString& name, const QString& partNumber,
                       const QString& gtin14) override;
    void SetProductId(const QString& productCode, const QString& productId,
                      TIBTransaction* transaction = nullptr) override;
    void SendInboundCheckings(int orderId) override;
    bool FinishInboundItem(const QString& checkingId) override;
    void ProcessOrder(int orderId) override;
    bool SyncOrder(int orderId) override;
    void SendNewOrder(int orderId) override;
    void SendItemChanges(int orderId) override;
    bool LockOrder(int orderId) override;
    bool UnlockOrder(int orderId) override;
    bool CancelOrder(int orderId) override;
    QString LastRefusal() const override { return recusa_; }

private:
    // The order as the requests describe it.
    struct TCabecalho {
        QString numero;  // the number on the server ("OS0000001234")
        QString status;
        QDateTime dataEmissao;
        QString clienteId;
        QString nomeCliente;
        QString vendedor;
        QString tipoEntrega;
    };

    void Progress(const QString& text) const;
    IConsultaPtr Consulta(const QString& sql) const;
    TIBTransaction* Transacao() const;
    void CommitRetaining();
    static TCabecalho LerCabecalho(IConsulta& query);
    // The number on the server of an existing order; ERecNotFoundError when there is none.
    QString NumeroDoPedido(int orderId);
    // Runs one of lock, unlock and cancel: a refusal that only means "not there" or "not now" is
    // logged and answers false; any other error is logged and raised.
    bool Executar(const std::function<void()>& operacao);
    // A statement kept prepared on the transaction, which is started when it is not.
    TIBSQL& Comando(const QString& sql, TIBTransaction* transaction) const;
    void MarcarEnviado(int orderId, const QVariant& itemId, const QString& tipo, const QString& opType,
                       const QString& status);
    // The queue row `filaId` read for a send, marked sent.
    void MarcarLinhaEnviada(int filaId);
    void GarantirProduto(const QString& codigo, const QString& descricao, const QString& referencia,
                         const QString& barras);
    void Historico(int orderId, const QString& texto, const QString& status);

    IConnectionSessionPtr session_;
    IConfigurationPtr settings_;
    IWmsClientPtr client_;
    TProgress progress_;
    bool commitSteps_ = true;
    QString recusa_;
};
