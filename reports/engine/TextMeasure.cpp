#include "reports/engine/TextMeasure.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>

namespace {

constexpr int kDpi = 600;

const QImage& MeasureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(kDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

QFontMetricsF Metrics(const QFont& font)
{
    return QFontMetricsF(font, &MeasureDevice());
}

constexpr double DotsToMm(double dots) { return dots * 25.4 / kDpi; }

}  // namespace

namespace TextMeasure {

double Width(const QFont& font, const QString& text)
{
    return DotsToMm(Metrics(font).horizontalAdvance(text));
}

double LineHeight(const QFont& font)
{
    return DotsToMm(Metrics(font).lineSpacing());
}

QStringList Lines(const QFont& font, const QString& text, double widthMm, bool wrap)
{
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList paragraphs = normalized.split(u'\n');
    if (!wrap || widthMm <= 0)
        return paragraphs;
    const QFontMetricsF metrics = Metrics(font);
    const double limit = widthMm * kDpi / 25.4;
    QStringList lines;
    for (const QString& paragraph : paragraphs) {
        if (metrics.horizontalAdvance(paragraph) <= limit) {
            lines << paragraph;
            continue;
        }
        QString line;
        for (const QString& word : paragraph.split(u' ')) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (metrics.horizontalAdvance(candidate) <= limit) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            line = word;
            // A word wider than the box is cut where it reaches the edge.
            while (line.size() > 1 && metrics.horizontalAdvance(line) > limit) {
                qsizetype cut = line.size() - 1;
                while (cut > 1 && metrics.horizontalAdvance(line.left(cut)) > limit)
                    --cut;
                lines << line.left(cut);
                line = line.mid(cut);
            }
        }
        lines << line;
    }
    return lines;
}

std::unique_ptr<QTextDocument> RichDocument(const QFont& font, const QString& html, double widthMm)
{
    auto document = std::make_unique<QTextDocument>();
    document->documentLayout()->setPaintDevice(const_cast<QImage*>(&MeasureDevice()));
    document->setDocumentMargin(0);
    document->setDefaultFont(font);
    if (Qt::mightBeRichText(html))
        document->setHtml(html);
    else
        document->setPlainText(html);
    document->setTextWidth(widthMm * kDpi / 25.4);
    return document;
}

double RichHeight(const QTextDocument& document)
{
    return DotsToMm(document.size().height());
}

QStringList RichLines(const QTextDocument& document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QString text = block.text();
        QString marker;
        if (QTextList* list = block.textList()) {
            const QTextListFormat::Style style = list->format().style();
            const bool bullet = style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
                                || style == QTextListFormat::ListSquare;
            marker = bullet ? QStringLiteral("•") : list->itemText(block).trimmed();
        }
        if (layout == nullptr || layout->lineCount() == 0) {
            lines << (marker.isEmpty() ? text : marker + u' ' + text);
            continue;
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            QString part = text.mid(line.textStart(), line.textLength()).trimmed();
            part.replace(QChar::LineSeparator, u' ');
            if (i == 0 && !marker.isEmpty())
                part = marker + u' ' + part;
            lines << part;
        }
    }
    return lines;
}

double DotsPerMm()
{
    return kDpi / 25.4;
}

}  // namespace TextMeasure
