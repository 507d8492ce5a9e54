/*
 * Paints grid cells by the shortest route that gives the right picture. paint fills a copy of the
 * option through initStyleOption, hands cells with icons, check boxes or several lines to the
 * standard delegate, and draws the rest itself: panel, text, focus frame. DrawCellText places
 * glyphs directly when the text is plain and fits, and otherwise falls back to the painter's own
 * text drawing. The raw fonts and glyph runs are kept between cells in mutable members that
 * RawFontSlot manages.
 */
#include "shell/search/SearchCellDelegate.h"

#include <QApplication>
#include <QBrush>
#include <QChar>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStyle>
#include <QVarLengthArray>
#include <QVariant>
#include <algorithm>

#include "platform/data/DataSetTableModel.h"
#include "platform/ui/ItemPanelStyle.h"

namespace {

// Letters up to Latin Extended-B and no control characters: one glyph per letter, nothing to shape.
bool PlainText(const QString& text)
{
    for (const QChar letter : text)
        if (letter.unicode() < 0x20 || letter.unicode() >= 0x250)
            return false;
    return true;
}

}  // namespace

TSearchCellDelegate::TSearchCellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Returns the slot holding the raw font for `font`, building it when neither slot matches. The
// slots are refilled in turn, so a third font replaces the one built first, even if that one was
// used last. An invalid raw font never matches and is built again on each call.
int TSearchCellDelegate::RawFontSlot(const QFont& font) const
{
    for (int i = 0; i < 2; ++i)
        if (raw_[i].isValid() && fonts_[i] == font)
            return i;
    const int i = next_;
    next_ = 1 - next_;
    fonts_[i] = font;
    raw_[i] = QRawFont::fromFont(font);
    runs_[i] = QGlyphRun();
    runs_[i].setRawFont(raw_[i]);
    return i;
}

void TSearchCellDelegate::DrawCellText(QPainter& painter, const QRect& area, Qt::Alignment alignment,
                                       const QString& text, const QFont& font) const
{
    if (text.isEmpty() || area.width() <= 0)
        return;
    if (PlainText(text)) {
        // A cell's glyphs and their places stay on the stack: a page paints hundreds of cells.
        const int slot = RawFontSlot(font);
        const QRawFont& raw = raw_[slot];
        // Goes in as the room in the array and comes back as the number of glyphs written.
        int count = static_cast<int>(text.size());
        QVarLengthArray<quint32, 64> glyphs(count);
        QVarLengthArray<QPointF, 64> positions(count);
        // Glyph 0 means the font lacks the letter. Such text takes the slower way below, where the
        // text engine can borrow the letter from another font.
        if (raw.isValid() && raw.glyphIndexesForChars(text.constData(), count, glyphs.data(), &count)
            && count == text.size() && std::find(glyphs.cbegin(), glyphs.cend(), 0u) == glyphs.cend()
            && raw.advancesForGlyphIndexes(glyphs.constData(), positions.data(), count,
                                           font.kerning() ? QRawFont::KernedAdvances : QRawFont::SeparateAdvances)) {
            // The advances become each glyph's place on the line.
            qreal width = 0;
            // Advances of 7, 5 and 6 become places 0, 7 and 12, and width ends at 18.
            for (QPointF& place : positions) {
                const qreal advance = place.x();
                place = QPointF(width, 0);
                width += advance;
            }
            if (width <= area.width()) {
                // For a width of 18 in an area 60 wide starting at 10, room is 42: x is 52 aligned
                // right, 31 centred and 10 otherwise.
                const qreal room = area.width() - width;
                const qreal x = area.left() + (alignment & Qt::AlignRight     ? room
                                               : alignment & Qt::AlignHCenter ? room / 2
                                                                              : 0);
                const qreal height = raw.ascent() + raw.descent();
                // With ascent 11, descent 3 and a cell 18 high at top 0, the baseline is at (18 -
                // 14) / 2 + 11 = 13.
                const qreal baseline = area.top() + (area.height() - height) / 2 + raw.ascent();
                QGlyphRun& line = runs_[slot];
                line.setRawData(glyphs.constData(), positions.constData(), count);
                painter.drawGlyphRun(QPointF(x, baseline), line);
                line.setRawData(nullptr, nullptr, 0);  // the arrays end here
                return;
            }
        }
    }
    // Text that is too wide, not plain, or without usable glyphs ends here; elidedText returns it
    // whole when it fits.
    const QFontMetrics metrics(font);
    painter.save();
    painter.setFont(font);
    painter.drawText(area, Qt::TextSingleLine | (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                     metrics.elidedText(text, Qt::ElideRight, area.width()));
    painter.restore();
}

void TSearchCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    if (!qobject_cast<const TDataSetTableModel*>(index.model())) {
        QStyledItemDelegate::initStyleOption(option, index);
        return;
    }
    // The base method is not called on this path, so what it would fill in and the painting needs
    // is set here.
    option->index = index;
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    if (alignment.isValid() && !alignment.isNull())
        option->displayAlignment = Qt::Alignment(alignment.toInt());
    const QVariant text = index.data(Qt::DisplayRole);
    // An empty field leaves the text as the view gave it and HasDisplay unset.
    if (text.isValid() && !text.isNull()) {
        option->features |= QStyleOptionViewItem::HasDisplay;
        option->text = displayText(text, option->locale);
    }
    option->backgroundBrush = QBrush();
    option->styleObject = nullptr;
}

void TSearchCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    // The call is virtual, so a descendant's colours are already in the copy when the cell is
    // painted.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    if (cell.features & (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator
                         | QStyleOptionViewItem::WrapText)
        || cell.text.contains(u'\n')) {
        // Gets the untouched option, because the standard paint calls initStyleOption itself.
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const auto paintText = [&] {
        if (cell.text.isEmpty())
            return;
        // The margin is taken off both sides: with 3, a cell 100 wide leaves 94 for its text.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QPalette::ColorGroup group = !(cell.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (cell.state & QStyle::State_Active) ? QPalette::Normal
                                                                                 : QPalette::Inactive;
        painter->setPen(
            cell.palette.color(group, cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        DrawCellText(*painter, cell.rect.adjusted(margin, 0, -margin, 0), cell.displayAlignment, cell.text, cell.font);
    };
    // Most cells are their letters only: no panel, no focus frame, and only the pen to give back.
    if (TItemPanelStyle::PanelIsEmpty(QStyle::PE_PanelItemViewItem, &cell) && !(cell.state & QStyle::State_HasFocus)) {
        // Restoring the pen is enough, as DrawCellText undoes whatever else it changes.
        const QPen pen = painter->pen();
        paintText();
        painter->setPen(pen);
        return;
    }
    painter->save();
    // The panel goes first, or it would cover the text.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);
    paintText();

    if (cell.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies only the part common to all style options, such as state and palette; the
        // rectangle is then replaced by the focus one.
        focus.QStyleOption::operator=(cell);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &cell, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup group = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        focus.backgroundColor = cell.palette.color(
            group, cell.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}
