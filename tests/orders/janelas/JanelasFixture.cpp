#include "tests/orders/janelas/JanelasFixture.h"

#include <QDir>
#include <QFile>

#include <memory>

#include "app/programa/RegistroPrograma.h"
#include "core/bizobj/Pessoas.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/settings/LocalConfig.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"
#include "shell/controls/KeyboardRules.h"
#include "shell/controls/dmImageLists.h"
#include "shell/empresas/dmEmpresas.h"
#include "shell/forms/RegisterRights.h"
#include "shell/main/fmMain.h"
#include "shell/users/dmUsuarios.h"
#include "tests/support/TestDatabase.h"

namespace {

// The demo database, made once for the whole run; each test copies it.
const QString& ModeloDemo()
{
    static std::unique_ptr<TestDatabase> modelo;
    static QString caminho;
    if (!modelo) {
        modelo = std::make_unique<TestDatabase>();
        auto db = modelo->Connect();
        TIBScript script(db.get());
        const QDir demo(TestDatabase::SourceDir() + QStringLiteral("/db/demo"));
        for (const QString& arquivo : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            script.ExecuteFile(demo.filePath(arquivo));
        db->Close();
        caminho = modelo->Path();
    }
    return caminho;
}

QString& CaminhoBanco()
{
    static QString caminho;
    return caminho;
}

std::unique_ptr<TIBDatabase> Conectar()
{
    auto db = std::make_unique<TIBDatabase>();
    db->DatabaseName = CaminhoBanco();
    db->Params = TestDatabase::LoginParams();
    db->Open();
    return db;
}

}  // namespace

void JanelasFixture::SetUpTestSuite()
{
    static const bool registrado = [] {
        RegisterProgram();
        return true;
    }();
    (void)registrado;
}

void JanelasFixture::SetUp()
{
    ASSERT_TRUE(pasta_.isValid());
    CaminhoBanco() = pasta_.filePath(QStringLiteral("demo.fdb"));
    ASSERT_TRUE(QFile::copy(ModeloDemo(), CaminhoBanco()));
    QFile::setPermissions(CaminhoBanco(), QFile::ReadOwner | QFile::WriteOwner);
    // The demo station's settings, one file for the run (the program reads its station's file once):
    // station 1 types product codes.
    static QTemporaryDir pastaEstacao;
    ASSERT_TRUE(pastaEstacao.isValid());
    QDir::setCurrent(pasta_.path());
    ConfigFileName = pastaEstacao.filePath(QStringLiteral("vd_config.ini"));
    static const bool escrito = [] {
        QFile estacao(ConfigFileName);
        if (!estacao.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        estacao.write("[Estacao]\r\nID=1\r\n[Dispositivos]\r\nUsarCodBarras=0\r\n");
        return true;
    }();
    ASSERT_TRUE(escrito);
    GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), false);

    TConnection::SetLoginParams(TestDatabase::LoginParams());
    DatabaseServer.clear();
    DatabasePath = CaminhoBanco();
    auto conexao = std::make_unique<TConnection>();
    conexao->SetDatabaseName(CaminhoBanco());
    conexao->Open();
    SetGlobalConnection(std::move(conexao));
    CreateGlobalConfig();
    SetTabEnterSource([] { return Config().GetTabEnter(); });
    auto empresas = std::make_unique<TEmpresas>();
    empresas->OpenAll();
    SetGlobalEmpresas(std::move(empresas));
    SetGlobalUsuarios(std::make_unique<TUsuarios>());
    ASSERT_TRUE(Usuarios().OpenByKey(1));
    SetCodEmpresaAtualProvider([] { return Empresas().GetCodigo(); });
    SetCodUsuarioAtualProvider([] { return Usuarios().GetCodigo(); });
    SetSemFotoProvider([] { return ImageLists().imgSemFotoUsuario.Image(0).toImage(); });
    SetMainWindowSession({
        [] { return Empresas().GetRazaoSocial(); },
        [] { return Empresas().GetSigla(); },
        [] { return Usuarios().GetNome(); },
        [](const QString& codigo) { return Usuarios().Permissoes().CanAcessar(codigo); },
    });
    SetRegisterRightsProvider([](const QString& codigo) { return Usuarios().Permissoes().Find(codigo); });
    SetShowExceptionHandler([this](const Exception& erro) { erros_ << erro.Message(); });
}

void JanelasFixture::TearDown()
{
    // Windows the test left open go before the data they show.
    for (QWidget* janela : QApplication::topLevelWidgets())
        if (janela->isVisible())
            janela->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmMain = nullptr;
    SetShowExceptionHandler(nullptr);
    SetRegisterRightsProvider(nullptr);
    SetMainWindowSession({});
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
    for (int passo = 0; passo < 3; ++passo)
        QCoreApplication::processEvents();
}

QString JanelasFixture::Valor(const QString& sql)
{
    const QStringList valores = Coluna(sql);
    return valores.isEmpty() ? QString() : valores.first();
}

QStringList JanelasFixture::Coluna(const QString& sql)
{
    // Read by another connection: what the windows stored and committed.
    auto db = Conectar();
    TIBTransaction transacao;
    transacao.SetDefaultDatabase(db.get());
    transacao.StartTransaction();
    TIBSQL consulta(db.get(), &transacao);
    consulta.SetSQL(sql);
    QStringList valores;
    for (consulta.ExecQuery(); !consulta.Eof(); consulta.Next())
        valores << consulta.Fields()[0].AsTrimString();
    consulta.Close();
    transacao.Commit();
    return valores;
}

void JanelasFixture::Executar(const QString& sql)
{
    auto db = Conectar();
    TIBScript(db.get()).ExecuteScript(sql);
    db->Close();
}
