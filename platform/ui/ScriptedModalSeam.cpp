/*
 * Answers modal calls without waiting for a person. Each call takes the front entry of its queue
 * or falls back to a default, and is recorded for later inspection. Dialogs are really shown, so
 * scripts act on live widgets.
 */
#include "platform/ui/ScriptedModalSeam.h"

#include <QApplication>
#include <QDialog>

#include "platform/ui/ModalResult.h"

namespace {

QMessageBox::StandardButton EscapeAnswer(QMessageBox::StandardButtons buttons)
{
    // The order decides: a Yes/No/Cancel box answers No, an OK/Cancel box answers Cancel.
    for (QMessageBox::StandardButton b : {QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok})
        if (buttons.testFlag(b))
            return b;
    return QMessageBox::NoButton;
}

}  // namespace

void TScriptedModalSeam::ReplyDialog(int result)
{
    ReplyDialog([result](QDialog& dialog) { dialog.done(result); });
}

QMessageBox::StandardButton TScriptedModalSeam::ShowMessage(const TMessageRequest& request)
{
    messages_.push_back(request);
    if (messageReplies_.empty())
        return EscapeAnswer(request.Buttons);
    QMessageBox::StandardButton reply = messageReplies_.front();
    messageReplies_.pop_front();
    return reply;
}

int TScriptedModalSeam::ExecDialog(QDialog& dialog)
{
    TDialogScript script;
    if (!dialogReplies_.empty()) {
        // Taken off the queue before it runs, so a dialog opened by the script gets the next
        // reply.
        script = std::move(dialogReplies_.front());
        dialogReplies_.pop_front();
    }
    dialog.setResult(mrNone);
    dialog.show();
    dialog.activateWindow();
    QApplication::setActiveWindow(&dialog);
    if (script)
        script(dialog);
    QCoreApplication::processEvents();
    if (dialog.isVisible())
        dialog.reject();  // a dialog the script left open ends as if cancelled
    // Recorded after it ends, so a dialog opened by its script is listed before it.
    dialogs_.push_back({dialog.objectName(), dialog.windowTitle(), dialog.result(),
                        QString::fromLatin1(dialog.metaObject()->className())});
    return dialog.result();
}

TModalSeamScope::TModalSeamScope()
    : seam_(std::make_shared<TScriptedModalSeam>()), previous_(SetModalSeam(seam_))
{
}

TModalSeamScope::~TModalSeamScope()
{
    SetModalSeam(previous_);
}
