#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "reports/engine/ReportChartData.h"

// Band heights and control positions and sizes given in screen pixels (96 dpi) convert to the page
// model's millimetres.
constexpr double PxToMm(double px) { return px * 25.4 / 96.0; }
constexpr double MmToPt(double mm) { return mm * 72.0 / 25.4; }

// One thing placed on a laid-out page; positions in millimetres from the paper's top left corner.
struct TReportItem {
    enum class Kind { Text, Line, Rect, Image, RichText, Chart };
    // Moved, not copied, when a page's items grow: QFont has no move of its own.
    TReportItem() = default;
    TReportItem(const TReportItem&) = default;
    TReportItem(TReportItem&&) noexcept = default;
    TReportItem& operator=(const TReportItem&) = default;
    TReportItem& operator=(TReportItem&&) noexcept = default;
    ~TReportItem() = default;

    Kind Type = Kind::Text;
    QString Name;  // the control that made it (tests and exports find items by it)
    QRectF Rect;
    QStringList Lines;  // Text: already broken into lines by the layout; RichText: its lines as plain text
    QString Html;       // RichText: the formatted text, laid out in Rect's width
    QFont Font;
    int Alignment = Qt::AlignLeft;
    QColor Color = Qt::black;
    QColor Back;  // invalid: transparent
    double LineHeight = 0;  // Text: mm between lines
    double PenWidth = 0.2;  // Line, Rect (mm)
    QImage Image;
    std::shared_ptr<const TReportChartData> Chart;  // Chart: its series and look

    QString Text() const { return Lines.join(u'\n'); }
};

struct TReportPage {
    std::vector<TReportItem> Items;

    // The first item of a control, or nullptr when the control printed nothing on this page.
    const TReportItem* Find(const QString& name) const;
    // Every text of the page in reading order (top to bottom, left to right), one line each
    // (formatted texts as plain text).
    QStringList Texts() const;
};

// A report laid out once; the preview, the printer, PDF and the exports all read this.
struct TReportDocument {
    QPageSize PageSize = QPageSize(QPageSize::Letter);
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    std::vector<TReportPage> Pages;

    // Paper size in millimetres, turned for landscape.
    QSizeF PaperMm() const;
    int PageCount() const { return static_cast<int>(Pages.size()); }
    QPageLayout Layout() const;
};
