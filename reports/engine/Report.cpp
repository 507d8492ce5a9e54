/*
 * Builds and owns a report's bands and sends its pages to the preview, a printer or a PDF. Bands
 * refer to each other through plain pointers, while bands_ alone owns them. Prepare fills
 * document_ through TReportLayout, and the outputs draw from that document rather than from the
 * bands.
 */
#include "reports/engine/Report.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "platform/rtl/Exception.h"
#include "reports/engine/ReportLayout.h"
#include "reports/engine/ReportRender.h"
#include "reports/engine/fmReportPreview.h"

TReport::TReport()
{
    Font = QFont(QStringLiteral("Arial"));
    Font.setPixelSize(13);
    // 13 * 72 / 96 gives 9.75 points, and this point size is the one that holds.
    Font.setPointSizeF(13 * 72.0 / 96.0);  // 13 pixels at 96 dpi, the same on every device
}

TReport::~TReport() = default;

// The class made here must match the type, because Detail, AddSubDetail and AddGroup cast the
// result without a check. Each band has its own allocation, so the references handed out stay
// valid as the vector grows.
TReportBand& TReport::AddBand(TBandType type, const QString& name, double height)
{
    std::unique_ptr<TReportBand> band;
    switch (type) {
    case TBandType::Detail:
    case TBandType::SubDetail:
        band = std::make_unique<TReportDataBand>(*this, type, name, height);
        break;
    case TBandType::GroupHeader:
        band = std::make_unique<TReportGroup>(*this, type, name, height);
        break;
    default:
        band = std::make_unique<TReportBand>(*this, type, name, height);
        break;
    }
    bands_.push_back(std::move(band));
    return *bands_.back();
}

// Only the band made here is kept in detail_; one added directly through AddBand with the Detail
// type is not answered by this method.
TReportDataBand& TReport::Detail()
{
    if (detail_ == nullptr)
        detail_ = static_cast<TReportDataBand*>(&AddBand(TBandType::Detail, QStringLiteral("Detail"), PxToMm(20)));
    return *detail_;
}

TReportDataBand& TReport::AddSubDetail(const QString& name, double height, TReportDataBand& master)
{
    auto& band = static_cast<TReportDataBand&>(AddBand(TBandType::SubDetail, name, height));
    master.SubDetails.push_back(&band);
    return band;
}

// Without a master the group goes to the main detail, which is created now if it does not exist
// yet.
TReportGroup& TReport::AddGroup(const QString& name, double height, TReportDataBand* master)
{
    auto& group = static_cast<TReportGroup&>(AddBand(TBandType::GroupHeader, name, height));
    (master != nullptr ? master : &Detail())->Groups.push_back(&group);
    return group;
}

TReportBand& TReport::AddGroupFooter(TReportGroup& group, const QString& name, double height)
{
    TReportBand& footer = AddBand(TBandType::GroupFooter, name, height);
    group.Footer = &footer;
    return footer;
}

TReportBand* TReport::Band(const QString& name) const
{
    for (const auto& band : bands_)
        if (band->Name == name)
            return band.get();
    return nullptr;
}

TReportBand* TReport::FirstBand(TBandType type) const
{
    for (const auto& band : bands_)
        if (band->Type == type)
            return band.get();
    return nullptr;
}

// Searches band by band in the order they were added, so with a repeated name the first control
// wins; null when there is none.
TReportControl* TReport::FindControl(const QString& name) const
{
    for (const auto& band : bands_)
        if (TReportControl* control = band->Control(name))
            return control;
    return nullptr;
}

// Uses the page settings of the moment, so set them before placing controls by this width. Letter
// portrait with 12.7 mm margins gives 215.9 - 25.4 = 190.5 mm.
double TReport::ContentWidth() const
{
    TReportDocument probe;
    probe.PageSize = PageSize;
    probe.Orientation = Orientation;
    return probe.PaperMm().width() - Margins.left() - Margins.right();
}

// An override that does not call this one silences the report's BeforePrint hook.
void TReport::DoBeforePrint(bool& print)
{
    if (BeforePrint)
        BeforePrint(*this, print);
}

// The reference is to the report's own document, which the next layout fills again.
const TReportDocument& TReport::Prepare()
{
    TReportLayout(*this).Run();
    return document_;
}

void TReport::Preview()
{
    Prepare();
    if (document_.PageCount() == 0)
        return;
    TfrmReportPreview::Execute(*this);
}

void TReport::Print()
{
    Prepare();
    // Checked before the printer is looked up, so a report without pages ends quietly even where
    // no printer is installed.
    if (document_.PageCount() == 0)
        return;
    const QPrinterInfo info = PrinterName.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                    : QPrinterInfo::printerInfo(PrinterName);
    if (info.isNull())
        throw EPrinter(QStringLiteral("Impressora não disponível: nenhuma impressora instalada."));
    QPrinter printer(info, QPrinter::HighResolution);
    Print(printer);
}

// Does not lay out anything: Prepare must have run before, as the overload above does.
void TReport::Print(QPrinter& printer)
{
    printer.setDocName(ReportTitle);
    PrintDocument(document_, printer);
}

void TReport::ExportToPdf(const QString& fileName)
{
    Prepare();
    WritePdf(document_, fileName, ReportTitle);
}
