/*
 * Runs the whole program from an empty program folder, so that start-up fails for want of its
 * settings file, and checks what is left behind: the exit code, the error shown and the
 * fiscal-printer registry. The exception handler and the program folder are shared by the whole
 * process, so each test keeps the earlier handler and puts both back at the end.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "StartupTestSupport.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "fiscal/framework/EcfFramework.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/startup/MainProgram.h"

// The core's close-down frees the fiscal-printer registry, also after a start-up that failed.
TEST(EcfCloseDown, TheRunFreesTheRegistry)
{
    LogRecorder();
    QTemporaryDir semConfiguracao;
    SetProgramFolder(semConfiguracao.path());
    QStringList erros;
    const TShowExceptionHandler anterior = SetShowExceptionHandler([&](const Exception& e) { erros << e.Message(); });

    // The entry is made before the run, so the check afterwards also covers a class that the run
    // did not register itself.
    GetEcfFramework()->RegisterEcfClass({QStringLiteral("TDriverQualquer"), nullptr});
    EXPECT_EQ(RunOficinex(), 1);
    EXPECT_EQ(erros, QStringList{QStringLiteral("Arquivo de configurações (vd_config.ini) não encontrado")});
    EXPECT_TRUE(GetEcfFramework()->EcfClasses.isEmpty());

    delete GetEcfFramework();
    SetShowExceptionHandler(anterior);
    SetProgramFolder(TestProgramFolder());
}

// The box that ends a start-up without its settings file is titled with the program's title.
TEST(EcfCloseDown, MissingSettingsBoxCarriesTheProgramTitle)
{
    LogRecorder();
    QTemporaryDir semConfiguracao;
    SetProgramFolder(semConfiguracao.path());
    // The earlier handler is taken before the error box is installed, so what is restored at the
    // end is the state from before the test.
    const TShowExceptionHandler anterior = SetShowExceptionHandler({});
    InstallApplicationErrorBox();
    {
        TModalSeamScope seam;
        EXPECT_EQ(RunOficinex(), 1);
        ASSERT_EQ(seam->Messages().size(), 1u);
        EXPECT_EQ(seam->Messages()[0].Title, QStringLiteral("Oficinex - Controle de Empresas Comerciais"));
        EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("Arquivo de configurações (vd_config.ini) não encontrado"));
    }
    delete GetEcfFramework();
    SetShowExceptionHandler(anterior);
    SetProgramFolder(TestProgramFolder());
}
