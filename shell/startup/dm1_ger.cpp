/*
 * Brings the program up in one fixed sequence and takes it down again. Construction opens the
 * shared connection, records this run in mon_attachments, loads the configuration, checks the
 * database version, makes the company, the users and the registered objects, and ends with the
 * main window. Later steps lean on earlier ones: the row needs the connection, and the code
 * providers need the company and the users. The row's key is kept in attachmentId, which the
 * destruction uses to stamp the end of the run before it frees the globals, the connection last.
 */
#include "shell/startup/dm1_ger.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

#include "core/bizobj/Pessoas.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "core/logger/Logger.h"
#include "core/logger/ProgramFolder.h"
#include "core/procedures/StoredProcedures.h"
#include "core/settings/LocalConfig.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "core/tasks/BackgroundTaskRunner.h"
#include "core/text/FileUtils.h"
#include "platform/ib/IBSQL.h"
#include "remote/images/ProductImagesServicesFactory.h"
#include "shell/controls/Hints.h"
#include "shell/controls/KeyboardRules.h"
#include "shell/controls/dmImageLists.h"
#include "shell/empresas/dmEmpresas.h"
#include "shell/eventlog/uEventos.h"
#include "shell/logon/fmDlgLogon.h"
#include "shell/main/fmMain.h"
#include "shell/main/uVD_Dialogs.h"
#include "shell/startup/AppTerminate.h"
#include "shell/startup/SessaoUsuario.h"
#include "shell/startup/StartupRegistry.h"
#include "shell/startup/fmSplash.h"
#include "shell/startup/uDatabaseManager.h"
#include "shell/users/dmUsuarios.h"

Tdm1* dm1 = nullptr;

namespace {

// Set only after the registering transaction has committed, so a number other than 0 means that
// the row was written.
int attachmentId = 0;

// The short transactions of the instance row never wait for another station.
const QString kSessaoCurta = QStringLiteral("read_committed\nrec_version\nnowait");

// Waits for the tasks started at start-up: their handlers run on this thread and may still use
// the connection and the global objects.
void StopBackgroundTasks()
{
    if (TBackgroundTaskRunner* runner = GetBackgroundTaskRunner(true)) {
        // Asks the tasks to end before waiting for them; waiting first would last as long as their
        // whole work.
        runner->TerminateAll();
        runner->WaitAll();
    }
}

// The error box takes an Exception, so another std::exception is wrapped in EUnexpectedError
// first.
void ShowAnyException(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const Exception*>(&e))
        ApplicationShowException(*error);
    else
        ApplicationShowException(EUnexpectedError(e));
}

}  // namespace

int AttachmentId()
{
    return attachmentId;
}

// The error is caught here because a constructor that throws gets no destructor call: by staying
// constructed, the object can still undo in DataModuleDestroy what was already built. The caller
// has to ask Iniciado() whether to go on.
Tdm1::Tdm1(QObject* owner, std::function<void()> conectado) : QObject(owner), conectado_(std::move(conectado))
{
    setObjectName(QStringLiteral("dm1"));
    // Set before the steps run, so code called during start-up can already reach dm1.
    dm1 = this;
    try {
        dm1Create();
    } catch (const std::exception& e) {
        ShowAnyException(e);
    }
}

Tdm1::~Tdm1()
{
    DataModuleDestroy();
    if (dm1 == this)
        dm1 = nullptr;
}

