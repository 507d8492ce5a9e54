/*
 * Builds the printed page of a service order and shows it in the preview. The order's status and
 * the edition decide between two layouts: the blank grid for extra services, or the category
 * summary in its place. In the summary layout the figures come from the caller's struct, and a
 * handler on the child band hides the genuine parts' row where the edition lacks it.
 */
#include "orders/conclusao/ImpressaoMovOS.h"

#include "orders/documentos/repOrcamento.h"
#include "reports/engine/ReportControls.h"
#include "reports/engine/ReportBand.h"
#include "reports/engine/ReportPage.h"

// The status is trimmed so that a padded "A " still counts as open.
bool MostraResumoCategorias(const QString& status, int codCliente)
{
    return status.trimmed() != QLatin1String("A") || codCliente == 15;
}

std::unique_ptr<TqrOrcamento> MontarImpressaoOS(const TResumoImpressaoOS& resumo, int codCliente)
{
    auto relatorio = std::make_unique<TqrOrcamento>();
    relatorio->PedidoId = resumo.PedidoId;
    if (!MostraResumoCategorias(resumo.Status, codCliente)) {
        relatorio->QRBand3->Height = PxToMm(250);
        relatorio->ChildBand2->Enabled = false;
        return relatorio;
    }
    // The summary takes the place of the grid where extra services are written by hand.
    relatorio->QRBand3->Height = PxToMm(119);
    for (TReportLabel* titulo : {relatorio->qrlCodigo, relatorio->qrlReferencia, relatorio->qrlDescricao, relatorio->qrlQuant})
        titulo->Enabled = false;
    for (TReportShape* linha : relatorio->LinhasGrade)
        linha->Enabled = false;
    auto linha = [&](TCategoriaOS categoria) {
        const TResumoImpressaoOS::TLinha& l = resumo.Categorias[static_cast<int>(categoria)];
        return TCategoriasOrcamento::Linha{l.Bruto, l.Percentual, l.Valor, l.SubTotal};
    };
    TCategoriasOrcamento categorias;
    categorias.Pecas = linha(TCategoriaOS::Pecas);
    categorias.OutrosProdutos = linha(TCategoriaOS::OutrosProdutos);
    categorias.Servicos = linha(TCategoriaOS::Servicos);
    categorias.OutrosServicos = linha(TCategoriaOS::OutrosServicos);
    categorias.PecasOriginais = linha(TCategoriaOS::PecasOriginais);
    categorias.DescGeralPerc = resumo.PercentualGeral;
    categorias.DescGeralValor = resumo.DescontoGeral;
    categorias.TotalGeral = resumo.TotalGeral;
    relatorio->PreencherCategorias(categorias);
    // The table shows its controls as it prints; the genuine parts' row then goes again outside
    // the editions that have it.
    if (!TCalculoConclusaoOS::EdicaoComPecasOriginais(codCliente)) {
        TReportBand& tabela = *relatorio->ChildBand2;
        // The earlier handler is kept and runs first, because it shows the controls again; hiding
        // them before it would have no effect. A control the band lacks is passed over.
        tabela.BeforePrint = [antes = tabela.BeforePrint](TReportBand& band, bool& imprimir) {
            if (antes)
                antes(band, imprimir);
            for (const char* nome : {"qrlTituloPecasOriginais", "qrlValPecasOriginais", "qrlDescPecasOriginais",
                                     "qrlRealPecasOriginais", "qrlSubTotalPecasOriginais"})
                if (TReportControl* controle = band.Control(QString::fromLatin1(nome)))
                    controle->Enabled = false;
        };
    }
    return relatorio;
}

void ImprimirOS(const TResumoImpressaoOS& resumo, int codCliente)
{
    // The temporary owner keeps the report alive until Preview returns, then destroys it.
    MontarImpressaoOS(resumo, codCliente)->Preview();
}
