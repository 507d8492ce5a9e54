#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QStyledItemDelegate>

class QPainter;
class QRect;
class QString;

// Paints the text cells of a read-only grid, one line each: the row's panel as the style draws it,
// the text placed by its alignment in the margins the style keeps, cut with "..." only when it
// does not fit. Plain Latin text (the shop's names, plates, numbers and dates) goes straight from
// the font's glyphs to the painter, with the font's kerning, without the general text engine: a
// page of a grid paints hundreds of cells. Cells with an icon or a check box are left to the
// standard painting. Descendants change the colours through initStyleOption, as with the standard
// delegate, or paint the cell themselves with DrawCellText.
class TSearchCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TSearchCellDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // The grid model answers only a cell's text and its alignment: those two are read, not the five
    // roles it never holds. Other models are read as the standard delegate reads them.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

    // One line of `text` in `area` with the painter's pen: left, right or centred as `alignment`
    // says, centred from top to bottom.
    void DrawCellText(QPainter& painter, const QRect& area, Qt::Alignment alignment, const QString& text,
                      const QFont& font) const;

private:
    int RawFontSlot(const QFont& font) const;

    // A grid paints with one or two fonts (bold for some rows): the last two are kept, each with
    // a line of glyphs that every cell fills with its own.
    mutable QFont fonts_[2];
    mutable QRawFont raw_[2];
    mutable QGlyphRun runs_[2];
    mutable int next_ = 0;
};
