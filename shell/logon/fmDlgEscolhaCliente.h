#pragma once

#include "shell/controls/fmDlgOkCancelHelpApp.h"

class QComboBox;

// "Personalização de Clientes": the customer edition of the installation (item index = edition).
class TfrmDlgEscolhaCliente : public TfrmDlgOkCancelHelpApp {
    Q_OBJECT
public:
    explicit TfrmDlgEscolhaCliente(QWidget* parent = nullptr);

    // True on OK with the chosen edition.
    static bool Execute(int& edicao);

    QComboBox* cboCliente;
};
