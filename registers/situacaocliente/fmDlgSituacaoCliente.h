#pragma once

#include "shell/controls/fmDlgGeneric.h"

class QLabel;
class TkwButton;

// "Situação do Cliente" when the client's credit check fails: the caller writes the message in
// lblCaption and the client in ClienteId; OK goes on, Cancel gives up and "Detalhes..." lists the
// client's open titles.
class TfrmDlgSituacaoCliente : public TfrmDlgGeneric {
    Q_OBJECT
public:
    explicit TfrmDlgSituacaoCliente(QWidget* parent = nullptr);

    int ClienteId = 0;
    QLabel* lblCaption;
    TkwButton* btnOk;
    TkwButton* btnCancelar;
    TkwButton* btnDetalhes;

private:
    void Detalhes();
};
