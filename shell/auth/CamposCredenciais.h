#pragma once

#include <QRect>

class QLineEdit;
class QToolButton;
class QWidget;
class TkwEdit;

// The fields the logon and authorization dialogs share to take a user's code and password.

// "edtCodigo": the user's code, whole numbers only.
TkwEdit* CriarEdtCodigoUsuario(QWidget* parent, const QRect& geometry);
// A flat search button beside a code edit; it never takes the focus.
QToolButton* CriarBotaoPesquisa(QWidget* parent, const QString& objectName, const QRect& geometry);
// "edtSenha": the user's password, masked and no longer than the stored one.
QLineEdit* CriarEdtSenhaUsuario(QWidget* parent, const QRect& geometry);
// A read-only, grey edit showing the name that belongs to the typed code.
TkwEdit* CriarEdtNome(QWidget* parent, const QString& objectName, const QRect& geometry);
