#pragma once

// The simulator kit: small libraries of our own that stand in for the makers' fiscal-printer
// libraries in the tests. A simulator exports every entry of a driver's binding list
// (fiscal/framework/EntradasEcf.h), records each call with its arguments, answers with scripted
// return codes and outputs, and is steered through a control API reached through the same
// library handle (EcfSim_Controle). Plain C++: the simulators are built without Qt.

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ecfsim {

enum class TTipoArgumento {
    Texto,         // const char*: a text sent to the library
    Buffer,        // char*: a reply buffer the library fills
    Inteiro,       // int
    SaidaInteira,  // int*: a number the library writes
};

// One argument of a recorded call.
struct TArgumento {
    TTipoArgumento Tipo = TTipoArgumento::Texto;
    bool Nulo = false;  // a null pointer
    // Texto: the bytes up to the NUL. Buffer: what the buffer held before the call, up to its first NUL.
    std::string Bytes;
    // Inteiro: the value. SaidaInteira: the value before the call.
    long long Inteiro = 0;
    // What the call wrote into a Buffer (without the NUL it adds) or through a SaidaInteira.
    bool Escrito = false;
    std::string BytesEscritos;
    long long InteiroEscrito = 0;
};

struct TChamada {
    std::string Entrada;
    std::vector<TArgumento> Argumentos;  // in order; argument n is Argumentos[n - 1]
    int Retorno = 0;
};

// One answer of an entry: its return code and what it writes, by argument number (from 1).
struct TResposta {
    int Retorno = 1;
    std::map<int, std::string> Textos;   // into reply buffers; a NUL follows
    std::map<int, long long> Inteiros;   // through number outputs
};

// The control API of one simulator.
class ISimulador {
public:
    // Empties the call log, the scripts, the default answers, the settings and the simulator's own state.
    virtual void Reiniciar() = 0;
    // Queues an answer for the next call of the entry; false for an entry the simulator lacks.
    virtual bool Roteirizar(const std::string& entrada, const TResposta& resposta) = 0;
    // The answer of the entry while nothing is queued for it (by default: return code 1, nothing written).
    virtual bool DefinirPadrao(const std::string& entrada, const TResposta& resposta) = 0;
    // A setting the simulator's own behaviours read (a folder, a state).
    virtual void Configurar(const std::string& chave, const std::string& valor) = 0;
    virtual std::vector<std::string> Entradas() const = 0;
    virtual std::vector<TChamada> Chamadas() const = 0;
    // Answers queued and not used yet.
    virtual std::size_t RoteirosPendentes() const = 0;

protected:
    ~ISimulador() = default;
};

// One call while it runs, as an entry's own behaviour sees it. Arguments count from 1.
class TChamadaViva {
public:
    explicit TChamadaViva(const char* entrada);

    void Receber(const char* texto);
    void Receber(char* buffer);
    void Receber(int valor);
    void Receber(int* saida);

    const std::string& Entrada() const { return registro_.Entrada; }
    bool Nulo(int argumento) const;
    // A text argument, or what a reply buffer held before the call.
    std::string Texto(int argumento) const;
    long long Inteiro(int argumento) const;
    // Writes into a reply buffer (at most kFolgaRespostaEcf bytes, then a NUL) or through a number output;
    // nothing for a null pointer.
    void Escrever(int argumento, const std::string& bytes);
    void Escrever(int argumento, long long valor);

    int Retorno = 1;

    // Runs the entry's behaviour, then the queued or default answer, and records the call.
    int Concluir();

private:
    void ReceberPonteiro(TTipoArgumento tipo, char* texto);
    TArgumento& Argumento(int argumento);
    const TArgumento& Argumento(int argumento) const;

    TChamada registro_;
    std::vector<void*> ponteiros_;
};

template <class... TArgs>
int Chamar(const char* entrada, TArgs... argumentos)
{
    TChamadaViva chamada(entrada);
    (chamada.Receber(argumentos), ...);
    return chamada.Concluir();
}

using TComportamento = void (*)(TChamadaViva&);

// Made by the export macros (SimEntrada.h) when the simulator library loads.
struct TRegistroEntrada {
    explicit TRegistroEntrada(const char* entrada);
};
struct TRegistroComportamento {
    TRegistroComportamento(const char* entrada, TComportamento comportamento);
};
struct TRegistroReinicio {
    explicit TRegistroReinicio(void (*reiniciar)());
};

// A setting given through ISimulador::Configurar; empty when never given.
std::string Configuracao(const std::string& chave);

}  // namespace ecfsim

extern "C" ecfsim::ISimulador* EcfSim_Controle();
