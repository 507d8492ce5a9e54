/*
 * Assembles an order window from ready-made pieces. MontarMolduraPedido puts a title band, an
 * empty grid and an empty button row on the window, and the Criar functions return widgets for the
 * caller to place in them. The widgets are created under the window, so Qt deletes them with it.
 * The remaining functions are small helpers for guarded clicks, focus checks, date text and
 * messages.
 */
#include "orders/aprovacao/uJanelaPedido.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ib/IBSQL.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ModalSeam.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/BotaoPesquisaLupa.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwGradient.h"

TMolduraPedido MontarMolduraPedido(QWidget* janela, const QString& titulo)
{
    auto* faixa = new TkwGradient(janela);
    faixa->setObjectName(QStringLiteral("pnlTitulo"));
    faixa->SetOrientation(goVertical);
    faixa->SetColorA(QColor(0, 0, 255));
    faixa->SetColorB(QColor(211, 211, 211));
    faixa->setMinimumHeight(38);
    auto* lblTitulo = new QLabel(titulo, faixa);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont fonte = lblTitulo->font();
    fonte.setBold(true);
    fonte.setPointSize(12);
    lblTitulo->setFont(fonte);
    lblTitulo->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    auto* faixaLayout = new QHBoxLayout(faixa);
    faixaLayout->setContentsMargins(8, 4, 8, 4);
    faixaLayout->addWidget(lblTitulo);

    TMolduraPedido moldura;
    moldura.Campos = new QGridLayout;
    moldura.Campos->setContentsMargins(8, 8, 8, 0);
    moldura.Botoes = new QHBoxLayout;
    moldura.Botoes->setContentsMargins(8, 4, 8, 8);
    // This installs the window's layout, so the window must not have one yet: Qt does not replace
    // an existing layout.
    auto* layout = new QVBoxLayout(janela);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(faixa);
    // The stretch of 1 gives spare height to the fields, while the band and the buttons keep
    // theirs.
    layout->addLayout(moldura.Campos, 1);
    layout->addLayout(moldura.Botoes);
    return moldura;
}

TkwEdit* CriarEdtPedido(QWidget* janela)
{
    auto* edit = new TkwEdit(janela);
    edit->setObjectName(QStringLiteral("edtPedido"));
    edit->SetEditStyle(esInteger);
    edit->setText(QStringLiteral("000000"));
    // Nine digits at most, so the largest number, 999999999, still fits a 32-bit int.
    edit->setMaxLength(9);
    edit->setFixedWidth(90);
    return edit;
}

QToolButton* CriarBotaoPesquisa(QWidget* janela, const char* nome, const QString& dica)
{
    QToolButton* button = BotaoPesquisaLupa(janela, nome, dica);
    // These windows' Tab order passes through their search button.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QPlainTextEdit* CriarResumoPedido(QWidget* janela, const char* nome)
{
    auto* memo = new QPlainTextEdit(janela);
    memo->setObjectName(QLatin1String(nome));
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);
    // The selector keeps the silver off child widgets of other classes, such as scroll bars.
    memo->setStyleSheet(QStringLiteral("QPlainTextEdit { background: silver; }"));
    return memo;
}

TkwButton* CriarBotao(QWidget* janela, const char* nome, const QString& texto)
{
    auto* botao = new TkwButton(janela);
    botao->setObjectName(QLatin1String(nome));
    botao->setText(texto);
    botao->setMinimumSize(95, 25);
    return botao;
}

TkwButton* CriarBotaoFechar(QWidget* janela)
{
    TkwButton* botao = CriarBotao(janela, "btnFechar", QStringLiteral("Fechar"));
    botao->SetCancel(true);
    return botao;
}

void AoClicar(QAbstractButton* botao, QWidget* janela, const std::function<void()>& acao)
{
    // The window is the connection's context, so the action no longer runs once the window is
    // gone. The guard is there because an exception must not leave a Qt slot.
    QObject::connect(botao, &QAbstractButton::clicked, janela, [acao] { GuardedCall(acao); });
}

bool SaindoPara(const TkwButton* btnFechar)
{
    // Looks at the focus at the moment of the call, so the answer means something once the focus
    // has moved, not before.
    return QApplication::focusWidget() == btnFechar;
}

QString TextoDataPedido(const TIBXSQLVAR& campo)
{
    if (campo.IsNull())
        return QString();
    const QDateTime valor = campo.AsDateTime();
    // A time of exactly midnight counts as no time: 00:00 shows the date alone, 08:30 shows both.
    return valor.time() == QTime(0, 0) ? DateToStr(valor.date()) : DateTimeToStr(valor);
}

QString TituloPrograma()
{
    return QStringLiteral("Vendaria 12.0 - Sistema de Automação Comercial");
}

void MensagemPedido(const QString& texto)
{
    ShowMessageBox({TituloPrograma(), texto, QMessageBox::Information, QMessageBox::Ok});
}
