#pragma once

#include <QColor>
#include <QString>
#include <vector>

// A chart as the page keeps it: what the series hold, so that tests read them back and every
// device draws the same chart.
struct TReportChartPoint {
    QString Label{};  // the category on the bottom axis
    double Value = 0;
    QString Mark{};   // the text over the bar when marks show; blank: the value as the chart's format gives it
};

struct TReportChartSeries {
    enum class Kind { Bar, Line };
    QString Name;
    Kind Type = Kind::Bar;
    QColor Color;  // invalid: the chart's own
    std::vector<TReportChartPoint> Points;
};

struct TReportChartData {
    QString Title;
    std::vector<TReportChartSeries> Series;
    bool Legend = true;
    bool Marks = false;       // each bar's value printed over it
    QString MarksFormat;      // how a mark shows the value ("@value" when blank)
    QString AxisFormat;       // how the left axis shows its values (printf style; blank: the chart's own)
    QString AxisTitle;        // the left axis's title
    int LabelsAngle = 0;      // the bottom axis's labels turned, in degrees (-90: read upwards)

    // The bottom axis's categories: every label of the series, in the order they first appear.
    std::vector<QString> Categories() const;
};
