#pragma once

#include <QString>
#include <functional>
#include <memory>

class TIBTransaction;

// The goods-check services of the warehouse server for local orders: send a new order to be picked,
// send later changes of its items, create inbound checkings for goods that come back, lock, unlock
// and cancel the order there, and keep the server's products in step with the local ones. What has
// to be sent is queued in TBL_ITENS_SEPARACAO by the order forms and the approval.
class IWmsConferenciaMercadoriasServicos {
public:
    using TProgress = std::function<void(const QString&)>;

    virtual ~IWmsConferenciaMercadoriasServicos() = default;

    virtual TProgress OnProgress() const = 0;
    virtual void SetOnProgress(TProgress progress) = 0;

    // The server's id of the product with that SKU, created there when the server does not know it.
    virtual void GetOrCreateProduct(const QString& sku, const QString& name, const QString& partNumber,
                                    const QString& gtin14, QString& productId) = 0;
    virtual void UpdateProduct(const QString& productId, const QString& sku, const QString& name,
                               const QString& partNumber, const QString& gtin14) = 0;
    // Stores the server's id in the product (the given transaction, or the connection's shared one).
    virtual void SetProductId(const QString& productCode, const QString& productId,
                              TIBTransaction* transaction = nullptr) = 0;

    // orderId is PEDIDOS.ID.
    virtual void SendInboundCheckings(int orderId) = 0;
    // True when the server reports the checking finished and its item was closed.
    virtual bool FinishInboundItem(const QString& checkingId) = 0;
    // Sends what the order's queue holds, by kind of movement.
    virtual void ProcessOrder(int orderId) = 0;
    // ProcessOrder for callers that want an answer; true once the queue was processed.
    virtual bool SyncOrder(int orderId) = 0;
    virtual void SendNewOrder(int orderId) = 0;
    virtual void SendItemChanges(int orderId) = 0;
    // True when the server locked (unlocked) the order; false when it refused in a way that is only
    // logged (the order is not there, or cannot be locked now).
    virtual bool LockOrder(int orderId) = 0;
    virtual bool UnlockOrder(int orderId) = 0;
    // Unlocks, then cancels the order on the server; true when done. A refusal of the cancel that
    // only means the order is not there or cannot be cancelled now is logged and answers false,
    // its text kept in LastRefusal for the clerk.
    virtual bool CancelOrder(int orderId) = 0;
    // The text of the last refusal that lock, unlock or cancel only logged; empty when none.
    virtual QString LastRefusal() const = 0;
};

using IWmsConferenciaMercadoriasServicosPtr = std::shared_ptr<IWmsConferenciaMercadoriasServicos>;
