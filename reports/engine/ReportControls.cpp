/*
 * Turns the controls of a band into page items in two steps: Prepare works out the text, lines or
 * picture of this printing and answers a height, and Emit then places that stored result where the
 * layout wants it. Emit therefore shows what the latest Prepare left behind. Text and rich text
 * get their content from the virtual Value, hand it to OnPrint and then break it into lines. Field
 * controls read the data set's current row, so the caller must move the data set first.
 */
#include "reports/engine/ReportControls.h"

#include <QByteArray>
#include <QImage>
#include <QTextDocument>
#include <memory>
#include <mutex>

#include "platform/data/DataSet.h"
#include "platform/rtl/SysUtils.h"
#include "reports/engine/TextMeasure.h"

namespace {

// The last picture decoded and its bytes: a shop prints its logo on every page it makes, and
// decoding it again costs more than laying the page out.
QImage DecodedPicture(const QByteArray& bytes)
{
    static std::mutex guard;
    static QByteArray lastBytes;
    static QImage lastPicture;
    const std::lock_guard<std::mutex> lock(guard);
    // An empty array equals a null one in Qt, so the null test makes the first call decode
    // whatever it gets. A failed decode is kept as a null picture, for which Emit places nothing.
    if (lastBytes.isNull() || bytes != lastBytes) {
        QImage picture;
        picture.loadFromData(bytes);
        lastBytes = bytes;
        lastPicture = picture;
    }
    return lastPicture;
}

}  // namespace

QString PageCountMark()
{
    // U+E000 is in Unicode's private use area, so ordinary text is not taken for the mark.
    return QStringLiteral("\uE000#\uE000");
}

QString TReportContext::PageCountText() const
{
    if (PageCount > 0)
        return QString::number(PageCount);
    // Tells PutPageCount that the pages hold a mark to replace; the flag is mutable because
    // controls see the context as const.
    PageCountAsked = true;
    return PageCountMark();
}

TReportText::TReportText(const QString& name, const QRectF& rect, const QFont& font)
    : TReportControl(name, rect), Font(font)
{
}

double TReportText::Prepare(const TReportContext& context)
{
    QString value = Value(context);
    if (OnPrint)
        OnPrint(*this, value);
    lines_ = value.isEmpty() ? QStringList() : TextMeasure::Lines(Font, value, Rect.width(), WordWrap || AutoStretch);
    height_ = Rect.height();
    // With a box 5 mm high and a line height of 4 mm, three lines need 12 mm, while one line keeps
    // the 5 mm.
    if (AutoStretch)
        height_ = qMax(height_, lines_.size() * TextMeasure::LineHeight(Font));
    return height_;
}

void TReportText::Emit(TReportPage& page, double left, double top) const
{
    // A blank text with a back colour still goes out, to paint its box.
    if (lines_.isEmpty() && !Back.isValid())
        return;
    // Made in its place: a report emits a text for every column of every row.
    TReportItem& item = page.Items.emplace_back();
    item.Type = TReportItem::Kind::Text;
    item.Name = Name;
    // Rect.top() is left out because top already holds it, together with any push from controls
    // above.
    item.Rect = QRectF(left + Rect.left(), top, Rect.width(), height_);
    item.Lines = lines_;
    item.Font = Font;
    item.Alignment = Alignment;
    item.Color = Color;
    item.Back = Back;
    item.LineHeight = TextMeasure::LineHeight(Font);
}

TReportDBText::TReportDBText(const QString& name, const QRectF& rect, const QFont& font, TDataSet* dataSet,
                             const QString& fieldName)
    : TReportText(name, rect, font), DataSet(dataSet), FieldName(fieldName)
{
}

QString TReportDBText::Value(const TReportContext&) const
{
    if (DataSet == nullptr || !DataSet->Active() || DataSet->IsEmpty())
        return QString();
    const TField& field = DataSet->FieldByName(FieldName);
    if (field.IsNull())
        return QString();
    // Mask comes first: with both formats set, DateFormat is not used.
    if (!Mask.isEmpty())
        return FormatFloat(Mask, field.AsFloat());
    if (!DateFormat.isEmpty())
        return FormatDateTime(DateFormat, field.Value().toDateTime());
    return field.DisplayText();
}

TReportSysData::TReportSysData(const QString& name, const QRectF& rect, const QFont& font, Kind kind)
    : TReportText(name, rect, font), Data(kind)
{
}

