/*
 * Obtains a supervisor's consent: a logged-on supervisor passes straight away, anyone else has to
 * go through a shared password dialog. That dialog calls kwPwdDlgValidate to check the name and
 * password it collected.
 */
#include "shell/auth/SupervisorConsent.h"

#include "shell/auth/kwPasswordDialog.h"
#include "shell/controls/kwDialogs.h"
#include "shell/users/dmUsuarios.h"

TkwPasswordDialog& kwPwdDlg()
{
    // Made on the first call and kept until the process ends, so its settings are applied once.
    static TkwPasswordDialog* dialog = [] {
        auto* made = new TkwPasswordDialog;
        made->MaxTries = 0;
        made->OnValidate = kwPwdDlgValidate;
        return made;
    }();
    return *dialog;
}

void kwPwdDlgValidate(QObject*, const QString& nome, QString& usuario, bool& valido, const QString& senha)
{
    usuario.clear();
    TUsuarios usuarios;
    // Only the name, the active flag and the password are looked at, so the permissions need not
    // be loaded.
    usuarios.SetLoadPermissoes(false);
    valido = false;
    // A group may share a user's name: only the user's row counts.
    if (usuarios.FindByNome(nome)) {
        for (usuarios.First(); !usuarios.Eof(); usuarios.Next()) {
            if (usuarios.IsGrupo())
                continue;
            usuario = usuarios.GetNome();
            valido = !usuarios.GetInativo() && usuarios.CheckSenha(senha);
            // The first row that is not a group decides. usuario is filled even when the password
            // is refused, so callers must go by valido.
            break;
        }
    }
    if (!valido)
        ShowError(QStringLiteral("Senha inválida"));
}

bool CheckSupervisor(QString& supervisor)
{
    if (UsuariosAssigned() && !Usuarios().IsEmpty() && Usuarios().GetLSupervisor())
        return true;
    TkwPasswordDialog& dialog = kwPwdDlg();
    ListSupervisores(dialog.Usuarios, tsSupervisor | tsSupervisorDeCaixa);
    QString nome;
    if (!dialog.Execute(nome))
        return false;
    supervisor = nome;
    return true;
}
