#include "core/money/Descontos.h"

#include <cmath>
#include <mutex>

#include "core/config/Config.h"
#include "core/money/MoneyRules.h"
#include "platform/rtl/Exception.h"

namespace {

constexpr long double kTolerancia = 0.0001L;
constexpr long double kLimiteNaoDefinido = 10000000.0L;

// Half to even at whole numbers, as the limits are compared in ten-thousandths of a percent.
long double RoundToEven(long double value)
{
    return std::nearbyint(value);
}

std::mutex& FactoryMutex()
{
    static std::mutex mutex;
    return mutex;
}

template <class T>
T* Access(std::unique_ptr<T>& instance, int request, T* (*make)())
{
    std::lock_guard lock(FactoryMutex());
    switch (request) {
    case kInstanceGet:
        return instance.get();
    case kInstanceCreate:
        if (!instance)
            instance.reset(make());
        return instance.get();
    case kInstanceForget:
        instance.reset();
        return nullptr;
    default:
        throw Exception(QStringLiteral("Illegal request %1 in AccessInstance").arg(request));
    }
}

std::unique_ptr<TDescontoFactory>& DescontoInstance()
{
    static std::unique_ptr<TDescontoFactory> instance;
    return instance;
}

std::unique_ptr<TAcrescimoFactory>& AcrescimoInstance()
{
    static std::unique_ptr<TAcrescimoFactory> instance;
    return instance;
}

}  // namespace

long double TDesconto::CalcDescontoMaximo(long double limiteProduto, long double limiteClasse,
                                          long double limiteFormaPgto, long double limiteSistema,
                                          long double quantidadeItem, long double quantidadeAtacado)
{
    auto asLimite = [](long double limite) {
        return std::fabs(limite) > 0.001L ? RoundToEven(limite * 10000.0L) : kLimiteNaoDefinido;
    };
    long double maximo = asLimite(limiteProduto);
    for (long double outro : {limiteClasse, limiteFormaPgto, limiteSistema}) {
        const long double valor = asLimite(outro);
        if (valor < maximo && valor > 0)
            maximo = valor;
    }
    if (maximo == kLimiteNaoDefinido)
        maximo = 0;
    maximo /= 10000.0L;
    if (quantidadeAtacado > kTolerancia && quantidadeItem < quantidadeAtacado - kTolerancia)
        maximo = 0;
    return maximo;
}

long double TDescontoPadrao::CalcValorDesconto(long double quantidade, long double precoUnitario,
                                               long double percentual)
{
    return TruncTo(percentual * (quantidade * precoUnitario) * 0.01L, -2);
}

long double TDescontoPadrao::CalcValorLiquido(long double quantidade, long double precoUnitario,
                                              long double percentual)
{
    return TruncTo(quantidade * precoUnitario - CalcValorDesconto(quantidade, precoUnitario, percentual), -2);
}

long double TDescontoABNT::CalcValorDesconto(long double quantidade, long double precoUnitario,
                                             long double percentual)
{
    return RoundABNT(percentual * RoundABNT(quantidade * precoUnitario, 2) * 0.01L, 2);
}

long double TDescontoABNT::CalcValorLiquido(long double quantidade, long double precoUnitario,
                                            long double percentual)
{
    const long double bruto = RoundABNT(quantidade * precoUnitario, 2);
    return bruto - RoundABNT(percentual * bruto * 0.01L, 2);
}

long double TAcrescimoPadrao::CalcValorAcrescimo(long double quantidade, long double precoUnitario,
                                                 long double percentual)
{
    return TruncTo(percentual * (quantidade * precoUnitario) * 0.01L, -2);
}

long double TAcrescimoPadrao::CalcValorTotal(long double quantidade, long double precoUnitario,
                                             long double percentual)
{
    return TruncTo(quantidade * precoUnitario + CalcValorAcrescimo(quantidade, precoUnitario, percentual), -2);
}

TDescontoFactory* TDescontoFactory::AccessInstance(int request)
{
    return Access<TDescontoFactory>(DescontoInstance(), request, [] { return new TDescontoFactory(); });
}

TDescontoFactory* TDescontoFactory::GetInstance()
{
    return AccessInstance(kInstanceCreate);
}

std::unique_ptr<TDesconto> TDescontoFactory::CreateDesconto()
{
    if (Config().GetMetodoArred() == QStringLiteral("A"))
        return std::make_unique<TDescontoABNT>();
    return std::make_unique<TDescontoPadrao>();
}

TAcrescimoFactory* TAcrescimoFactory::AccessInstance(int request)
{
    return Access<TAcrescimoFactory>(AcrescimoInstance(), request, [] { return new TAcrescimoFactory(); });
}

TAcrescimoFactory* TAcrescimoFactory::GetInstance()
{
    return AccessInstance(kInstanceCreate);
}

std::unique_ptr<TAcrescimo> TAcrescimoFactory::CreateAcrescimo()
{
    return std::make_unique<TAcrescimoPadrao>();
}
