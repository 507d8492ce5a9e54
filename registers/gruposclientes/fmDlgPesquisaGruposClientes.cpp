/*
 * Lets the user pick a client group in a modal search dialog built on the general code and
 * description search, and hands the choice back in a bundle.
 */
#include "registers/gruposclientes/fmDlgPesquisaGruposClientes.h"
#include "platform/ui/ScreenCatalog.h"

#include "core/bundle/Bundle.h"
#include "platform/ui/ModalResult.h"

TfrmDlgPesquisaGruposClientes::TfrmDlgPesquisaGruposClientes(QWidget* parent, TIBDatabase* database)
    : TfrmDlgPesquisaCodDesc(parent, database)
{
    setObjectName(QStringLiteral("frmDlgPesquisaGruposClientes"));
    setWindowTitle(QStringLiteral("Pesquisa de grupos de clientes"));
}

bool TfrmDlgPesquisaGruposClientes::Execute(IBundlePtr& result)
{
    // Created before the dialog opens, so a cancelled search still gives the caller a bundle.
    result = TBundle::Create();
    TfrmDlgPesquisaGruposClientes dialog;
    if (dialog.ShowModal() != mrOk)
        return false;
    result->SetInteger(QStringLiteral("codigo"), dialog.GetKeyValue().toInt());
    result->SetString(QStringLiteral("descricao"), dialog.GetDescricao());
    return true;
}

REGISTER_SCREEN(TfrmDlgPesquisaGruposClientes);
