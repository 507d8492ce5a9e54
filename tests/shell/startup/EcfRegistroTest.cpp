#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "StartupTestSupport.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "fiscal/framework/EcfFramework.h"
#include "shell/startup/MainProgram.h"

// The fiscal-printer drivers are in the registry from the start of the run, before the station's
// settings are read.
TEST(EcfRegistro, TheRunOffersTheDriversFromItsStart)
{
    LogRecorder();
    QTemporaryDir semConfiguracao;
    SetProgramFolder(semConfiguracao.path());
    QStringList classes;
    const TShowExceptionHandler anterior = SetShowExceptionHandler([&](const Exception&) {
        for (const TEcfClass& classe : GetEcfFramework()->EcfClasses)
            classes << classe.ClassName;
    });

    EXPECT_EQ(RunOficinex(), 1);
    EXPECT_EQ(classes, QStringList{QStringLiteral("TDarumaEcf")});

    delete GetEcfFramework();
    SetShowExceptionHandler(anterior);
    SetProgramFolder(TestProgramFolder());
}
