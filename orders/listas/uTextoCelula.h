#pragma once

#include <QFont>
#include <QRawFont>
#include <Qt>

class QPainter;
class QRect;
class QString;

// Draws the one-line text of a grid cell, cut with "..." when it does not fit. Plain Latin text (the
// shop's names, plates, numbers and dates) goes straight from the font's glyphs to the painter, with
// the font's kerning, without the general text engine: a page of the list paints hundreds of cells.
// Any other text takes the painter's own text drawing.
class TTextoCelula {
public:
    void Desenhar(QPainter& painter, const QRect& area, Qt::Alignment alinhamento, const QString& texto,
                  const QFont& fonte);

private:
    const QRawFont& FonteCrua(const QFont& fonte);

    // The grid paints with one or two fonts (bold for some rows): the last two are kept.
    QFont fontes_[2];
    QRawFont crus_[2];
    int proxima_ = 0;
};
