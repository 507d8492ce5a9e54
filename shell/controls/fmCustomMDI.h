#pragma once

#include <QWidget>

#include "shell/controls/KeyboardRules.h"

// The base of the MDI child windows: white, Tahoma 8 pt, key preview on (Enter moves to the next
// control when the shop enables it), and it frees itself when closed.
class TfrmCustomMDI : public QWidget, public IFormKeys {
    Q_OBJECT
public:
    explicit TfrmCustomMDI(QWidget* parent = nullptr);

    bool KeyPreview() const override { return keyPreview_; }
    void SetKeyPreview(bool value) { keyPreview_ = value; }
    bool FormKeyDown(QKeyEvent& event) override;

protected:
    // Hook for descendants that must act on closing; the window is freed afterwards.
    virtual void FormClose() {}
    void closeEvent(QCloseEvent* event) override;

private:
    bool keyPreview_ = true;
};
