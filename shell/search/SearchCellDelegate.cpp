#include "shell/search/SearchCellDelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStyle>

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

const QRawFont& TSearchCellDelegate::RawFont(const QFont& font) const
{
    for (int i = 0; i < 2; ++i)
        if (raw_[i].isValid() && fonts_[i] == font)
            return raw_[i];
    const int i = next_;
    next_ = 1 - next_;
    fonts_[i] = font;
    raw_[i] = QRawFont::fromFont(font);
    return raw_[i];
}

void TSearchCellDelegate::DrawCellText(QPainter& painter, const QRect& area, Qt::Alignment alignment,
                                       const QString& text, const QFont& font) const
{
    if (text.isEmpty() || area.width() <= 0)
        return;
    if (PlainText(text)) {
        const QRawFont& raw = RawFont(font);
        QList<quint32> glyphs = raw.isValid() ? raw.glyphIndexesForString(text) : QList<quint32>();
        if (glyphs.size() == text.size() && !glyphs.contains(0u)) {
            const QList<QPointF> advances = raw.advancesForGlyphIndexes(
                glyphs, font.kerning() ? QRawFont::KernedAdvances : QRawFont::SeparateAdvances);
            QList<QPointF> positions;
            positions.reserve(glyphs.size());
            qreal width = 0;
            for (const QPointF& advance : advances) {
                positions.append(QPointF(width, 0));
                width += advance.x();
            }
            if (width <= area.width()) {
                const qreal room = area.width() - width;
                const qreal x = area.left() + (alignment & Qt::AlignRight     ? room
                                               : alignment & Qt::AlignHCenter ? room / 2
                                                                              : 0);
                const qreal height = raw.ascent() + raw.descent();
                const qreal baseline = area.top() + (area.height() - height) / 2 + raw.ascent();
                QGlyphRun line;
                line.setRawFont(raw);
                line.setGlyphIndexes(glyphs);
                line.setPositions(positions);
                painter.drawGlyphRun(QPointF(x, baseline), line);
                return;
            }
        }
    }
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.drawText(area, Qt::TextSingleLine | (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                     metrics.elidedText(text, Qt::ElideRight, area.width()));
}

void TSearchCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    if (cell.features & (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator
                         | QStyleOptionViewItem::WrapText)
        || cell.text.contains(u'\n')) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    painter->save();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);

    if (!cell.text.isEmpty()) {
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QPalette::ColorGroup group = !(cell.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (cell.state & QStyle::State_Active) ? QPalette::Normal
                                                                                 : QPalette::Inactive;
        painter->setPen(
            cell.palette.color(group, cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        DrawCellText(*painter, cell.rect.adjusted(margin, 0, -margin, 0), cell.displayAlignment, cell.text, cell.font);
    }

    if (cell.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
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
