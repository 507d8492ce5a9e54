/*
 * Registers a command that opens the statistics for the product code in its arguments, or for an
 * empty code without arguments.
 */
#include "products/estatisticas/uRegistroEstatisticaProduto.h"

#include "products/estatisticas/fmDlgEstatisticaProduto.h"
#include "shell/main/FormRegistry.h"

void RegisterEstatisticaProduto()
{
    FormRegistry().RegisterCommand(QStringLiteral("TfrmDlgEstatisticaProduto.Execute"), [](const IBundlePtr& args) {
        TfrmDlgEstatisticaProduto::Execute(args ? args->GetString(QStringLiteral("codigo")) : QString());
    });
}
