#pragma once

#include <QString>
#include <QVariant>

#include "core/bizobj/DataSetBizObj.h"

// The payments recorded against orders (PEDIDOS_PGTOS), card data included. Every write stores the
// row's digest in MD5.
class TPedidos_Pgtos : public TDataSetBizObj {
    Q_OBJECT
public:
    explicit TPedidos_Pgtos(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                            TIBTransaction* transaction = nullptr);

    // Payments are reached through their order: raises the abstract-call error.
    bool OpenByKey(const QVariant& key) override;
    // Whether a payment of that id exists (read on the shared connection).
    bool Exists(const QVariant& key) override;
    // The current company's payments.
    bool OpenAll(const QString& orderBy = QString(), int filter = -1) override;

    // The payments of an order, or (payment form not Null) those of that form; true when not empty.
    bool OpenPedido(int pedidoId, const QVariant& pgtoId);

    static void CalcMD5(TDataSet& dataSet, QString& digest);

protected:
    void qryDadosAfterOpen(TDataSet& dataSet) override;

private:
    void qryDadosUpdateRecord(TDataSet& dataSet, TUpdateKind kind, TUpdateAction& action);
};
