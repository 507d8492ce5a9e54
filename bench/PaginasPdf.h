/*
 * Replays an already laid out report onto one PDF, page by page and item by item in the model's
 * order, so a later item is painted over an earlier one. Positions are taken from the model in
 * millimetres and scaled to writer units; only the step between text lines is worked out here.
 * Item kinds without a case draw nothing.
 */
#pragma once

// The bare side's PDF of a prepared report: QPdfWriter drawing every page's texts, lines, boxes and
// logo directly at their places, as a program without a report engine would.

#include "reports/engine/PdfPageBuffers.h"
#include "reports/engine/ReportPage.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QRectF>
#include <QString>

namespace bench {

inline void DesenharPaginasPdf(const QString& arquivo, const TReportDocument& modelo, const QImage& logo = QImage())
{
    // Declared first, so it is destroyed last, after the painter, the writer and the file.
    const TPdfPageBuffers buffers;  // as a program writing many pages keeps them
    QFile file(arquivo);
    file.open(QIODevice::WriteOnly);
    QPdfWriter writer(&file);
    writer.setResolution(600);
    writer.setPageLayout(modelo.Layout());
    QPainter painter(&writer);
    // Writer units per millimetre: 600 / 25.4 is about 23.62, so a 10 mm box is about 236 units
    // wide.
    const double scale = writer.resolution() / 25.4;
    for (int index = 0; index < modelo.PageCount(); ++index) {
        // The writer opens with its first page ready; a call at index 0 would leave a blank page
        // in front.
        if (index > 0)
            writer.newPage();
        for (const TReportItem& item : modelo.Pages[index].Items) {
            const QRectF rect(item.Rect.left() * scale, item.Rect.top() * scale, item.Rect.width() * scale,
                              item.Rect.height() * scale);
            switch (item.Type) {
            case TReportItem::Kind::Text:
            case TReportItem::Kind::RichText: {
                QFont font = item.Font;
                // A font sized in pixels reports a point size of -1 and gets 8 points.
                font.setPointSizeF(item.Font.pointSizeF() > 0 ? item.Font.pointSizeF() : 8);
                painter.setFont(font);
                painter.setPen(item.Color);
                double top = rect.top();
                // Without a line height the text takes the whole box and is centred in it.
                const double line = item.LineHeight > 0 ? item.LineHeight * scale : rect.height();
                for (const QString& texto : item.Lines) {
                    painter.drawText(QRectF(rect.left(), top, rect.width(), line), item.Alignment | Qt::AlignVCenter, texto);
                    top += line;
                }
                break;
            }
            case TReportItem::Kind::Line:
                painter.setPen(QPen(Qt::black, item.PenWidth * scale));
                // The box gives the direction: wider than tall runs along its top edge, otherwise
                // down its left edge.
                painter.drawLine(rect.topLeft(), rect.width() > rect.height() ? rect.topRight() : rect.bottomLeft());
                break;
            case TReportItem::Kind::Rect:
                painter.setPen(QPen(Qt::black, item.PenWidth * scale));
                painter.drawRect(rect);
                break;
            case TReportItem::Kind::Image:
                painter.drawImage(rect, logo);
                break;
            default:
                break;
            }
        }
    }
    painter.end();
}

}  // namespace bench
