/*
 * Fills a TfrmSenha with the names in Usuarios, runs it modally and lets OnValidate decide whether
 * a click on OK sets mrOk.
 */
#include "shell/auth/kwPasswordDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <memory>

#include "platform/ui/ModalResult.h"
#include "platform/ui/ModalSeam.h"
#include "shell/auth/SenhaForm.h"
#include "shell/controls/kwButton.h"

bool TkwPasswordDialog::Execute(QString& nome)
{
    auto form = std::make_unique<TfrmSenha>();
    form->cboUsuarios->addItems(Usuarios);
    if (!Usuarios.isEmpty())
        form->cboUsuarios->setCurrentIndex(0);
    TfrmSenha* dialog = form.get();
    connect(form->btnOk, &TkwButton::clicked, form.get(), [this, dialog] {
        if (!OnValidate)
            return;
        // The handler must be given this variable, but what it writes there is dropped.
        QString usuario;
        bool valido = false;
        OnValidate(this, dialog->cboUsuarios->currentText(), usuario, valido, dialog->edtSenha->text());
        if (valido)
            SetModalResult(dialog, mrOk);
    });
    const int result = ExecModal(*form);
    // Filled on cancel too, so callers must go by the return value.
    nome = form->cboUsuarios->currentText();
    return result == mrOk;
}
