#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <gtest/gtest.h>

#include "shell/search/SearchCellDelegate.h"

namespace {

class CellPainter : public TSearchCellDelegate {
public:
    using TSearchCellDelegate::DrawCellText;
};

// The smallest rectangle holding every pixel that is not the white page.
QRect Ink(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// A cell's text lands where the standard text drawing puts it (left, right or centred, centred
// from top to bottom, in the row's bold font too), and one too long for its cell is cut with "..."
// as the standard drawing cuts it.
TEST(SearchCellDelegate, ACellsTextLandsWhereTheStandardDrawingPutsIt)
{
    const struct {
        const char* name;
        QString text;
        Qt::Alignment alignment;
        bool bold;
    } cases[] = {
        {"a name on the left", QStringLiteral("PASTILHA DE FREIO"), Qt::AlignLeft, false},
        {"a value on the right", QStringLiteral("1.234,56"), Qt::AlignRight, false},
        {"a plate centred", QStringLiteral("ABC1234"), Qt::AlignHCenter, false},
        {"accents and an apostrophe in bold", QStringLiteral("JOSÉ D'ÁVILA PEÇAS"), Qt::AlignLeft, true},
        {"too long for the cell", QStringLiteral("AUTO PEÇAS E SERVIÇOS DE FUNILARIA E PINTURA LTDA"), Qt::AlignLeft,
         false},
    };
    const QRect area(10, 3, 150, 18);
    CellPainter cells;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFont font;
        font.setBold(c.bold);
        QImage ours(200, 24, QImage::Format_RGB32), standard(200, 24, QImage::Format_RGB32);
        ours.fill(Qt::white);
        standard.fill(Qt::white);
        {
            QPainter painter(&ours);
            painter.setPen(Qt::black);
            cells.DrawCellText(painter, area, c.alignment, c.text, font);
        }
        {
            QPainter painter(&standard);
            painter.setPen(Qt::black);
            painter.setFont(font);
            painter.drawText(area, Qt::TextSingleLine | c.alignment | Qt::AlignVCenter,
                             QFontMetrics(font).elidedText(c.text, Qt::ElideRight, area.width()));
        }
        const QRect inkOurs = Ink(ours), inkStandard = Ink(standard);
        ASSERT_FALSE(inkStandard.isEmpty());
        EXPECT_NEAR(inkOurs.left(), inkStandard.left(), 1);
        EXPECT_NEAR(inkOurs.right(), inkStandard.right(), 1);
        EXPECT_NEAR(inkOurs.top(), inkStandard.top(), 1);
        EXPECT_NEAR(inkOurs.bottom(), inkStandard.bottom(), 1);
    }
}

}  // namespace