QString TReportSysData::Value(const TReportContext& context) const
{
    // The layout sets Now once per run, so all pages show the same time. Minutes are written nn
    // because mm is the month.
    switch (Data) {
    case Kind::DateTime:
        return Text + FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), context.Now);
    case Kind::Date:
        return Text + FormatDateTime(QStringLiteral("dd/mm/yyyy"), context.Now);
    case Kind::Time:
        return Text + FormatDateTime(QStringLiteral("hh:nn:ss"), context.Now);
    case Kind::PageNumber:
        return Text + QString::number(context.PageNumber);
    case Kind::PageCount:
        return Text + context.PageCountText();
    }
    return Text;
}

TReportRichText::TReportRichText(const QString& name, const QRectF& rect, const QFont& font)
    : TReportControl(name, rect), Font(font)
{
}

double TReportRichText::Prepare(const TReportContext& context)
{
    html_ = Value(context);
    if (OnPrint)
        OnPrint(*this, html_);
    // Height and lines are reset before the early return, so a blank row does not show the text of
    // the row before.
    height_ = Rect.height();
    lines_.clear();
    if (html_.trimmed().isEmpty())
        return height_;
    const std::unique_ptr<QTextDocument> document = TextMeasure::RichDocument(Font, html_, Rect.width());
    lines_ = TextMeasure::RichLines(*document);
    if (AutoStretch)
        height_ = qMax(height_, TextMeasure::RichHeight(*document));
    return height_;
}

void TReportRichText::Emit(TReportPage& page, double left, double top) const
{
    if (lines_.isEmpty())
        return;
    TReportItem item;
    item.Type = TReportItem::Kind::RichText;
    item.Name = Name;
    item.Rect = QRectF(left + Rect.left(), top, Rect.width(), height_);
    item.Lines = lines_;
    item.Html = html_;
    item.Font = Font;
    item.Color = Color;
    item.LineHeight = TextMeasure::LineHeight(Font);
    page.Items.push_back(std::move(item));
}

QString TReportDBRichText::Value(const TReportContext&) const
{
    if (DataSet == nullptr || !DataSet->Active() || DataSet->IsEmpty())
        return QString();
    const TField& field = DataSet->FieldByName(FieldName);
    return field.IsNull() ? QString() : field.AsString();
}

void TReportShape::Emit(TReportPage& page, double left, double top) const
{
    TReportItem item;
    item.Name = Name;
    item.Color = Color;
    item.PenWidth = PenWidth;
    const QRectF box(left + Rect.left(), top, Rect.width(), Rect.height());
    switch (Shape) {
    case Kind::HorLine:
        item.Type = TReportItem::Kind::Line;
        // The line runs through the middle of its box: a top at 10 mm and a height of 4 mm put it
        // at 12 mm.
        item.Rect = QRectF(box.left(), box.center().y(), box.width(), 0);
        break;
    case Kind::VertLine:
        item.Type = TReportItem::Kind::Line;
        item.Rect = QRectF(box.center().x(), box.top(), 0, box.height());
        break;
    case Kind::Rectangle:
        item.Type = TReportItem::Kind::Rect;
        item.Rect = box;
        item.Back = Brush;
        break;
    }
    page.Items.push_back(std::move(item));
}

void TReportImage::Emit(TReportPage& page, double left, double top) const
{
    if (Picture.isNull())
        return;
    TReportItem item;
    item.Type = TReportItem::Kind::Image;
    item.Name = Name;
    QRectF box(left + Rect.left(), top, Rect.width(), Rect.height());
    if (!Stretch) {
        // A 400 by 200 picture in a 40 by 40 mm box becomes 40 by 20 mm, set against the box's top
        // left corner.
        QSizeF size = QSizeF(Picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
        box = QRectF(box.topLeft(), size);
    }
    item.Rect = box;
    item.Image = Picture;
    page.Items.push_back(std::move(item));
}

double TReportDBImage::Prepare(const TReportContext&)
{
    // Cleared first, so a null field or a closed data set does not repeat the previous row's
    // picture.
    Picture = QImage();
    if (DataSet != nullptr && DataSet->Active() && !DataSet->IsEmpty()) {
        const TField& field = DataSet->FieldByName(FieldName);
        if (!field.IsNull())
            Picture = DecodedPicture(field.AsBytes());
    }
    return Rect.height();
}
