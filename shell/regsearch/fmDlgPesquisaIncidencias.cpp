/*
 * Configures the inherited code-and-description search for incidences, starting on the description
 * field; the table and its columns come from the overrides in the class declaration.
 */
#include "shell/regsearch/fmDlgPesquisaIncidencias.h"

#include "platform/ui/ScreenCatalog.h"

#include "shell/controls/CustomEdit.h"

TfrmDlgPesquisaIncidencias::TfrmDlgPesquisaIncidencias(QWidget* parent, TIBDatabase* database)
    : TfrmDlgPesquisaCodDesc(parent, database)
{
    setObjectName(QStringLiteral("frmDlgPesquisaIncidencias"));
    setWindowTitle(QStringLiteral("Pesquisa de Incidencias"));
    SetSearchFields({QStringLiteral("Codigo"), QStringLiteral("Descricao")});
    SetCampo(1);
    FieldChanged();
}

REGISTER_SCREEN(TfrmDlgPesquisaIncidencias);
