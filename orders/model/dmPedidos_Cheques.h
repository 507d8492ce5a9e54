#pragma once

#include <QVariant>

#include "core/bizobj/DataSetBizObj.h"

// The installments of orders (PEDIDOS_CHEQUES): dated amounts, ids given by the database.
class TPedidos_Cheques : public TDataSetBizObj {
    Q_OBJECT
public:
    explicit TPedidos_Cheques(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                              TIBTransaction* transaction = nullptr);

    // Installments are reached through their order: both raise the abstract-call error.
    bool OpenByKey(const QVariant& key) override;
    bool Exists(const QVariant& key) override;
    // The current company's installments.
    bool OpenAll(const QString& orderBy = QString(), int filter = -1) override;

    // The installments of an order, or (cheque not Null) that one; true when not empty.
    virtual bool OpenPedido(int pedidoId, const QVariant& chequeId);
    // Whether the installment exists; the module's data set is left closed.
    virtual bool ExistsItem(int chequeId);

protected:
    void qryDadosAfterOpen(TDataSet& dataSet) override;
};
