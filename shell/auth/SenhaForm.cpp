/*
 * Lays out a small fixed-size dialog that asks for a user from a list and that user's password,
 * and steers its keyboard. The dialog filters the key presses of its own controls, so Enter and
 * Esc are handled before the control sees them. Which button Enter presses depends on the default
 * button, and that follows the focus.
 */
#include "shell/auth/SenhaForm.h"

#include "platform/ui/ScreenCatalog.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "platform/ui/ModalResult.h"
#include "shell/controls/KeyboardRules.h"
#include "shell/controls/kwButton.h"
#include "shell/users/dmUsuarios.h"

TfrmSenha::TfrmSenha(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSenha"));
    setWindowTitle(QStringLiteral("Solicitação de Senha"));
    // The list ends at 8 + 266 = 274 and Cancela at 199 + 75 = 274, which leaves the same 8-pixel
    // margin on the right of both.
    setFixedSize(282, 129);
    auto* lblUsuario = new QLabel(QStringLiteral("Usuário/Supervisor:"), this);
    lblUsuario->setGeometry(8, 8, 160, 14);
    cboUsuarios = new QComboBox(this);
    cboUsuarios->setObjectName(QStringLiteral("cboUsuarios"));
    cboUsuarios->setGeometry(8, 24, 266, 21);
    auto* lblSenha = new QLabel(QStringLiteral("Senha:"), this);
    lblSenha->setGeometry(8, 52, 100, 14);
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setGeometry(8, 68, 120, 21);
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->setMaxLength(TCustomUsuarios::kTamanhoSenha);
    edtSenha->setToolTip(QStringLiteral("Informe aqui sua senha de acesso"));
    btnOk = new TkwButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(118, 98, 75, 25);
    btnCancela = new TkwButton(QStringLiteral("Cancela"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    btnCancela->setGeometry(199, 98, 75, 25);
    btnCancela->SetCancel(true);
    btnCancela->SetModalResult(mrCancel);
    // Every control that can take the focus needs the filter; one added later and left out of this
    // list would miss the Enter and Esc handling.
    for (QWidget* control : std::initializer_list<QWidget*>{cboUsuarios, edtSenha, btnOk, btnCancela})
        control->installEventFilter(this);
    // The name comes chosen: typing starts at the password, and Enter there confirms.
    edtSenha->setFocus();
    // The signal covers the whole application, so Ok also stops being the default when the focus
    // goes to another window or to none (now is null). Passing this as context ends the connection
    // with the dialog.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { btnOk->SetDefault(now == edtSenha); });
}

// Ends with mrCancel instead of QDialog's own Rejected code, so closing the window gives the same
// result as the Cancela button.
void TfrmSenha::reject()
{
    done(mrCancel);
}

// Key preview: Enter presses a focused button, confirms from the password (Ok is the default
// button there) and moves on from the list; Esc cancels.
bool TfrmSenha::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (IsEnterKey(key)) {
            // When no button takes the key, Enter acts like Tab. Either way it is swallowed, so
            // QDialog does not handle it a second time.
            if (!DispatchDialogKey(this, key))
                FocusNextControl(this, qobject_cast<QWidget*>(watched));
            return true;
        }
        if (key.key() == Qt::Key_Escape) {
            btnCancela->Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

REGISTER_SCREEN(TfrmSenha);
