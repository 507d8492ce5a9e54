#pragma once

#include <QObject>
#include <QString>

class TkwPasswordDialog;

// The process-wide password dialog of supervisor consent, validated by kwPwdDlgValidate.
TkwPasswordDialog& kwPwdDlg();

// Accepts a name and password when they are those of an active user (not a group).
// Shows "Senha inválida" otherwise.
void kwPwdDlgValidate(QObject* sender, const QString& nome, QString& usuario, bool& valido,
                      const QString& senha);

// True at once when the logged-on user is a supervisor (supervisor is left as it was); otherwise
// asks a supervisor for name and password and answers whether they were accepted, with the name.
bool CheckSupervisor(QString& supervisor);
