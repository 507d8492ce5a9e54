#pragma once

#include <QRectF>
#include <QString>
#include <functional>
#include <memory>

#include "reports/engine/ReportChartData.h"
#include "reports/engine/ReportControls.h"

class QPainter;

// A chart in a band: Data holds its series and look; OnPrint may fill them at every printing. The
// page keeps a copy of what printed, drawn with Qt Charts as vectors on every device.
class TReportChart : public TReportControl {
public:
    TReportChart(const QString& name, const QRectF& rect) : TReportControl(name, rect) {}

    TReportChartData Data;
    std::function<void(TReportChart&)> OnPrint;

    double Prepare(const TReportContext& context) override;
    void Emit(TReportPage& page, double left, double top) const override;

private:
    std::shared_ptr<const TReportChartData> printed_;
};

// Draws a chart into box (device units); mmToDevice is the device's units per millimetre, so that
// texts keep their size in millimetres whatever the device.
void DrawChart(QPainter& painter, const TReportChartData& data, const QRectF& box, double mmToDevice);
