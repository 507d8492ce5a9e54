/*
 * Runs each call that reaches a simulator library and keeps what the test asked of it. Static
 * TRegistro objects fill the entry, behaviour and reset lists while the library loads; the test
 * then queues answers through TControle. For each call, Chamar builds a TChamadaViva, feeds it the
 * arguments in order and ends with Concluir, which picks the answer and logs the call. All of this
 * shares one TEstado without locking, so calls and control must not run at the same time.
 */
#include "tests/fiscal/simkit/SimKit.h"

#include <algorithm>
#include <cstring>

#include "fiscal/framework/EntradasEcf.h"

namespace ecfsim {
namespace {

// Everything one simulator library keeps; each library has its own (the kit is hidden inside it).
struct TEstado {
    std::vector<std::string> entradas;
    std::map<std::string, TComportamento> comportamentos;
    std::vector<void (*)()> reinicios;
    // One queue per entry, so the order of answers is kept within an entry but not between
    // entries.
    std::map<std::string, std::deque<TResposta>> roteiros;
    std::map<std::string, TResposta> padroes;
    std::map<std::string, std::string> configuracao;
    std::vector<TChamada> chamadas;

    bool Existe(const std::string& entrada) const
    {
        return std::find(entradas.begin(), entradas.end(), entrada) != entradas.end();
    }
};

// A function-local static is built on first use. The TRegistro constructors run during static
// initialisation, possibly before this file's own globals, so a plain global might not exist yet.
TEstado& Estado()
{
    static TEstado estado;
    return estado;
}

// Stops at the first NUL or after kFolgaRespostaEcf bytes, so a buffer without a terminator is not
// read past that length.
std::string Lido(const char* texto)
{
    return std::string(texto, strnlen(texto, kFolgaRespostaEcf));
}

class TControle final : public ISimulador {
public:
    // Entries, behaviours and reset hooks stay, because they are registered only at load and could
    // not be rebuilt. The hooks run last and so already see empty settings.
    void Reiniciar() override
    {
        TEstado& e = Estado();
        e.roteiros.clear();
        e.padroes.clear();
        e.configuracao.clear();
        e.chamadas.clear();
        for (void (*reiniciar)() : e.reinicios)
            reiniciar();
    }

    bool Roteirizar(const std::string& entrada, const TResposta& resposta) override
    {
        // Refusing unknown names exposes a misspelt entry at once; otherwise its answer would wait
        // in a queue that no call reads.
        if (!Estado().Existe(entrada))
            return false;
        Estado().roteiros[entrada].push_back(resposta);
        return true;
    }

    bool DefinirPadrao(const std::string& entrada, const TResposta& resposta) override
    {
        if (!Estado().Existe(entrada))
            return false;
        Estado().padroes[entrada] = resposta;
        return true;
    }

    void Configurar(const std::string& chave, const std::string& valor) override
    {
        Estado().configuracao[chave] = valor;
    }

    std::vector<std::string> Entradas() const override { return Estado().entradas; }
    std::vector<TChamada> Chamadas() const override { return Estado().chamadas; }

