#pragma once

#include <memory>

#include "shell/controls/fmDlgOkCancelHelpApp.h"

class QLineEdit;
class QToolButton;
class TkwEdit;
class IVendedorSenha;

// "Senha do Vendedor/Recepcionista": a salesperson or receptionist gives code and password.
class TfrmDlgPedeSenhaVendedor : public TfrmDlgOkCancelHelpApp {
    Q_OBJECT
public:
    explicit TfrmDlgPedeSenhaVendedor(QWidget* parent = nullptr);
    ~TfrmDlgPedeSenhaVendedor() override;

    // True on OK with the code and the name of the salesperson whose password was checked.
    // The name, when given, is emptied first and the code set to 0.
    static bool Execute(int& codigo, QString* nome = nullptr);

    // Opens the salesperson of the typed code; raises ERecNotFoundError when there is none.
    void edtCodVendedorExit();
    void btnOkClick();
    void FindVendedor();
    bool FormKeyDown(QKeyEvent& event) override;

    TkwEdit* edtCodVendedor;
    QToolButton* spdFindVendedor;
    TkwEdit* edtNomeVendedor;
    QLineEdit* edtSenha;

private:
    bool AbrirVendedor();

    // Made on first use.
    std::unique_ptr<IVendedorSenha> vendedores_;
};
