/*
 * Gives the form registry a factory for each of three windows, keyed by class name. The factories
 * build a new window per call: the two dialogs come back in a unique_ptr, the form as a raw
 * pointer.
 */
#include "orders/aprovacao/uRegistroAprovacao.h"

#include "orders/aprovacao/fmDlgVisualizarOS.h"
#include "orders/aprovacao/fmMovOrcamento.h"
#include "orders/aprovacao/frmDlgRequisicao.h"
#include "shell/main/FormRegistry.h"

void RegisterAprovacaoOrcamento()
{
    FormRegistry().RegisterDialog(QStringLiteral("TfrmMovOrcamento"),
                                  [] { return std::make_unique<TfrmMovOrcamento>(); });
    FormRegistry().RegisterDialog(QStringLiteral("TfrmDlgVisualizarOS"),
                                  [] { return std::make_unique<TfrmDlgVisualizarOS>(); });
    FormRegistry().RegisterForm(QStringLiteral("TfrmReqEmergencial"), [] { return new TfrmReqEmergencial(); });
}
