/*
 * Keeps a search by code to digits while typing and refuses it when blank; a search by name is
 * left alone.
 */
#include "shell/search/fmDlgPesquisaPessoa.h"

#include <QApplication>

#include "platform/rtl/Exception.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwDialogs.h"

TfrmDlgPesquisaPessoa::TfrmDlgPesquisaPessoa(QWidget* parent, TIBDatabase* database)
    : TfrmDlgPesquisa(parent, database)
{
    SetSearchFields({QStringLiteral("Codigo"), QStringLiteral("Nome")});
    SetCampo(1);
    // edtWhatKeyPress: a code is digits only.
    edtWhat->OnKeyPress = [this](TkwCustomEdit&, QChar& key) {
        // Control characters such as Backspace (8) pass, so the text can still be edited.
        if (Campo() != 0 || key.unicode() < 32 || (key >= u'0' && key <= u'9'))
            return;
        key = QChar();
        QApplication::beep();
    };
}

void TfrmDlgPesquisaPessoa::BeforeSearch()
{
    if (Campo() == 0 && edtWhat->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("Digite o código a pesquisar"));
        // The user has already seen the warning, so the search is abandoned with EAbort.
        throw EAbort();
    }
}
