#pragma once

#include <QString>
#include <memory>

#include "fiscal/framework/ListaEcf.h"

// One partial totalizer of the printer: T01 (ICMS rate 1), S02 (ISS rate 2), "F1", "Can-T"...
class ITotalizador {
public:
    virtual ~ITotalizador() = default;
    virtual double GetAliquota() const = 0;
    virtual QString GetNome() const = 0;
    virtual double GetValor() const = 0;
    virtual void SetAliquota(double valor) = 0;
    virtual void SetNome(const QString& valor) = 0;
    virtual void SetValor(double valor) = 0;
    // A rate totalizer (name starting with T, S or a comma) gives characters 2 and 3 of the name,
    // its letter and the rate in hundredths on four digits: T01 at 18 gives 01T1800. Any other
    // name is its own code.
    virtual void Codigo(QString& codigo) const = 0;
};
using ITotalizadorPtr = std::shared_ptr<ITotalizador>;

class TTotalizador : public ITotalizador {
public:
    double GetAliquota() const override { return aliquota_; }
    QString GetNome() const override { return nome_; }
    double GetValor() const override { return valor_; }
    void SetAliquota(double valor) override { aliquota_ = valor; }
    void SetNome(const QString& valor) override { nome_ = valor; }
    void SetValor(double valor) override { valor_ = valor; }
    void Codigo(QString& codigo) const override;

private:
    double aliquota_ = 0;
    QString nome_;
    double valor_ = 0;
};

inline QString NomeDe(const ITotalizador& totalizador) { return totalizador.GetNome(); }

// The totalizers of one Z reduction; Localizar compares Nome.
using ITotalizadores = IListaEcf<ITotalizador>;
using ITotalizadoresPtr = std::shared_ptr<ITotalizadores>;
using TTotalizadores = TListaEcf<ITotalizador>;
