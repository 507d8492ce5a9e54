#include "products/utilidades/uUtilidades.h"

#include <QDateTime>
#include <cmath>

#include "core/config/Config.h"
#include "core/money/MoneyRules.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"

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

// Text that is not a number counts as 0.
long double NumberOf(const QVariant& value)
{
    if (VarIsClear(value))
        return 0;
    if (value.typeId() == QMetaType::QString) {
        double number = 0;
        if (TryStrToFloat(value.toString(), number))
            return number;
        bool ok = false;
        number = value.toString().toDouble(&ok);
        return ok ? number : 0;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : 0;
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

bool TUtilidades::FieldValueAsText(const TField& field, QString& text)
{
    QVariant value = field.NewValue();
    if (VarIsEmpty(value))
        value = field.OldValue();
    if (VarIsEmpty(value))
        value = field.Value();
    const QString digits = QStringLiteral("000000000000000000");
    switch (field.DataType) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftMemo:
        text = VarIsClear(value) ? QString() : value.toString();
        return true;
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        text = FormatFloat(digits, static_cast<double>(static_cast<qint64>(NumberOf(value))));
        return true;
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime: {
        QDateTime moment(QDate(1899, 12, 30), QTime(0, 0));
        if (!VarIsClear(value)) {
            if (value.typeId() == QMetaType::QDate)
                moment = QDateTime(value.toDate(), QTime(0, 0));
            else if (value.typeId() == QMetaType::QTime)
                moment = QDateTime(QDate(1899, 12, 30), value.toTime());
            else
                moment = value.toDateTime();
        }
        text = FormatDateTime(QStringLiteral("yyyymmddhhnnss"), moment);
        return true;
    }
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        text = FormatFloat(digits, static_cast<double>(NumberOf(value) * 10000.0L));
        return true;
    default:
        text.clear();
        return false;
    }
}
