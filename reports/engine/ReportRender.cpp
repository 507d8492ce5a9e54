/*
 * Draws the page model with QPainter, and sends whole documents through that same drawing to a
 * printer or into a PDF. RenderPage takes the items in their stored order, so a later one covers
 * an earlier one, and turns millimetres into device units with the scale its caller gives.
 * PrintDocument and WritePdf derive that scale from their device's resolution and start a new page
 * before every page but the first.
 */
#include "reports/engine/ReportRender.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QSaveFile>
#include <QTextDocument>
#include <QPdfWriter>
#include <QPrinter>

#include "platform/rtl/Exception.h"
#include "reports/engine/PdfPageBuffers.h"
#include "reports/engine/ReportChart.h"
#include "reports/engine/ReportExport.h"
#include "reports/engine/ReportPage.h"
#include "reports/engine/TextMeasure.h"

namespace {

// The font and pen last set on the painter, so that a page of texts in few fonts sets them rarely.
struct TextState {
    bool Valid = false;
    QFont Source;
    double Zoom = 0;
    double Ascent = 0;  // device units
    QColor Color;
};

void DrawText(QPainter& painter, const TReportItem& item, double scale, TextState& state)
{
    const QRectF box(item.Rect.left() * scale, item.Rect.top() * scale, item.Rect.width() * scale,
                     item.Rect.height() * scale);
    if (item.Back.isValid())
        painter.fillRect(box, item.Back);
    // Point sizes are physical: scale them only by the zoom over the device's own resolution.
    const double zoom = scale / (painter.device()->logicalDpiY() / 25.4);
    // Source holds the item's own font, not the zoomed one on the painter, so the next item's font
    // can be compared with it directly. On a 96 dpi image with a scale of 192 / 25.4 the zoom is
    // 2, and a 10 pt font is set as 20 pt.
    if (!state.Valid || state.Zoom != zoom || !(state.Source == item.Font)) {
        QFont font = item.Font;
        font.setPointSizeF(item.Font.pointSizeF() * zoom);
        painter.setFont(font);
        state.Source = item.Font;
        state.Zoom = zoom;
        state.Ascent = QFontMetricsF(painter.font(), painter.device()).ascent();
        state.Valid = true;
        // An invalid colour differs from any valid one, so the pen is set again below; after a
        // line or a rectangle the painter still holds that item's pen.
        state.Color = QColor();
    }
    if (state.Color != item.Color) {
        painter.setPen(item.Color);
        state.Color = item.Color;
    }
    const double lineHeight = item.LineHeight * scale;
    const int horizontal = item.Alignment & Qt::AlignHorizontal_Mask;
    for (int i = 0; i < item.Lines.size(); ++i) {
        const double top = box.top() + i * lineHeight;
        // Drawing at a point takes the baseline, hence the ascent added to the line's top. The
        // other alignments need the box's width and go through the rectangle below.
        if (horizontal == Qt::AlignLeft || horizontal == 0) {
            painter.drawText(QPointF(box.left(), top + state.Ascent), item.Lines[i]);
            continue;
        }
        const QRectF lineBox(box.left(), top, box.width(), lineHeight);
        // Without TextDontClip a text wider than its box would be cut.
        painter.drawText(lineBox, horizontal | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, item.Lines[i]);
    }
}

// Laid out again exactly as it was measured, then drawn scaled from the measuring device.
void DrawRichText(QPainter& painter, const TReportItem& item, double scale)
{
    // The document is laid out in the measuring device's dots, so the painter is scaled by target
    // units per dot: at 96 dpi and actual size about 3.78 / 23.62 = 0.16.
    const std::unique_ptr<QTextDocument> document = TextMeasure::RichDocument(item.Font, item.Html, item.Rect.width());
    painter.save();
    painter.translate(item.Rect.left() * scale, item.Rect.top() * scale);
    const double zoom = scale / TextMeasure::DotsPerMm();
    painter.scale(zoom, zoom);
    QAbstractTextDocumentLayout::PaintContext context;
    // Colours the text for which the HTML names no colour of its own.
    context.palette.setColor(QPalette::Text, item.Color);
    document->documentLayout()->draw(&painter, context);
    painter.restore();
}

}  // namespace

void RenderPage(QPainter& painter, const TReportPage& page, double scale)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    TextState state;
    for (const TReportItem& item : page.Items) {
        if (item.Type != TReportItem::Kind::Text)
            state.Valid = false;  // the others set pens and fonts of their own
        const QRectF box(item.Rect.left() * scale, item.Rect.top() * scale, item.Rect.width() * scale,
                         item.Rect.height() * scale);
        switch (item.Type) {
        case TReportItem::Kind::Text:
            DrawText(painter, item, scale, state);
            break;
        case TReportItem::Kind::Line:
            // At least one device unit wide: 0.2 mm is only 0.76 pixel at 96 dpi, but 4.7 dots at
            // 600 dpi.
            painter.setPen(QPen(item.Color, std::max(1.0, item.PenWidth * scale)));
            painter.drawLine(box.topLeft(), box.bottomRight());
            break;
        case TReportItem::Kind::Rect:
            // A rectangle filled in its border's colour gets no pen, which would widen it by half
            // the pen on each side.
            painter.setPen(item.Back.isValid() && item.Back == item.Color
                               ? QPen(Qt::NoPen)
                               : QPen(item.Color, std::max(1.0, item.PenWidth * scale)));
            // Set in both cases, as the painter keeps the brush of the rectangle before.
            painter.setBrush(item.Back.isValid() ? QBrush(item.Back) : QBrush(Qt::NoBrush));
            painter.drawRect(box);
            break;
        case TReportItem::Kind::Image:
            painter.drawImage(box, item.Image);
            break;
        case TReportItem::Kind::RichText:
            DrawRichText(painter, item, scale);
            break;
        case TReportItem::Kind::Chart:
            if (item.Chart)
                DrawChart(painter, *item.Chart, box, scale);
            break;
        }
    }
    painter.restore();
}

void PrintDocument(const TReportDocument& document, QPrinter& printer)
{
    // Full page puts the painter's origin at the paper's corner, from which the items' positions
    // count.
    printer.setFullPage(true);
    printer.setPageLayout(document.Layout());
    const TPdfPageBuffers keep;
    QPainter painter;
    if (!painter.begin(&printer))
        throw EPrinter(QStringLiteral("Não foi possível iniciar a impressão."));
    const double scale = printer.resolution() / 25.4;
    for (int index = 0; index < document.PageCount(); ++index) {
        if (index > 0)
            printer.newPage();
        RenderPage(painter, document.Pages[index], scale);
    }
    painter.end();
}

void WritePdf(const TReportDocument& document, const QString& fileName, const QString& title)
{
    // Written beside the file and put in its place only when complete: a full disk leaves the file
    // as it was, never a cut PDF.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        ReportExport::RaiseWriteError(fileName);
    {
        // The inner block ends the painter and the writer before the commit, so that nothing of
        // the PDF is still to be written by then.
        const TPdfPageBuffers keep;
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setResolution(600);
        writer.setPageLayout(document.Layout());
        QPainter painter;
        if (!painter.begin(&writer))
            ReportExport::RaiseWriteError(fileName);
        const double scale = writer.resolution() / 25.4;
        for (int index = 0; index < document.PageCount(); ++index) {
            if (index > 0)
                writer.newPage();
            RenderPage(painter, document.Pages[index], scale);
        }
        painter.end();
    }
    // The commit also fails when an earlier write failed. Leaving by an exception before it drops
    // the temporary file.
    if (!file.commit())
        ReportExport::RaiseWriteError(fileName);
}
