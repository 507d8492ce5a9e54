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
        if (item.Type == TReportItem::Kind::Text && !item.Lines.isEmpty())
            texts.push_back(&item);
    std::stable_sort(texts.begin(), texts.end(), [](const TReportItem* a, const TReportItem* b) {
        if (qAbs(a->Rect.top() - b->Rect.top()) > 0.5)
            return a->Rect.top() < b->Rect.top();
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
    return QPageLayout(PageSize, Orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}
