/*
 * Compares the search grid's own cell delegate with Qt's standard drawing, in three steps: where
 * the letters land, what is read from the model into the style option, and what a whole paint
 * leaves behind. Two small subclasses open protected methods of the delegate so that they can be
 * called without a view. Painting goes to white images in memory, whose pixels are then read back;
 * Ink finds the box the letters fill.
 */
#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QDate>
#include <QModelIndex>
#include <QStyleOptionViewItem>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <QStandardItemModel>
#include <QString>
#include <QStyle>
#include <gtest/gtest.h>

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataLink.h"
#include "platform/data/DataSetTableModel.h"
#include "shell/search/SearchCellDelegate.h"
#include "tests/support/MemoryPacket.h"

namespace {

// The using-declaration makes the protected DrawCellText public, so the text drawing can be run
// alone, without an index, a panel or a style.
class CellPainter : public TSearchCellDelegate {
public:
    using TSearchCellDelegate::DrawCellText;
};

// The smallest rectangle holding every pixel that is not the white page.
QRect Ink(const QImage& image)
{
    // A null rectangle united with another gives the other, so the first dark pixel starts the box
    // and later ones widen it. A blank page returns the null rectangle, for which isEmpty() is
    // true.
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
    // The area lies inside the 200 by 24 image with a margin on every side, so text that strays
    // out of its cell is still caught by Ink.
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
            // The block ends the painter before the image is measured. The standard drawing below
            // uses the same pen, font and area, so that only the way of drawing differs.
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
        // Without this check two blank images would agree, since both boxes would be null and the
        // four comparisons would pass.
        ASSERT_FALSE(inkStandard.isEmpty());
        // One pixel of difference is allowed on each edge: the two ways of drawing may round a
        // text position differently.
        EXPECT_NEAR(inkOurs.left(), inkStandard.left(), 1);
        EXPECT_NEAR(inkOurs.right(), inkStandard.right(), 1);
        EXPECT_NEAR(inkOurs.top(), inkStandard.top(), 1);
        EXPECT_NEAR(inkOurs.bottom(), inkStandard.bottom(), 1);
    }
}

}  // namespace

namespace {

// Reads the same index twice, once through the search delegate's initStyleOption and once through
// the base class's. Both are protected, hence the subclass.
class OptionReader : public TSearchCellDelegate {
public:
    QStyleOptionViewItem Ours(const QModelIndex& index) const
    {
        QStyleOptionViewItem option;
        initStyleOption(&option, index);
        return option;
    }
    QStyleOptionViewItem Standard(const QModelIndex& index) const
    {
        QStyleOptionViewItem option;
        // The qualified name turns off the virtual call; without it the override would run here
        // too and the comparison would hold by itself.
        QStyledItemDelegate::initStyleOption(&option, index);
        return option;
    }
};

}  // namespace

// A cell of the grid model is read as the standard delegate reads it: its text, alignment, colours
// and what it holds, whatever the value (text, number, date, empty, none, with a line break).
TEST(SearchCellDelegate, AGridCellIsReadAsTheStandardDelegateReadsIt)
{
    TClientDataSet data;
    TDataSource source(&data);
    // The second row has an empty text and two nulls, and the third a line break, a negative
    // fraction and the first day of a year, so each column is read both with and without a value.
    data.SetData(MemoryPacket({{QStringLiteral("NOME"), TFieldType::ftString, 40},
                               {QStringLiteral("VALOR"), TFieldType::ftFloat, 0},
                               {QStringLiteral("DATA"), TFieldType::ftDate, 0}},
                              {{QStringLiteral("JOSÉ"), 1234.5, QDate(2026, 12, 17)},
                               {QString(), QVariant(), QVariant()},
                               {QStringLiteral("LINHA 1\nLINHA 2"), -0.5, QDate(2000, 1, 1)}}));
    TDataSetTableModel model(&source);
    OptionReader reader;
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
            const QModelIndex index = model.index(row, column);
            const QStyleOptionViewItem ours = reader.Ours(index), standard = reader.Standard(index);
            EXPECT_EQ(ours.text, standard.text);
            EXPECT_EQ(ours.features, standard.features);
            EXPECT_EQ(ours.displayAlignment, standard.displayAlignment);
            EXPECT_EQ(ours.backgroundBrush, standard.backgroundBrush);
            EXPECT_EQ(ours.palette, standard.palette);
            EXPECT_EQ(ours.font, standard.font);
            EXPECT_EQ(ours.index, standard.index);
            EXPECT_EQ(ours.checkState, standard.checkState);
            // QIcon has no comparison operator, so only the presence of an icon is compared.
            EXPECT_EQ(ours.icon.isNull(), standard.icon.isNull());
        }
    // A fixed text to hold on to: the loop would also pass if both readings were empty.
    EXPECT_EQ(reader.Ours(model.index(0, 0)).text, QStringLiteral("JOSÉ"));
}

