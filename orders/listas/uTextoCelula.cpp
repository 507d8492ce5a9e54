#include "orders/listas/uTextoCelula.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QString>

namespace {

// Letters up to Latin Extended-B and no control characters: one glyph per letter, nothing to shape.
bool TextoSimples(const QString& texto)
{
    for (const QChar letra : texto)
        if (letra.unicode() < 0x20 || letra.unicode() >= 0x250)
            return false;
    return true;
}

}  // namespace

const QRawFont& TTextoCelula::FonteCrua(const QFont& fonte)
{
    for (int i = 0; i < 2; ++i)
        if (crus_[i].isValid() && fontes_[i] == fonte)
            return crus_[i];
    const int i = proxima_;
    proxima_ = 1 - proxima_;
    fontes_[i] = fonte;
    crus_[i] = QRawFont::fromFont(fonte);
    return crus_[i];
}

void TTextoCelula::Desenhar(QPainter& painter, const QRect& area, Qt::Alignment alinhamento, const QString& texto,
                            const QFont& fonte)
{
    if (texto.isEmpty() || area.width() <= 0)
        return;
    if (TextoSimples(texto)) {
        const QRawFont& crua = FonteCrua(fonte);
        QList<quint32> glifos = crua.isValid() ? crua.glyphIndexesForString(texto) : QList<quint32>();
        if (glifos.size() == texto.size() && !glifos.contains(0u)) {
            const QList<QPointF> avancos = crua.advancesForGlyphIndexes(
                glifos, fonte.kerning() ? QRawFont::KernedAdvances : QRawFont::SeparateAdvances);
            QList<QPointF> posicoes;
            posicoes.reserve(glifos.size());
            qreal largura = 0;
            for (const QPointF& avanco : avancos) {
                posicoes.append(QPointF(largura, 0));
                largura += avanco.x();
            }
            if (largura <= area.width()) {
                const qreal sobra = area.width() - largura;
                const qreal x = area.left() + (alinhamento & Qt::AlignRight    ? sobra
                                               : alinhamento & Qt::AlignHCenter ? sobra / 2
                                                                                : 0);
                const qreal altura = crua.ascent() + crua.descent();
                const qreal base = area.top() + (area.height() - altura) / 2 + crua.ascent();
                QGlyphRun linha;
                linha.setRawFont(crua);
                linha.setGlyphIndexes(glifos);
                linha.setPositions(posicoes);
                painter.drawGlyphRun(QPointF(x, base), linha);
                return;
            }
        }
    }
    const QFontMetrics medidas(fonte);
    painter.setFont(fonte);
    painter.drawText(area, Qt::TextSingleLine | (alinhamento & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                     medidas.elidedText(texto, Qt::ElideRight, area.width()));
}
