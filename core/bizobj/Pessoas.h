#pragma once

#include <QImage>
#include <functional>

#include "core/bizobj/AddrBizObj.h"

// The picture of a person without photo. The user interface installs its own at start-up; until
// then an empty image is used.
using TSemFotoProvider = std::function<QImage()>;
void SetSemFotoProvider(TSemFotoProvider provider);
QImage SemFotoUsuario();

// A module of people or companies: name, documents, bank data and photo.
class TPessoas : public TAddrBizObj {
    Q_OBJECT
public:
    using TAddrBizObj::TAddrBizObj;

    void qryDadosAfterOpen(TDataSet& dataSet) override;

    virtual QVariant GetCodigo() = 0;
    virtual QString GetNome() = 0;
    virtual void SetCodigo(const QVariant& value) = 0;
    virtual void SetNome(const QString& value) = 0;

    virtual void SetRazaoSocial(const QString& value);
    virtual QString GetRazaoSocial();
    virtual void SetFantasia(const QString& value);
    virtual QString GetFantasia();
    virtual void SetApelido(const QString& value);
    virtual QString GetApelido();
    virtual void SetTipo(const QString& value);
    virtual QString GetTipo();
    virtual void SetCGC(const QString& value);
    virtual QString GetCGC();
    virtual void SetCGF(const QString& value);
    virtual QString GetCGF();
    virtual void SetCPF(const QString& value);
    virtual QString GetCPF();
    virtual void SetRG(const QString& value);
    virtual QString GetRG();
    virtual void SetObservacoes(const QString& value);
    virtual QString GetObservacoes();
    virtual void SetCodBanco(const QString& value);
    virtual QString GetCodBanco();
    virtual void SetAgencia(const QString& value);
    virtual QString GetAgencia();
    virtual void SetConta(const QString& value);
    virtual QString GetConta();
    // The photo of the current row (GFoto), or the no-photo picture when it has none.
    virtual void LoadFoto(QImage& bitmap);

    void SetContato(const QString& value);
    QString GetContato();
};
