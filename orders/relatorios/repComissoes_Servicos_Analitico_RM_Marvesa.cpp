#include "orders/relatorios/repComissoes_Servicos_Analitico_RM_Marvesa.h"

#include "core/config/Config.h"
#include "orders/relatorios/LayoutRelatorios.h"

std::unique_ptr<TqrComissoes_Servicos_Analitico_RM_Marvesa> TqrComissoes_Servicos_Analitico_RM_Marvesa::Criar(
    const QDate& inicio, const QDate& fim, int status, int mecanico, int ordem)
{
    auto report = std::make_unique<TqrComissoes_Servicos_Analitico_RM_Marvesa>();
    Preparar(*report, inicio, fim, status, mecanico, ordem, true);
    const int edicao = Config().GetCodCliente();
    if (edicao == 5 || edicao == 37) {
        report->Titulo = QStringLiteral("RELATÓRIO DE ACOMPANHAMENTO");
        report->ReportTitle = report->Titulo;
        report->qrlPeriodo->Enabled = false;
        for (const char* nome : {"QRLabel1", "qrdbApelido", "QRLabel2", "qrlPercentual", "QRLabel3"})
            report->QRGroup1->Control(QString::fromLatin1(nome))->Enabled = false;
        TReportControl& codigo = *report->QRGroup1->Control(QStringLiteral("qrlCodMecanico"));
        codigo.Rect.moveLeft(0);
    }
    return report;
}

void TqrComissoes_Servicos_Analitico_RM_Marvesa::qrGenericoBeforePrint(bool&)
{
    GrupoServicos = GrupoComissao = TotalServicos = TotalComissao = 0;
    // Bound to the company data as it stands: no reopening and no logo adjustment.
    BindCompany(false);
    qrdbEmail->Enabled = false;
    // Opened here rather than by the common heading: an error reaches the caller instead of a warning.
    qryDados.Close();
    qryDados.Open();
}
