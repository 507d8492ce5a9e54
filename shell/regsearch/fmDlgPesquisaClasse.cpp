/*
 * Sets up the product group search, starting on the description, and limits what can be typed to
 * 10 digits or 60 characters.
 */
#include "shell/regsearch/fmDlgPesquisaClasse.h"

#include "platform/ui/ScreenCatalog.h"

#include "shell/controls/CustomEdit.h"

TfrmDlgPesquisaClasse::TfrmDlgPesquisaClasse(QWidget* parent, TIBDatabase* database)
    : TfrmDlgPesquisaCodDesc(parent, database)
{
    setObjectName(QStringLiteral("frmDlgPesquisaClasse"));
    setWindowTitle(QStringLiteral("Pesquisa Grupo de Produto"));
    SetSearchFields({QStringLiteral("Código"), QStringLiteral("Descrição")});
    SetCampo(1);
    // Applies the description's input limits from the start, before the user picks a field.
    FieldChanged();
}

void TfrmDlgPesquisaClasse::FieldChanged()
{
    const bool codigo = Campo() == 0;
    edtWhat->SetOptions(codigo ? foNumeric : foAlpha | foNumeric | foChar);
    edtWhat->setMaxLength(codigo ? 10 : 60);
}

REGISTER_SCREEN(TfrmDlgPesquisaClasse);
