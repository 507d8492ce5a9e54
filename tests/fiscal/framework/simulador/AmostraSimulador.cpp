// The made-up maker's library: every entry recorded and scripted by the kit, and a small store of
// values of its own, as the makers' libraries keep their settings.

#include <map>
#include <string>

#include "tests/fiscal/framework/AmostraEntradas.h"
#include "tests/fiscal/simkit/SimEntrada.h"

AMOSTRA_ENTRADAS(ECFSIM_ENTRADA, ECFSIM_DE_NOVO)

namespace {

std::map<std::string, std::string>& Valores()
{
    static std::map<std::string, std::string> valores;
    return valores;
}

}  // namespace

ECFSIM_COMPORTAMENTO(Amostra_GravarValor)
{
    Valores()[chamada.Texto(1)] = chamada.Texto(2);
}

// A value never stored answers -1 and writes nothing.
ECFSIM_COMPORTAMENTO(Amostra_LerValor)
{
    const auto valor = Valores().find(chamada.Texto(1));
    if (valor == Valores().end())
        chamada.Retorno = -1;
    else
        chamada.Escrever(2, valor->second);
}

ECFSIM_REINICIO
{
    Valores().clear();
}
