/*
 * Builds a modal dialog with three buttons and turns the button pressed into a number for the
 * caller. Two of the buttons close with the same mrOk, so each also raises its own flag in the
 * dialog, and Execute reads the flags once ShowModal has returned. The Ok, Cancel and Help buttons
 * of the base dialog are hidden, which leaves the three buttons made here as the visible choices.
 */
#include "orders/forms/fmDlgMsgVeiculoNaoCadastrado.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/ui/ModalResult.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwLabel.h"

namespace {

// The modal result given here is what Execute gets back from ShowModal, so a button meant to carry
// a choice needs mrOk.
TkwButton* Botao(QWidget* parent, const char* name, const QString& caption, int resultado)
{
    auto* botao = new TkwButton(caption, parent);
    botao->setObjectName(QString::fromLatin1(name));
    botao->SetModalResult(resultado);
    botao->setMinimumWidth(170);
    botao->setFixedHeight(25);
    return botao;
}

}  // namespace

TfrmDlgMsgVeiculoNaoCadastrado::TfrmDlgMsgVeiculoNaoCadastrado(QWidget* parent) : TfrmDlgOkCancelHelpApp(parent)
{
    setObjectName(QStringLiteral("frmDlgMsgVeiculoNaoCadastrado"));
    setWindowTitle(QString::fromUtf8("Veículo não cadastrado"));
    btnOk->hide();
    btnCancela->hide();
    btnAjuda->hide();

    lblTitulo = new TkwLabel(QString::fromUtf8("Veículo não cadastrado!"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont negrito = lblTitulo->font();
    negrito.setBold(true);
    lblTitulo->setFont(negrito);
    imgIcone = new QLabel(this);
    imgIcone->setObjectName(QStringLiteral("imgIcone"));
    imgIcone->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    lblMensagem = new TkwLabel(QString::fromUtf8("Não foi informado nenhuma placa de veículo. O que deseja fazer?\n\n"
                                                 "1. Cadastrar um novo veículo \n"
                                                 "2. Usar o veículo temporário \n"
                                                 "3. Cancelar e tentar novamente"),
                               this);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    btnCadastrar = Botao(this, "btnCadastrar", QString::fromUtf8("&1. Cadastrar Veículo"), mrOk);
    btnTemporario = Botao(this, "btnTemporario", QString::fromUtf8("&2. Usar Veículo Temporário"), mrOk);
    btnCancelar = Botao(this, "btnCancelar", QStringLiteral("&3. Cancelar"), mrCancel);
    btnCancelar->SetCancel(true);
    // mrOk alone can't tell registering from the temporary vehicle; these flags do.
    connect(btnCadastrar, &TkwButton::clicked, this, [this] { Cadastrar = true; });
    connect(btnTemporario, &TkwButton::clicked, this, [this] { Temporario = true; });

    auto* texto = new QVBoxLayout;
    texto->addWidget(lblTitulo);
    texto->addWidget(lblMensagem);
    auto* corpo = new QHBoxLayout;
    corpo->addWidget(imgIcone, 0, Qt::AlignTop);
    corpo->addLayout(texto, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnCadastrar);
    botoes->addWidget(btnTemporario);
    botoes->addWidget(btnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 42 + 12, 16, 10);
    layout->addLayout(corpo, 1);
    layout->addLayout(botoes);
    // Takes the larger of the layout's hint and 520 x 240 in each direction: a hint of 600 x 200
    // gives 600 x 240, so longer captions are not cut.
    setMinimumSize(minimumSizeHint().expandedTo(QSize(520, 240)));
    resize(minimumSize());

    QWidget::setTabOrder(btnCadastrar, btnTemporario);
    QWidget::setTabOrder(btnTemporario, btnCancelar);
    btnCadastrar->setFocus();
}

bool TfrmDlgMsgVeiculoNaoCadastrado::Execute(int& opcao)
{
    TfrmDlgMsgVeiculoNaoCadastrado dialog;
    if (dialog.ShowModal() != mrOk)
        return false;
    // The number is written only under a raised flag: a click on btnTemporario leaves Cadastrar
    // false and gives 2.
    if (dialog.Cadastrar)
        opcao = 1;
    else if (dialog.Temporario)
        opcao = 2;
    return true;
}

REGISTER_SCREEN(TfrmDlgMsgVeiculoNaoCadastrado);
