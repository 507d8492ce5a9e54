/*
 * Shows a frameless progress window while the caller keeps the main thread busy.
 * ShowStatusDialog() builds it, turns on the optional bar and button, and paints it at once; the
 * caller then updates it with SetMessage() and ends it with CloseDialog(). The bar and button
 * start hidden, so a plain message needs no further setup.
 */
#include "shell/controls/fmDlgStatus.h"

#include "platform/ui/ScreenCatalog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>

#include "shell/controls/kwButton.h"

TfrmDlgStatus::TfrmDlgStatus(QWidget* parent) : TfrmDlgGeneric(parent)
{
    setObjectName(QStringLiteral("frmDlgStatus"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(376, 147);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 376, 34);
    QPalette header = Panel1->palette();
    header.setColor(QPalette::Window, QColor(106, 175, 232));
    header.setColor(QPalette::WindowText, Qt::white);
    Panel1->setPalette(header);
    Panel1->setAutoFillBackground(true);
    auto* title = new QLabel(QStringLiteral("Vendaria 12.0 - Sistema de Automação Comercial"), Panel1);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setGeometry(8, 0, 360, 34);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setGeometry(8, 40, 360, 64);

    pbStatus = new QProgressBar(this);
    pbStatus->setObjectName(QStringLiteral("pbStatus"));
    pbStatus->setGeometry(8, 114, 360, 20);
    pbStatus->hide();

    btnCancelar = new TkwButton(QStringLiteral("Interromper"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->move(293, 112);
    btnCancelar->hide();
    // A click is delivered only while the caller lets events be processed. The handler must not
    // close the dialog itself, since that would delete the button and the function still running.
    connect(btnCancelar, &TkwButton::clicked, this, [this] {
        if (onCancel_)
            onCancel_(*this);
    });
}

void TfrmDlgStatus::keyPressEvent(QKeyEvent* event)
{
    // The base class would turn a bare Esc into reject() and so hide the window.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    TfrmDlgGeneric::keyPressEvent(event);
}

void TfrmDlgStatus::SetMessage(const QString& text)
{
    Label1->setText(text);
    Label1->repaint();
}

void TfrmDlgStatus::CloseDialog(TfrmDlgStatus* dialog)
{
    if (!dialog)
        return;
    dialog->hide();
    // The deletion is immediate, so the caller's pointer is invalid on return.
    delete dialog;
}

TfrmDlgStatus* ShowStatusDialog(const QString& message, bool showProgress, int max, TStatusCancelHandler onCancel)
{
    auto* dialog = new TfrmDlgStatus();
    dialog->onCancel_ = std::move(onCancel);
    if (dialog->onCancel_) {
        dialog->btnCancelar->show();
        // The bar gives way to the button: from x 8 with width 282 it ends at 290, just short of
        // the button at 293.
        dialog->pbStatus->resize(290 - 8, dialog->pbStatus->height());
        dialog->pbStatus->setMaximum(max);
    }
    if (showProgress)
        dialog->pbStatus->show();
    dialog->SetMessage(message);
    dialog->show();
    dialog->repaint();
    return dialog;
}

REGISTER_SCREEN(TfrmDlgStatus);
