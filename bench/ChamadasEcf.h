#pragma once

// What the fiscal-printer benches share: a library entry bound by its exported name, and the calls a
// simulator library recorded folded into a checksum, byte for byte (each text's length goes in too,
// so a padding blank more or less is a different answer).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <vector>

#include "bench/Conferencia.h"
#include "tests/fiscal/simkit/SimKit.h"

namespace bench {

// Binds `funcao` to the entry `nome` of the loaded library; a missing entry ends the bench.
template <class F>
void Ligar(void* handle, F& funcao, const char* nome)
{
    funcao = reinterpret_cast<F>(dlsym(handle, nome));
    if (!funcao) {
        std::fprintf(stderr, "%s missing\n", nome);
        std::exit(1);
    }
}

// A reply buffer on the stack, larger than anything a simulator writes into one: empty, or its first
// `tamanho` bytes set to `preenchimento` as the caller hands it over.
class RespostaEcf {
public:
    RespostaEcf() { dados_[0] = '\0'; }
    RespostaEcf(int tamanho, char preenchimento)
    {
        std::memset(dados_, preenchimento, static_cast<std::size_t>(tamanho));
        dados_[tamanho] = '\0';
    }
    char* Dados() { return dados_; }

private:
    char dados_[8192];
};

// Every call in order: its entry, and per argument its kind, whether it was null, the bytes it
// carried in (a text, or what a reply buffer held) and the number it carried in.
inline void SomarChamadas(Soma& soma, const std::vector<ecfsim::TChamada>& chamadas)
{
    for (const ecfsim::TChamada& chamada : chamadas) {
        soma.Texto(chamada.Entrada);
        for (const ecfsim::TArgumento& argumento : chamada.Argumentos) {
            soma.Numero(static_cast<int>(argumento.Tipo));
            soma.Numero(argumento.Nulo ? 1 : 0);
            soma.Numero(static_cast<double>(argumento.Bytes.size()));
            soma.Texto(argumento.Bytes);
            soma.Numero(static_cast<double>(argumento.Inteiro));
        }
    }
}

}  // namespace bench
