#include "reports/engine/ReportLayout.h"

#include <QDateTime>
#include <algorithm>

#include "platform/data/DataSet.h"
#include "reports/engine/Report.h"

namespace {

constexpr double kEpsilon = 0.01;

bool IsEnabled(const TReportBand* band)
{
    return band != nullptr && band->Enabled;
}

}  // namespace

double TReportLayout::PaperHeight() const
{
    TReportDocument probe;
    probe.PageSize = report_.PageSize;
    probe.Orientation = report_.Orientation;
    return probe.PaperMm().height();
}

void TReportLayout::Run()
{
    TReportDocument& document = report_.document_;
    document.Pages.clear();
    document.PageSize = report_.PageSize;
    document.Orientation = report_.Orientation;
    report_.context_ = TReportContext();
    report_.context_.Now = QDateTime::currentDateTime();

    bool print = true;
    report_.DoBeforePrint(print);
    if (!print)
        return;
    TDataSet* dataSet = report_.DataSet;
    // A data set that could not be opened prints the report without rows; an open one without
    // rows prints only with PrintIfEmpty.
    const bool empty = dataSet != nullptr && (!dataSet->Active() || dataSet->IsEmpty());
    if (empty && dataSet->Active() && !report_.PrintIfEmpty)
        return;

    const TReportBand* footer = report_.FirstBand(TBandType::PageFooter);
    limit_ = PaperHeight() - report_.Margins.bottom() - (IsEnabled(footer) ? footer->Height : 0.0);

    NewPage();
    if (!empty && report_.detail_ != nullptr)
        RunData(*report_.detail_, dataSet);
    PrintBand(report_.FirstBand(TBandType::Summary));
    PrintPageFooters();
}

void TReportLayout::NewPage()
{
    TReportDocument& document = report_.document_;
    document.Pages.emplace_back();
    page_ = static_cast<int>(document.Pages.size()) - 1;
    report_.context_.PageNumber = page_ + 1;
    y_ = report_.Margins.top();

    inPageHeaders_ = true;
    if (page_ > 0 || report_.FirstPageHeader)
        PrintBand(report_.FirstBand(TBandType::PageHeader));
    if (page_ == 0)
        PrintBand(report_.FirstBand(TBandType::Title));
    PrintBand(report_.FirstBand(TBandType::ColumnHeader));
    for (TReportGroup* group : openGroups_)
        if (group->ReprintOnNewPage)
            PrintBand(group);
    inPageHeaders_ = false;
    pageHasBody_ = false;
}

double TReportLayout::Measure(TReportBand& band, std::vector<Placement>& placements)
{
    struct Measured {
        TReportControl* Control;
        double Height;
    };
    std::vector<Measured> measured;
    double designBottom = 0;
    for (const auto& control : band.Controls()) {
        if (!control->Enabled)
            continue;
        measured.push_back({control.get(), control->Prepare(report_.context_)});
        designBottom = std::max(designBottom, control->Rect.bottom());
    }
    // A control that grew pushes down every control that starts below its design bottom.
    double bottom = 0;
    placements.clear();
    for (const Measured& m : measured) {
        double shift = 0;
        for (const Measured& other : measured) {
            const double grown = other.Height - other.Control->Rect.height();
            if (grown > kEpsilon && other.Control != m.Control
                && other.Control->Rect.bottom() <= m.Control->Rect.top() + kEpsilon)
                shift += grown;
        }
        placements.push_back({m.Control, m.Control->Rect.top() + shift});
        bottom = std::max(bottom, m.Control->Rect.top() + shift + m.Height);
    }
    const double padding = std::max(0.0, band.Height - designBottom);
    return std::max(band.Height, bottom + padding);
}

