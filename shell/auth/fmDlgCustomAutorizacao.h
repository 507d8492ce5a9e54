#pragma once

#include <memory>

#include "shell/controls/fmDlgOkCancelHelp.h"

class QLabel;
class QLineEdit;
class QToolButton;
class TkwEdit;
class TSenhaPlaceholder;
class TUsuarios;

// "Autorizar operação": someone holding the access right on a program code types code and
// password so that an operation goes ahead on his authority.
class TfrmDlgCustomAutorizacao : public TfrmDlgOkCancelHelp {
    Q_OBJECT
public:
    explicit TfrmDlgCustomAutorizacao(QWidget* parent = nullptr);
    ~TfrmDlgCustomAutorizacao() override;

    // The program code the authorizer must hold the access right on.
    void SetPermissaoNecessaria(const QString& codigo) { permissao_ = codigo; }
    // Hides the message panel and makes the window shorter by its height.
    void EsconderMensagem();

    // Opens the private users module on the typed code; raises ESecurityError for an inactive user.
    // False when no user has that code.
    bool edtCodigoExit();
    void btnOkClick();
    void FindUsuario();
    bool FormKeyDown(QKeyEvent& event) override;

    TUsuarios& Usuarios() { return *usuarios_; }

    QWidget* pnlTitulo;
    QWidget* pnlMsg;
    QLabel* lblMsg;
    QWidget* pnlCredenciais;
    QLineEdit* edtPermissaoNecessaria;
    TkwEdit* edtCodigo;
    QToolButton* spdFindUsuario;
    QLabel* lblNomeUsuario;
    QLineEdit* edtSenha;
    TSenhaPlaceholder* senhaPlaceholder;

protected:
    // The vertical room taken above the title panel (the header band of descendants).
    void LayoutPanels(int top);

private:
    void RecusarSenha(const QString& mensagem, const QString& log);

    std::unique_ptr<TUsuarios> usuarios_;
    QString permissao_;
};
