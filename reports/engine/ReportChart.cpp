/*
 * Records a chart when its band prints and draws it later with Qt Charts. Prepare lets the hook
 * fill Data and takes a copy, Emit puts that copy on the page, and DrawChart builds a temporary
 * scene from it for whatever painter it is given. The scene is measured in tenths of a millimetre
 * and scaled to the device only at the end, which is why sizes in DrawChart are given in
 * millimetres.
 */
#include "reports/engine/ReportChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>
#include <utility>
#include <vector>

#include "reports/engine/ReportPage.h"

namespace {

// The chart is laid out in units of a tenth of a millimetre: fonts in pixels of that unit keep their
// size on any device the scene is drawn onto.
constexpr double kUnitsPerMm = 10;

// 2.5 mm becomes 25 pixels of the scene. The minimum of 1 is there because QFont refuses a pixel
// size of zero.
QFont Sized(QFont font, double mm, bool bold = false)
{
    font.setPixelSize(std::max(1, qRound(mm * kUnitsPerMm)));
    font.setBold(bold);
    return font;
}

}  // namespace

// Labels keep the order of their first appearance across the series: Jan, Feb in one and Feb, Mar
// in the next give Jan, Feb, Mar. A label's position here is its index on the chart's horizontal
// axis.
std::vector<QString> TReportChartData::Categories() const
{
    std::vector<QString> categories;
    for (const TReportChartSeries& series : Series)
        for (const TReportChartPoint& point : series.Points)
            if (std::find(categories.begin(), categories.end(), point.Label) == categories.end())
                categories.push_back(point.Label);
    return categories;
}

double TReportChart::Prepare(const TReportContext&)
{
    if (OnPrint)
        OnPrint(*this);
    // A fresh copy at each printing: when the chart prints again with other data, the pages
    // already filled keep theirs.
    printed_ = std::make_shared<const TReportChartData>(Data);
    return Rect.height();
}

// Needs Prepare first, since it hands over the copy made there. Only the left offset of Rect is
// added; top is used as the caller gives it.
void TReportChart::Emit(TReportPage& page, double left, double top) const
{
    TReportItem item;
    item.Type = TReportItem::Kind::Chart;
    item.Name = Name;
    item.Rect = QRectF(left + Rect.left(), top, Rect.width(), Rect.height());
    item.Chart = printed_;
    page.Items.push_back(std::move(item));
}

