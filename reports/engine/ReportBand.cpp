/*
 * Creates bands' controls and finds them by name, and reads a group's key. Controls belong to
 * their band, but a child band belongs to the report, and its parent only points to it. The text
 * shortcuts pass on the report's font as it is at that moment.
 */
#include "reports/engine/ReportBand.h"

#include "platform/data/DataSet.h"
#include "reports/engine/Report.h"

TReportBand::TReportBand(TReport& report, TBandType type, const QString& name, double height)
    : Type(type), Name(name), Height(height), report_(report)
{
}

TReportBand::~TReportBand() = default;

// The child starts with height 0, so the caller gives it one. Calling this on a child adds a
// further band to the chain.
TReportBand& TReportBand::ChildBand()
{
    if (child_ == nullptr)
        child_ = &report_.AddBand(TBandType::Child, Name + QStringLiteral("Child"), 0);
    return *child_;
}

TReportLabel& TReportBand::AddLabel(const QString& name, const QString& caption, const QRectF& rect)
{
    auto& label = Add<TReportLabel>(name, rect, report_.Font);
    label.Caption = caption;
    return label;
}

TReportDBText& TReportBand::AddDBText(const QString& name, TDataSet* dataSet, const QString& fieldName,
                                      const QRectF& rect)
{
    return Add<TReportDBText>(name, rect, report_.Font, dataSet, fieldName);
}

TReportSysData& TReportBand::AddSysData(const QString& name, TReportSysData::Kind kind, const QRectF& rect)
{
    return Add<TReportSysData>(name, rect, report_.Font, kind);
}

TReportShape& TReportBand::AddShape(const QString& name, TReportShape::Kind kind, const QRectF& rect)
{
    return Add<TReportShape>(name, rect, kind);
}

TReportControl* TReportBand::Control(const QString& name) const
{
    for (const auto& control : controls_)
        if (control->Name == name)
            return control.get();
    return nullptr;
}

// Expression wins over FieldName. With neither, or with a field name but no data set, the key is
// an invalid QVariant on every row.
QVariant TReportGroup::Key(TDataSet* dataSet) const
{
    if (Expression)
        return Expression();
    if (dataSet != nullptr && !FieldName.isEmpty())
        return dataSet->FieldByName(FieldName).Value();
    return QVariant();
}
