/*
 * Holds one address as seven independent texts behind an abstract interface, with a plain
 * in-memory implementation. Code that fills or reads an address goes through the getters and
 * setters, and ICepInfoPtr shares one object among its holders, so a change made through one
 * pointer is seen through the others. Nothing is checked or normalised on the way in: a setter
 * stores the text as given.
 */
#pragma once

#include <QString>
#include <memory>

// The address of one postal code (CEP) as the look-up service gives it.
class ICepInfo {
public:
    virtual ~ICepInfo() = default;
    virtual QString Bairro() const = 0;
    virtual QString Localidade() const = 0;
    virtual QString Ibge() const = 0;
    virtual QString Complemento() const = 0;
    virtual QString Logradouro() const = 0;
    virtual QString UF() const = 0;
    virtual QString Cep() const = 0;
    virtual void SetBairro(const QString& value) = 0;
    virtual void SetLocalidade(const QString& value) = 0;
    virtual void SetIbge(const QString& value) = 0;
    virtual void SetComplemento(const QString& value) = 0;
    virtual void SetLogradouro(const QString& value) = 0;
    virtual void SetUF(const QString& value) = 0;
    virtual void SetCep(const QString& value) = 0;
};

using ICepInfoPtr = std::shared_ptr<ICepInfo>;

// The texts start as null QStrings, so a getter whose setter was not called returns an empty text.
// There is no locking here: an object shared between threads must not be written while another
// thread reads it.
class TCepInfo : public ICepInfo {
public:
    QString Bairro() const override { return bairro_; }
    QString Localidade() const override { return localidade_; }
    QString Ibge() const override { return ibge_; }
    QString Complemento() const override { return complemento_; }
    QString Logradouro() const override { return logradouro_; }
    QString UF() const override { return uf_; }
    QString Cep() const override { return cep_; }
    void SetBairro(const QString& value) override { bairro_ = value; }
    void SetLocalidade(const QString& value) override { localidade_ = value; }
    void SetIbge(const QString& value) override { ibge_ = value; }
    void SetComplemento(const QString& value) override { complemento_ = value; }
    void SetLogradouro(const QString& value) override { logradouro_ = value; }
    void SetUF(const QString& value) override { uf_ = value; }
    void SetCep(const QString& value) override { cep_ = value; }

private:
    QString bairro_, localidade_, ibge_, complemento_, logradouro_, uf_, cep_;
};
