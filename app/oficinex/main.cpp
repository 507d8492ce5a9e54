// Oficinex: the service-shop program.

#include "app/programa/RegistroPrograma.h"
#include "platform/rtl/ProcessTimeZone.h"
#include "shell/notifications/NotificationTasks.h"
#include "shell/startup/AppLook.h"
#include "shell/startup/MainProgram.h"
#include "shell/startup/kwApplication.h"

int main(int argc, char** argv)
{
    PinProcessTimeZone();
    TkwApplication app(argc, argv);
    InstallApplicationLook();
    // The notification checks are registered once per process; nothing in this program starts them.
    RegisterNotificationTasks();
    InstallApplicationErrorBox();
    RegisterProgram();
    InstallTerminationSignals();
    return RunOficinex();
}
