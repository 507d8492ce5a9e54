/*
 * Runs the printing of one order and holds the page-layout variants of it. Print waits for a
 * printer and then calls the steps in a fixed order, with Render supplied by each variant. A
 * Render creates its report layout, gives it the order's id, switches controls on or off and
 * passes it to Saida, which selects the printer and then exports, previews or prints. Changes to a
 * layout must therefore come before Saida. The dot-matrix commands go out separately, through
 * PassThrough.
 */
#include "orders/documentos/uImpressorService.h"

#include <QFile>

#include "core/config/Config.h"
#include "core/logger/Logger.h"
#include "core/settings/ImpressoraConfig.h"
#include "core/settings/LocalConfig.h"
#include "orders/documentos/repOrcamento.h"
#include "orders/documentos/repOrcamento_Korvane.h"
#include "orders/documentos/repOrcamento_Teslin.h"
#include "orders/documentos/uSeamsImpressao.h"
#include "orders/model/uService.h"
#include "platform/devices/Passthru.h"
#include "platform/rtl/Exception.h"
#include "reports/base/UtilitariosImpressao.h"
#include "shell/controls/kwDialogs.h"

TCustomImpressorService::TCustomImpressorService(IService& service) : service_(service) {}

TCustomImpressorService::~TCustomImpressorService() = default;

// The program prints its page documents through the report engine, which opens and ends its own
// print job; there is no document of the platform printer to begin, end or abort around it.
void TCustomImpressorService::BeginDoc() {}
void TCustomImpressorService::EndDoc() {}
void TCustomImpressorService::Abort() {}
void TCustomImpressorService::Prepare() {}

void TCustomImpressorService::ResetPrinter()
{
    PassThrough(QString::fromLatin1("\x1B\x50\x12"));
}

void TCustomImpressorService::SetupPrinter(bool noSetup, bool eighthInchLines, bool condensed, int pageLines, bool rascunho)
{
    if (noSetup)
        return;
    // The printer is initialised first, because doing so later would undo the settings sent below.
    PassThrough(QString::fromLatin1("\x1B\x40"));
    // The length 3 is given because the sequence ends in a zero byte, at which a plain C string
    // would stop and lose the last parameter.
    if (rascunho)
        PassThrough(QString::fromLatin1("\x1B\x78\x00", 3));
    PassThrough(QString::fromLatin1(eighthInchLines ? "\x1B\x30" : "\x1B\x32"));
    PassThrough(QString::fromLatin1("\x1B\x4F"));
    PassThrough(QString::fromLatin1(condensed ? "\x1B\x50\x0F" : "\x1B\x50\x12"));
    // The page length travels as one byte: 66 is sent as it is, and zero or less sends no page
    // length.
    if (pageLines > 0)
        PassThrough(QString::fromLatin1("\x1B\x43") + QChar(static_cast<ushort>(pageLines & 0xFF)));
}

void TCustomImpressorService::Print(bool preview, bool exportPdf, const QString& fileName)
{
    // The list of printers is read again at each turn, so one installed meanwhile ends the loop.
    // Previews and PDF exports pass through this check too. The "::" selects the global Abort;
    // without it the call would reach the member, which does nothing here.
    while (ImpressorasInstaladas().isEmpty())
        if (!AskYesNo(QStringLiteral("Não há nenhuma impressora instalada. Deseja tentar novamente?"),
                      QStringLiteral("Erro de impressão")))
            ::Abort();  // nothing was printed: whoever asked for the print must not count it as printed
    // Outside the try: if BeginDoc fails, the error goes to the caller without a call to Abort.
    BeginDoc();
    try {
        Prepare();
        Render(preview, exportPdf, fileName);
        ResetPrinter();
        EndDoc();
    } catch (...) {
        Abort();
        throw;
    }
}

// Kind "X" takes the printer set up for quotes and any other kind the one for service orders.
// exportPdf is tested first, so with both flags set the file is written and then opened, and the
// layout's own preview is not used.
void TCustomImpressorService::Saida(TqrGenHeader& layout, bool preview, bool exportPdf, const QString& fileName)
{
    TLocalConfig& config = GetLocalConfig();
    const QString impressora = service_.GetTipo().trimmed() == QLatin1String("X")
                                   ? config.ImpressoraServiceOrcamentosConfig().GetNomeImpPadrao()
                                   : config.ImpressoraServiceOSConfig().GetNomeImpPadrao();
    SetImpressoraRelatorio(layout, impressora);
    if (exportPdf) {
        TUtilitariosImpressao::SaveToPdf(layout, fileName);
        if (preview && QFile::exists(fileName))
            AbrirArquivo(fileName);
    } else if (preview) {
        layout.Preview();
    } else {
        layout.Print();
    }
}

