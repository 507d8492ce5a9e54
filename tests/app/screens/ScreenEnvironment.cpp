#include "ScreenEnvironment.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

// The walk sees the windows on a station's screen, 1366x768, whatever platform the run was given:
// the offscreen platform is told so before the application starts (main() keeps what is set).
const bool screenAsked = [] {
    std::filesystem::create_directories(OFICINEX_ARTIFACTS_DIR);
    const std::string config = std::string(OFICINEX_ARTIFACTS_DIR) + "/tela-1366x768.json";
    std::ofstream(config) << R"({"screens": [{"name": "Estacao", "x": 0, "y": 0, "width": 1366, "height": 768,)"
                             R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    return setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1) == 0;
}();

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
    EXPECT_TRUE(screenAsked);
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(QPoint(0, 0), kStationScreen));
    static TScreenEnvironment* shared = [] {
        auto* environment = new TScreenEnvironment();
        ::testing::AddGlobalTestEnvironment(new TSharedEnvironmentOwner(environment));
        return environment;
    }();
    return *shared;
}
