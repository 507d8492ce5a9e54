/*
 * Builds the credential fields with the same look and limits for each dialog that asks for them.
 * Each function returns a widget owned by the parent passed in, placed in that parent's
 * coordinates, so callers keep the pointer but do not delete it.
 */
#include "shell/auth/CamposCredenciais.h"

#include <QLineEdit>
#include <QToolButton>

#include "shell/controls/CustomEdit.h"
#include "shell/users/dmUsuarios.h"

TkwEdit* CriarEdtCodigoUsuario(QWidget* parent, const QRect& geometry)
{
    auto* edit = new TkwEdit(parent);
    edit->setObjectName(QStringLiteral("edtCodigo"));
    edit->SetEditStyle(esInteger);
    edit->setToolTip(QStringLiteral("Código do usuário"));
    edit->setGeometry(geometry);
    return edit;
}

QToolButton* CriarBotaoPesquisa(QWidget* parent, const QString& objectName, const QRect& geometry)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    // Without focus on click, the search button leaves the cursor in the code edit, so pressing it
    // does not count as leaving that field.
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(geometry);
    return button;
}

QLineEdit* CriarEdtSenhaUsuario(QWidget* parent, const QRect& geometry)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edtSenha"));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(TCustomUsuarios::kTamanhoSenha);
    edit->setToolTip(QStringLiteral("Senha do usuário"));
    edit->setGeometry(geometry);
    return edit;
}

TkwEdit* CriarEdtNome(QWidget* parent, const QString& objectName, const QRect& geometry)
{
    auto* edit = new TkwEdit(parent);
    edit->setObjectName(objectName);
    edit->setReadOnly(true);
    // Together with read-only this keeps the name out of the tab order; its text changes only from
    // code.
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setStyleSheet(QStringLiteral("background-color: silver;"));
    edit->setGeometry(geometry);
    return edit;
}
