/*
 * Asks for a new password twice, and for the old one when the caller wants it, and closes with OK
 * only after the checks pass. The caller opens it through Execute, which hands back the new
 * password as text and stores nothing itself. The users module passed in serves to check the old
 * password, so it must already stand on the right user and outlive the dialog.
 */
#include "shell/logon/fmDlgAlterarSenha.h"

#include "platform/ui/ScreenCatalog.h"

#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "platform/ui/ModalResult.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwDialogs.h"
#include "shell/users/dmUsuarios.h"

namespace {

// Lays out one label and edit pair; both belong to parent, which deletes them. The edit sits 16
// below top: for top 56 it spans 72 to 93, clear of the next label at 100.
QLineEdit* MakePasswordEdit(QWidget* parent, const char* name, const QString& label, int top)
{
    (new QLabel(label, parent))->setGeometry(16, top, 200, 14);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEchoMode(QLineEdit::Password);
    edit->setGeometry(16, top + 16, 160, 21);
    edit->clear();
    return edit;
}

}  // namespace

TfrmDlgAlterarSenha::TfrmDlgAlterarSenha(TCustomUsuarios& usuarios, bool pedirAnterior, QWidget* parent)
    : TfrmDlgOkCancelHelpApp(parent), usuarios_(usuarios), pedirAnterior_(pedirAnterior)
{
    setObjectName(QStringLiteral("frmDlgAlterarSenha"));
    setWindowTitle(QStringLiteral("Alteração de Senha"));
    btnAjuda->hide();
    edtSenhaAnterior = MakePasswordEdit(this, "edtSenhaAnterior", QStringLiteral("Senha Anterior:"), 56);
    edtNovaSenha = MakePasswordEdit(this, "edtNovaSenha", QStringLiteral("Nova Senha:"), 100);
    edtConfirmeSenha = MakePasswordEdit(this, "edtConfirmeSenha", QStringLiteral("Confirme a Nova Senha:"), 144);
    resize(428, 230);
    // When the old password is not asked the edit stays visible but disabled, and btnOkClick skips
    // its check through pedirAnterior_.
    edtSenhaAnterior->setEnabled(pedirAnterior);
    QWidget::setTabOrder(edtSenhaAnterior, edtNovaSenha);
    QWidget::setTabOrder(edtNovaSenha, edtConfirmeSenha);
    QWidget::setTabOrder(edtConfirmeSenha, btnOk);
    QWidget::setTabOrder(btnOk, btnCancela);
    (pedirAnterior ? edtSenhaAnterior : edtNovaSenha)->setFocus();
    // OK closes only when the passwords pass.
    btnOk->SetModalResult(mrNone);
    connect(btnOk, &TkwButton::clicked, this, &TfrmDlgAlterarSenha::btnOkClick);
}

// Each failed check warns and returns without setting a modal result, so the dialog stays open
// with what was typed. Only the last line, reached when all checks pass, closes it.
void TfrmDlgAlterarSenha::btnOkClick()
{
    if (pedirAnterior_ && !usuarios_.CheckSenha(edtSenhaAnterior->text())) {
        ShowWarning(QStringLiteral("Senha anterior não confere"));
        return;
    }
    if (edtNovaSenha->text() != edtConfirmeSenha->text()) {
        ShowWarning(QStringLiteral("A senha não foi confirmada exatamente. Por favor, assegure-se de que a nova "
                                   "senha e a confirmação são exatamente iguais"));
        return;
    }
    // The stored form keeps only this many characters: a longer password could never be typed back.
    if (edtNovaSenha->text().size() > TCustomUsuarios::kTamanhoSenha) {
        ShowWarning(QStringLiteral("A nova senha deve ter no máximo %1 caracteres").arg(TCustomUsuarios::kTamanhoSenha));
        return;
    }
    SetModalResult(mrOk);
}

// novaSenha is written only on OK, so a cancelled dialog leaves the caller's string untouched.
// Saving the password is the caller's task.
bool TfrmDlgAlterarSenha::Execute(bool pedirAnterior, TCustomUsuarios& usuarios, QString& novaSenha)
{
    auto dialog = std::make_unique<TfrmDlgAlterarSenha>(usuarios, pedirAnterior);
    if (dialog->ShowModal() != mrOk)
        return false;
    novaSenha = dialog->edtNovaSenha->text();
    return true;
}

REGISTER_SCREEN_WITH("TfrmDlgAlterarSenha", [] { return new TfrmDlgAlterarSenha(Usuarios(), true); });
