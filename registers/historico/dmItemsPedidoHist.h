#pragma once

#include "core/bizobj/DataSetBizObj.h"

// The history rows of the items of an order (ITEMS_PEDIDO_HIST); read only.
class TItemsPedidoHist : public TDataSetBizObj {
    Q_OBJECT
public:
    explicit TItemsPedidoHist(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                              TIBTransaction* transaction = nullptr);

    // Rows by the order id only; there is no single key.
    bool OpenByKey(const QVariant& key) override;
    // The current company's rows.
    bool OpenAll(const QString& orderBy = QString(), int filter = -1) override;
    bool Exists(const QVariant& key) override;

    // The rows of an order, of one item or (item Null) of all; true when not empty.
    virtual bool OpenByPedido(int pedidoId, const QVariant& itemId);
    // Whether the item has history; the module's data set is left as it was.
    virtual bool ExistsItem(int pedidoId, int itemId);
};
