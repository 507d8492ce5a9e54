/*
 * Lays out the common parts of the inspection sheets on a report band. Callers give positions as
 * grid columns and rows, CelulaFicha turns them into millimetres, and the other functions add
 * their controls in the resulting cells. No state is kept here; the check box and remarks builders
 * return the new control so the caller can fill it later.
 */
#include "orders/forms/FichaCheckList.h"

#include "orders/forms/qrCheckBox.h"
#include "reports/engine/ReportBand.h"
#include "reports/engine/ReportControls.h"

QRectF CelulaFicha(double coluna, double linha, double largura)
{
    // The height stops 0.5 mm short of the row so stacked cells do not touch: column 1.5, row 2
    // starts at x 93, y 10 and is 4.5 mm high.
    return QRectF(coluna * kColunaFicha, linha * kLinhaFicha, largura, kLinhaFicha - 0.5);
}

void TituloFicha(TReportBand& banda, const char* nome, const QString& texto, double linha, double coluna)
{
    TReportLabel& rotulo = banda.AddLabel(QString::fromLatin1(nome), texto, CelulaFicha(coluna, linha, 3 * kColunaFicha));
    rotulo.Font.setBold(true);
}

TQRCheckBox* CaixaFicha(TReportBand& banda, const char* nome, const QString& legenda, double coluna, double linha,
                        const QFont& fonte)
{
    auto& caixa = banda.Add<TQRCheckBox>(QString::fromLatin1(nome), CelulaFicha(coluna, linha), fonte);
    caixa.Caption = legenda;
    caixa.BMPChecked = TQRCheckBox::FiguraMarcada();
    caixa.BMPUnchecked = TQRCheckBox::FiguraDesmarcada();
    return &caixa;
}

TReportLabel* ObservacoesFicha(TReportBand& banda, const char* nome, double linha)
{
    // Created empty; wrapping and stretching let the text set later grow downwards.
    TReportLabel& observacoes =
        banda.AddLabel(QString::fromLatin1(nome), QString(), CelulaFicha(0, linha, 3 * kColunaFicha));
    observacoes.WordWrap = true;
    observacoes.AutoStretch = true;
    return &observacoes;
}

void AssinaturasFicha(TReportBand& banda, double linha)
{
    // The second signature starts at column 1.5, 93 mm, which clears the first one's 80 mm.
    // Captions sit 0.2 of a row, 1 mm, lower.
    banda.AddShape(QStringLiteral("linAssCliente"), TReportShape::Kind::HorLine, CelulaFicha(0, linha, 80));
    banda.AddShape(QStringLiteral("linAssConsultor"), TReportShape::Kind::HorLine, CelulaFicha(1.5, linha, 80));
    banda.AddLabel(QStringLiteral("lblAssCliente"), QStringLiteral("Ass. Cliente"), CelulaFicha(0, linha + 0.2));
    banda.AddLabel(QStringLiteral("lblAssConsultor"), QStringLiteral("Ass. Consultor Técnico"),
                   CelulaFicha(1.5, linha + 0.2));
}
