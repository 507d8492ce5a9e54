#pragma once

#include "core/bizobj/DataSetBizObj.h"

// A module whose rows carry an address: each accessor reads or writes one column of the current row.
class TAddrBizObj : public TDataSetBizObj {
    Q_OBJECT
public:
    using TDataSetBizObj::TDataSetBizObj;

    virtual void SetEndereco(const QString& value);
    virtual QString GetEndereco();
    virtual void SetBairro(const QString& value);
    virtual QString GetBairro();
    virtual void SetCidade(const QString& value);
    virtual QString GetCidade();
    virtual void SetUF(const QString& value);
    virtual QString GetUF();
    virtual void SetCEP(const QString& value);
    virtual QString GetCEP();
    virtual void SetFone(const QString& value);
    virtual QString GetFone();
    virtual void SetEmail(const QString& value);
    virtual QString GetEmail();
    virtual void SetSite(const QString& value);
    virtual QString GetSite();

    int GetNumero();
    void SetNumero(int value);
    QVariant GetCodMunicipio();
    void SetCodMunicipio(const QVariant& value);
    QVariant GetCodPais();
    void SetCodPais(const QVariant& value);
    QString GetPontoReferencia();
    void SetPontoReferencia(const QString& value);

    // "street, number", or the street alone when the number is blank.
    QString GetEnderecoCompleto();

protected:
    QString Text(const char* column);
    void SetText(const char* column, const QString& value);
};
