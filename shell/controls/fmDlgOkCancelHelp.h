#pragma once

#include <functional>

#include "shell/controls/fmDlgGeneric.h"

class TkwButton;
class TkwCustomEdit;

// A white dialog with "Ok", "Cancela" and "Ajuda" at the bottom right. Key preview is on:
// Ctrl+Enter clicks "Ok" (with any other modifiers), Esc clicks "Cancela".
class TfrmDlgOkCancelHelp : public TfrmDlgGeneric {
    Q_OBJECT
public:
    explicit TfrmDlgOkCancelHelp(QWidget* parent = nullptr);

    bool FormKeyDown(QKeyEvent& event) override;

    TkwButton* btnOk;
    TkwButton* btnCancela;
    TkwButton* btnAjuda;

protected:
    void resizeEvent(QResizeEvent* event) override;

    // Looks a typed code up when the user leaves its edit; skipped while the dialog closes or
    // "Cancela" takes the focus. An error is shown.
    void LookUpOnExit(TkwCustomEdit* edit, std::function<void()> lookUp);
    // Runs the handler of "Ok"; on an error it is shown and the dialog stays open.
    void GuardOkClick(std::function<void()> handler);
};
