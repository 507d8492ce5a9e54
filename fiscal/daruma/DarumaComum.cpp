/*
 * Turns amounts and texts into what the driver sends, and the printer's digit strings back into
 * amounts.
 */
#include "fiscal/daruma/DarumaComum.h"

#include "core/money/MoneyRules.h"
#include "fiscal/framework/BibliotecaEcf.h"
#include "platform/rtl/SysUtils.h"

namespace {

QString FormatoDecimal(double valor, int casas)
{
    return FormatFloat(casas == 3 ? QStringLiteral("0.000") : QStringLiteral("0.00"), valor);
}

}  // namespace

QString DecimalEcf(double valor, int casas)
{
    char texto[32];
    const int inicio = DecimalDiretoEcf(valor, casas, texto);
    // A negative start means no direct form; otherwise the digits run from inicio to the buffer's
    // end.
    return inicio < 0 ? FormatoDecimal(valor, casas) : QString::fromLatin1(texto + inicio, 32 - inicio);
}

QByteArray TextoDaruma(const QString& texto)
{
    return TextoLatin1(texto) ? texto.toLatin1() : TextoEcf(texto);
}

QString ValorEcf(double valor)
{
    return DecimalEcf(valor, 2);
}

QString ValorTruncadoEcf(double valor)
{
    // Cut, not rounded: 10.999 goes as 10.99.
    return DecimalEcf(double(TruncTo(static_cast<long double>(valor), -2)), 2);
}

double CentavosEcf(const QString& texto)
{
    // "0012345" gives 123.45; blank text gives 0.
    return StrToFloatDef(Trim(texto), 0) / 100.0;
}

