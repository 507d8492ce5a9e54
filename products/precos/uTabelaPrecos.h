#pragma once

#include <QString>
#include <memory>

#include "platform/ib/IBSQL.h"

class TIBDatabase;
class TIBTransaction;

// The selling prices of one product as the price procedure resolves them.
class ITabelaPrecos {
public:
    virtual ~ITabelaPrecos() = default;
    virtual double GetPrecoVenda() = 0;
    virtual double GetPrecoVendaLiq() = 0;
    virtual double GetPrecoA() = 0;
    virtual double GetPrecoB() = 0;
    virtual double GetPrecoAtacadoAP() = 0;
    virtual double GetPrecoAtacadoAV() = 0;
    virtual bool GetETabela() = 0;
    // Runs the procedure for the product; true when it gave a row. The getters read that row.
    virtual bool Load(const QString& codProduto) = 0;
};
using ITabelaPrecosPtr = std::shared_ptr<ITabelaPrecos>;

class TTabelaPrecos : public ITabelaPrecos {
public:
    // Works in the given database and transaction (not owned). With a company, the prices of its
    // own product row; without one, those of the lowest company code that has the product.
    TTabelaPrecos(TIBDatabase* database, TIBTransaction* transaction, const QString& empresa = QString());

    double GetPrecoVenda() override { return Decimal("nprecovenda"); }
    double GetPrecoVendaLiq() override { return Decimal("nprecovendaliq"); }
    double GetPrecoA() override { return Decimal("npreco_a"); }
    double GetPrecoB() override { return Decimal("npreco_b"); }
    double GetPrecoAtacadoAP() override { return Decimal("nprecoatacado_ap"); }
    double GetPrecoAtacadoAV() override { return Decimal("nprecoatacado_av"); }
    bool GetETabela() override;
    bool Load(const QString& codProduto) override;

private:
    // A column of the loaded row; 0 when there is none or it is Null.
    double Decimal(const char* column);

    TIBSQL query_;
    QString empresa_;
    bool loaded_ = false;
};
