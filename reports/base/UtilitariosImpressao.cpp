/*
 * Prepares a report for output: one routine sets its printer and margins, the other writes it to a
 * PDF file.
 */
#include "reports/base/UtilitariosImpressao.h"

#include <QPrinterInfo>

#include "core/settings/ImpressoraConfig.h"
#include "core/settings/LocalConfig.h"
#include "platform/rtl/Exception.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportRender.h"

void SetImpressoraRelatorio(TReport& report, const QString& nomeImpressora)
{
    QString nome = nomeImpressora;
    if (nome.isEmpty())
        nome = GetLocalConfig().ImpressoraRelatoriosConfig().GetNomeImpPadrao();
    // An empty name skips the check, since it stands for the default printer and would not be in
    // the list.
    if (!nome.isEmpty() && !QPrinterInfo::availablePrinterNames().contains(nome))
        throw EPrinter(QStringLiteral("Impressora p/ relatórios não definida ou inválida"));
    report.PrinterName = nome;
    report.Margins.setTop(5);
    report.Margins.setBottom(15);
}

void TUtilitariosImpressao::SaveToPdf(TReport& report, const QString& fileName)
{
    // The destructor runs after WritePdf returns or when an exception leaves the function, so the
    // prepared pages last as long as the writing needs them.
    struct Discard {
        TReport& report;
        ~Discard() { report.ClearDocument(); }
    } discard{report};
    WritePdf(report.Prepare(), fileName, report.ReportTitle);
}
