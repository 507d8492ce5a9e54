#pragma once

// What a simulator source writes: its maker's binding list exported with the kit's recording,
// and its own behaviours.
//
//   #include "fiscal/amostra/AmostraEntradas.h"
//   #include "tests/fiscal/simkit/SimEntrada.h"
//   AMOSTRA_ENTRADAS(ECFSIM_ENTRADA, ECFSIM_DE_NOVO)
//
//   ECFSIM_COMPORTAMENTO(Amostra_LerValor)
//   {
//       chamada.Escrever(2, valores[chamada.Texto(1)]);
//   }
//   ECFSIM_REINICIO { valores.clear(); }

#include "fiscal/framework/EntradasEcf.h"
#include "tests/fiscal/simkit/SimKit.h"

#define ECFSIM_EXPORTADA __attribute__((visibility("default")))

#define ECFSIM_ENTRADA(nome, ...)                                                    \
    extern "C" ECFSIM_EXPORTADA int nome(ECF_PARAMETROS(__VA_ARGS__))               \
    {                                                                                \
        return ::ecfsim::Chamar(#nome __VA_OPT__(, ) ECF_ARGUMENTOS(__VA_ARGS__));   \
    }                                                                                \
    static const ::ecfsim::TRegistroEntrada ecfsim_entrada_##nome(#nome);

// A second look-up of a listed entry exports nothing more.
#define ECFSIM_DE_NOVO(nome, ...)

// The entry's own behaviour: it runs first at every call, then a queued or default answer applies.
#define ECFSIM_COMPORTAMENTO(nome)                                                   \
    static void ecfsim_comportamento_##nome(::ecfsim::TChamadaViva& chamada);       \
    static const ::ecfsim::TRegistroComportamento ecfsim_registro_##nome(#nome,     \
                                                                         &ecfsim_comportamento_##nome); \
    static void ecfsim_comportamento_##nome([[maybe_unused]] ::ecfsim::TChamadaViva& chamada)

// Puts the simulator's own state back when the test calls Reiniciar.
#define ECFSIM_REINICIO                                                              \
    static void ecfsim_reinicio();                                                   \
    static const ::ecfsim::TRegistroReinicio ecfsim_registro_reinicio(&ecfsim_reinicio); \
    static void ecfsim_reinicio()
