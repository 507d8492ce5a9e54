/*
 * Adjusts the inherited Teslin page in its constructor: the bands already exist by then, so the
 * code changes captions, heights and positions and adds one captioned value to the title band.
 */
#include "orders/documentos/repOrcamento_Korvane.h"

#include "orders/documentos/uLayoutOrcamento.h"

TqrOrcamento_Korvane::TqrOrcamento_Korvane()
{
    qrlVendedorLabel->Caption = QStringLiteral("Vendedor:");
    TReportBand& titulo = TitleBand();
    const double largura = ContentWidth() * 96.0 / 25.4;
    // The value starts 2 pixels after its caption and ends at the right edge, 148 wide from
    // largura - 148.
    AddRotuloValor(titulo, "qrlRecepcionistaLabel", "Recepcionista:", "qrdbRecepcionista", "ANOMEUSUARIO",
                   PxOrc(largura - 230, 53, 80, 12), PxOrc(largura - 148, 53, 148, 12));
    qrlRecepcionistaLabel = &titulo.ControlAs<TReportLabel>(QStringLiteral("qrlRecepcionistaLabel"));
    qrlIncid->Caption = QStringLiteral("ORD.");
    qrbEspaco->Enabled = false;
    TitleBand().Height = PxToMm(127);
    qrlTitulo->Rect.moveTop(PxToMm(68));
    qrlReimpressao->Rect.moveTop(PxToMm(86));
    qrbColumnHeader->Height = PxToMm(255);
    Detail().Height = PxToMm(19);
    qrgGrupo->Height = PxToMm(34);
    qrbGroupFooter->Height = PxToMm(61);
    PageFooterBand().Height = PxToMm(33);
}
