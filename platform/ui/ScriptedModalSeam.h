#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/ModalSeam.h"

// A seam that a test scripts: it records every message box and dialog and answers them from
// queues, in order. Unscripted message boxes are answered as Esc would (No, Cancel or OK);
// unscripted dialogs are cancelled.
class TScriptedModalSeam : public IModalSeam {
public:
    struct TRecordedDialog {
        QString Name;   // objectName
        QString Title;  // windowTitle
        int Result = 0;
        QString Class;  // the dialog's class, as the screen catalogue names it
    };
    // Acts on the shown dialog as a user would (keys, clicks); the dialog's own result counts.
    using TDialogScript = std::function<void(QDialog&)>;

    void ReplyMessage(QMessageBox::StandardButton button) { messageReplies_.push_back(button); }
    void ReplyDialog(TDialogScript script) { dialogReplies_.push_back(std::move(script)); }
    void ReplyDialog(int result);

    const std::vector<TMessageRequest>& Messages() const { return messages_; }
    const std::vector<TRecordedDialog>& Dialogs() const { return dialogs_; }
    bool AllRepliesUsed() const { return messageReplies_.empty() && dialogReplies_.empty(); }
    // Forgets the replies not used yet.
    void DropReplies()
    {
        messageReplies_.clear();
        dialogReplies_.clear();
    }

    QMessageBox::StandardButton ShowMessage(const TMessageRequest& request) override;
    int ExecDialog(QDialog& dialog) override;

private:
    std::deque<QMessageBox::StandardButton> messageReplies_;
    std::deque<TDialogScript> dialogReplies_;
    std::vector<TMessageRequest> messages_;
    std::vector<TRecordedDialog> dialogs_;
};

// Installs a scripted seam for the lifetime of the scope and puts the previous one back.
class TModalSeamScope {
public:
    TModalSeamScope();
    ~TModalSeamScope();
    TModalSeamScope(const TModalSeamScope&) = delete;
    TModalSeamScope& operator=(const TModalSeamScope&) = delete;

    TScriptedModalSeam& Seam() { return *seam_; }
    TScriptedModalSeam* operator->() { return seam_.get(); }

private:
    std::shared_ptr<TScriptedModalSeam> seam_;
    std::shared_ptr<IModalSeam> previous_;
};
