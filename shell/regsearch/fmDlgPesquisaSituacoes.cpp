/*
 * Configures the inherited code-and-description search for situations, starting on the
 * description, with at most 10 characters for a code and 30 for a description.
 */
#include "shell/regsearch/fmDlgPesquisaSituacoes.h"

#include "platform/ui/ScreenCatalog.h"

#include "shell/controls/CustomEdit.h"

TfrmDlgPesquisaSituacoes::TfrmDlgPesquisaSituacoes(QWidget* parent, TIBDatabase* database)
    : TfrmDlgPesquisaCodDesc(parent, database)
{
    setObjectName(QStringLiteral("frmDlgPesquisaSituacoes"));
    setWindowTitle(QStringLiteral("Pesquisa Situações"));
    SetSearchFields({QStringLiteral("Codigo "), QStringLiteral("Descrição")});
    SetCampo(1);
    FieldChanged();
    SetFieldLengths({10, 30});
}

REGISTER_SCREEN(TfrmDlgPesquisaSituacoes);