void PrepararOrcamentoPadrao(TqrOrcamento& layout, IService& service)
{
    layout.ChildBand2->Enabled = false;
    // Notes made only of spaces count as none. The technical service order reads this flag
    // afterwards to decide on the label.
    layout.qrObsTecnico->Enabled = !service.GetObsMecanico().trimmed().isEmpty();
}

namespace {

// Orders not open, and every order of edition 15, print without the blank grid of extra services.
void GradeServicosExtras(TqrOrcamento& layout, IService& service)
{
    if (service.GetStatus().trimmed() == QLatin1String("A") && Config().GetCodCliente() != 15)
        return;
    layout.QRBand3->Height = PxToMm(160);
    // The casts give the braced list a single element type, which the loop needs.
    for (TReportControl* control : {static_cast<TReportControl*>(layout.qrlCodigo), static_cast<TReportControl*>(layout.qrlReferencia),
                                    static_cast<TReportControl*>(layout.qrlDescricao), static_cast<TReportControl*>(layout.qrlQuant)})
        control->Enabled = false;
    for (TReportShape* linha : layout.LinhasGrade)
        linha->Enabled = false;
}

}  // namespace

// The layout is a local object, so Saida must be done with it on return. Both preparations come
// first, since Saida already produces the output.
void TImpressorServiceOSPadrao::Render(bool preview, bool exportPdf, const QString& fileName)
{
    GetLogger()->Debug(QStringLiteral("Imprimindo Service-OS. Modelo: Padrão"));
    TqrOrcamento layout;
    layout.PedidoId = Service().GetPedidoId();
    PrepararOrcamentoPadrao(layout, Service());
    GradeServicosExtras(layout, Service());
    Saida(layout, preview, exportPdf, fileName);
}

void TImpressorServiceOSTeslin::Render(bool preview, bool exportPdf, const QString& fileName)
{
    GetLogger()->Debug(QStringLiteral("Imprimindo Service-OS. Modelo: Teslin"));
    TqrOrcamento_Teslin layout;
    layout.PedidoId = Service().GetPedidoId();
    Saida(layout, preview, exportPdf, fileName);
}

void TImpressorServiceOSKorvane::Render(bool preview, bool exportPdf, const QString& fileName)
{
    GetLogger()->Debug(QStringLiteral("Imprimindo Service-OS. Modelo: Korvane"));
    TqrOrcamento_Korvane layout;
    layout.PedidoId = Service().GetPedidoId();
    Saida(layout, preview, exportPdf, fileName);
}

void TImpressorServiceOSTecnicaPadrao::Render(bool preview, bool exportPdf, const QString& fileName)
{
    GetLogger()->Debug(QStringLiteral("Imprimindo Service-OS Técnica. Modelo: Padrão"));
    TqrOrcamento layout;
    layout.PedidoId = Service().GetPedidoId();
    PrepararOrcamentoPadrao(layout, Service());
    // Copies the state that PrepararOrcamentoPadrao has just set, so the label and the notes
    // appear or vanish together; it must stay after that call.
    layout.qrlObsTecnico->Enabled = layout.qrObsTecnico->Enabled;
    // Widens the notes to the content width less 20 pixels, converted to the millimetres used by
    // the layout.
    layout.qrObsTecnico->Rect.setWidth(layout.ContentWidth() - PxToMm(20));
    const int edicao = Config().GetCodCliente();
    if (edicao == 5 || edicao == 37)
        layout.qrbGroupFooter->Enabled = false;
    // The standard layout is reused, so prices are hidden control by control. A price control
    // added to TqrOrcamento must be listed here as well, or it would show on the workshop's copy.
    for (TReportControl* preco : std::initializer_list<TReportControl*>{
             layout.qrlItemPreco, layout.qrlItemTotal, layout.qrlItemDesc, layout.qrdbItemPreco, layout.qrlItemVrLiquido,
             layout.qrdbItemDesc, layout.qrlSumValorBrutoLabel, layout.qrlSumSubTotalLabel, layout.qrlSumValorBruto,
             layout.qrlSumSubTotal, layout.qrlDescSubTotalLabel, layout.qdbtDescSubTotal, layout.qrlValorPedidoLabel,
             layout.qdbtValorLiquido, layout.qrsSubTotal})
        preco->Enabled = false;
    GradeServicosExtras(layout, Service());
    Saida(layout, preview, exportPdf, fileName);
}
