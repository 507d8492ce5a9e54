/*
 * Checks the process-wide registry of driver classes and loaded packages. GetEcfFramework()
 * creates the registry on demand, deleting it lets the next call build a new one, and its
 * destructor unloads the libraries whose handles it holds.
 */
#include <QFile>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "fiscal/framework/EcfFramework.h"
#include "tests/fiscal/simkit/EcfGravador.h"
#include "tests/fiscal/simkit/SimuladorEcf.h"

namespace {

// A distinct type, so a dynamic_cast can tell which registered class made a driver.
class TOutroGravador : public TEcfGravador {};

// Each test starts from no registry and leaves none.
class EcfFrameworkTest : public ::testing::Test {
protected:
    // If no registry exists, the call creates one just to be deleted, so the test starts clean
    // either way.
    void SetUp() override { delete GetEcfFramework(); }
    void TearDown() override { delete GetEcfFramework(); }
};

TEST_F(EcfFrameworkTest, OneRegistryPerProcessUntilItIsFreed)
{
    TEcfFramework* registro = GetEcfFramework();
    EXPECT_EQ(GetEcfFramework(), registro);
    registro->RegisterEcfClass(EcfClassOf<TEcfGravador>(QStringLiteral("TEcfGravador")));

    delete registro;
    TEcfFramework* novo = GetEcfFramework();
    // The content is checked, not the address, because the allocator may reuse the freed memory.
    EXPECT_TRUE(novo->EcfClasses.isEmpty());
    EXPECT_TRUE(novo->Packages.isEmpty());
}

TEST_F(EcfFrameworkTest, ClassesStayInRegistrationOrderAndMakeTheirDrivers)
{
    TEcfFramework& registro = *GetEcfFramework();
    registro.RegisterEcfClass(EcfClassOf<TEcfGravador>(QStringLiteral("TEcfGravador")));
    registro.RegisterEcfClass(EcfClassOf<TOutroGravador>(QStringLiteral("TOutroGravador")));
    // Registering a name again is not merged with the first entry.
    registro.RegisterEcfClass(EcfClassOf<TEcfGravador>(QStringLiteral("TEcfGravador")));

    ASSERT_EQ(registro.EcfClasses.size(), 3);
    QStringList nomes;
    for (const TEcfClass& classe : registro.EcfClasses)
        nomes << classe.ClassName;
    EXPECT_EQ(nomes, (QStringList{"TEcfGravador", "TOutroGravador", "TEcfGravador"}));

    const IECFPtr a = registro.EcfClasses[1].Create(), b = registro.EcfClasses[1].Create();
    // Create builds a new driver at each call.
    EXPECT_NE(a, b);
    EXPECT_NE(dynamic_cast<TOutroGravador*>(a.get()), nullptr);
    EXPECT_TRUE(a->GetExibirAvisos());
}

TEST_F(EcfFrameworkTest, FreeingTheRegistryUnloadsItsPackages)
{
    const QString arquivo = QStringLiteral(SIM_AMOSTRA_VERSIONADA);
    // An earlier load would keep the library in memory after the registry closes its own handle.
    ASSERT_FALSE(TSimuladorEcf::Carregado(arquivo));
    void* handle = dlopen(QFile::encodeName(arquivo).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr);
    // From here the registry owns the handle, so the test must not close it itself.
    GetEcfFramework()->Packages.append(handle);
    ASSERT_TRUE(TSimuladorEcf::Carregado(arquivo));

    delete GetEcfFramework();
    EXPECT_FALSE(TSimuladorEcf::Carregado(arquivo));
    // Freeing a registry without packages unloads nothing.
    delete GetEcfFramework();
}

}  // namespace
