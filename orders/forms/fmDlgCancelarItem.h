#pragma once

#include "shell/controls/fmDlgOkCancelHelpApp.h"

class TkwEdit;
class TkwLabel;
class TMemoMaiusculo;

// Asks the number of the item to cancel and, when the caller wants it, the reason.
class TfrmDlgCancelarItem : public TfrmDlgOkCancelHelpApp {
    Q_OBJECT
public:
    explicit TfrmDlgCancelarItem(QWidget* parent = nullptr);

    // True on OK, with the item number and the memo's text (the reason emptied first).
    static bool Execute(int& numItem, QString& motivo, int maxItem, bool pedirMotivo);

    // Shows or hides the reason and sizes the dialog to match.
    void Preparar(int maxItem, bool pedirMotivo);
    // Ok: the item number within 1..highest, the reason's length when asked, then a confirmation.
    void btnOkClick();

    TkwLabel* lblNumItem;
    TkwEdit* edtNumItem;
    TkwLabel* lblMotivo;
    TMemoMaiusculo* memMotivo;

private:
    int maxItem_ = 0;
    bool pedirMotivo_ = true;
};