void DrawChart(QPainter& painter, const TReportChartData& data, const QRectF& box, double mmToDevice)
{
    // From device units to millimetres to scene units: a box 1200 wide at 12 units per millimetre
    // is 100 mm, so 1000 scene units.
    const QSizeF size(box.width() / mmToDevice * kUnitsPerMm, box.height() / mmToDevice * kUnitsPerMm);
    const std::vector<QString> categories = data.Categories();
    const QFont base(QStringLiteral("Arial"));

    QGraphicsScene scene;
    auto* chart = new QChart();  // owned by the scene
    scene.addItem(chart);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->setTitle(data.Title);
    chart->setTitleFont(Sized(base, 3.5, true));
    chart->legend()->setVisible(data.Legend);
    chart->legend()->setFont(Sized(base, 2.8));

    auto* axisX = new QBarCategoryAxis();
    for (const QString& category : categories)
        axisX->append(category);
    axisX->setLabelsAngle(data.LabelsAngle);
    axisX->setLabelsFont(Sized(base, 2.5));
    auto* axisY = new QValueAxis();
    axisY->setLabelsFont(Sized(base, 2.5));
    if (!data.AxisFormat.isEmpty())
        axisY->setLabelFormat(data.AxisFormat);
    if (!data.AxisTitle.isEmpty()) {
        axisY->setTitleText(data.AxisTitle);
        axisY->setTitleFont(Sized(base, 2.8));
    }
    // The axes join the chart before the series do, because a series can only be attached to an
    // axis its chart already has.
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);

    // Starting both at 0 keeps the zero line within the axis range, even when the values are all
    // positive or all negative.
    double low = 0, high = 0;
    QBarSeries* bars = nullptr;
    // Marks of their own (a share of the total...) are written over the bars once the chart is laid out.
    std::vector<std::pair<int, const TReportChartPoint*>> marcas;
    for (const TReportChartSeries& series : data.Series) {
        // One slot per category, so a series without a point for some label draws 0 there. If a
        // label repeats within a series, the last value is the one drawn.
        std::vector<double> values(categories.size(), 0.0);
        for (const TReportChartPoint& point : series.Points) {
            // The search cannot fail, because the categories were collected from these same
            // points.
            const auto at = std::find(categories.begin(), categories.end(), point.Label) - categories.begin();
            values[static_cast<std::size_t>(at)] = point.Value;
            if (data.Marks && !point.Mark.isEmpty() && series.Type == TReportChartSeries::Kind::Bar)
                marcas.emplace_back(static_cast<int>(at), &point);
            low = std::min(low, point.Value);
            high = std::max(high, point.Value);
        }
        if (series.Type == TReportChartSeries::Kind::Bar) {
            // All bar series share one QBarSeries, each as a set of its own, so their bars stand
            // side by side within a category.
            if (bars == nullptr) {
                bars = new QBarSeries();
                bars->setLabelsVisible(data.Marks && marcas.empty());
                bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
                if (!data.MarksFormat.isEmpty())
                    bars->setLabelsFormat(data.MarksFormat);
                chart->addSeries(bars);
                bars->attachAxis(axisX);
                bars->attachAxis(axisY);
            }
            auto* set = new QBarSet(series.Name);
            set->setLabelFont(Sized(base, 2.3));
            set->setLabelColor(Qt::black);
            if (series.Color.isValid()) {
                set->setColor(series.Color);
                set->setBorderColor(series.Color.darker());
            }
            for (double value : values)
                set->append(value);
            bars->append(set);
        } else {
            auto* line = new QLineSeries();
            line->setName(series.Name);
            // The horizontal value is the category's index, which puts each point at the middle of
            // its category.
            for (std::size_t i = 0; i < values.size(); ++i)
                line->append(static_cast<double>(i), values[i]);
            if (series.Color.isValid())
                line->setPen(QPen(series.Color, 0.5 * kUnitsPerMm));
            chart->addSeries(line);
            line->attachAxis(axisX);
            line->attachAxis(axisY);
        }
    }
    // Room over the tallest bar for its mark.
    axisY->setRange(low, high > low ? high * (data.Marks ? 1.15 : 1.0) : low + 1);
    // Rounding the range suits automatic labels; with a format given, the range stays exactly as
    // set above.
    if (data.AxisFormat.isEmpty())
        axisY->applyNiceNumbers();

    chart->setGeometry(QRectF(QPointF(0, 0), size));
    scene.setSceneRect(QRectF(QPointF(0, 0), size));
    if (bars != nullptr && !marcas.empty()) {
        // The layout is normally done later; forcing it now gives the plot area its final place,
        // without which mapToPosition would answer positions from before the layout.
        if (chart->layout())
            chart->layout()->activate();
        for (const auto& [indice, ponto] : marcas) {
            auto* texto = scene.addSimpleText(ponto->Mark, Sized(base, 2.3));
            const QPointF topo = chart->mapToPosition(QPointF(indice, ponto->Value), bars);
            const QRectF caixa = texto->boundingRect();
            // Centres the mark on the mapped point and rests its lower edge there.
            texto->setPos(topo.x() - caixa.width() / 2, topo.y() - caixa.height());
            texto->setZValue(chart->zValue() + 1);
        }
    }
    // Ignoring the aspect ratio distorts nothing, because the scene was sized from this same box
    // with one scale for both directions.
    scene.render(&painter, box, scene.sceneRect(), Qt::IgnoreAspectRatio);
}
