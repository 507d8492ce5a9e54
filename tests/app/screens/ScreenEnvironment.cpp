#include "ScreenEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/settings/LocalConfig.h"
#include "shell/empresas/dmEmpresas.h"
#include "shell/startup/SessaoUsuario.h"
#include "shell/users/dmUsuarios.h"
#include "tests/support/GlobalConnection.h"

TScreenEnvironment::TScreenEnvironment() : database_(std::make_unique<TestDatabase>())
{
    QDir::setCurrent(folder_.path());
    ConfigFileName = QDir(folder_.path()).filePath(QStringLiteral("vd_config.ini"));
    QFile station(ConfigFileName);
    EXPECT_TRUE(station.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Searches list every row with nothing typed, so the walk sees full grids.
    station.write("[Estacao]\r\nID=1\r\n[Pesquisas]\r\nqtde_min_caract_cliente=0\r\n");
    station.close();
    database_->LoadDemo();
    OpenGlobalConnection(*database_);
    CreateGlobalConfig();
    auto empresas = std::make_unique<TEmpresas>();
    empresas->OpenAll();
    SetGlobalEmpresas(std::move(empresas));
    SetGlobalUsuarios(std::make_unique<TUsuarios>());
    Usuarios().OpenByKey(1);
    SetCodEmpresaAtualProvider([] { return Empresas().GetCodigo(); });
    SetCodUsuarioAtualProvider([] { return Usuarios().GetCodigo(); });
    // The main window and the register forms ask the logged-on user's names and rights, as after
    // the start-up.
    InstalarSessaoUsuario();
}

TScreenEnvironment::~TScreenEnvironment()
{
    RemoverSessaoUsuario();
    SetCodEmpresaAtualProvider({});
    SetCodUsuarioAtualProvider({});
    FreeGlobalUsuarios();
    FreeGlobalEmpresas();
    FreeGlobalConfig();
    FreeGlobalConnection();
}

namespace {

// Frees the shared environment after the last test of the run.
class TSharedEnvironmentOwner : public ::testing::Environment {
public:
    explicit TSharedEnvironmentOwner(TScreenEnvironment* environment) : environment_(environment) {}
    void TearDown() override
    {
        delete environment_;
        environment_ = nullptr;
    }

private:
    TScreenEnvironment* environment_;
};

}  // namespace

TScreenEnvironment& SharedScreenEnvironment()
{
    static TScreenEnvironment* shared = [] {
        auto* environment = new TScreenEnvironment();
        ::testing::AddGlobalTestEnvironment(new TSharedEnvironmentOwner(environment));
        return environment;
    }();
    return *shared;
}
