/*
 * Measures and breaks text on one fixed device in memory, so the results do not depend on a screen
 * or printer. Plain text goes through font metrics, kept per thread for the last font together
 * with the widths already measured. Formatted text becomes a QTextDocument laid out on the same
 * device, which the caller can measure, read as lines or draw. Widths come in as millimetres, are
 * compared in dots and go back as millimetres.
 */
#include "reports/engine/TextMeasure.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <cstddef>
#include <unordered_map>

namespace {

constexpr int kDpi = 600;

const QImage& MeasureDevice()
{
    // Built once, at the first use. A single pixel is enough, as only the resolution matters.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(kDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

// The metrics of the last font asked for: a report measures many texts in few fonts. The widths
// measured in it are kept too, as a report's columns repeat their values row after row.
struct LastFont {
    QFont Font;
    // Must stay declared after Font: members are initialized in the order of declaration, and this
    // one reads Font.
    QFontMetricsF Metrics{Font, &MeasureDevice()};
    std::unordered_map<QString, double> Widths;
};

// The reference returned is to the thread's single entry: a call with another font on the same
// thread replaces what it refers to.
LastFont& Last(const QFont& font)
{
    thread_local LastFont last;
    // Equal fonts can still differ in which attributes were set explicitly; such a font counts as
    // another one too. The widths go with the metrics, as they hold for that font only.
    if (!(font == last.Font) || font.resolveMask() != last.Font.resolveMask()) {
        last.Font = font;
        last.Metrics = QFontMetricsF(font, &MeasureDevice());
        last.Widths.clear();
    }
    return last;
}

const QFontMetricsF& Metrics(const QFont& font)
{
    return Last(font).Metrics;
}

constexpr double DotsToMm(double dots) { return dots * 25.4 / kDpi; }

}  // namespace

namespace TextMeasure {

double Width(const QFont& font, const QString& text)
{
    constexpr std::size_t kKeptWidths = 4096;
    LastFont& last = Last(font);
    const auto kept = last.Widths.find(text);
    if (kept != last.Widths.end())
        return kept->second;
    const double width = DotsToMm(last.Metrics.horizontalAdvance(text));
    // A full store is emptied as a whole, so it holds at most 4096 widths per thread.
    if (last.Widths.size() >= kKeptWidths)
        last.Widths.clear();
    last.Widths.emplace(text, width);
    return width;
}

double LineHeight(const QFont& font)
{
    return DotsToMm(Metrics(font).lineSpacing());
}

QStringList Lines(const QFont& font, const QString& text, double widthMm, bool wrap)
{
    QString normalized = text;
    // The pair goes first; otherwise a Windows line break would become two breaks and leave an
    // empty line between.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList paragraphs = normalized.split(u'\n');
    // An empty text gives one empty line, not an empty list.
    if (!wrap || widthMm <= 0)
        return paragraphs;
    const QFontMetricsF& metrics = Metrics(font);
    const double limit = widthMm * kDpi / 25.4;
    QTextOption option;
    // Between words; inside a word only when the word alone is wider than the box.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    for (const QString& paragraph : paragraphs) {
        // A paragraph that fits needs no layout. Empty ones pass here too and stay as lines of
        // their own.
        if (metrics.horizontalAdvance(paragraph) <= limit) {
            lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, font, const_cast<QImage*>(&MeasureDevice()));
        layout.setTextOption(option);
        layout.setCacheEnabled(false);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(limit);
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            QString part = paragraph.mid(line.textStart(), line.textLength());
            // The spaces at which a line was broken belong to its end and are cut here.
            while (!part.isEmpty() && part.back() == u' ')
                part.chop(1);
            lines << part;
        }
    }
    return lines;
}

std::unique_ptr<QTextDocument> RichDocument(const QFont& font, const QString& html, double widthMm)
{
    auto document = std::make_unique<QTextDocument>();
    // Set before the text width, which is given in this device's dots: 25.4 mm are 600.
    document->documentLayout()->setPaintDevice(const_cast<QImage*>(&MeasureDevice()));
    // Qt's default margin would narrow the text and add to its height.
    document->setDocumentMargin(0);
    document->setDefaultFont(font);
    // Text without recognizable markup is set as plain text, which keeps its line breaks.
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
        // A block with no laid-out lines still gives its text, as one line.
        if (layout == nullptr || layout->lineCount() == 0) {
            lines << (marker.isEmpty() ? text : marker + u' ' + text);
            continue;
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            QString part = text.mid(line.textStart(), line.textLength()).trimmed();
            part.replace(QChar::LineSeparator, u' ');
            // Only the first visual line of a list item carries the marker.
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
