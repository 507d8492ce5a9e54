/*
 * Shows the program's message boxes and a small prompt for a number. The message functions differ
 * in title, icon and buttons and leave the showing to ShowMessageBox. InputNumber places its own
 * controls by hand, runs the dialog and reads the number back after OK.
 */
#include "shell/controls/kwDialogs.h"

#include <QLabel>

#include "platform/ui/ModalResult.h"
#include "platform/ui/ModalSeam.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/fmDlgGeneric.h"
#include "shell/controls/kwButton.h"

void ShowError(const QString& message)
{
    ShowMessageBox({QStringLiteral("Erro"), message, QMessageBox::Critical, QMessageBox::Ok});
}

void ShowWarning(const QString& message)
{
    ShowMessageBox({QStringLiteral("Aviso"), message, QMessageBox::Warning, QMessageBox::Ok});
}

// Closing the box in some way other than Yes counts as a no.
bool AskYesNo(const QString& message, const QString& caption)
{
    return ShowMessageBox({caption, message, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No})
        == QMessageBox::Yes;
}

bool InputNumber(const QString& caption, const QString& prompt, double& value, int decimals)
{
    TfrmDlgGeneric dialog;
    dialog.setObjectName(QStringLiteral("InputNumber"));
    dialog.setWindowTitle(caption);
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowContextHelpButtonHint);

    auto* label = new QLabel(prompt, &dialog);
    label->move(8, 12);
    // The label must have its final size before its width is read, as the edit, the buttons and
    // the dialog are placed by it. A label 100 wide puts the edit at 116 to 191, the buttons at
    // 208 and makes the dialog 289 wide.
    label->adjustSize();
    auto* edit = new TkwEdit(&dialog);
    edit->setObjectName(QStringLiteral("edtValor"));
    edit->SetEditStyle(esFloat);
    edit->SetDecimalPlaces(decimals);
    edit->setGeometry(label->x() + label->width() + 8, 8, 75, 21);
    edit->SetAsFloat(value);

    const int widen = label->width();
    auto* ok = new TkwButton(QStringLiteral("Ok"), &dialog);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    ok->move(108 + widen, 8);
    auto* cancel = new TkwButton(QStringLiteral("Cancel"), &dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    cancel->move(108 + widen, 40);
    QWidget::setTabOrder(edit, ok);
    QWidget::setTabOrder(ok, cancel);
    dialog.setFixedSize(189 + widen, 74);
    edit->setFocus();

    // On cancel the caller's value stays as it was.
    if (dialog.ShowModal() != mrOk)
        return false;
    value = edit->GetAsFloat();
    return true;
}
