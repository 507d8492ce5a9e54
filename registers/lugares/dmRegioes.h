#pragma once

#include "core/bizobj/DataSetBizObj.h"

// The states (REGIOES) with their IBGE codes and tax rates; "EX" is abroad.
class TRegioes : public TDataSetBizObj {
    Q_OBJECT
public:
    explicit TRegioes(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                      TIBTransaction* transaction = nullptr);

    void qryDadosAfterOpen(TDataSet& dataSet) override;
    // The state of that abbreviation.
    bool OpenByKey(const QVariant& key) override;
    // Every state; the arguments are not used.
    bool OpenAll(const QString& orderBy = QString(), int filter = -1) override;
    bool Exists(const QVariant& key) override;

    // ACODUF, the state's IBGE code as text.
    QVariant GetCodUF();

private:
    void qryDadosNewRecord(TDataSet& dataSet);
};
