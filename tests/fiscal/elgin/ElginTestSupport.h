/*
 * Gives the driver tests a simulated printer library, short ways to write its answers and a
 * fixture that puts driver and simulator together. SetUp points the library name at the simulator
 * and writes a fresh elgin.ini; Criar then builds the driver, attaches to the simulator and clears
 * its log. A test must call Criar before it uses ecf or elgin, since both are empty until then.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <gtest/gtest.h>

#include "fiscal/elgin/ElginEcf.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "platform/ui/WorkstationSeam.h"
#include "tests/fiscal/framework/EcfTestSupport.h"
#include "tests/fiscal/simkit/SimuladorEcf.h"

namespace elgintest {

using ecfsim::TResposta;

// Empty text means that nothing of type Exception was thrown, or that its message was empty. Other
// exception types pass through.
inline QString Mensagem(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

// The texts a recorded call sent, in order (numbers as their decimal text, a null pointer as "<nulo>").
inline QStringList Argumentos(const ecfsim::TChamada& chamada)
{
    QStringList textos;
    for (const ecfsim::TArgumento& argumento : chamada.Argumentos) {
        if (argumento.Nulo)
            textos << QStringLiteral("<nulo>");
        else if (argumento.Tipo == ecfsim::TTipoArgumento::Inteiro)
            textos << QString::number(argumento.Inteiro);
        else
            textos << TextoDoArgumento(argumento);
    }
    return textos;
}

// The keys are argument positions counted from 1, and the default return of 1 is the libraries'
// success value.
inline TResposta Escrevendo(std::map<int, std::string> textos, int retorno = 1)
{
    TResposta resposta;
    resposta.Retorno = retorno;
    resposta.Textos = std::move(textos);
    return resposta;
}

inline TResposta Inteiros(std::map<int, long long> inteiros, int retorno = 1)
{
    TResposta resposta;
    resposta.Retorno = retorno;
    resposta.Inteiros = std::move(inteiros);
    return resposta;
}

inline TResposta Retorno(int retorno)
{
    TResposta resposta;
    resposta.Retorno = retorno;
    return resposta;
}

class TConsumidor : public IDadosConsumidor {
public:
    QString CPF() const override { return QStringLiteral("123.456.789-09"); }
    QString Nome() const override { return nome_; }
    QString Endereco() const override { return QStringLiteral("Rua das Oficinas, 10"); }
    void SetNome(const QString& valor) override { nome_ = valor; }

private:
    QString nome_ = QStringLiteral("Maria Aparecida dos Santos Ferreira");
};

// The simulator in place of Elgin.dll, an elgin.ini in the program's folder, and the screen seams.
class ElginTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        UsarBiblioteca(QStringLiteral(SIM_ELGIN));
        // Removes the file an earlier test may have left, so that the port is the only setting in
        // it.
        QFile::remove(Ini());
        TIniFile(Ini()).WriteString(QStringLiteral("Sistema"), QStringLiteral("Porta"), QStringLiteral("COM1"));
    }

    void TearDown() override
    {
        // Members are destroyed in reverse order of declaration, which would end elgin before the
        // driver. Resetting them here makes the driver go first.
        ecf.reset();
        elgin.reset();
    }

    static void UsarBiblioteca(const QString& arquivo)
    {
        TAmbienteEcf::Get().ConfigurarBiblioteca(QStringLiteral("Elgin.dll"), arquivo);
    }

    static QString Ini() { return QDir(TAmbienteEcf::Get().Pasta()).filePath(QStringLiteral("elgin.ini")); }
    static QString NaPasta(const QString& nome) { return QDir(TAmbienteEcf::Get().Pasta()).filePath(nome); }

    // A driver over the simulator, its log empty.
    TElginEcf& Criar()
    {
        ecf = std::make_unique<TElginEcf>();
        elgin.emplace(QStringLiteral(SIM_ELGIN));
        // Comes after the driver is built, so calls made during its construction do not count as
        // the test's own.
        elgin.value()->Reiniciar();
        return *ecf;
    }

    std::vector<ecfsim::TChamada> Chamadas(const std::string& entrada) { return elgin->Chamadas(entrada); }
    QStringList PrimeiraChamada(const std::string& entrada)
    {
        const auto chamadas = Chamadas(entrada);
        // An entry that was never called gives an empty list, so the comparison fails normally
        // where front() on an empty vector would be undefined.
        return chamadas.empty() ? QStringList() : Argumentos(chamadas.front());
    }

    TWorkstationSeamScope tela;
    TModalSeamScope modal;
    std::unique_ptr<TElginEcf> ecf;
    std::optional<TSimuladorEcf> elgin;
};

}  // namespace elgintest
