#pragma once

#include <QString>

class TReport;

// The reports printer: the given name, or the station's reports printer when empty. A name that is
// not an installed printer raises EPrinter "Impressora p/ relatórios não definida ou inválida" and
// leaves the report as it was; no name at all means the system's default printer. Sets the top
// margin to 5 mm and the bottom margin to 15 mm.
void SetImpressoraRelatorio(TReport& report, const QString& nomeImpressora);

class TUtilitariosImpressao {
public:
    // Prepares the report and writes all its pages to one PDF file on the report's own paper and
    // orientation; the prepared pages are discarded afterwards, also on failure.
    static void SaveToPdf(TReport& report, const QString& fileName);
};
