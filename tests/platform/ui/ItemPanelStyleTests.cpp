/*
 * Checks that the shared TItemPanelStyle paints item view panels exactly as the application's
 * style does, while skipping those that would leave no mark. Each case is painted as a cell and as
 * a row by both styles, on pages of the same colour. The prediction of PanelIsEmpty, the two
 * pictures and an unpainted page must all agree.
 */
#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ItemPanelStyle.h"

namespace {

// The panel as `style` paints it on a grey page.
QImage Panel(const QStyle& style, QStyle::PrimitiveElement element, const QStyleOptionViewItem& option)
{
    QImage page(80, 24, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without the fill the comparisons would mean nothing.
    page.fill(QColor(200, 210, 220));
    QPainter painter(&page);
    style.drawPrimitive(element, &option, &painter, nullptr);
    return page;
}

}  // namespace

// Row and cell panels of every state look as the style's own: those skipped leave the page as the
// style's own leaves it, and those drawn are drawn.
TEST(ItemPanelStyle, EveryPanelLooksAsTheStylesOwn)
{
    // Cell and row have separate flags because the same option can mark one and not the other.
    struct Case {
        const char* what;
        QStyle::State state;
        QStyleOptionViewItem::ViewItemFeatures features;
        QBrush background;
        bool cellSkipped;
        bool rowSkipped;
    };
    const QStyle::State enabled = QStyle::State_Enabled | QStyle::State_Active;
    // Selection draws both panels. An alternate row draws only the row panel, and a background
    // brush only the cell panel. Focus, mouse and window state alone draw nothing.
    const Case cases[] = {
        {"plain", enabled, {}, QBrush(), true, true},
        {"focused", enabled | QStyle::State_HasFocus, {}, QBrush(), true, true},
        {"under the mouse", enabled | QStyle::State_MouseOver, {}, QBrush(), true, true},
        {"inactive window", QStyle::State_Enabled, {}, QBrush(), true, true},
        {"disabled", QStyle::State_None, {}, QBrush(), true, true},
        {"selected", enabled | QStyle::State_Selected, {}, QBrush(), false, false},
        {"selected, inactive window", QStyle::State_Enabled | QStyle::State_Selected, {}, QBrush(), false, false},
        {"alternate row", enabled, QStyleOptionViewItem::Alternate, QBrush(), true, false},
        {"own background", enabled, {}, QBrush(QColor(255, 255, 160)), false, true},
    };
    const QStyle& own = *QApplication::style();
    const QStyle& skipping = *TItemPanelStyle::Shared();
    // Same size, format and colour as the page in Panel, since images are compared whole.
    QImage untouched(80, 24, QImage::Format_ARGB32_Premultiplied);
    untouched.fill(QColor(200, 210, 220));
    for (const Case& c : cases)
        for (const auto element : {QStyle::PE_PanelItemViewItem, QStyle::PE_PanelItemViewRow}) {
            SCOPED_TRACE(std::string(c.what) + (element == QStyle::PE_PanelItemViewRow ? ", row" : ", cell"));
            QStyleOptionViewItem option;
            option.rect = QRect(4, 3, 60, 18);
            option.state = c.state;
            option.features = c.features;
            option.backgroundBrush = c.background;
            option.palette = QApplication::palette();
            option.showDecorationSelected = true;
            const bool skipped = element == QStyle::PE_PanelItemViewRow ? c.rowSkipped : c.cellSkipped;
            EXPECT_EQ(TItemPanelStyle::PanelIsEmpty(element, &option), skipped);
            const QImage expected = Panel(own, element, option);
            // Exact equality is required, with no tolerance for shades.
            EXPECT_EQ(Panel(skipping, element, option), expected);
            // Tests the table itself against the application's style: a panel marked as skipped
            // must really leave the page unchanged, and one marked as drawn must change it.
            EXPECT_EQ(expected == untouched, skipped);
        }
}
