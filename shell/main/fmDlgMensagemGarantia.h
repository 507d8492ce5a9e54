#pragma once

#include "shell/controls/fmDlgOkCancelHelp.h"

class QLabel;
class QPlainTextEdit;
class TkwGradient;

// Edits the warranty text printed on service orders (TABPARAM.ObsGarantia_OS).
class TfrmDlgMensagemGarantia : public TfrmDlgOkCancelHelp {
    Q_OBJECT
public:
    explicit TfrmDlgMensagemGarantia(QWidget* parent = nullptr);

    // Shows the company's text; on OK writes it and commits the shared transaction. A failed
    // write is rolled back and passed on.
    static void Execute();

    TkwGradient* kwGradient1;
    QLabel* lblTitulo;
    QPlainTextEdit* memGarantia;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
