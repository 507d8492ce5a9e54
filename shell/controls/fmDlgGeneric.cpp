#include "shell/controls/fmDlgGeneric.h"

#include <QKeyEvent>

#include "platform/ui/ModalResult.h"
#include "platform/ui/ModalSeam.h"

TfrmDlgGeneric::TfrmDlgGeneric(QWidget* parent) : QDialog(parent)
{
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    resize(428, 255);
    new TFormKeyFilter(this, *this);
}

int TfrmDlgGeneric::ShowModal()
{
    return ExecModal(*this);
}

int TfrmDlgGeneric::ModalResult() const
{
    return GetModalResult(this);
}

void TfrmDlgGeneric::SetModalResult(int result)
{
    ::SetModalResult(this, result);
    CloseIfModalResult(this);
}

bool TfrmDlgGeneric::FormKeyDown(QKeyEvent& event)
{
    if (!KeyPreview() || !IsEnterKey(event) || !TabEnterEnabled())
        return false;
    QWidget* focused = focusWidget();
    if (!focused || IsMemoOrGrid(focused))
        return false;
    // With no other control to go to, Enter keeps its own meaning for the box.
    return FocusNextControl(this, focused);
}

void TfrmDlgGeneric::reject()
{
    done(mrCancel);
}

void TfrmDlgGeneric::keyPressEvent(QKeyEvent* event)
{
    // Enter was offered to the buttons already; QDialog's own meaning does not apply.
    if (IsEnterKey(*event)) {
        event->ignore();
        return;
    }
    // Esc that no cancel button took still leaves the dialog, as Cancel does: a dialog whose only
    // way out is "Ok" or "Fechar" is left with Esc too.
    if (event->key() == Qt::Key_Escape) {
        if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
            reject();
        else
            event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