// A cell paints its letters, and its panel where it has one, and gives the painter back as it found
// it, whatever the cell: plain, selected, focused, or with a colour of its own.
TEST(SearchCellDelegate, APaintedCellLeavesThePainterAsItFoundIt)
{
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QStringLiteral("PASTILHA DE FREIO"));
    // The same text with a background role, which has to show in place of the white page.
    QStandardItemModel coloured(1, 1);
    coloured.setData(coloured.index(0, 0), QStringLiteral("PASTILHA DE FREIO"));
    coloured.setData(coloured.index(0, 0), QBrush(QColor(255, 255, 160)), Qt::BackgroundRole);
    const QStyle::State enabled = QStyle::State_Enabled | QStyle::State_Active;
    const struct {
        const char* name;
        const QStandardItemModel* model;
        QStyle::State state;
        QColor panel;  // the colour beside the letters; invalid where the style's focus frame lies
    } cases[] = {
        {"plain", &model, enabled, QColor(Qt::white)},
        {"selected", &model, enabled | QStyle::State_Selected, QApplication::palette().color(QPalette::Highlight)},
        {"focused", &model, enabled | QStyle::State_HasFocus, QColor()},
        {"own colour", &coloured, enabled, QColor(255, 255, 160)},
    };
    TSearchCellDelegate delegate;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage page(200, 24, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        // Pen, brush and brush origin all differ from a painter's defaults, so a delegate that
        // resets them instead of restoring them is noticed.
        const QPen pen(QColor(10, 200, 30), 3);
        const QBrush brush(QColor(1, 2, 3));
        painter.setPen(pen);
        painter.setBrush(brush);
        painter.setBrushOrigin(5, 7);
        // No view fills this option, so the rectangle, state and palette that paint relies on are
        // set by hand.
        QStyleOptionViewItem option;
        option.rect = QRect(10, 3, 150, 18);
        option.state = c.state;
        option.palette = QApplication::palette();
        option.showDecorationSelected = true;
        delegate.paint(&painter, option, c.model->index(0, 0));
        EXPECT_EQ(painter.pen(), pen);
        EXPECT_EQ(painter.brush(), brush);
        EXPECT_EQ(painter.brushOrigin(), QPointF(5, 7));
        EXPECT_FALSE(painter.hasClipping());
        // The painter is ended before the page is read, and after its state was compared, because
        // an ended painter has no state left to ask for.
        painter.end();
        EXPECT_FALSE(Ink(page).isEmpty());
        // With the rectangle at (10, 3) and 150 by 18 in size, right() is 159 and the middle row
        // 11, so the pixel read is (151, 11), near the right end and away from the left-aligned
        // letters.
        const QColor beside = page.pixelColor(option.rect.right() - 8, option.rect.center().y());
        // The focused case has no fixed colour to expect, so it only asks that something other
        // than the white page was painted there.
        if (c.panel.isValid())
            EXPECT_EQ(beside, c.panel);
        else
            EXPECT_NE(beside, QColor(Qt::white));
    }
}
