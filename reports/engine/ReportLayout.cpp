/*
 * Lays a report out into pages by walking its data set and printing bands from top to bottom. Run
 * opens the first page, RunData prints rows with their groups and sub-details, and PrintBand
 * measures each band, breaks the page when it does not fit and emits it at y_. Page footers come
 * after the whole body, when the page count is known, and the page count marks are replaced last.
 * The current page, y_, the open groups and the kept group headers are shared state, so the order
 * of updates matters.
 */
#include "reports/engine/ReportLayout.h"

#include <QDateTime>
#include <algorithm>
#include <iterator>
#include <numeric>

#include "platform/data/DataSet.h"
#include "reports/engine/Report.h"

namespace {

// Absorbs rounding in sums of millimetres, so a band that exactly fills the page is not sent to
// the next one.
constexpr double kEpsilon = 0.01;
// The texts, lines and boxes of a full printed page, about.
constexpr std::size_t kFirstPageItems = 448;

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
    // A fresh context sets PageCount back to 0, so body texts print the mark again instead of the
    // total of an earlier run.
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
    // Leaves the document without pages, as a refusal in DoBeforePrint does.
    if (empty && dataSet->Active() && !report_.PrintIfEmpty)
        return;

    const TReportBand* footer = report_.FirstBand(TBandType::PageFooter);
    // Body bands must end above this height: 297 mm of paper, a bottom margin of 10 and a footer
    // of 15 leave 272.
    limit_ = PaperHeight() - report_.Margins.bottom() - (IsEnabled(footer) ? footer->Height : 0.0);

    NewPage();
    if (!empty && report_.detail_ != nullptr)
        RunData(*report_.detail_, dataSet);
    // The summary may still add a page, so the footers and the count have to wait until it is
    // printed.
    PrintBand(report_.FirstBand(TBandType::Summary));
    PrintPageFooters();
    PutPageCount();
}

void TReportLayout::NewPage()
{
    TReportDocument& document = report_.document_;
    // A page holds about as many items as the one before, and its page footer comes last: room for
    // them at once, not by doubling. A first page has room for a full printed page's texts and lines.
    const std::size_t items = document.Pages.empty() ? kFirstPageItems : document.Pages.back().Items.size();
    document.Pages.emplace_back();
    // The first page gets room for 448 + 56 + 8 = 512 items.
    document.Pages.back().Items.reserve(items + items / 8 + 8);
    page_ = static_cast<int>(document.Pages.size()) - 1;
    report_.context_.PageNumber = page_ + 1;
    y_ = report_.Margins.top();

    // While this is set, PrintBand treats bands as page furniture and does not break the page;
    // otherwise headers too tall for the page would call NewPage again without end.
    inPageHeaders_ = true;
    if (page_ > 0 || report_.FirstPageHeader)
        PrintBand(report_.FirstBand(TBandType::PageHeader));
    if (page_ == 0)
        PrintBand(report_.FirstBand(TBandType::Title));
    PrintBand(report_.FirstBand(TBandType::ColumnHeader));
    // Groups are opened from the outside in, so their headers are reprinted in that same order.
    for (TReportGroup* group : openGroups_)
        if (group->ReprintOnNewPage)
            ReprintGroupHeader(group);
    inPageHeaders_ = false;
    // Headers do not count as body. The first body band is placed even if it is taller than the
    // page, which stops endless page breaks.
    pageHasBody_ = false;
}

void TReportLayout::ReprintGroupHeader(TReportBand* band)
{
    std::vector<TReportBand*> chain;
    for (TReportBand* link = band; link != nullptr; link = link->Child())
        chain.push_back(link);
    // PrintBand prints the children along with the header, so the flag has to cover the whole
    // chain and be cleared on all of it afterwards.
    for (TReportBand* link : chain)
        link->reprinting_ = true;
    PrintBand(band);
    for (TReportBand* link : chain)
        link->reprinting_ = false;
}

void TReportLayout::MoveKeptHeaders()
{
    // The headers leave the bottom of this page and open the next one, above their first row.
    std::vector<TReportItem>& items = report_.document_.Pages[keep_.Page].Items;
    // The items from FirstItem on are the kept headers; they are taken out, and their height
    // noted, before NewPage changes page_ and y_.
    std::vector<TReportItem> moved(std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(keep_.FirstItem)),
                                   std::make_move_iterator(items.end()));
    items.resize(keep_.FirstItem);
    const double height = y_ - keep_.Top;
    // Their groups are not open yet on the next page: the headers come along instead of a reprint.
    const std::vector<TReportGroup*> opening(openGroups_.begin() + static_cast<std::ptrdiff_t>(keep_.OpenGroups),
                                             openGroups_.end());
    // Taken off the list while NewPage runs, since a group with ReprintOnNewPage would otherwise
    // print its header there in addition to the moved one.
    openGroups_.resize(keep_.OpenGroups);
    keep_.Active = false;
    NewPage();
    openGroups_.insert(openGroups_.end(), opening.begin(), opening.end());
    std::vector<TReportItem>& target = report_.document_.Pages[page_].Items;
    // With headers from 250 to 262 mm and a new page whose body starts at 40, the shift is -210:
    // an item at 252 lands at 42, and y_ ends at 52.
    const double shift = y_ - keep_.Top;
    for (TReportItem& item : moved) {
        item.Rect.translate(0, shift);
        target.push_back(std::move(item));
    }
    y_ += height;
    pageHasBody_ = true;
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
    // A control that grew pushes down every control that starts below its design bottom: by the
    // deepest reach of what stands above it, so texts side by side push by the tallest, not the sum.
    std::vector<std::size_t> order(measured.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorting by design top means the shifts of the controls above are known when a control needs
    // them. Only indexes are sorted, so the controls are still emitted in the band's own order.
    std::stable_sort(order.begin(), order.end(), [&measured](std::size_t a, std::size_t b) {
        return measured[a].Control->Rect.top() < measured[b].Control->Rect.top();
    });
    std::vector<double> shifts(measured.size(), 0.0);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Measured& m = measured[order[i]];
        double shift = 0;
        for (std::size_t j = 0; j < i; ++j) {
            const Measured& other = measured[order[j]];
            // If A needs 12 mm in a 5 mm box, B below it shifts by 7; if B also grows by 3, C
            // below B shifts by 10. The epsilon lets boxes that just touch count as one above the
            // other.
            if (other.Control->Rect.bottom() <= m.Control->Rect.top() + kEpsilon)
                shift = std::max(shift, shifts[order[j]] + std::max(0.0, other.Height - other.Control->Rect.height()));
        }
        shifts[order[i]] = shift;
    }
    double bottom = 0;
    placements.clear();
    for (std::size_t i = 0; i < measured.size(); ++i) {
        const Measured& m = measured[i];
        placements.push_back({m.Control, m.Control->Rect.top() + shifts[i]});
        bottom = std::max(bottom, m.Control->Rect.top() + shifts[i] + m.Height);
    }
    // The space the design leaves under the lowest control is kept: in a band of 20 mm whose
    // controls end at 17, content that grows to 24 gives 27. A band does not shrink below its
    // design height.
    const double padding = std::max(0.0, band.Height - designBottom);
    return std::max(band.Height, bottom + padding);
}

