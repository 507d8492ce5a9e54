#pragma once

#include <QString>

#include "core/email/SMTPData.h"
#include "shell/controls/fmDlgOkCancelHelpApp.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// "Enviar Email": recipient, subject, the HTML message and one attachment, sent through the account
// given. OK closes only after the message went out; a refused or failed send keeps what was typed.
class TfrmDlgEnviarEmail : public TfrmDlgOkCancelHelpApp {
    Q_OBJECT
public:
    explicit TfrmDlgEnviarEmail(const TSMTPData& conta = TSMTPData(), QWidget* parent = nullptr);
    TfrmDlgEnviarEmail(const TSMTPData& conta, const QString& destinatario, const QString& assunto,
                       const QString& mensagem, QWidget* parent = nullptr);

    void btnOkClick();
    void spdSelecionarArquivoClick();
    void spdVisualizarArquivoClick();

    QLabel* lblDestinatario;
    QLineEdit* edtDestinatario;
    QLabel* lblAssunto;
    QLineEdit* edtAssunto;
    QLabel* lblMensagem;
    QPlainTextEdit* memMensagem;
    QLabel* lblAnexo;
    QLineEdit* edtAnexo;
    QToolButton* spdSelecionarArquivo;
    QToolButton* spdVisualizarArquivo;

protected:
    const TSMTPData& Conta() const { return conta_; }

private:
    TSMTPData conta_;
};

// The same dialog as the order e-mail opens it: only the recipient and the attachment show; the
// subject and the message are sent as given.
class TfrmDlgEnviarEmailSimplificado : public TfrmDlgEnviarEmail {
    Q_OBJECT
public:
    explicit TfrmDlgEnviarEmailSimplificado(const TSMTPData& conta = TSMTPData(), QWidget* parent = nullptr);

    static void Execute(const TSMTPData& conta, const QString& assunto, const QString& corpo,
                        const QString& destinatario, const QString& anexo);
};
