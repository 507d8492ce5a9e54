// The Daruma library as the tests see it: every entry of the driver's list recorded and scripted by
// the kit, with the library's settings store, the printer-on answer and the report files it writes.
//
// The (erro, aviso) pair of each command is scripted on rStatusUltimoCmdInt_ECF_Daruma (numbers 1
// and 2); unscripted, both stay as the driver set them (0).
//
// Settings of the simulator (ISimulador::Configurar):
//   "desligada" = "1": the printer is off (rVerificarImpressoraLigada answers -6).
//   any "<product>\<key>" or "<key>": a value regRetornaValorChave answers when nothing stored it.

#include <fstream>
#include <map>
#include <string>

#include "fiscal/daruma/DarumaEntradas.h"
#include "tests/fiscal/simkit/SimEntrada.h"

DARUMA_ENTRADAS(ECFSIM_ENTRADA, ECFSIM_DE_NOVO)

namespace {

std::map<std::string, std::string>& Registro()
{
    static std::map<std::string, std::string> registro;
    return registro;
}

std::string Valor(const std::string& chave)
{
    const auto valor = Registro().find(chave);
    return valor == Registro().end() ? ecfsim::Configuracao(chave) : valor->second;
}

// Writes a report file into the library's report folder; nothing without a folder.
void GravarRelatorio(const std::string& nome, const std::string& conteudo)
{
    const std::string pasta = Valor("START\\LocalArquivosRelatorios");
    if (pasta.empty())
        return;
    std::ofstream arquivo(pasta + "/" + nome, std::ios::binary | std::ios::trunc);
    arquivo << conteudo;
}

}  // namespace

ECFSIM_COMPORTAMENTO(regAlterarValor_Daruma)
{
    Registro()[chamada.Texto(1)] = chamada.Texto(2);
}

ECFSIM_COMPORTAMENTO(regRetornaValorChave)
{
    chamada.Escrever(3, Valor(chamada.Texto(1) + "\\" + chamada.Texto(2)));
}

ECFSIM_COMPORTAMENTO(rVerificarImpressoraLigada_ECF_Daruma)
{
    if (ecfsim::Configuracao("desligada") == "1")
        chamada.Retorno = -6;
}

ECFSIM_COMPORTAMENTO(eInterpretarErro_ECF_Daruma)
{
    chamada.Escrever(2, "Erro " + std::to_string(chamada.Inteiro(1)) + " da impressora");
}

ECFSIM_COMPORTAMENTO(eInterpretarAviso_ECF_Daruma)
{
    chamada.Escrever(2, "Aviso " + std::to_string(chamada.Inteiro(1)) + " da impressora");
}

ECFSIM_COMPORTAMENTO(eInterpretarRetorno_ECF_Daruma)
{
    chamada.Escrever(2, "Retorno " + std::to_string(chamada.Inteiro(1)) + " da biblioteca");
}

// The mirror by date or COO range.
ECFSIM_COMPORTAMENTO(rGerarEspelhoMFD_ECF_Daruma)
{
    GravarRelatorio("espelho_mfd.txt", "ESPELHO " + chamada.Texto(1) + " " + chamada.Texto(2) + " " + chamada.Texto(3));
}

// The fiscal files: by date under their export names, by CRZ or COO range as daruma.mf / daruma.mfd.
ECFSIM_COMPORTAMENTO(rGerarRelatorio_ECF_Daruma)
{
    const std::string tipo = chamada.Texto(1);
    const std::string faixa = chamada.Texto(2);
    const std::string conteudo = tipo + " " + faixa + " " + chamada.Texto(3) + " " + chamada.Texto(4);
    if (faixa == "DATAM")
        GravarRelatorio(tipo == "MF" ? "ato_mf_data.txt" : tipo == "MFD" ? "ato_mfd_data.txt" : "ato_tdm_data.txt",
                        conteudo);
    else
        GravarRelatorio(tipo == "MF" ? "daruma.mf" : "daruma.mfd", conteudo);
}

ECFSIM_REINICIO
{
    Registro().clear();
}
