#pragma once

#include "core/bizobj/DataSetBizObj.h"

// The vehicle types (VEICULOS_TIPOS): a model family and its manufacturer, a supplier row.
class TVeiculos_Tipos : public TDataSetBizObj {
    Q_OBJECT
public:
    explicit TVeiculos_Tipos(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                             TIBTransaction* transaction = nullptr);

    bool OpenByKey(const QVariant& key) override;
    bool OpenAll(const QString& orderBy = QString(), int filter = -1) override;
    bool Exists(const QVariant& key) override;

    int GetId();
    QString GetDescricao();
    void SetFabricanteId(int value);

private:
    void qryDadosBeforePost(TDataSet& dataSet);
};