void TReportLayout::Emit(TReportBand& band, const std::vector<Placement>& placements, double top, double height)
{
    TReportPage& page = report_.document_.Pages[page_];
    const double left = report_.Margins.left();
    // The background goes in before the controls, so that items drawn in order put the texts over
    // it.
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
    // A refused band takes no space and its child is skipped too, but AfterPrint still hears of
    // it, with false.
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
    // A break needs body already on this page; without it a new page would offer no more room.
    if (body && pageHasBody_ && y_ + height > limit_ + kEpsilon) {
        // Kept headers move along only if they started below other body content on this same page.
        // If they opened the page, moving them gains nothing, and if they began on an earlier
        // page, the saved item index does not belong to this one.
        if (keep_.Active && keep_.AfterBody && keep_.Page == page_)
            MoveKeptHeaders();
        else
            NewPage();
    }
    Emit(*band, placements, y_, height);
    y_ += height;
    if (body)
        pageHasBody_ = true;
    // The first row printed after the headers ends the keeping; further group headers and children
    // still belong to the block.
    if (body && band->Type != TBandType::GroupHeader && band->Type != TBandType::Child)
        keep_.Active = false;
    if (band->AfterPrint)
        band->AfterPrint(*band, true);
    // The child goes through the same checks, so it may land on the next page; a null child ends
    // the recursion.
    PrintBand(band->Child());
    return true;
}

void TReportLayout::RunData(TReportDataBand& band, TDataSet* dataSet)
{
    if (dataSet == nullptr) {
        // Without a data set the band prints Count times, or once when no Count is set, and
        // groups, header and footer play no part.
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
        // Notes where the page stands before the first new header prints, so MoveKeptHeaders can
        // lift the headers off again if the first row does not fit.
        if (changed < levels) {
            keep_.Active = true;
            keep_.Page = page_;
            keep_.FirstItem = report_.document_.Pages[page_].Items.size();
            keep_.Top = y_;
            keep_.OpenGroups = openGroups_.size();
            keep_.AfterBody = pageHasBody_;
        }
        for (int level = changed; level < levels; ++level) {
            keys[level] = groups[level]->Key(dataSet);
            PrintBand(groups[level]);
            // Added after its header has printed, so a page break caused by that header does not
            // reprint it as well.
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
            // The outermost change decides, because inner groups restart with it: going from keys
            // (A, 1) to (B, 1) gives level 0 and closes both groups, though the inner key is the
            // same.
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
            // Footers print from the inside out. A group leaves the open list after its footer, so
            // a page break at the footer can still reprint the group's header.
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
        // A report of one page has no footer at all when LastPageFooter is off, as its first page
        // is also its last.
        if (index == count - 1 && !report_.LastPageFooter)
            continue;
        // Emit writes to page_ and texts read PageNumber, so both are pointed at the page being
        // finished.
        page_ = index;
        report_.context_.PageNumber = index + 1;
        bool print = true;
        if (footer->BeforePrint)
            footer->BeforePrint(*footer, print);
        if (!print)
            continue;
        std::vector<Placement> placements;
        const double height = Measure(*footer, placements);
        // Footers stand on the bottom margin and grow upwards: with the bottom at 287 mm, a height
        // of 15 starts at 272, the limit kept free by Run.
        Emit(*footer, placements, bottom - height, height);
        if (footer->AfterPrint)
            footer->AfterPrint(*footer, true);
    }
}

void TReportLayout::PutPageCount()
{
    // Without a request for the count during the run there is no mark to look for, which saves a
    // pass over all items.
    if (!report_.context_.PageCountAsked)
        return;
    const QString mark = PageCountMark();
    const QString count = QString::number(report_.document_.PageCount());
    for (TReportPage& page : report_.document_.Pages)
        for (TReportItem& item : page.Items) {
            for (QString& line : item.Lines)
                line.replace(mark, count);
            // Rich text holds its content both as lines and as HTML, so the mark is replaced in
            // both.
            item.Html.replace(mark, count);
        }
}