    std::size_t RoteirosPendentes() const override
    {
        std::size_t pendentes = 0;
        for (const auto& [entrada, fila] : Estado().roteiros)
            pendentes += fila.size();
        return pendentes;
    }
};

}  // namespace

TChamadaViva::TChamadaViva(const char* entrada)
{
    registro_.Entrada = entrada;
}

void TChamadaViva::Receber(const char* texto)
{
    // The cast only lets both text kinds share one path. Escrever writes to Buffer arguments
    // alone, so the constant text is not modified.
    ReceberPonteiro(TTipoArgumento::Texto, const_cast<char*>(texto));
}

void TChamadaViva::Receber(char* buffer)
{
    ReceberPonteiro(TTipoArgumento::Buffer, buffer);
}

void TChamadaViva::ReceberPonteiro(TTipoArgumento tipo, char* texto)
{
    TArgumento a;
    a.Tipo = tipo;
    a.Nulo = texto == nullptr;
    if (texto)
        a.Bytes = Lido(texto);
    registro_.Argumentos.push_back(a);
    ponteiros_.push_back(texto);
}

void TChamadaViva::Receber(int valor)
{
    TArgumento a;
    a.Tipo = TTipoArgumento::Inteiro;
    a.Inteiro = valor;
    registro_.Argumentos.push_back(a);
    // Keeps ponteiros_ in step with Argumentos: both are indexed by argument number minus 1, so
    // even a plain int needs a slot.
    ponteiros_.push_back(nullptr);
}

void TChamadaViva::Receber(int* saida)
{
    TArgumento a;
    a.Tipo = TTipoArgumento::SaidaInteira;
    a.Nulo = saida == nullptr;
    if (saida)
        a.Inteiro = *saida;
    registro_.Argumentos.push_back(a);
    ponteiros_.push_back(saida);
}

TArgumento& TChamadaViva::Argumento(int argumento)
{
    // Arguments count from 1, so argument 2 is element 1. A number outside the call's arguments
    // makes at() throw std::out_of_range.
    return registro_.Argumentos.at(argumento - 1);
}

const TArgumento& TChamadaViva::Argumento(int argumento) const
{
    return registro_.Argumentos.at(argumento - 1);
}

bool TChamadaViva::Nulo(int argumento) const
{
    return Argumento(argumento).Nulo;
}

std::string TChamadaViva::Texto(int argumento) const
{
    return Argumento(argumento).Bytes;
}

long long TChamadaViva::Inteiro(int argumento) const
{
    return Argumento(argumento).Inteiro;
}

void TChamadaViva::Escrever(int argumento, const std::string& bytes)
{
    TArgumento& a = Argumento(argumento);
    auto* buffer = static_cast<char*>(ponteiros_.at(argumento - 1));
    if (a.Tipo != TTipoArgumento::Buffer || !buffer)
        return;
    // The caller's buffer needs room for n + 1 bytes: "00123" copies 5 bytes and puts the NUL at
    // index 5.
    const std::size_t n = std::min<std::size_t>(bytes.size(), kFolgaRespostaEcf);
    std::memcpy(buffer, bytes.data(), n);
    buffer[n] = '\0';
    a.Escrito = true;
    a.BytesEscritos = bytes.substr(0, n);
}

void TChamadaViva::Escrever(int argumento, long long valor)
{
    TArgumento& a = Argumento(argumento);
    auto* saida = static_cast<int*>(ponteiros_.at(argumento - 1));
    if (a.Tipo != TTipoArgumento::SaidaInteira || !saida)
        return;
    *saida = int(valor);
    a.Escrito = true;
    a.InteiroEscrito = valor;
}

int TChamadaViva::Concluir()
{
    TEstado& e = Estado();
    // The behaviour runs first, so a queued or default answer overrides its return code and any
    // output both of them write.
    if (const auto comportamento = e.comportamentos.find(registro_.Entrada); comportamento != e.comportamentos.end())
        comportamento->second(*this);

    const TResposta* resposta = nullptr;
    TResposta roteirizada;
    if (auto fila = e.roteiros.find(registro_.Entrada); fila != e.roteiros.end() && !fila->second.empty()) {
        // Copied before pop_front, which destroys the queued element; a pointer into the queue
        // would dangle.
        roteirizada = fila->second.front();
        fila->second.pop_front();
        resposta = &roteirizada;
    } else if (const auto padrao = e.padroes.find(registro_.Entrada); padrao != e.padroes.end()) {
        resposta = &padrao->second;
    }
    if (resposta) {
        Retorno = resposta->Retorno;
        for (const auto& [argumento, bytes] : resposta->Textos)
            Escrever(argumento, bytes);
        for (const auto& [argumento, valor] : resposta->Inteiros)
            Escrever(argumento, valor);
    }
    // Logged last, so the entry holds the final return code and everything written. A behaviour
    // that reads the log does not find its own call there.
    registro_.Retorno = Retorno;
    e.chamadas.push_back(registro_);
    return Retorno;
}

TRegistroEntrada::TRegistroEntrada(const char* entrada)
{
    Estado().entradas.emplace_back(entrada);
}

TRegistroComportamento::TRegistroComportamento(const char* entrada, TComportamento comportamento)
{
    Estado().comportamentos[entrada] = comportamento;
}

TRegistroReinicio::TRegistroReinicio(void (*reiniciar)())
{
    Estado().reinicios.push_back(reiniciar);
}

std::string Configuracao(const std::string& chave)
{
    const auto valor = Estado().configuracao.find(chave);
    return valor == Estado().configuracao.end() ? std::string() : valor->second;
}

}  // namespace ecfsim

extern "C" __attribute__((visibility("default"))) ecfsim::ISimulador* EcfSim_Controle()
{
    static ecfsim::TControle controle;
    return &controle;
}
