#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QStyleOptionFrame>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/ui/CachedPanelStyle.h"

namespace {

// The panel as `style` paints it at (x, y) on a grey page.
QImage Panel(const QStyle& style, const QStyleOptionFrame& option)
{
    QImage page(option.rect.right() + 6, option.rect.bottom() + 6, QImage::Format_ARGB32_Premultiplied);
    page.fill(QColor(200, 210, 220));
    QPainter painter(&page);
    style.drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, nullptr);
    return page;
}

// The largest difference of one colour channel between two images of one size.
int LargestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

}  // namespace

// Every look of the panel, kept or drawn for the first time, is the style's own, wherever it falls
// on the page; an edge smoothed over the page may differ by a shade.
TEST(CachedPanelStyle, EachLookIsTheStylesOwnFirstAndAgain)
{
    QPalette yellow = QApplication::palette();
    yellow.setColor(QPalette::Base, QColor(255, 255, 160));
    struct Case {
        const char* what;
        QRect rect;
        QStyle::State state;
        QPalette palette;
        int lineWidth;
    };
    const QStyle::State enabled = QStyle::State_Enabled;
    // After the first, each look differs from the first in one thing only.
    const Case cases[] = {
        {"plain", QRect(3, 4, 80, 22), enabled, QApplication::palette(), 1},
        {"focused", QRect(1, 2, 80, 22), enabled | QStyle::State_HasFocus, QApplication::palette(), 1},
        {"disabled", QRect(5, 5, 80, 22), QStyle::State_None, QApplication::palette(), 1},
        {"another base colour", QRect(2, 7, 80, 22), enabled, yellow, 1},
        {"no frame", QRect(2, 3, 80, 22), enabled, QApplication::palette(), 0},
        {"wider", QRect(2, 3, 942, 22), enabled, QApplication::palette(), 1},
    };
    const QStyle& own = *QApplication::style();
    const QStyle& cached = *TCachedPanelStyle::Shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStyleOptionFrame option;
        option.rect = c.rect;
        option.state = c.state;
        option.palette = c.palette;
        option.lineWidth = c.lineWidth;
        const QImage expected = Panel(own, option);
        const QImage first = Panel(cached, option);
        EXPECT_LE(LargestDifference(first, expected), 2);
        EXPECT_EQ(Panel(cached, option), first);
        option.rect.translate(7, 3);  // the same look elsewhere
        EXPECT_LE(LargestDifference(Panel(cached, option), Panel(own, option)), 2);
    }
}
