#pragma once

#include "fiscal/framework/EntradasEcf.h"

// The binding list of a made-up maker's library, with every kind of argument, for the kit's own
// tests: its simulator is built from it, as the makers' simulators are from their drivers' lists.
#define AMOSTRA_ENTRADAS(ENTRADA, DE_NOVO)                                                          \
    ENTRADA(Amostra_AbrirCupom, const char*, const char*, const char*)                              \
    ENTRADA(Amostra_LerInformacao, const char*, char*)                                              \
    ENTRADA(Amostra_Status, int*, int*, int*, int*)                                                 \
    ENTRADA(Amostra_Guilhotina, int)                                                                \
    ENTRADA(Amostra_GravarValor, const char*, const char*)                                          \
    ENTRADA(Amostra_LerValor, const char*, char*)                                                   \
    ENTRADA(Amostra_Identificacao, const char*, const char*, const char*, const char*, const char*, \
            const char*, const char*, const char*, const char*, const char*, const char*, const char*, \
            const char*, int)                                                                       \
    ENTRADA(Amostra_PoucoPapel)                                                                     \
    ENTRADA(Amostra_Fechar)                                                                         \
    DE_NOVO(Amostra_Status)

ECF_DEFINIR_ENTRADAS(TEntradasAmostra, AMOSTRA_ENTRADAS)
