#include "shell/controls/fmCustomMDI.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>

TfrmCustomMDI::TfrmCustomMDI(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    new TFormKeyFilter(this, *this);
}

bool TfrmCustomMDI::FormKeyDown(QKeyEvent& event)
{
    if (!IsEnterKey(event) || !TabEnterEnabled())
        return false;
    QWidget* focused = focusWidget();
    if (!focused || IsMemoOrGrid(focused))
        return false;
    // With no other control to go to, Enter keeps its own meaning for the box.
    return FocusNextControl(this, focused);
}

void TfrmCustomMDI::closeEvent(QCloseEvent* event)
{
    FormClose();
    QWidget::closeEvent(event);
    // Inside the main window the frame made for the form goes with it: a frame left behind would
    // come forward empty and swallow clicks and keys.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame && event->isAccepted()) {
        frame->hide();
        frame->deleteLater();
    }
}