void Tdm1::dm1Create()
{
    SetSplashMessage(QStringLiteral("Conectando ao Banco de Dados... Aguarde."));
    attachmentId = 0;
    CreateGlobalConnection();
    if (conectado_)
        conectado_();
    RegistrarInstancia();

    SetSplashMessage(QStringLiteral("Configurando os parametros do sistema..."));
    // Each load of the parameters rebuilds the product-image services from the server they name.
    SetProductImagesMaker([](const QString& endPoint, const QString& apiKey) {
        SetProductImagesServicesFactory(TProductImagesServicesFactory::Create(endPoint, apiKey));
    });
    // The maker has to be in place by now, since this first load of the parameters already calls
    // for it.
    CreateGlobalConfig();
    // Handed over as a function, so each call reads the current configuration instead of a copy
    // from start-up.
    SetTabEnterSource([] { return Config().GetTabEnter(); });

    SetSplashMessage(QStringLiteral("Checando versão do Banco de Dados..."));
    const bool permiteVersaoDiferente = GetLocalConfig().GetPermiteVersaoDiferente();
    GetLogger()->Debug(QStringLiteral("Inicialização: Verificando versão do banco de dados. PermiteVersaoDiferente = ")
                       + (permiteVersaoDiferente ? QStringLiteral("True") : QStringLiteral("False")));
    {
        TVDDatabaseManager manager(Connection());
        // A mismatch that is not admitted throws EDatabaseWrongVersion, which ends dm1Create here,
        // before companies or users are made.
        manager.Check(permiteVersaoDiferente);
    }
    SetSplashVersion(GetFileVersionStr(QCoreApplication::applicationFilePath()));

    SetSplashMessage(QStringLiteral("Ajustando parametros da Empresa..."));
    {
        // Opened before it becomes global: if OpenAll throws, the unique_ptr frees the object and
        // no half-ready company is left behind.
        auto empresas = std::make_unique<TEmpresas>();
        empresas->OpenAll();
        SetGlobalEmpresas(std::move(empresas));
    }

    SetSplashMessage(QStringLiteral("Configurando Usuário..."));
    SetGlobalUsuarios(std::make_unique<TUsuarios>());
    // The core's log rows and numbering read the current company and user through these.
    SetCodEmpresaAtualProvider([] { return Empresas().GetCodigo(); });
    SetCodUsuarioAtualProvider([] { return Usuarios().GetCodigo(); });

    SetSplashMessage(QStringLiteral("Configurando outros aspectos do sistema...Aguarde."));
    TStartupRegistry& registry = StartupRegistry();
    // Created in the order Produtos, Clientes, Veiculos, CEPS; FreeGlobals frees the first three
    // in reverse.
    for (TGlobalObject* object : {&registry.Produtos, &registry.Clientes, &registry.Veiculos, &registry.CEPS})
        if (*object)
            object->Create();

    SetSplashMessage(QStringLiteral("Verificando demais parâmetros..."));
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        InstallHints(*app);
    QCoreApplication::instance()->setProperty("HelpFile",
                                              IncludeTrailingPathDelimiter(ProgramFolder()) + QStringLiteral("vendaria.hlp"));

    SetSplashMessage(QStringLiteral("Verificando inventário automático..."));
    if (registry.CreateGeracaoInventarioTask)
        GetBackgroundTaskRunner()->Run(registry.CreateGeracaoInventarioTask(), true);

    ImageLists();
    InstalarSessaoUsuario();
    frmMain = new TfrmMain();
    DialogLaunchers().ShowLogon = [] { return TfrmDlgLogon::Execute(AttachmentId()); };

    // Reached only if no step above threw.
    iniciado_ = true;
}

