#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "shell/controls/GradientFill.h"
#include "shell/controls/kwGradient.h"

namespace {

const QColor kRed(200, 0, 0);
const QColor kBlue(0, 0, 200);

QImage Fill(QSize size, quint8 steps, quint8 kind)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    FillGradient(painter, QRect(QPoint(0, 0), size), kRed, steps, kind, kBlue);
    return image;
}

TEST(MulDiv, RoundsHalfAwayFromZero)
{
    struct Case { int a, b, c, result; };
    const Case cases[] = {{1, 5, 2, 3}, {1, -5, 2, -3}, {3, -200, 7, -86}, {7, -200, 7, -200}, {0, 9, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

TEST(FillGradient, SeventeenRowsInEightBandsLeaveTheLastRowToTheEndColour)
{
    const QImage image = Fill(QSize(4, 17), 8, 0);
    for (int y = 0; y < 16; ++y) {
        const int band = y / 2;
        const QColor expected(200 + MulDiv(band, -200, 7), 0, MulDiv(band, 200, 7));
        EXPECT_EQ(image.pixelColor(2, y), expected) << "row " << y;
    }
    EXPECT_EQ(image.pixelColor(2, 16), kBlue);
    EXPECT_EQ(image.pixelColor(0, 0), kRed);
}

TEST(FillGradient, KindsChooseDirectionAndRun)
{
    struct Case {
        quint8 kind;
        QPoint first;  // a pixel of band 0
        QColor firstColour;
        QPoint tail;   // a pixel of the rest
        QColor tailColour;
    };
    const Case cases[] = {
        {0, {5, 0}, kRed, {5, 16}, kBlue},
        {1, {5, 0}, kBlue, {5, 16}, kRed},
        {2, {0, 5}, kRed, {16, 5}, kBlue},
        {3, {0, 5}, kBlue, {16, 5}, kRed},
    };
    for (const Case& c : cases) {
        const QImage image = Fill(QSize(17, 17), 8, c.kind);
        EXPECT_EQ(image.pixelColor(c.first), c.firstColour) << int(c.kind);
        EXPECT_EQ(image.pixelColor(c.tail), c.tailColour) << int(c.kind);
    }
}

TEST(FillGradient, OneStepFillsWithTheFirstColourAndEmptyPaintsNothing)
{
    const QImage image = Fill(QSize(6, 9), 1, 0);
    EXPECT_EQ(image.pixelColor(0, 0), kRed);
    EXPECT_EQ(image.pixelColor(5, 8), kRed);
    const QImage empty = Fill(QSize(1, 1), 8, 0);  // one row: a single band of the end colour
    EXPECT_EQ(empty.pixelColor(0, 0), kBlue);
}

TEST(GradientBand, SixtyFourStepsOnFortySixPixelsLeaveEmptyBands)
{
    int empty = 0;
    int covered = 0;
    int previousEnd = 0;
    for (int i = 0; i < 64; ++i) {
        const TBandBounds b = GradientBandBounds(i, 46, 64);
        EXPECT_EQ(b.start, previousEnd) << i;  // bands follow each other without gaps
        EXPECT_GE(b.end, b.start);
        empty += b.end == b.start;
        covered += b.end - b.start;
        previousEnd = b.end;
    }
    EXPECT_EQ(covered, 46);
    EXPECT_EQ(empty, 18);
    // Edges round to the nearest pixel, halves to even.
    EXPECT_EQ(GradientBandBounds(1, 46, 64).end, 1);   // 1.4375
    EXPECT_EQ(GradientBandBounds(31, 46, 64).end, 23); // 23 exactly
    EXPECT_EQ(GradientBandBounds(0, 2, 4).end, 0);     // 0.5 -> 0
    EXPECT_EQ(GradientBandBounds(2, 2, 4).end, 2);     // 1.5 -> 2
}

TEST(GradientBand, PaintsBandColoursAlongTheRun)
{
    QImage image(3, 46, QImage::Format_RGB32);
    QPainter painter(&image);
    TkwGradient::PaintBands(painter, image.rect(), QColor(0, 0, 255), Qt::black, 64, goVertical);
    painter.end();
    EXPECT_EQ(image.pixelColor(1, 0), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(1, 45), QColor(0, 0, 0));
    const TBandBounds middle = GradientBandBounds(32, 46, 64);
    ASSERT_LT(middle.start, middle.end);
    EXPECT_EQ(image.pixelColor(1, middle.start), GradientBandColor(32, QColor(0, 0, 255), Qt::black, 64));
    EXPECT_EQ(GradientBandColor(32, QColor(0, 0, 255), Qt::black, 64), QColor(0, 0, 255 + MulDiv(32, -255, 63)));
}

}  // namespace
