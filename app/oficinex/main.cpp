// Oficinex: the service-shop program.

#include "platform/rtl/Variants.h"
#include "products/pesquisa/uRegistroPesquisaProduto.h"
#include "registers/lugares/dmCEPs.h"
#include "shell/notifications/NotificationTasks.h"
#include "shell/startup/AppLook.h"
#include "shell/startup/MainProgram.h"
#include "shell/startup/StartupRegistry.h"
#include "shell/startup/kwApplication.h"

int main(int argc, char** argv)
{
    TkwApplication app(argc, argv);
    InstallApplicationLook();
    // The notification checks are registered once per process; nothing in this program starts them.
    RegisterNotificationTasks();
    InstallApplicationErrorBox();
    RegisterPesquisaProduto();
    // The postal codes that the register forms fill addresses from, opened empty.
    StartupRegistry().CEPS = {[] {
                                  SetGlobalCEPS(std::make_unique<TCEPS>());
                                  CEPS().OpenByKey(VarNull());
                              },
                              FreeGlobalCEPS};
    InstallTerminationSignals();
    return RunOficinex();
}
