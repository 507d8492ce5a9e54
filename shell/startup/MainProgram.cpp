#include "shell/startup/MainProgram.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

#include "core/logger/Logger.h"
#include "core/settings/LocalConfig.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "core/tasks/BackgroundTaskRunner.h"
#include "core/text/kwFunc.h"
#include "fiscal/daruma/RegistroDaruma.h"
#include "fiscal/framework/EcfFramework.h"
#include "platform/ui/ModalSeam.h"
#include "shell/controls/dmImageLists.h"
#include "shell/main/fmMain.h"
#include "shell/main/uVD_Dialogs.h"
#include "shell/startup/AppTerminate.h"
#include "shell/startup/dm1_ger.h"
#include "shell/startup/fmSplash.h"
#include "shell/startup/uTemaSistema.h"

namespace {

const QString kTitulo = QStringLiteral("Oficinex - Controle de Empresas Comerciais");

int signalPipe[2] = {-1, -1};

void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// The database client library answers these signals by closing every connection at once; ours
// must be the handlers, so they are set again once the library has installed its own.
void ApplySignalHandlers()
{
    if (signalPipe[0] < 0)
        return;
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

void ShowStartupError(const std::exception& e)
{
    // The box that ends a start-up carries the program's title, as every later one does.
    QCoreApplication::setApplicationName(kTitulo);
    if (const auto* error = dynamic_cast<const Exception*>(&e))
        ApplicationShowException(*error);
    else
        ApplicationShowException(EUnexpectedError(e));
}

// Steps 3 to 6 of the main block: what exists before the first data module. The theme's connection
// is left open for the first data module to close once its own is open.
void PrepareStation(TTemaSistema& temaSistema)
{
    LoadDataLocation();
    const TLogLevel level =
        StrToLogLevel(GetLocalConfig().ReadStringDef(QStringLiteral("log.log_level"), QStringLiteral("INFO")));
    GetLogger()->SetLevel(level);
    GetLogger()->Info(QStringLiteral("LogLevel = ") + LogLevelToStr(level));
    // Before any password is checked or stored.
    SetScrambleRotations(GetLocalConfig().ReadString(QStringLiteral("Seguranca.TabelaSenhas")));

    const int tema = temaSistema.ReadTema();
    CreateSplash(tema);
    SetSplashApp(QStringLiteral("Serviços"));
    ShowSplash();
}

// The core's close-down: the fiscal-printer registry goes (made first when nothing made it), with
// the libraries it loaded.
void FinalizeCore()
{
    delete GetEcfFramework();
}

}  // namespace

void InstallApplicationErrorBox()
{
    SetShowExceptionHandler([](const Exception& e) {
        std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
        if (const auto* unexpected = dynamic_cast<const EUnexpectedError*>(&e))
            std::fprintf(stderr, "  (%s)\n", unexpected->Technical().toUtf8().constData());
        std::fflush(stderr);
        TMessageRequest request;
        request.Title = QCoreApplication::applicationName();
        request.Text = e.Message();
        request.Icon = QMessageBox::Critical;
        ShowMessageBox(request);
    });
    SetLoggerErrorHandler([](const QString& message) { ApplicationShowException(Exception(message)); });
}

void InstallTerminationSignals()
{
    if (signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    // The handler only writes a byte; the request is served on the main thread.
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(signalPipe[0], &byte, 1);
        TerminateApplication();
        if (frmMain && frmMain->isVisible())
            frmMain->close();
    });
    ApplySignalHandlers();
}

int RunOficinex()
{
    ResetApplicationTermination();
    // The fiscal-printer drivers the program contains.
    RegistrarEcfDaruma();
    TTemaSistema temaSistema;
    // The date and number formats are fixed for the whole process (platform/rtl FormatSettings).
    try {
        PrepareStation(temaSistema);
    } catch (const std::exception& e) {
        temaSistema.Close();
        ApplySignalHandlers();
        ShowStartupError(e);
        FinalizeBackgroundTasks();
        FinalizeCore();
        return 1;
    }
    ApplySignalHandlers();
    QCoreApplication::setApplicationName(kTitulo);

    // The database stays open in the server from the theme's connection to the program's own.
    auto* dataModule = new Tdm1(nullptr, [&temaSistema] { temaSistema.Close(); });
    temaSistema.Close();  // when the program's connection could not open
    HideSplash();
    FreeSplash();

    bool iniciado = dataModule->Iniciado();
    if (iniciado) {
        // A pending termination closes the logon as cancelled at once.
        iniciado = !ApplicationTerminated() && ShowLogon();
    }
    if (!iniciado)
        TerminateApplication();
    if (iniciado && !ApplicationTerminated() && frmMain) {
        frmMain->showMaximized();
        QApplication::exec();
    }
    GetLogger()->Info(QStringLiteral("Sistema finalizado"));

    // The application's objects go in reverse order of creation: the main window, the image lists
    // (kept for the process), then the first data module with the globals.
    delete frmMain;
    delete dataModule;
    FinalizeBackgroundTasks();
    FinalizeCore();
    return 0;
}
