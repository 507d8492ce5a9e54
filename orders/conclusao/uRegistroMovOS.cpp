/*
 * Makes TfrmMovOS available by name through a factory that builds the dialog on request.
 */
#include "orders/conclusao/uRegistroMovOS.h"

#include "orders/conclusao/fmMovOS.h"
#include "shell/main/FormRegistry.h"

void RegisterMovOS()
{
    FormRegistry().RegisterDialog(QStringLiteral("TfrmMovOS"), [] { return std::make_unique<TfrmMovOS>(); });
}
