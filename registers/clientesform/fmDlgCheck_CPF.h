#pragma once

#include "shell/controls/fmDlgOkCancelHelp.h"

class QLabel;
class TkwEdit;

// Asks for a CPF whose situation the quote and service-order forms then look up. An empty CPF or
// a valid one closes with OK; the caller reads edtCPF.
class TfrmDlgCheck_CPF : public TfrmDlgOkCancelHelp {
    Q_OBJECT
public:
    explicit TfrmDlgCheck_CPF(QWidget* parent = nullptr);

    // True on OK, with the typed CPF.
    static bool Execute(QString& cpf);

    QLabel* lblTexto;
    TkwEdit* edtCPF;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OkClick();
};
