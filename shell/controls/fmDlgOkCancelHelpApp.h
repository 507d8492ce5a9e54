#pragma once

#include "shell/controls/fmDlgOkCancelHelp.h"

class QLabel;
class TkwLabel;

// The OK/Cancel/Help dialog with the product header band across the top.
class TfrmDlgOkCancelHelpApp : public TfrmDlgOkCancelHelp {
    Q_OBJECT
public:
    explicit TfrmDlgOkCancelHelpApp(QWidget* parent = nullptr);

    // Fills the header: product name and version, the application icon, the band's colour.
    // Runs once, before the dialog is first shown, so descendants' overrides take part.
    virtual void ShowAppInfo();

    QWidget* shpMain;
    QLabel* imgAppIcon;
    TkwLabel* lblProductName;
    TkwLabel* lblAppDescription;
    QWidget* shpBehind;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool appInfoShown_ = false;
};
