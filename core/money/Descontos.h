#pragma once

#include <memory>

// Discount calculators. Amounts are extended-precision numbers; percentages are given as percent.
class TDesconto {
public:
    virtual ~TDesconto() = default;
    // The net value of quantity x unit price after the discount.
    virtual long double CalcValorLiquido(long double quantidade, long double precoUnitario,
                                         long double percentual) = 0;
    // The discount amount of quantity x unit price.
    virtual long double CalcValorDesconto(long double quantidade, long double precoUnitario,
                                          long double percentual) = 0;

    // The largest discount percentage allowed for an item: the smallest of the limits that are set
    // (a limit within 0.001 of zero is not set), 0 when none is; 0 below the wholesale quantity.
    static long double CalcDescontoMaximo(long double limiteProduto, long double limiteClasse,
                                          long double limiteFormaPgto, long double limiteSistema,
                                          long double quantidadeItem, long double quantidadeAtacado);
};

// Cuts every amount to cents.
class TDescontoPadrao : public TDesconto {
public:
    long double CalcValorLiquido(long double quantidade, long double precoUnitario, long double percentual) override;
    long double CalcValorDesconto(long double quantidade, long double precoUnitario, long double percentual) override;
};

// Rounds the gross value and the discount to cents, half to even.
class TDescontoABNT : public TDesconto {
public:
    long double CalcValorLiquido(long double quantidade, long double precoUnitario, long double percentual) override;
    long double CalcValorDesconto(long double quantidade, long double precoUnitario, long double percentual) override;
};

// Surcharge calculators.
class TAcrescimo {
public:
    virtual ~TAcrescimo() = default;
    virtual long double CalcValorTotal(long double quantidade, long double precoUnitario, long double percentual) = 0;
    virtual long double CalcValorAcrescimo(long double quantidade, long double precoUnitario,
                                           long double percentual) = 0;
};

class TAcrescimoPadrao : public TAcrescimo {
public:
    long double CalcValorTotal(long double quantidade, long double precoUnitario, long double percentual) override;
    long double CalcValorAcrescimo(long double quantidade, long double precoUnitario, long double percentual) override;
};

// Request codes of the factories' instance access.
enum : int { kInstanceGet = 0, kInstanceCreate = 1, kInstanceForget = 2 };

// The discount factory: one per process, made on first use. The kind follows the company's
// rounding method, read at every call ("A": ABNT).
class TDescontoFactory {
public:
    static TDescontoFactory* GetInstance();
    // 0: the instance or none; 1: made when missing; 2: forgotten (and freed). Any other code raises
    // "Illegal request %d in AccessInstance".
    static TDescontoFactory* AccessInstance(int request);
    std::unique_ptr<TDesconto> CreateDesconto();

private:
    TDescontoFactory() = default;
};

// The surcharge factory: one per process, made on first use; always the standard kind.
class TAcrescimoFactory {
public:
    static TAcrescimoFactory* GetInstance();
    static TAcrescimoFactory* AccessInstance(int request);
    std::unique_ptr<TAcrescimo> CreateAcrescimo();

private:
    TAcrescimoFactory() = default;
};
