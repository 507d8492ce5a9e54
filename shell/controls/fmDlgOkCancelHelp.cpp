/*
 * Gives a dialog its Ok, Cancela and Ajuda buttons, keeps them in the bottom right corner and
 * offers descendants two hooks that run their handlers through the guarded calls. Ok and Cancela
 * carry modal results, while Ajuda is given none here.
 */
#include "shell/controls/fmDlgOkCancelHelp.h"

#include <QKeyEvent>

#include "platform/ui/ModalResult.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/kwButton.h"

namespace {

TkwButton* MakeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new TkwButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

TfrmDlgOkCancelHelp::TfrmDlgOkCancelHelp(QWidget* parent)
    : TfrmDlgGeneric(parent),
      btnOk(MakeButton(this, "btnOk", QStringLiteral("Ok"))),
      btnCancela(MakeButton(this, "btnCancela", QStringLiteral("Cancela"))),
      btnAjuda(MakeButton(this, "btnAjuda", QStringLiteral("Ajuda")))
{
    SetKeyPreview(true);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    btnOk->SetModalResult(mrOk);
    btnCancela->SetModalResult(mrCancel);
    btnCancela->SetCancel(true);
    QWidget::setTabOrder(btnOk, btnCancela);
    QWidget::setTabOrder(btnCancela, btnAjuda);
}

bool TfrmDlgOkCancelHelp::FormKeyDown(QKeyEvent& event)
{
    // After the click the key still goes to the base class, whose return value decides whether it
    // counts as handled.
    if (IsEnterKey(event) && (event.modifiers() & Qt::ControlModifier))
        btnOk->Click();
    return TfrmDlgGeneric::FormKeyDown(event);
}

// The buttons keep to the bottom right corner; a hidden one leaves no gap.
void TfrmDlgOkCancelHelp::resizeEvent(QResizeEvent* event)
{
    TfrmDlgGeneric::resizeEvent(event);
    const int top = height() - 8 - 25;
    int left = width() - 8 - 75;
    // Placed from right to left: at width 428 the buttons stand at 345, 264 and 183; with Ajuda
    // hidden, Cancela takes 345 and Ok 264. isHidden() is asked because isVisible() is false for
    // children of a dialog not yet shown.
    for (TkwButton* button : {btnAjuda, btnCancela, btnOk}) {
        button->move(left, top);
        if (!button->isHidden())
            left -= 75 + 6;
    }
}

void TfrmDlgOkCancelHelp::LookUpOnExit(TkwCustomEdit* edit, std::function<void()> lookUp)
{
    connect(edit, &TkwCustomEdit::exited, this, [this, lookUp = std::move(lookUp)] {
        if (focusWidget() == btnCancela || result() != mrNone || !isVisible())
            return;
        GuardedCall(lookUp);
    });
}

void TfrmDlgOkCancelHelp::GuardOkClick(std::function<void()> handler)
{
    // Each call adds a connection, so a second handler runs after the first instead of replacing
    // it.
    connect(btnOk, &TkwButton::clicked, this,
            [this, handler = std::move(handler)] { GuardedModalCall(this, handler); });
}
