#pragma once

#include "shell/controls/fmDlgOkCancelHelpApp.h"

class QLineEdit;
class TCustomUsuarios;

// "Alteração de Senha": the old password (when asked), the new one and its confirmation.
class TfrmDlgAlterarSenha : public TfrmDlgOkCancelHelpApp {
    Q_OBJECT
public:
    TfrmDlgAlterarSenha(TCustomUsuarios& usuarios, bool pedirAnterior, QWidget* parent = nullptr);

    // usuarios stands on the user whose password changes. True on OK with the new password.
    static bool Execute(bool pedirAnterior, TCustomUsuarios& usuarios, QString& novaSenha);

    // Keeps the dialog open (with a warning) until the passwords agree.
    void btnOkClick();

    QLineEdit* edtSenhaAnterior;
    QLineEdit* edtNovaSenha;
    QLineEdit* edtConfirmeSenha;

private:
    TCustomUsuarios& usuarios_;
    bool pedirAnterior_;
};
