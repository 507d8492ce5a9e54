#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <gtest/gtest.h>

#include "fiscal/daruma/DarumaEcf.h"
#include "platform/devices/DeviceSeam.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "platform/ui/WorkstationSeam.h"
#include "tests/fiscal/framework/EcfTestSupport.h"
#include "tests/fiscal/simkit/SimuladorEcf.h"
#include "tests/support/ErrorMessage.h"

inline const QString kDaruma = QStringLiteral("DarumaFramework.dll");

// A driver over the simulator, its calls cleared, the questions scripted, a clock of its own and
// the report folder of the library in a temporary folder.
class DarumaTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        TAmbienteEcf::Get().ConfigurarBiblioteca(kDaruma, QStringLiteral(SIM_DARUMA));
        TAmbienteEcf::Get().Log().Clear();
        ecf = std::make_shared<TDarumaEcf>();
        sim.emplace(QStringLiteral(SIM_DARUMA));
        sim.value()->Reiniciar();
        sim.value()->Configurar("START\\LocalArquivosRelatorios", relatorios.path().toStdString());
    }

    void TearDown() override
    {
        ecf.reset();
        sim.reset();
        TAmbienteEcf::Get().ConfigurarBiblioteca(kDaruma, QString());
    }

    TSimuladorEcf& Sim() { return *sim; }
    // The calls of one entry, each as its arguments' texts joined by "|" (numbers in decimal).
    QStringList Argumentos(const std::string& entrada) const
    {
        QStringList linhas;
        for (const ecfsim::TChamada& chamada : sim->Chamadas(entrada)) {
            QStringList partes;
            for (const ecfsim::TArgumento& a : chamada.Argumentos)
                partes << (a.Tipo == ecfsim::TTipoArgumento::Inteiro ? QString::number(a.Inteiro)
                           : a.Nulo                                 ? QStringLiteral("<nulo>")
                                                                    : TextoDoArgumento(a));
            linhas << partes.join(u'|');
        }
        return linhas;
    }
    static ecfsim::TResposta Retorno(int retorno)
    {
        ecfsim::TResposta r;
        r.Retorno = retorno;
        return r;
    }
    static ecfsim::TResposta Texto(int argumento, const std::string& texto, int retorno = 1)
    {
        ecfsim::TResposta r;
        r.Retorno = retorno;
        r.Textos[argumento] = texto;
        return r;
    }
    static ecfsim::TResposta Status(int erro, int aviso)
    {
        ecfsim::TResposta r;
        r.Inteiros[1] = erro;
        r.Inteiros[2] = aviso;
        return r;
    }

    QTemporaryDir relatorios;
    TWorkstationSeamScope estacao;
    TModalSeamScope telas;
    int minutos = 0;
    // Every reading of the clock is one minute later than the last.
    TPrintingDeviceSeamScope relogio{TPrintingDeviceSeam{
        {}, [this] { return QDateTime(QDate(2026, 3, 9), QTime(14, 30, 5)).addSecs(60 * minutos++); }}};
    std::shared_ptr<TDarumaEcf> ecf;
    std::optional<TSimuladorEcf> sim;
};
