/*
 * Checks how the Daruma library is bound, shared, released and registered. A test picks the
 * library file with Usar before it builds a driver, then watches the static instance count and
 * whether the file is loaded. The count is shared by the whole process, so each test relies on
 * earlier drivers having been destroyed.
 */
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

#include "fiscal/daruma/DarumaEcf.h"
#include "fiscal/daruma/DarumaEntradas.h"
#include "fiscal/daruma/RegistroDaruma.h"
#include "fiscal/framework/EcfFramework.h"
#include "tests/fiscal/daruma/DarumaTestSupport.h"

namespace {

class DarumaCargaTest : public ::testing::Test {
protected:
    // Replaces the path a test configured, so that the next test does not start with it.
    void TearDown() override { TAmbienteEcf::Get().ConfigurarBiblioteca(kDaruma, QString()); }
    static void Usar(const QString& arquivo) { TAmbienteEcf::Get().ConfigurarBiblioteca(kDaruma, arquivo); }
};

// Compares the bound names with the simulator's real exports. Set equality fails both for a name
// the simulator lacks and for one it exports beyond the list.
TEST_F(DarumaCargaTest, TheSimulatorExportsEveryBoundNameInTheListOf186)
{
    const std::vector<const char*> nomes = ECF_NOMES_ENTRADAS(DARUMA_ENTRADAS);
    EXPECT_EQ(nomes.size(), 186u);
    QSet<QString> vinculados;
    for (const char* nome : nomes)
        vinculados << QString::fromLatin1(nome);
    // The set collapses duplicates: a name listed twice would still pass the count of 186 above
    // but leave only 185 here.
    EXPECT_EQ(vinculados.size(), 186);
    EXPECT_EQ(QString::fromLatin1(nomes.front()), QStringLiteral("iCFAbrir_ECF_Daruma"));
    EXPECT_EQ(QString::fromLatin1(nomes.back()), QStringLiteral("eInterpretarRetorno_ECF_Daruma"));

    QSet<QString> exportados;
    // Names starting with an underscore are skipped as they are not driver entries.
    // EcfSim_Controle is the one extra export expected, being the simulator's own.
    for (const QString& nome : TSimuladorEcf::FuncoesExportadas(QStringLiteral(SIM_DARUMA)))
        if (!nome.startsWith(u'_'))
            exportados << nome;
    EXPECT_EQ(exportados, vinculados + QSet<QString>{QStringLiteral("EcfSim_Controle")});
}

TEST_F(DarumaCargaTest, TwoInstancesShareOneLoadAndTheLastFreesIt)
{
    Usar(QStringLiteral(SIM_DARUMA));
    EXPECT_EQ(TDarumaEcf::Instancias(), 0);
    auto primeira = std::make_unique<TDarumaEcf>();
    EXPECT_TRUE(TSimuladorEcf::Carregado(QStringLiteral(SIM_DARUMA)));
    {
        TSimuladorEcf sim(QStringLiteral(SIM_DARUMA));
        // The log is emptied between the two constructions, so an empty log afterwards speaks for
        // the second constructor alone.
        sim->Reiniciar();
        auto segunda = std::make_unique<TDarumaEcf>();
        EXPECT_EQ(TDarumaEcf::Instancias(), 2);
        // The second instance bound nothing again: the library saw no call, and both drive it.
        EXPECT_TRUE(sim.Chamadas().empty());
        // The first instance goes while the second is alive: the count drops from 2 to 1 and the
        // library must still answer.
        primeira.reset();
        EXPECT_EQ(TDarumaEcf::Instancias(), 1);
        QString nome;
        segunda->ObterNomeFabricante(nome);
        segunda->AbrirGaveta();
        // The drawer call being first also shows that asking for the manufacturer's name sent
        // nothing to the library.
        EXPECT_EQ(sim.Sequencia().first(), QStringLiteral("eAbrirGaveta_ECF_Daruma"));
    }
    // By now the inner scope has destroyed the second driver and the simulator handle, so nothing
    // in this test keeps the file loaded.
    EXPECT_TRUE(!TSimuladorEcf::Carregado(QStringLiteral(SIM_DARUMA)));
    EXPECT_EQ(TDarumaEcf::Instancias(), 0);
}

TEST_F(DarumaCargaTest, AFailedLoadCountsNothingAndARetrySucceeds)
{
    Usar(QStringLiteral("/nao/existe/libDarumaFramework.so"));
    // The message carries the library's usual name, not the configured path.
    EXPECT_EQ(MessageOf([] { TDarumaEcf ecf; }), QStringLiteral("Impossível carregar DLL: DarumaFramework.dll"));
    // A constructor that throws never gets its destructor run, so a count raised before the
    // failure would stay up for good.
    EXPECT_EQ(TDarumaEcf::Instancias(), 0);

    // This file loads but lacks an entry. The error names the missing function, and the half-bound
    // library has to be unloaded again.
    Usar(QStringLiteral(SIM_DARUMA_INCOMPLETA));
    EXPECT_EQ(MessageOf([] { TDarumaEcf ecf; }),
              QStringLiteral("Impossivel carregar função rCodigoModeloFiscal_ECF_Daruma"));
    EXPECT_EQ(TDarumaEcf::Instancias(), 0);
    EXPECT_FALSE(TSimuladorEcf::Carregado(QStringLiteral(SIM_DARUMA_INCOMPLETA)));

    Usar(QStringLiteral(SIM_DARUMA));
    {
        // Built in the same process after two failures, so it proves that neither left state
        // behind that blocks a good load.
        TDarumaEcf ecf;
        EXPECT_EQ(TDarumaEcf::Instancias(), 1);
        EXPECT_EQ(ecf.ObterCodigoFabricante(), 13);
        QString descricao;
        ecf.ObterDescricaoDriver(descricao);
        EXPECT_EQ(descricao, QStringLiteral("Daruma"));
    }
    EXPECT_EQ(TDarumaEcf::Instancias(), 0);
}

}  // namespace

namespace {

// Registers twice and expects a single entry, then builds a driver through the registry's factory
// to show that it counts as an instance like one built directly.
TEST_F(DarumaCargaTest, TheDriverIsRegisteredOnceInTheRegistry)
{
    Usar(QStringLiteral(SIM_DARUMA));
    RegistrarEcfDaruma();
    RegistrarEcfDaruma();
    const QList<TEcfClass>& classes = GetEcfFramework()->EcfClasses;
    const auto daruma = std::find_if(classes.begin(), classes.end(),
                                     [](const TEcfClass& c) { return c.ClassName == QStringLiteral("TDarumaEcf"); });
    // Must stop the test here, because the iterator is dereferenced below.
    ASSERT_NE(daruma, classes.end());
    EXPECT_EQ(std::count_if(classes.begin(), classes.end(),
                            [](const TEcfClass& c) { return c.ClassName == QStringLiteral("TDarumaEcf"); }),
              1);
    const IECFPtr ecf = daruma->Create();
    EXPECT_EQ(ecf->ObterCodigoFabricante(), 13);
    EXPECT_EQ(TDarumaEcf::Instancias(), 1);
}

}  // namespace
