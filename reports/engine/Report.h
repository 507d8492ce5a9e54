#pragma once

#include <QDateTime>
#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "reports/engine/ReportBand.h"
#include "reports/engine/ReportControls.h"
#include "reports/engine/ReportPage.h"

class QPrinter;
class TDataSet;

// A banded report: page set-up, bands and one data set. Prepare lays it out once into a page
// model (TReportDocument) that the preview, the printer, PDF and the exports draw from.
//
// Band order on a page: page header, title (first page), column header, group headers, detail
// with its children and sub-details, group footers, summary (last page), page footer at the
// bottom. A page that runs out of room ends; the next starts with the page header, the column
// header and the headers of the open groups that ask to be reprinted.
class TReport {
public:
    TReport();
    virtual ~TReport();
    TReport(const TReport&) = delete;
    TReport& operator=(const TReport&) = delete;

    // --- page set-up (millimetres)
    QPageSize PageSize = QPageSize(QPageSize::Letter);
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    QMarginsF Margins = QMarginsF(12.7, 12.7, 12.7, 12.7);  // left, top, right, bottom
    QFont Font;                    // the font new controls start with
    bool FirstPageHeader = true;   // the page header prints on the first page too
    bool LastPageFooter = true;    // the page footer prints on the last page too
    bool PrintIfEmpty = true;      // with an empty data set: print the other bands, or nothing at all
    QString PrinterName;           // empty: the system's default printer
    QString ReportTitle;           // the document's name for the spooler and the preview's caption

    TDataSet* DataSet = nullptr;

    // Runs before every layout; clearing print leaves the report without pages.
    std::function<void(TReport& report, bool& print)> BeforePrint;

    // --- bands (owned by the report)
    TReportBand& AddBand(TBandType type, const QString& name, double height);
    TReportDataBand& Detail();  // made on first call
    TReportDataBand& AddSubDetail(const QString& name, double height, TReportDataBand& master);
    // A group of the detail (or of a sub-detail); groups nest in the order they are added.
    TReportGroup& AddGroup(const QString& name, double height, TReportDataBand* master = nullptr);
    TReportBand& AddGroupFooter(TReportGroup& group, const QString& name, double height);
    TReportBand* Band(const QString& name) const;
    TReportBand* FirstBand(TBandType type) const;
    template <class T>
    T& ControlAs(const QString& name) const { return dynamic_cast<T&>(*FindControl(name)); }
    TReportControl* FindControl(const QString& name) const;

    // Printable width between the margins.
    double ContentWidth() const;

    // --- running a report
    // Lays the report out again (running every before-print handler) and answers the pages.
    const TReportDocument& Prepare();
    const TReportDocument& Document() const { return document_; }
    void ClearDocument() { document_.Pages.clear(); }
    // During a layout: the page being filled (1-based) and, while page footers print, the total.
    int PageNumber() const { return context_.PageNumber; }
    int PageCount() const { return context_.PageCount; }
    // The total for a text of any band: the number once known, before that a mark that the layout
    // replaces with the number when the last page is done.
    QString PageCountText() const { return context_.PageCountText(); }
    // The moment the layout started, the same on every page.
    QDateTime Now() const { return context_.Now; }

    // Prepares and shows the pages in the preview (nothing when the report has no page).
    void Preview();
    // Prepares and prints on the report's printer.
    void Print();
    // Prints the prepared pages on a printer set up by the caller.
    void Print(QPrinter& printer);
    // Prepares and writes the pages as one PDF file on the report's own paper.
    void ExportToPdf(const QString& fileName);

protected:
    // Descendants build their bands in their constructors and may prepare here before every layout.
    virtual void DoBeforePrint(bool& print);

private:
    friend class TReportLayout;
    std::vector<std::unique_ptr<TReportBand>> bands_;
    TReportDataBand* detail_ = nullptr;
    TReportDocument document_;
    TReportContext context_;
};
