#pragma once

#include "core/bizobj/DataSetBizObj.h"

// The units of measure (table UNIDADES_MEDIDA) that products are sold and bought in.
class TUnidadesMedida : public TDataSetBizObj {
    Q_OBJECT
public:
    explicit TUnidadesMedida(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                             TIBTransaction* transaction = nullptr);

    // The unit of that code ("UN").
    bool OpenByKey(const QVariant& unidade) override;
    // Every unit; the order and the filter are not used.
    bool OpenAll(const QString& orderBy, int filter) override;
    bool Exists(const QVariant& unidade) override;
    void qryDadosAfterOpen(TDataSet& dataSet) override;

private:
    void qryDadosUpdateRecord(TDataSet& dataSet, TUpdateKind kind, TUpdateAction& action);
};
