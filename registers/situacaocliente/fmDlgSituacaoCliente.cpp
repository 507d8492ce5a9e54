/*
 * Puts a warning about the client before the user and reports the choice through the modal results
 * of OK and Cancel. The details button carries no modal result: it opens a second modal dialog on
 * top and comes back here with the question still open.
 */
#include "registers/situacaocliente/fmDlgSituacaoCliente.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/ModalResult.h"
#include "platform/ui/ScreenCatalog.h"
#include "registers/situacaocliente/fmDlgDetalhesCliente.h"
#include "registers/situacaocliente/BotaoSituacao.h"
#include "shell/controls/kwButton.h"

TfrmDlgSituacaoCliente::TfrmDlgSituacaoCliente(QWidget* parent) : TfrmDlgGeneric(parent)
{
    setObjectName(QStringLiteral("frmDlgSituacaoCliente"));
    setWindowTitle(QCoreApplication::applicationName());
    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Situação do Cliente"), this);
    QFont font = titulo->font();
    font.setBold(true);
    titulo->setFont(font);
    layout->addWidget(titulo);
    lblCaption = new QLabel(this);
    // The message is written by the caller and can have any length, so it wraps within at least
    // 360 pixels.
    lblCaption->setWordWrap(true);
    lblCaption->setMinimumWidth(360);
    layout->addWidget(lblCaption, 1);
    auto* botoes = new QHBoxLayout();
    btnDetalhes = BotaoSituacao(QStringLiteral("Detalhes..."), this);
    btnOk = BotaoSituacao(QStringLiteral("OK"), this);
    btnCancelar = BotaoSituacao(QStringLiteral("Cancelar"), this);
    botoes->addWidget(btnDetalhes);
    botoes->addStretch(1);
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
    btnOk->SetModalResult(mrOk);
    btnOk->SetDefault(true);
    btnCancelar->SetModalResult(mrCancel);
    btnCancelar->SetCancel(true);
    connect(btnDetalhes, &QAbstractButton::clicked, this, &TfrmDlgSituacaoCliente::Detalhes);
    // btnDetalhes is created first and so comes first in the tab order; this puts the starting
    // focus on OK.
    btnOk->setFocus();
}

// ClienteId is read at the click, so it can be set any time after construction. The query is
// opened before the list is shown, and the list lives only for this call.
void TfrmDlgSituacaoCliente::Detalhes()
{
    TfrmDlgDetalhesCliente detalhes(this);
    detalhes.qryDados.ParamByName(QStringLiteral("acodcliente")).SetAsInteger(ClienteId);
    detalhes.qryDados.Open();
    detalhes.ShowModal();
    detalhes.qryDados.Close();
}

REGISTER_SCREEN_WITH("TfrmDlgSituacaoCliente", []() -> QWidget* {
    auto* dialog = new TfrmDlgSituacaoCliente();
    dialog->ClienteId = 1;
    dialog->lblCaption->setText(QStringLiteral("O cliente possui títulos em atraso."));
    return dialog;
});
