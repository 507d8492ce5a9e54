#pragma once

#include <functional>

#include "shell/controls/fmDlgGeneric.h"

class QLabel;
class QProgressBar;
class TkwButton;
class TfrmDlgStatus;

using TStatusCancelHandler = std::function<void(TfrmDlgStatus& sender)>;

// A please-wait window without a title bar, shown non-modally while the caller works on the
// main thread: a message, an optional progress bar and an optional "Interromper" button.
class TfrmDlgStatus : public TfrmDlgGeneric {
    Q_OBJECT
public:
    explicit TfrmDlgStatus(QWidget* parent = nullptr);

    // Sets the message and repaints it at once: the caller is busy and the next paint is far.
    void SetMessage(const QString& text);
    // Hides and frees a status window; none is ignored.
    static void CloseDialog(TfrmDlgStatus* dialog);

    QWidget* Panel1;
    QLabel* Label1;
    QProgressBar* pbStatus;
    TkwButton* btnCancelar;

protected:
    // Esc does not hide the window: it ends with the work it stands for.
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend TfrmDlgStatus* ShowStatusDialog(const QString&, bool, int, TStatusCancelHandler);
    TStatusCancelHandler onCancel_;
};

// Creates, shows and returns a status window; end it with TfrmDlgStatus::CloseDialog.
TfrmDlgStatus* ShowStatusDialog(const QString& message, bool showProgress = false, int max = 100,
                                TStatusCancelHandler onCancel = nullptr);
