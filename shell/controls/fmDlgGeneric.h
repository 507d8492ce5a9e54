#pragma once

#include <QDialog>

#include "shell/controls/KeyboardRules.h"

// The base of every dialog: dialog border, centred, Tahoma 8 pt, 428 x 255. Its buttons answer
// Enter and Esc (TkwButton's default and cancel rules); with key preview on, Enter moves to the
// next control when the shop enables it. Esc leaves as Cancel also when no cancel button shows.
class TfrmDlgGeneric : public QDialog, public IFormKeys {
    Q_OBJECT
public:
    explicit TfrmDlgGeneric(QWidget* parent = nullptr);

    bool KeyPreview() const override { return keyPreview_; }
    void SetKeyPreview(bool value) { keyPreview_ = value; }

    // Shows the dialog modally through the modal seam; returns its modal result.
    int ShowModal();
    int ModalResult() const;
    // Outside a button click: ends the modal dialog when the result is not mrNone.
    void SetModalResult(int result);

    // Enter as Tab: Enter, Enter-as-Tab on, focused control neither memo nor grid.
    bool FormKeyDown(QKeyEvent& event) override;

public slots:
    // The platform's closing (title bar, reject()) ends as Cancel, as the buttons do.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool keyPreview_ = false;
};
