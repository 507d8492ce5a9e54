#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>

#include "reports/engine/ReportPage.h"

class TDataSet;

// Stands for the number of pages in a text printed before that number is known; once the last page
// is laid out the layout puts the number in its place on every page.
QString PageCountMark();

// What a control may ask while it is being printed.
struct TReportContext {
    int PageNumber = 0;
    int PageCount = 0;  // known while page footers print, 0 before
    QDateTime Now;
    mutable bool PageCountAsked = false;

    // The number of pages, or the mark that stands for it until it is known.
    QString PageCountText() const;
};

// A thing on a band. Rect is in millimetres from the band's top left corner (inside the page margins).
class TReportControl {
public:
    TReportControl(const QString& name, const QRectF& rect) : Name(name), Rect(rect) {}
    virtual ~TReportControl() = default;
    TReportControl(const TReportControl&) = delete;
    TReportControl& operator=(const TReportControl&) = delete;

    QString Name;
    QRectF Rect;
    bool Enabled = true;

    // Works out what this printing shows and answers the height it needs (at least Rect's height).
    virtual double Prepare(const TReportContext& context) = 0;
    // Places what Prepare worked out; top is where the control's top lands on the page.
    virtual void Emit(TReportPage& page, double left, double top) const = 0;
};

// Text: a fixed caption, or the value of a descendant. Grows downwards when AutoStretch is set and
// the wrapped text needs more lines than the box holds.
class TReportText : public TReportControl {
public:
    TReportText(const QString& name, const QRectF& rect, const QFont& font);

    QString Caption;
    QFont Font;
    int Alignment = Qt::AlignLeft;
    QColor Color = Qt::black;
    QColor Back;  // invalid: transparent
    bool WordWrap = false;
    bool AutoStretch = false;
    // Runs at every printing with the text about to print; the handler may change it.
    std::function<void(TReportText&, QString& value)> OnPrint;

    // The text of the last printing.
    QString PrintedText() const { return lines_.join(u'\n'); }

    double Prepare(const TReportContext& context) override;
    void Emit(TReportPage& page, double left, double top) const override;

protected:
    virtual QString Value(const TReportContext& context) const { (void)context; return Caption; }

private:
    QStringList lines_;
    double height_ = 0;
};

using TReportLabel = TReportText;

// The value of a data set's field: numbers through Mask ("###,##0.00") when one is set, dates
// through DateFormat, anything else as the field's display text.
class TReportDBText : public TReportText {
public:
    TReportDBText(const QString& name, const QRectF& rect, const QFont& font, TDataSet* dataSet,
                  const QString& fieldName);

    TDataSet* DataSet;
    QString FieldName;
    QString Mask;
    QString DateFormat;

protected:
    QString Value(const TReportContext& context) const override;
};

// Date, time, page number... with an optional text before it.
class TReportSysData : public TReportText {
public:
    enum class Kind { DateTime, Date, Time, PageNumber, PageCount };
    TReportSysData(const QString& name, const QRectF& rect, const QFont& font, Kind kind);

    Kind Data;
    QString Text;  // printed before the value

protected:
    QString Value(const TReportContext& context) const override;
};

// Formatted text (HTML: bold, italics, lists...; a text without markup prints as it is, line breaks
// kept) in the box's width. With AutoStretch it grows downwards like a stretching text.
class TReportRichText : public TReportControl {
public:
    TReportRichText(const QString& name, const QRectF& rect, const QFont& font);

    QString Html;
    QFont Font;  // the text's default font
    QColor Color = Qt::black;
    bool AutoStretch = true;
    // Runs at every printing with the text about to print; the handler may change it.
    std::function<void(TReportRichText&, QString& html)> OnPrint;

    // The printed lines of the last printing, as plain text.
    QStringList PrintedLines() const { return lines_; }

    double Prepare(const TReportContext& context) override;
    void Emit(TReportPage& page, double left, double top) const override;

protected:
    virtual QString Value(const TReportContext& context) const { (void)context; return Html; }

private:
    QString html_;
    QStringList lines_;
    double height_ = 0;
};

// The formatted text kept in a field (a memo).
class TReportDBRichText : public TReportRichText {
public:
    TReportDBRichText(const QString& name, const QRectF& rect, const QFont& font, TDataSet* dataSet,
                      const QString& fieldName)
        : TReportRichText(name, rect, font), DataSet(dataSet), FieldName(fieldName) {}

    TDataSet* DataSet;
    QString FieldName;

protected:
    QString Value(const TReportContext& context) const override;
};

class TReportShape : public TReportControl {
public:
    enum class Kind { HorLine, VertLine, Rectangle };
    TReportShape(const QString& name, const QRectF& rect, Kind kind) : TReportControl(name, rect), Shape(kind) {}

    Kind Shape;
    double PenWidth = 0.2;
    QColor Color = Qt::black;
    QColor Brush;  // rectangles: invalid means not filled

    double Prepare(const TReportContext&) override { return Rect.height(); }
    void Emit(TReportPage& page, double left, double top) const override;
};

// A picture; with Stretch it fills the box, else it keeps its proportions inside it.
class TReportImage : public TReportControl {
public:
    TReportImage(const QString& name, const QRectF& rect) : TReportControl(name, rect) {}

    QImage Picture;
    bool Stretch = false;

    double Prepare(const TReportContext&) override { return Rect.height(); }
    void Emit(TReportPage& page, double left, double top) const override;
};

// A picture read from a blob field at every printing; an empty field prints nothing.
class TReportDBImage : public TReportImage {
public:
    TReportDBImage(const QString& name, const QRectF& rect, TDataSet* dataSet, const QString& fieldName)
        : TReportImage(name, rect), DataSet(dataSet), FieldName(fieldName) {}

    TDataSet* DataSet;
    QString FieldName;

    double Prepare(const TReportContext& context) override;
};
