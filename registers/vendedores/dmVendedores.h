#pragma once

#include "core/bizobj/Pessoas.h"

// The salespeople (kind "V") and brokers (kind "C") of table VENDEDORES.
class TVendedores : public TPessoas {
    Q_OBJECT
public:
    explicit TVendedores(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                         TIBTransaction* transaction = nullptr);

    // Filter bits of OpenAll.
    enum { fVendedores = 1, fCorretores = 2, fAtivos = 4 };

    void qryDadosAfterOpen(TDataSet& dataSet) override;
    // The current company's row of that code.
    bool OpenByKey(const QVariant& key) override;
    // The current company's rows; filter -1: all of them, else the bits above.
    bool OpenAll(const QString& orderBy, int filter) override;
    // Any company.
    bool Exists(const QVariant& key) override;
    QVariant GetCodigo() override;
    QString GetNome() override;
    void SetCodigo(const QVariant& value) override;
    void SetNome(const QString& value) override;

    // The stored password: the MD5 digest of the password in hexadecimal text.
    QString GetASenha();
    // True when the digest of the typed text equals the stored one exactly (compared in constant time).
    bool CheckSenha(const QString& senha);
    void SetContaId(const QVariant& value);

    // The name of the salesperson of that code (any company); false and an empty name when none.
    static bool GetNomeVendedor(const QString& codigo, QString& nome);

private:
    void qryDadosNewRecord(TDataSet& dataSet);
    void qryDadosBeforePost(TDataSet& dataSet);
    void CreateConta();
};
