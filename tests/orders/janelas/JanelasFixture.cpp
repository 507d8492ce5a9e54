/*
 * Puts up and takes down the logged-on shop in which the window tests run. SetUp replaces a fresh
 * test database with a copy of the demo model, writes the station's settings, opens the global
 * connection and then puts configuration, company, user and session on top of it. TearDown checks
 * that no error was shown, closes the windows and removes those layers, ending with the connection
 * they rest on. The key helpers act on whichever widget has the focus, and the database helpers go
 * through another station's access, not through the program's connection.
 */
#include "tests/orders/janelas/JanelasFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "app/programa/RegistroPrograma.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/settings/LocalConfig.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "shell/controls/KeyboardRules.h"
#include "shell/empresas/dmEmpresas.h"
#include "shell/main/fmMain.h"
#include "shell/startup/SessaoUsuario.h"
#include "shell/users/dmUsuarios.h"
#include "tests/support/GlobalConnection.h"
#include "tests/support/OtherStation.h"
#include "tests/support/TestDatabase.h"

namespace {

// The demo database, made once for the whole run; each test copies it.
QString ModeloDemo()
{
    // Built on the first call and kept until the process ends, so its file stays there for every
    // later copy.
    static const std::unique_ptr<TestDatabase> modelo = [] {
        auto banco = std::make_unique<TestDatabase>();
        banco->LoadDemo();
        return banco;
    }();
    return modelo->Path();
}

}  // namespace

void JanelasFixture::SetUpTestSuite()
{
    // SetUpTestSuite runs again for each suite derived from this fixture; the static lets the
    // registration happen once per process.
    static const bool registrado = [] {
        RegisterProgram();
        return true;
    }();
    (void)registrado;
}

void JanelasFixture::SetUp()
{
    const QString modelo = ModeloDemo();
    banco_ = std::make_unique<TestDatabase>();
    // QFile::copy does not overwrite, so the file the new TestDatabase made has to go first.
    ASSERT_TRUE(QFile::remove(banco_->Path()) && QFile::copy(modelo, banco_->Path()));
    QFile::setPermissions(banco_->Path(), QFile::ReadOwner | QFile::WriteOwner);
    // The demo station's settings, one file for the run (the program reads its station's file once):
    // station 1 types product codes.
    static QTemporaryDir pastaEstacao;
    ASSERT_TRUE(pastaEstacao.isValid());
    QDir::setCurrent(banco_->Folder());
    ConfigFileName = pastaEstacao.filePath(QStringLiteral("vd_config.ini"));
    // Runs in the first test only; a failed write is remembered and stops every later test at the
    // assertion.
    static const bool escrito = [] {
        QFile estacao(ConfigFileName);
        if (!estacao.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        estacao.write("[Estacao]\r\nID=1\r\n[Dispositivos]\r\nUsarCodBarras=0\r\n");
        return true;
    }();
    ASSERT_TRUE(escrito);
    // Set again for each test, because the file is written only once and an earlier test may have
    // changed the setting.
    GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), false);

    OpenGlobalConnection(*banco_);
    CreateGlobalConfig();
    SetTabEnterSource([] { return Config().GetTabEnter(); });
    auto empresas = std::make_unique<TEmpresas>();
    empresas->OpenAll();
    SetGlobalEmpresas(std::move(empresas));
    SetGlobalUsuarios(std::make_unique<TUsuarios>());
    ASSERT_TRUE(Usuarios().OpenByKey(1));
    SetCodEmpresaAtualProvider([] { return Empresas().GetCodigo(); });
    SetCodUsuarioAtualProvider([] { return Usuarios().GetCodigo(); });
    InstalarSessaoUsuario();
    SetShowExceptionHandler([this](const Exception& erro) { erros_ << erro.Message(); });
}

void JanelasFixture::TearDown()
{
    // No step of a test ends in an error the clerk did not expect.
    EXPECT_TRUE(erros_.isEmpty()) << erros_.join(u'\n').toStdString();
    // Windows the test left open go before the data they show.
    for (QWidget* janela : QApplication::topLevelWidgets())
        if (janela->isVisible())
            janela->close();
    // Deletions put off by deleteLater are carried out here, while the data the windows use still
    // exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmMain = nullptr;
    SetShowExceptionHandler(nullptr);
    RemoverSessaoUsuario();
    SetCodEmpresaAtualProvider({});
    SetCodUsuarioAtualProvider({});
    SetTabEnterSource(nullptr);
    FreeGlobalUsuarios();
    FreeGlobalEmpresas();
    FreeGlobalConfig();
    FreeGlobalConnection();
}

void JanelasFixture::Tecla(Qt::Key tecla, Qt::KeyboardModifiers modificadores)
{
    // Looked up at each key, since the key before may have moved the focus.
    QWidget* foco = Foco();
    ASSERT_NE(foco, nullptr) << "no box has the focus";
    QTest::keyClick(foco, tecla, modificadores);
    QCoreApplication::processEvents();
}

void JanelasFixture::Digitar(const QString& texto)
{
    QWidget* foco = Foco();
    ASSERT_NE(foco, nullptr) << "no box has the focus";
    QTest::keyClicks(foco, texto);
}

void JanelasFixture::Mostrar(QWidget& janela)
{
    janela.resize(1366, 700);
    janela.show();
    QApplication::setActiveWindow(&janela);
    // Handling one event can post others, hence several rounds.
    for (int passo = 0; passo < 3; ++passo)
        QCoreApplication::processEvents();
}

QString JanelasFixture::Valor(const QString& sql) const
{
    return OtherStationScalar(*banco_, sql).toString().trimmed();
}

void JanelasFixture::Executar(const QString& sql) const
{
    OtherStationRun(*banco_, sql);
}
