#pragma once

#include "shell/controls/fmDlgGeneric.h"

class TkwButton;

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
};