void Tdm1::RegistrarInstancia()
{
    IConnectionSessionPtr session = Connection().NewSession(kSessaoCurta);
    try {
        session->StartTransaction();
        TSaveGuard guard(*session);
        TIBSQL query(session->GetDatabase(), session->GetTransaction());
        // rdb$database holds one row, so the generator advances exactly once. Generators work
        // outside transactions, so two stations starting together get different numbers.
        query.SetSQL(QStringLiteral("select gen_id(gen_mon_attachments_id, 1) from rdb$database"));
        query.ExecQuery();
        const int id = query.Fields()[0].AsInteger();
        query.Close();

        const QString programa = QCoreApplication::applicationFilePath();
        TIBSQL insert(session->GetDatabase(), session->GetTransaction());
        insert.SetSQL(QStringLiteral(
            "insert into mon_attachments (mon_attachment_id, mon_attachment_timestamp, mon_remote_address, "
            "mon_remote_process, mon_remote_process_version, mon_remote_pid, mon_username, cod_empresa, "
            "cod_usuario) values (:mon_attachment_id, current_timestamp, :mon_remote_address, "
            ":mon_remote_process, :mon_remote_process_version, :mon_remote_pid, :mon_username, null, null)"));
        insert.ParamByName(QStringLiteral("mon_attachment_id")).SetAsInteger(id);
        insert.ParamByName(QStringLiteral("mon_remote_address")).SetAsString(GetComputerNameStr());
        insert.ParamByName(QStringLiteral("mon_remote_process")).SetAsString(programa);
        insert.ParamByName(QStringLiteral("mon_remote_process_version"))
            .SetAsString(QFileInfo(programa).completeBaseName() + u'_' + GetFileVersionStr(programa));
        insert.ParamByName(QStringLiteral("mon_remote_pid")).SetAsInteger(int(QCoreApplication::applicationPid()));
        // Nobody has logged on yet, so the user name, like the company and user codes in the
        // statement, starts as null.
        insert.ParamByName(QStringLiteral("mon_username")).SetIsNull(true);
        insert.ExecQuery();
        guard.Commit();
        attachmentId = id;
    } catch (const Exception& e) {
        GetLogger()->LogException(e);
        ApplicationShowException(e);
        TerminateApplication();
    }
}

void Tdm1::DataModuleDestroy()
{
    StopBackgroundTasks();
    try {
        RegistrarSaida();
    } catch (const std::exception& e) {
        // No session could start: the connection never opened. The globals go with the process.
        ShowAnyException(e);
        return;
    }
    FreeGlobals();
}

void Tdm1::RegistrarSaida()
{
    // Opened outside the try: a failure to get a session reaches DataModuleDestroy, which then
    // leaves the globals alone, while a failed update below is merely logged and the freeing goes
    // on.
    IConnectionSessionPtr session = Connection().NewSession(kSessaoCurta);
    session->StartTransaction();
    try {
        TSaveGuard guard(*session);
        TIBSQL update(session->GetDatabase(), session->GetTransaction());
        update.SetSQL(QStringLiteral("update mon_attachments set mon_detachment_timestamp = current_timestamp "
                                     "where mon_attachment_id = :mon_attachment_id"));
        update.ParamByName(QStringLiteral("mon_attachment_id")).SetAsInteger(attachmentId);
        update.ExecQuery();
        guard.Commit();
    } catch (const Exception& e) {
        GetLogger()->LogException(e);
    }
}

void Tdm1::FreeGlobals()
{
    TStartupRegistry& registry = StartupRegistry();
    // Free runs whenever it is set, even if start-up stopped before the matching Create, so a
    // registered Free must cope with an object that was not made.
    auto free = [](TGlobalObject& object) {
        if (object.Free)
            object.Free();
    };
    free(registry.Veiculos);
    free(registry.Clientes);
    free(registry.Produtos);
    // From here on, a function that reads the configuration, the user or the company is withdrawn
    // before the object it reads is freed. A call in between would find nothing there; Usuarios(),
    // for one, throws.
    SetTabEnterSource(nullptr);
    FreeGlobalConfig();
    free(registry.CEPS);
    FreeSysEventLogger();
    SetSemFotoProvider(nullptr);
    SetCodUsuarioAtualProvider(nullptr);
    SetCodEmpresaAtualProvider(nullptr);
    FreeGlobalUsuarios();
    FreeGlobalEmpresas();
    SetMainWindowSession({});
    // Last, because the objects freed above, such as the users with their datasets, work on this
    // connection.
    FreeGlobalConnection();
}

int Tdm1::GetGenValue(const QString& name)
{
    // Works in the shared connection's own transaction, unlike the short sessions above. A
    // rollback there does not give a generator value back.
    return StoredProcedures::GetGenValue(Connection().Database1, Connection().IBTransaction1, name);
}
