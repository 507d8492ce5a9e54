#pragma once

#include "core/bizobj/DataSetBizObj.h"

// The banks of table BANCOS: code and name, the assignor data of bank slips and the print positions
// of cheques and bank slips. This program lists them; every column is written back as read.
class TBancos : public TDataSetBizObj {
    Q_OBJECT
public:
    explicit TBancos(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                     TIBTransaction* transaction = nullptr);

    bool OpenByKey(const QVariant& codigo) override;
    // Every bank of every company, in the table's order; the arguments are not used.
    bool OpenAll(const QString& orderBy = QString(), int filter = -1) override;
    bool Exists(const QVariant& codigo) override;

    QString GetCodigo();
    QString GetDescricao();

private:
    void qryDadosNewRecord(TDataSet& dataSet);
};