void TReportLayout::Emit(TReportBand& band, const std::vector<Placement>& placements, double top, double height)
{
    TReportPage& page = report_.document_.Pages[page_];
    const double left = report_.Margins.left();
    if (band.Back.isValid()) {
        TReportItem back;
        back.Type = TReportItem::Kind::Rect;
        back.Name = band.Name;
        back.Rect = QRectF(left, top, report_.ContentWidth(), height);
        back.Back = band.Back;
        back.Color = band.Back;
        page.Items.push_back(back);
    }
    for (const Placement& placement : placements)
        placement.Control->Emit(page, left, top + placement.Top);
}

bool TReportLayout::PrintBand(TReportBand* band)
{
    if (!IsEnabled(band))
        return false;
    bool print = true;
    if (band->BeforePrint)
        band->BeforePrint(*band, print);
    if (!print) {
        if (band->AfterPrint)
            band->AfterPrint(*band, false);
        return false;
    }
    const bool body = !inPageHeaders_ && band->Type != TBandType::PageFooter;
    if (body && band->ForceNewPage && pageHasBody_)
        NewPage();
    std::vector<Placement> placements;
    const double height = Measure(*band, placements);
    if (body && pageHasBody_ && y_ + height > limit_ + kEpsilon)
        NewPage();
    Emit(*band, placements, y_, height);
    y_ += height;
    if (body)
        pageHasBody_ = true;
    if (band->AfterPrint)
        band->AfterPrint(*band, true);
    PrintBand(band->Child());
    return true;
}

void TReportLayout::RunData(TReportDataBand& band, TDataSet* dataSet)
{
    if (dataSet == nullptr) {
        const int count = band.Count ? band.Count() : 1;
        for (int row = 0; row < count; ++row) {
            band.RowIndex = row;
            PrintBand(&band);
            for (TReportDataBand* sub : band.SubDetails)
                RunData(*sub, sub->DataSet);
        }
        return;
    }
    if (!dataSet->Active() || dataSet->IsEmpty())
        return;
    const auto& groups = band.Groups;
    const int levels = static_cast<int>(groups.size());
    std::vector<QVariant> keys(levels);
    dataSet->First();
    PrintBand(band.Header);
    int changed = 0;  // the outermost group whose key changed with the current row
    while (!dataSet->Eof()) {
        for (int level = changed; level < levels; ++level) {
            keys[level] = groups[level]->Key(dataSet);
            PrintBand(groups[level]);
            openGroups_.push_back(groups[level]);
        }
        PrintBand(&band);
        for (TReportDataBand* sub : band.SubDetails)
            RunData(*sub, sub->DataSet);
        dataSet->Next();
        changed = levels;
        if (dataSet->Eof()) {
            changed = 0;
        } else {
            for (int level = 0; level < levels; ++level)
                if (groups[level]->Key(dataSet) != keys[level]) {
                    changed = level;
                    break;
                }
        }
        if (changed < levels) {
            // Footers read the group's last row.
            const bool moved = !dataSet->Eof();
            if (moved)
                dataSet->Prior();
            for (int level = levels - 1; level >= changed; --level) {
                PrintBand(groups[level]->Footer);
                openGroups_.erase(std::remove(openGroups_.begin(), openGroups_.end(), groups[level]),
                                  openGroups_.end());
            }
            if (moved)
                dataSet->Next();
        }
    }
    PrintBand(band.Footer);
}

void TReportLayout::PrintPageFooters()
{
    TReportBand* footer = report_.FirstBand(TBandType::PageFooter);
    const int count = report_.document_.PageCount();
    report_.context_.PageCount = count;
    if (!IsEnabled(footer))
        return;
    const double bottom = PaperHeight() - report_.Margins.bottom();
    for (int index = 0; index < count; ++index) {
        if (index == count - 1 && !report_.LastPageFooter)
            continue;
        page_ = index;
        report_.context_.PageNumber = index + 1;
        bool print = true;
        if (footer->BeforePrint)
            footer->BeforePrint(*footer, print);
        if (!print)
            continue;
        std::vector<Placement> placements;
        const double height = Measure(*footer, placements);
        Emit(*footer, placements, bottom - height, height);
        if (footer->AfterPrint)
            footer->AfterPrint(*footer, true);
    }
}
