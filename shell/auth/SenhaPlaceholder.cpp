/*
 * Lets a password edit show a hint while it is empty, by switching the edit between two states.
 * Focus events drive the switch: entering an empty edit hides the hint, leaving it blank brings
 * the hint back. The flag showing_ tells hint from typed text, so callers must read the password
 * through Senha() and not from the edit.
 */
#include "shell/auth/SenhaPlaceholder.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <algorithm>

#include "shell/controls/kwButton.h"

// Takes the edit's limit as it stands now, so the maximum length must be set before this object is
// made. The edit becomes the parent and deletes it.
TSenhaPlaceholder::TSenhaPlaceholder(QLineEdit* edit, TkwButton* okButton)
    : QObject(edit), edit_(edit), okButton_(okButton), maxLength_(edit->maxLength())
{
    edit->installEventFilter(this);
}

QString TSenhaPlaceholder::Senha() const
{
    return showing_ || !edit_ ? QString() : edit_->text();
}

void TSenhaPlaceholder::Mostrar()
{
    if (!edit_)
        return;
    showing_ = true;
    edit_->setEchoMode(QLineEdit::Normal);
    QPalette palette = edit_->palette();
    palette.setColor(QPalette::Text, Qt::gray);
    edit_->setPalette(palette);
    // The limit is for the password, not for the grey text.
    edit_->setMaxLength(std::max(maxLength_, static_cast<int>(Texto().size())));
    edit_->setText(Texto());
    if (okButton_)
        okButton_->SetDefault(false);
}

void TSenhaPlaceholder::Esconder()
{
    if (!edit_)
        return;
    // Only the hint is wiped; when it is not showing, typed text survives the call.
    if (showing_)
        edit_->clear();
    showing_ = false;
    edit_->setMaxLength(maxLength_);
    edit_->setEchoMode(QLineEdit::Password);
    QPalette palette = edit_->palette();
    palette.setColor(QPalette::Text, QApplication::palette().color(QPalette::WindowText));
    edit_->setPalette(palette);
    if (okButton_)
        okButton_->SetDefault(true);
}

bool TSenhaPlaceholder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_) {
        if (event->type() == QEvent::FocusIn && (showing_ || edit_->text().isEmpty()))
            Esconder();
        else if (event->type() == QEvent::FocusIn && okButton_)
            okButton_->SetDefault(true);
        else if (event->type() == QEvent::FocusOut && edit_->text().trimmed().isEmpty())
            Mostrar();
    }
    return QObject::eventFilter(watched, event);
}
