/*
 * Draws the colour key of the purchase-request states and shows it in a small modal window. A
 * fixed table drives the frame: each entry becomes one grid row with a painted circle and its
 * name, and the dialog puts a close button under that frame. The dialog hands no result back to
 * its caller.
 */
#include "products/solicitacoes/fmDlgLegendasCoresSolicitacao.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/ModalSeam.h"
#include "platform/ui/ScreenCatalog.h"

TCirculoLegenda::TCirculoLegenda(const QColor& cor, bool ponto, QWidget* parent)
    : QWidget(parent), cor_(cor), ponto_(ponto)
{
    // Fixed at the 18 by 18 of sizeHint, so the grid layout cannot stretch the circle into an
    // oval.
    setFixedSize(sizeHint());
}

void TCirculoLegenda::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(64, 64, 64), 1));
    painter.setBrush(cor_);
    // Drawn one pixel in from each edge so the outline is not clipped: a 16 by 16 circle inside
    // the 18 by 18 widget.
    painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
    if (ponto_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        // QRect::center works in whole pixels and gives (8, 8) here; the added half makes (8.5,
        // 8.5), and the 2.5 radius a dot five pixels wide.
        painter.drawEllipse(rect().center() + QPointF(0.5, 0.5), 2.5, 2.5);
    }
}

TfmeSolicitacoesComprasLegenda::TfmeSolicitacoesComprasLegenda(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fmeSolicitacoesComprasLegenda"));
    // The order here is the order on screen. "Aberta" and "Pendente e Aberta" share one colour, so
    // the colour alone does not identify a state.
    const struct {
        const char* cor;
        bool ponto;
        const char* rotulo;
        const char* dica;
    } itens[] = {
        {"#EBEBEB", false, "Aberta", "Cor para Aberta (Fonte Normal/Preta)"},
        {"#FFB74A", false, "Em processo", "Cor para Em processo (Fonte Normal/Preta)"},
        {"#FF8080", false, "Cancelada", "Cor para Cancelada (Fonte Normal/Preta)"},
        {"#83E985", false, "Finalizada", "Cor para Finalizada (Fonte Normal/Preta)"},
        {"#EBEBEB", false, "Pendente e Aberta", "Cor para Pendente (Fonte Normal/Preta)"},
        {"#46A2E6", true, "Aprovada e Aberta", "Cor para Aprovada + Aberta (Fonte Negrito/Branca)"},
        {"#FFA851", true, "Aprovada e Em processo", "Cor para Aprovada + Em processo (Fonte Negrito/Branca)"},
        {"#35B578", true, "Aprovada e Finalizada", "Cor para Aprovada + Finalizada (Fonte Negrito/Branca)"},
        {"#F46060", true, "Recusada", "Cor para Recusada (Fonte Negrito/Branca)"}};
    auto* grade = new QGridLayout(this);
    int linha = 0;
    for (const auto& item : itens) {
        auto* circulo = new TCirculoLegenda(QColor(QString::fromLatin1(item.cor)), item.ponto, this);
        auto* rotulo = new QLabel(QString::fromUtf8(item.rotulo), this);
        circulo->setToolTip(QString::fromUtf8(item.dica));
        rotulo->setToolTip(QString::fromUtf8(item.dica));
        grade->addWidget(circulo, linha, 0);
        grade->addWidget(rotulo, linha, 1);
        // Both vectors grow together, so one index gives the circle and the label of the same row;
        // the widgets themselves belong to this frame.
        Circulos.push_back(circulo);
        Rotulos.push_back(rotulo);
        ++linha;
    }
    grade->setColumnStretch(1, 1);
}

TfrmDlgLegendasCoresSolicitacao::TfrmDlgLegendasCoresSolicitacao(QWidget* parent)
    : QDialog(parent), fmeLegenda(new TfmeSolicitacoesComprasLegenda(this)),
      btnFechar(new QPushButton(QStringLiteral("Fechar"), this))
{
    setObjectName(QStringLiteral("frmDlgLegendasCoresSolicitacao"));
    setWindowTitle(QStringLiteral("Cores"));
    // CustomizeWindowHint turns off the default title bar buttons, so each one wanted has to be
    // listed.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setDefault(true);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);  // Esc rejects as well
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fmeLegenda);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    btnFechar->setFocus();
}

void TfrmDlgLegendasCoresSolicitacao::Execute()
{
    TfrmDlgLegendasCoresSolicitacao dialog;
    ExecModal(dialog);
}

REGISTER_MODAL_SCREEN("TfrmDlgLegendasCoresSolicitacao", [] { TfrmDlgLegendasCoresSolicitacao::Execute(); });
