#pragma once

#include "core/bizobj/DataSetBizObj.h"

// The shop's stages of a quote or service order (SITUACOES), codes "00" to "99".
class TSituacoes : public TDataSetBizObj {
    Q_OBJECT
public:
    explicit TSituacoes(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                        TIBTransaction* transaction = nullptr);

    void qryDadosAfterOpen(TDataSet& dataSet) override;
    bool OpenByKey(const QVariant& key) override;
    bool OpenAll(const QString& orderBy = QString(), int filter = -1) override;
    bool Exists(const QVariant& key) override;

    int GetId();
    QString GetDescricao();

    // The two-digit form of a typed code ("7" -> "07", no number -> "00"); EValidationError beyond 0..99.
    static QString FormatCodigo(const QString& text);

private:
    void qryDadosBeforePost(TDataSet& dataSet);
};
