#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "reports/engine/ReportControls.h"

class TDataSet;
class TReport;

enum class TBandType { Title, PageHeader, ColumnHeader, GroupHeader, Detail, SubDetail, GroupFooter, Summary, PageFooter, Child };

// A horizontal strip of controls printed as one piece. Heights are millimetres; a band grows when
// a stretching control needs more room, and the controls below that control move down with it.
class TReportBand {
public:
    TReportBand(TReport& report, TBandType type, const QString& name, double height);
    virtual ~TReportBand();
    TReportBand(const TReportBand&) = delete;
    TReportBand& operator=(const TReportBand&) = delete;

    TReport& Report() const { return report_; }
    const TBandType Type;
    QString Name;
    double Height;
    bool Enabled = true;
    bool ForceNewPage = false;  // starts a new page before printing (unless the page is still empty)
    QColor Back;

    // Decides at each printing whether the band prints; may also change its height and controls.
    std::function<void(TReportBand& band, bool& printBand)> BeforePrint;
    std::function<void(TReportBand& band, bool printed)> AfterPrint;

    // True while the band prints again at the top of a page for a group that goes on there (a group
    // header reprinted, or its children): hooks that start a group's sums leave them alone then.
    bool Reprinting() const { return reprinting_; }

    // The band printed right after this one whenever this one prints (made on first call).
    TReportBand& ChildBand();
    TReportBand* Child() const { return child_; }

    template <class T, class... Args>
    T& Add(Args&&... args)
    {
        auto control = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *control;
        controls_.push_back(std::move(control));
        return result;
    }
    // Shortcuts with the report's font.
    TReportLabel& AddLabel(const QString& name, const QString& caption, const QRectF& rect);
    TReportDBText& AddDBText(const QString& name, TDataSet* dataSet, const QString& fieldName, const QRectF& rect);
    TReportSysData& AddSysData(const QString& name, TReportSysData::Kind kind, const QRectF& rect);
    TReportShape& AddShape(const QString& name, TReportShape::Kind kind, const QRectF& rect);

    TReportControl* Control(const QString& name) const;
    template <class T>
    T& ControlAs(const QString& name) const { return dynamic_cast<T&>(*Control(name)); }
    const std::vector<std::unique_ptr<TReportControl>>& Controls() const { return controls_; }

private:
    friend class TReportLayout;
    TReport& report_;
    TReportBand* child_ = nullptr;
    bool reprinting_ = false;
    std::vector<std::unique_ptr<TReportControl>> controls_;
};

// A band printed once per row of a data set (the report's own for the detail, any other for a
// sub-detail printed under each row of its master), with its groups and optional header and footer.
// Without a data set it prints Count() times, or once when Count is not set.
class TReportDataBand : public TReportBand {
public:
    using TReportBand::TReportBand;

    TDataSet* DataSet = nullptr;  // sub-details; the detail reads the report's
    std::function<int()> Count;
    TReportBand* Header = nullptr;  // sub-details: before the first row
    TReportBand* Footer = nullptr;  // sub-details: after the last row
    std::vector<class TReportGroup*> Groups;  // outermost first
    std::vector<TReportDataBand*> SubDetails;
    int RowIndex = 0;  // while printing without a data set: which of the Count rows
};

// A group over the rows of a data band: its header prints when the key changes, its footer after the
// group's last row (the data set still on that row).
class TReportGroup : public TReportBand {
public:
    using TReportBand::TReportBand;

    QString FieldName;                    // the key is this field's value...
    std::function<QVariant()> Expression; // ...or this function's
    TReportBand* Footer = nullptr;
    bool ReprintOnNewPage = false;  // the header prints again at the top of every page the group runs into

    QVariant Key(TDataSet* dataSet) const;
};
