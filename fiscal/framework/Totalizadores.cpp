/*
 * Builds a totalizer's code from its name and its rate.
 */
#include "fiscal/framework/Totalizadores.h"

#include <cmath>

#include "platform/rtl/SysUtils.h"

void TTotalizador::Codigo(QString& codigo) const
{
    const QChar primeiro = nome_.isEmpty() ? QChar() : nome_.at(0);
    if (nome_.isEmpty() || !QStringLiteral("T,S").contains(primeiro)) {
        codigo = nome_;
        return;
    }
    // Rounding removes the binary residue of the product before formatting: S02 at 5 gives
    // 02S0500.
    codigo = nome_.mid(1, 2) + primeiro + FormatFloat(QStringLiteral("0000"), std::round(aliquota_ * 100));
}
