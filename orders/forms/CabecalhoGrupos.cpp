#include "orders/forms/CabecalhoGrupos.h"

#include <QPainter>
#include <QStyleOptionHeader>

TCabecalhoGrupos::TCabecalhoGrupos(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
}

void TCabecalhoGrupos::Agrupar(const QString& titulo, int primeira, int ultima)
{
    if (primeira < 0 || ultima < primeira)
        return;
    grupos_.push_back({titulo, primeira, ultima});
    updateGeometry();
    viewport()->update();
}

const TCabecalhoGrupos::TGrupo* TCabecalhoGrupos::GrupoDe(int coluna) const
{
    for (const TGrupo& grupo : grupos_)
        if (coluna >= grupo.Primeira && coluna <= grupo.Ultima)
            return &grupo;
    return nullptr;
}

QString TCabecalhoGrupos::Grupo(int coluna) const
{
    const TGrupo* grupo = GrupoDe(coluna);
    return grupo ? grupo->Titulo : QString();
}

QSize TCabecalhoGrupos::sizeHint() const
{
    QSize tamanho = QHeaderView::sizeHint();
    // A second row of titles for the groups.
    if (!grupos_.empty())
        tamanho.setHeight(tamanho.height() * 2);
    return tamanho;
}

void TCabecalhoGrupos::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const TGrupo* grupo = GrupoDe(logicalIndex);
    if (!grupo) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    const int metade = rect.height() / 2;
    const QRect titulo(rect.left(), rect.top() + metade, rect.width(), rect.height() - metade);
    QHeaderView::paintSection(painter, titulo, logicalIndex);
    // The group's band runs over all its columns; each column paints its own share of it.
    const int esquerda = sectionViewportPosition(grupo->Primeira);
    const int direita = sectionViewportPosition(grupo->Ultima) + sectionSize(grupo->Ultima);
    QStyleOptionHeader opcao;
    initStyleOption(&opcao);
    opcao.rect = QRect(esquerda, rect.top(), direita - esquerda, metade);
    opcao.text = grupo->Titulo;
    opcao.textAlignment = Qt::AlignCenter;
    opcao.position = QStyleOptionHeader::Middle;
    opcao.section = logicalIndex;
    opcao.sortIndicator = QStyleOptionHeader::None;
    painter->save();
    painter->setClipRect(QRect(rect.left(), rect.top(), rect.width(), metade));
    style()->drawControl(QStyle::CE_Header, &opcao, painter, this);
    painter->restore();
}
