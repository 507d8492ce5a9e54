/*
 * Finds and orders the items of a laid-out page, and turns the document's paper choice into a size
 * in millimetres and a Qt page layout.
 */
#include "reports/engine/ReportPage.h"

#include <algorithm>

const TReportItem* TReportPage::Find(const QString& name) const
{
    for (const TReportItem& item : Items)
        if (item.Name == name)
            return &item;
    return nullptr;
}

QStringList TReportPage::Texts() const
{
    std::vector<const TReportItem*> texts;
    for (const TReportItem& item : Items)
        if ((item.Type == TReportItem::Kind::Text || item.Type == TReportItem::Kind::RichText) && !item.Lines.isEmpty())
            texts.push_back(&item);
    // Tops within half a millimetre are one line.
    const auto line = [](const TReportItem* item) { return qRound(item->Rect.top() * 2); };
    // Tops are compared as rounded half-millimetre steps: 10.0 and 10.2 both give 20, so the left
    // edge decides, while 10.3 gives 21 and comes after them.
    std::stable_sort(texts.begin(), texts.end(), [&line](const TReportItem* a, const TReportItem* b) {
        if (line(a) != line(b))
            return line(a) < line(b);
        return a->Rect.left() < b->Rect.left();
    });
    QStringList result;
    for (const TReportItem* item : texts)
        result << item->Lines;
    return result;
}

QSizeF TReportDocument::PaperMm() const
{
    const QSizeF size = PageSize.size(QPageSize::Millimeter);
    return Orientation == QPageLayout::Landscape ? size.transposed() : size;
}

QPageLayout TReportDocument::Layout() const
{
    // No margins, because item positions already count from the paper's corner.
    return QPageLayout(PageSize, Orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}
