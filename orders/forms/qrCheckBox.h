#pragma once

#include <QFont>
#include <QImage>
#include <QString>

#include "reports/engine/ReportControls.h"

// A printable box with its caption: the picture of its state at the left and the caption beside it;
// without a picture for the state, "[X] " or "[ ] " before the caption.
class TQRCheckBox : public TReportControl {
public:
    TQRCheckBox(const QString& name, const QRectF& rect, const QFont& font);

    bool Checked = false;
    QImage BMPChecked;
    QImage BMPUnchecked;
    QString Caption;
    QFont Font;
    bool WordWrap = false;

    // The box pictures the check-list sheets print: an empty frame and a frame with an X.
    static const QImage& FiguraMarcada();
    static const QImage& FiguraDesmarcada();

    double Prepare(const TReportContext& context) override;
    void Emit(TReportPage& page, double left, double top) const override;
};
