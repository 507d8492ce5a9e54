/*
 * Gives the driver tests a fixture that runs the Bematech driver over simulated libraries, plus
 * helpers that build scripted replies and turn calls and exceptions into comparable text. Library
 * paths and the ini file are set before each test, but the driver and the simulator handles exist
 * only once Criar has run. A test therefore calls Criar first, scripts or drives the simulators,
 * and then reads the recorded calls.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "fiscal/bematech/BematechEcf.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "platform/ui/WorkstationSeam.h"
#include "tests/fiscal/framework/EcfTestSupport.h"
#include "tests/fiscal/simkit/SimuladorEcf.h"

using ecfsim::TResposta;

// The driver with the operation no IECF operation reaches opened to the tests.
class TBematechEcfTeste : public TBematechEcf {
public:
    using TBematechEcf::DoGerarIdentificacaoPAFECF;
};

// Runs the action and returns the exception's text, or a null string when it ends normally. Only
// Exception and its descendants are caught; anything else reaches the test.
inline QString Mensagem(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

// The texts a recorded call sent, in order (numbers as their decimal text).
inline QStringList Argumentos(const ecfsim::TChamada& chamada)
{
    QStringList textos;
    // The integer test comes first, so the null mark is given only to arguments that are not
    // integers.
    for (const ecfsim::TArgumento& argumento : chamada.Argumentos)
        textos << (argumento.Tipo == ecfsim::TTipoArgumento::Inteiro ? QString::number(argumento.Inteiro)
                   : argumento.Nulo                                 ? QStringLiteral("<nulo>")
                                                                    : TextoDoArgumento(argumento));
    return textos;
}

// The map's keys are argument positions counted from 1, so {2, "x"} fills the second argument of
// the call.
inline TResposta Escrevendo(std::map<int, std::string> textos, int retorno = 1)
{
    TResposta resposta;
    resposta.Retorno = retorno;
    resposta.Textos = std::move(textos);
    return resposta;
}

// The status outputs: ACK, ST1, ST2 and, for the extended read, ST3.
inline TResposta Status(int ack, int st1, int st2, std::optional<int> st3 = std::nullopt)
{
    TResposta resposta;
    resposta.Inteiros = {{1, ack}, {2, st1}, {3, st2}};
    // ST3 goes to position 4, not 3. Without it no fourth output is set, so the same helper serves
    // the shorter read.
    if (st3)
        resposta.Inteiros[4] = *st3;
    return resposta;
}

// Sets the return value alone and scripts no outputs.
inline TResposta Retorno(int retorno)
{
    TResposta resposta;
    resposta.Retorno = retorno;
    return resposta;
}

// A consumer with a fixed CPF and address; only the name can be replaced. The default name has 35
// characters.
class TConsumidor : public IDadosConsumidor {
public:
    QString CPF() const override { return QStringLiteral("123.456.789-09"); }
    QString Nome() const override { return nome_; }
    QString Endereco() const override { return QStringLiteral("Rua das Oficinas, 10"); }
    void SetNome(const QString& valor) override { nome_ = valor; }

private:
    QString nome_ = QStringLiteral("Maria Aparecida dos Santos Ferreira");
};

// The three simulators in place of the maker's libraries and a bemafi32.ini set for an MFD printer.
class BematechEcfTest : public ::testing::Test {
protected:
    // These two paths stay the same for the whole suite, whereas bemafi32 is set again before each
    // test because UsarBemafi32 lets a test point it at another file.
    static void SetUpTestSuite()
    {
        TAmbienteEcf::Get().ConfigurarBiblioteca(QStringLiteral("sign_bema.dll"), QStringLiteral(SIM_SIGN_BEMA));
        TAmbienteEcf::Get().ConfigurarBiblioteca(QStringLiteral("bemamfd2.dll"), QStringLiteral(SIM_BEMAMFD2));
    }

    void SetUp() override
    {
        UsarBemafi32(QStringLiteral(SIM_BEMAFI32));
        EscreverIni(QStringLiteral("1"));
    }

    // Destroys the driver before the simulator handles. Left to the members' own destruction,
    // which runs in reverse order of declaration, the handles would go first.
    void TearDown() override
    {
        ecf.reset();
        bemafi32.reset();
        sign.reset();
    }

    static void UsarBemafi32(const QString& arquivo)
    {
        TAmbienteEcf::Get().ConfigurarBiblioteca(QStringLiteral("bemafi32.dll"), arquivo);
    }

    static QString Ini() { return QDir(TAmbienteEcf::Get().Pasta()).filePath(QStringLiteral("bemafi32.ini")); }

    static void EscreverIni(const QString& impressora)
    {
        // Starts from no file, so keys written by an earlier test cannot survive into this one.
        QFile::remove(Ini());
        TIniFile ini(Ini());
        ini.WriteString(QStringLiteral("MFD"), QStringLiteral("Impressora"), impressora);
        ini.WriteString(QStringLiteral("Sistema"), QStringLiteral("Porta"), QStringLiteral("COM1"));
    }

    // A driver over the simulators, their logs empty.
    TBematechEcfTeste& Criar()
    {
        ecf = std::make_unique<TBematechEcfTeste>();
        bemafi32.emplace(QStringLiteral(SIM_BEMAFI32));
        sign.emplace(QStringLiteral(SIM_SIGN_BEMA));
        // Clearing after construction drops whatever was recorded while the driver was being
        // built. The value() call is needed to reach the simulator's own arrow operator; an arrow
        // on the optional would stop at the TSimuladorEcf object.
        bemafi32.value()->Reiniciar();
        sign.value()->Reiniciar();
        return *ecf;
    }

    // Needs a prior Criar, since the optional is empty until then.
    std::vector<ecfsim::TChamada> Chamadas(const std::string& entrada) { return bemafi32->Chamadas(entrada); }

    // Declared ahead of the driver, the two seams are built before it and destroyed after it, so
    // they cover its whole life.
    TWorkstationSeamScope tela;
    TModalSeamScope modal;
    std::unique_ptr<TBematechEcfTeste> ecf;
    std::optional<TSimuladorEcf> bemafi32;
    std::optional<TSimuladorEcf> sign;
};
