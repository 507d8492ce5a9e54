#pragma once

#include "core/bizobj/Pessoas.h"

// The technicians ("M") and assistants ("A") of the current company (MECANICOS).
class TMecanicos : public TPessoas {
    Q_OBJECT
public:
    explicit TMecanicos(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                        TIBTransaction* transaction = nullptr);

    // Bits of OpenAll's kinds.
    enum { fTecnicos = 1, fAuxiliares = 2 };

    // The current company's mechanic of that code.
    bool OpenByKey(const QVariant& key) override;
    // The current company's mechanics in that order; kinds -1 or 3: every kind.
    bool OpenAll(const QString& orderBy = QString(), int filter = -1) override;
    // Any company.
    bool Exists(const QVariant& key) override;
    QVariant GetCodigo() override;
    QString GetNome() override;
    void SetCodigo(const QVariant& value) override;
    void SetNome(const QString& value) override;

private:
    void qryDadosNewRecord(TDataSet& dataSet);
    void qryDadosBeforePost(TDataSet& dataSet);
};
