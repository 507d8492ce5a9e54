#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

#include "reports/engine/ReportControls.h"

class TQRCheckBox;
class TReportBand;

// The grid the car and motorcycle inspection sheets are laid on: rows of 5 mm, columns of 62 mm.
constexpr double kLinhaFicha = 5.0;    // mm
constexpr double kColunaFicha = 62.0;  // mm

// The cell at a column and row of the grid (fractions allowed), one row high.
QRectF CelulaFicha(double coluna, double linha, double largura = kColunaFicha - 2);
// A section title in bold, across the sheet.
void TituloFicha(TReportBand& banda, const char* nome, const QString& texto, double linha, double coluna = 0);
// A box with its caption in its cell, with the sheets' pictures of its state.
TQRCheckBox* CaixaFicha(TReportBand& banda, const char* nome, const QString& legenda, double coluna, double linha,
                        const QFont& fonte);
// The remarks across the sheet, as long as they are.
TReportLabel* ObservacoesFicha(TReportBand& banda, const char* nome, double linha);
// The client's and the technical consultant's signature lines.
void AssinaturasFicha(TReportBand& banda, double linha);
