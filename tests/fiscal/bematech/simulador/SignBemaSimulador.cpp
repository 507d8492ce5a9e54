// The test stand-in of sign_bema: genkkey hands out two fixed keys unless the test scripts otherwise.
#include "fiscal/bematech/BematechEntradas.h"
#include "tests/fiscal/simkit/SimEntrada.h"

SIGN_BEMA_ENTRADAS(ECFSIM_ENTRADA, ECFSIM_DE_NOVO)

ECFSIM_COMPORTAMENTO(genkkey)
{
    chamada.Escrever(1, "chave-publica");
    chamada.Escrever(2, "chave-privada");
}
