#pragma once

#include <QByteArray>
#include <QString>

#include "fiscal/daruma/DarumaEntradas.h"
#include "fiscal/framework/TextosEcf.h"

// The entries of the Daruma library, bound while a driver instance lives.
extern TEntradasDaruma Daruma;

// A number with 2 or 3 decimal places ("0.00", "0.000") in the process's number format, to the
// nearest last place.
QString DecimalEcf(double valor, int casas);
// A text as the library takes it (TextoEcf), without the code-page table for Latin-1 texts.
QByteArray TextoDaruma(const QString& texto);
// Money as the library takes it: "0.00" in the process's number format, to the nearest cent or cut to it.
QString ValorEcf(double valor);
QString ValorTruncadoEcf(double valor);
// Money as the library answers it, a text of cents; 0 for a text that is not a number.
double CentavosEcf(const QString& texto);

// The texts of one library call, side by side until it returns.
using TTextosDaruma = TTextosEcf;
