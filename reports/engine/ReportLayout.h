#pragma once

#include <cstddef>
#include <vector>

class TDataSet;
class TReport;
class TReportBand;
class TReportControl;
class TReportDataBand;
class TReportGroup;

// One layout run of a report into its document: walks the data, prints the bands, breaks pages and
// finally places the page footers, when the number of pages is known.
class TReportLayout {
public:
    explicit TReportLayout(TReport& report) : report_(report) {}
    void Run();

private:
    struct Placement {
        TReportControl* Control;
        double Top;  // from the band's top, after the stretching above it
    };

    // Group headers just opened, kept on one page with the first row of their group.
    struct KeepWith {
        bool Active = false;
        int Page = 0;
        std::size_t FirstItem = 0;  // the headers' first item on that page
        double Top = 0;             // where the headers started
        std::size_t OpenGroups = 0; // how many groups were open before them
        bool AfterBody = false;     // something of the body printed above them on that page
    };

    void NewPage();
    void MoveKeptHeaders();
    void ReprintGroupHeader(TReportBand* band);
    bool PrintBand(TReportBand* band);
    double Measure(TReportBand& band, std::vector<Placement>& placements);
    void Emit(TReportBand& band, const std::vector<Placement>& placements, double top, double height);
    void RunData(TReportDataBand& band, TDataSet* dataSet);
    void PrintPageFooters();
    void PutPageCount();
    double PaperHeight() const;

    TReport& report_;
    int page_ = -1;        // index of the page being filled
    double y_ = 0;         // where the next band goes
    double limit_ = 0;     // the lowest point a body band may reach
    bool pageHasBody_ = false;
    bool inPageHeaders_ = false;
    std::vector<TReportGroup*> openGroups_;
    KeepWith keep_;
};
