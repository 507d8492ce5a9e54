/*
 * Ties the names of the order summary and services-performed screens to the code that opens them.
 * Dialogs are registered with a factory that builds a new form at each call and hands over its
 * ownership, commands with a function that runs the screen by itself. Both use the class name as
 * text, so renaming a class does not change its registered name.
 */
#include "orders/relatorios/uRegistroResumoPedidos.h"

#include "orders/relatorios/fmDlgParamRelServicosExecNoPeriodoPorFormaDePgto.h"
#include "orders/relatorios/fmDlgParamRelServicosExecPeriodoSintetico.h"
#include "orders/relatorios/fmDlgServicosExecutadosNoPeriodoSimplificado.h"
#include "orders/relatorios/fmDlgServicosExecutados_Tecnico.h"
#include "orders/relatorios/fmResumoPedidos.h"
#include "orders/relatorios/fmResumoPedidos2.h"
#include "orders/relatorios/fmResumoPedidos3.h"
#include "orders/relatorios/fmServExecutados.h"
#include "shell/main/FormRegistry.h"

void RegisterResumoPedidos()
{
    // Registering builds no form; the constructor runs only when the factory is called.
    FormRegistry().RegisterDialog(QStringLiteral("TfrmResumoPedidos"),
                                  [] { return std::make_unique<TfrmResumoPedidos>(); });
    FormRegistry().RegisterDialog(QStringLiteral("TfrmResumoPedidos2"),
                                  [] { return std::make_unique<TfrmResumoPedidos2>(); });
    FormRegistry().RegisterDialog(QStringLiteral("TfrmResumoPedidos3"),
                                  [] { return std::make_unique<TfrmResumoPedidos3>(); });
    FormRegistry().RegisterDialog(QStringLiteral("TfrmServExecutados"),
                                  [] { return std::make_unique<TfrmServExecutados>(); });
    FormRegistry().RegisterDialog(QStringLiteral("TfrmDlgServicosExecutados_Tecnico"),
                                  [] { return std::make_unique<TfrmDlgServicosExecutados_Tecnico>(); });
    // This one goes straight to the preview, with no dialog for parameters. Like the commands
    // below, it ignores the bundle it receives.
    FormRegistry().RegisterCommand(QStringLiteral("TqrTabPrecosServ"),
                                   [](const IBundlePtr&) { TqrTabPrecosServ::Visualizar(); });
    FormRegistry().RegisterCommand(QStringLiteral("TfrmServicosExecPeriodoSintetico"),
                                   [](const IBundlePtr&) { TfrmServicosExecPeriodoSintetico::Execute(); });
    FormRegistry().RegisterCommand(QStringLiteral("TfrmDlgServicosExecutadosNoPeriodoSimplificado"),
                                   [](const IBundlePtr&) { TfrmDlgServicosExecutadosNoPeriodoSimplificado::Execute(); });
    // Execute is static and takes no arguments, so the command returns no form to its caller.
    FormRegistry().RegisterCommand(QStringLiteral("TfrmDlgParamRelServicosExecNoPeriodoPorFormaDePgto"), [](const IBundlePtr&) {
        TfrmDlgParamRelServicosExecNoPeriodoPorFormaDePgto::Execute();
    });
}
