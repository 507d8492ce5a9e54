#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "fiscal/framework/ListaEcf.h"

// One payment method to program into the printer.
struct TFormasPgtoEcf {
    QString Descricao;
    // The method accepts a linked non-fiscal voucher.
    bool PermiteVinculado = false;
};
using TFormasPgtoEcfArray = QList<TFormasPgtoEcf>;

// One payment method read back from the printer.
class IMeioPgto {
public:
    virtual ~IMeioPgto() = default;
    virtual QString GetDescricao() const = 0;
    virtual double GetValorAcumulado() const = 0;
    virtual double GetValorParcial() const = 0;
    virtual bool GetPermiteVinculado() const = 0;
    virtual void SetDescricao(const QString& valor) = 0;
    virtual void SetValorAcumulado(double valor) = 0;
    virtual void SetValorParcial(double valor) = 0;
    virtual void SetPermiteVinculado(bool valor) = 0;
};
using IMeioPgtoPtr = std::shared_ptr<IMeioPgto>;

class TMeioPgto : public IMeioPgto {
public:
    QString GetDescricao() const override { return descricao_; }
    double GetValorAcumulado() const override { return valorAcumulado_; }
    double GetValorParcial() const override { return valorParcial_; }
    bool GetPermiteVinculado() const override { return permiteVinculado_; }
    void SetDescricao(const QString& valor) override { descricao_ = valor; }
    void SetValorAcumulado(double valor) override { valorAcumulado_ = valor; }
    void SetValorParcial(double valor) override { valorParcial_ = valor; }
    void SetPermiteVinculado(bool valor) override { permiteVinculado_ = valor; }

private:
    QString descricao_;
    double valorAcumulado_ = 0;
    double valorParcial_ = 0;
    bool permiteVinculado_ = false;
};

inline QString NomeDe(const IMeioPgto& meio) { return meio.GetDescricao(); }

// The payment methods of one printer, in the printer's order; Localizar compares Descricao.
using IMeiosPgto = IListaEcf<IMeioPgto>;
using IMeiosPgtoPtr = std::shared_ptr<IMeiosPgto>;
using TMeiosPgto = TListaEcf<IMeioPgto>;
