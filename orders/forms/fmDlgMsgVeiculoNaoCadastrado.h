#pragma once

#include "shell/controls/fmDlgOkCancelHelpApp.h"

class QLabel;
class TkwButton;
class TkwLabel;

// The three ways on when a quote has no plate: register a vehicle, use the temporary one, or
// cancel and type again.
class TfrmDlgMsgVeiculoNaoCadastrado : public TfrmDlgOkCancelHelpApp {
    Q_OBJECT
public:
    explicit TfrmDlgMsgVeiculoNaoCadastrado(QWidget* parent = nullptr);

    // True on OK: `opcao` 1 to register a vehicle, 2 for the temporary vehicle; unchanged on cancel.
    static bool Execute(int& opcao);

    TkwLabel* lblTitulo;
    QLabel* imgIcone;
    TkwLabel* lblMensagem;
    TkwButton* btnCadastrar;
    TkwButton* btnTemporario;
    TkwButton* btnCancelar;
    bool Cadastrar = false;
    bool Temporario = false;
};
