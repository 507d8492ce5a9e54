#pragma once

#include <QPoint>
#include <memory>

#include "shell/controls/fmDlgOkCancelHelp.h"

class QLabel;
class QLineEdit;
class QToolButton;
class TkwEdit;
class TkwGradient;
class TkwHyperLabel;
class TkwLabel;
class TSenhaPlaceholder;
class TUsuarios;

// "Acesso ao Sistema": the operator's code and password, three tries. A successful logon
// positions the global users module on the operator and completes this run's mon_attachments row.
class TfrmDlgLogon : public TfrmDlgOkCancelHelp {
    Q_OBJECT
public:
    // attachmentId: this run's row of mon_attachments.
    explicit TfrmDlgLogon(int attachmentId = 0, QWidget* parent = nullptr);
    ~TfrmDlgLogon() override;

    // Shows the dialog modally; true when the logon succeeded.
    static bool Execute(int attachmentId);

    // The two links show from major version 8 on, or in edition 4.
    static bool LinksVisiveis(int versaoMaior, int codCliente);
    // The key sequence that opens the edition chooser (station setting, same default as before).
    static QString SequenciaEscolhaCliente();

    // Opens the private module on the typed code; ESecurityError for an inactive user.
    bool edtCodigoExit();
    void btnOkClick();
    void hypAlterarSenhaClick();
    void hypEsqueciSenhaClick();
    void FindUsuario();
    bool FormKeyDown(QKeyEvent& event) override;

    int Tentativas() const { return tentativas_; }
    TUsuarios& UsuarioDigitado() { return *usuarios_; }

    TkwEdit* edtCodigo;
    QToolButton* spdFindUsuario;
    TkwEdit* edtNomeUsuario;
    QLineEdit* edtSenha;
    TkwHyperLabel* hypAlterarSenha;
    TkwHyperLabel* hypEsqueciSenha;
    QWidget* pnlFotoUsuario;
    QLabel* imgFotoUsuario;
    TkwLabel* lblTituloLogon;
    TkwGradient* mggTitulo;
    QWidget* shpForm;
    QLabel* imgFundo;
    QLabel* lblNomeAplicativo;
    QLabel* lblSuporte;
    TSenhaPlaceholder* senhaPlaceholder;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MostrarFoto();
    void HabilitarLinks(bool enabled);
    void CompletarInstancia();
    void GuardarNovaSenha(const QString& novaSenha);

    std::unique_ptr<TUsuarios> usuarios_;
    int attachmentId_;
    bool exibida_ = false;
    int tentativas_ = 1;
    QString teclas_;
    QPoint dragStart_;
};
