// The test stand-in of Elgin.dll: every bound entry, answered from the test's scripts. Left alone it
// acts as an idle printer: the status reads answer ACK with no error bit, and the coupon number
// counts the coupons opened since the last reset.
#include <cstdio>

#include "fiscal/elgin/ElginEntradas.h"
#include "tests/fiscal/simkit/SimEntrada.h"

ELGIN_ENTRADAS(ECFSIM_ENTRADA, ECFSIM_DE_NOVO)

namespace {

constexpr int kAck = 6;
int coo = 0;

}  // namespace

ECFSIM_REINICIO
{
    coo = 0;
}

ECFSIM_COMPORTAMENTO(Elgin_VerificaEstadoImpressora)
{
    chamada.Escrever(1, kAck);
}

ECFSIM_COMPORTAMENTO(Elgin_VerificaEstadoImpressoraMFD)
{
    chamada.Escrever(1, kAck);
}

ECFSIM_COMPORTAMENTO(Elgin_AbreCupomMFD)
{
    ++coo;
}

ECFSIM_COMPORTAMENTO(Elgin_NumeroCupom)
{
    char numero[16];
    std::snprintf(numero, sizeof numero, "%06d", coo);
    chamada.Escrever(1, numero);
}
