/*
 * Asks for a reason in a memo, checks its length, has the clerk confirm, and hands the text to the
 * caller. The constructor routes the base dialog's Ok through btnOkClick, which sets mrOk only
 * after both the length check and a Yes. Execute copies the memo's text out only on that result.
 */
#include "orders/forms/fmDlgObterMotivo.h"

#include <QVBoxLayout>

#include "core/errors/Errors.h"
#include "orders/forms/MemoMaiusculo.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwLabel.h"

void ValidarTamanhoMotivo(const QString& motivo)
{
    // Both limits are allowed: 9 characters throw, 10 and 80 pass, 81 throw.
    if (motivo.size() < 10 || motivo.size() > 80)
        throw EValidationError(QStringLiteral("Informe um motivo entre 10 e 80 caracteres e tente novamente"));
}

TfrmDlgObterMotivo::TfrmDlgObterMotivo(QWidget* parent) : TfrmDlgOkCancelHelpApp(parent)
{
    setObjectName(QStringLiteral("frmDlgObterMotivo"));
    setWindowTitle(QStringLiteral("Informe o Motivo..."));
    lblMotivo = new TkwLabel(QStringLiteral("Informe o Motivo:"), this);
    lblMotivo->setObjectName(QStringLiteral("lblMotivo"));
    memMotivo = new TMemoMaiusculo(&TMemoMaiusculo::SoLetrasSimples, this);
    memMotivo->setObjectName(QStringLiteral("memMotivo"));
    memMotivo->SetTamanhoMaximo(80);  // the longest reason the rule takes
    memMotivo->clear();
    lblMotivo->setBuddy(memMotivo);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 42 + 12, 16, 8 + 25 + 12);
    layout->addWidget(lblMotivo);
    layout->addWidget(memMotivo, 1);
    setMinimumSize(428, 255);
    resize(minimumSize());

    QWidget::setTabOrder(memMotivo, btnOk);
    GuardOkClick([this] { btnOkClick(); });
    memMotivo->setFocus();
}

void TfrmDlgObterMotivo::btnOkClick()
{
    ::SetModalResult(this, mrNone);
    // The result was set to none first, so a throw here or a No below leaves the dialog without
    // mrOk and the typed reason in the memo.
    ValidarTamanhoMotivo(memMotivo->toPlainText());
    // No is the default button, so a hasty Enter does not confirm the deletion.
    const auto resposta = ShowMessageBox({QStringLiteral("Exclusão de item"),
                                          QStringLiteral("Tem certeza que deseja realizar esta operação?"),
                                          QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                                          QMessageBox::No});
    if (resposta == QMessageBox::Yes)
        ::SetModalResult(this, mrOk);
}

bool TfrmDlgObterMotivo::Execute(QString& motivo, const QString& caption)
{
    // Emptied before the dialog opens, so a cancelled call can't hand back a reason left from an
    // earlier one.
    motivo.clear();
    TfrmDlgObterMotivo dialog;
    if (!caption.trimmed().isEmpty())
        dialog.setWindowTitle(caption);
    if (dialog.ShowModal() != mrOk)
        return false;
    motivo = dialog.memMotivo->toPlainText();
    return true;
}

REGISTER_SCREEN(TfrmDlgObterMotivo);
