#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "StartupTestSupport.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "fiscal/framework/EcfFramework.h"
#include "shell/startup/MainProgram.h"

// The core's close-down frees the fiscal-printer registry, also after a start-up that failed.
TEST(EcfCloseDown, TheRunFreesTheRegistry)
{
    LogRecorder();
    QTemporaryDir semConfiguracao;
    SetProgramFolder(semConfiguracao.path());
    QStringList erros;
    const TShowExceptionHandler anterior = SetShowExceptionHandler([&](const Exception& e) { erros << e.Message(); });

    GetEcfFramework()->RegisterEcfClass({QStringLiteral("TDriverQualquer"), nullptr});
    EXPECT_EQ(RunOficinex(), 1);
    EXPECT_EQ(erros, QStringList{QStringLiteral("Arquivo de configurações (vd_config.ini) não encontrado")});
    EXPECT_TRUE(GetEcfFramework()->EcfClasses.isEmpty());

    delete GetEcfFramework();
    SetShowExceptionHandler(anterior);
    SetProgramFolder(TestProgramFolder());
}
