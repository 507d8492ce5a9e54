#pragma once

#include "shell/controls/fmDlgOkCancelHelpApp.h"

class TkwLabel;
class TMemoMaiusculo;

// Asks the reason for deleting an item of an order.
class TfrmDlgObterMotivo : public TfrmDlgOkCancelHelpApp {
    Q_OBJECT
public:
    explicit TfrmDlgObterMotivo(QWidget* parent = nullptr);

    // True on OK, with the memo's text in `motivo` (emptied first); a caption not blank replaces
    // the dialog's own.
    static bool Execute(QString& motivo, const QString& caption = QString());

    // Ok: a reason of 10 to 80 characters, then a confirmation.
    void btnOkClick();

    TkwLabel* lblMotivo;
    TMemoMaiusculo* memMotivo;
};

// A reason of 10 to 80 characters, line breaks counted; else the validation error.
void ValidarTamanhoMotivo(const QString& motivo);
