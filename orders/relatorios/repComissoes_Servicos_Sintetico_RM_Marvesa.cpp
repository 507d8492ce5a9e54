#include "orders/relatorios/repComissoes_Servicos_Sintetico_RM_Marvesa.h"

std::unique_ptr<TqrComissoes_Servicos_Sintetico_RM_Marvesa> TqrComissoes_Servicos_Sintetico_RM_Marvesa::Criar(
    const QDate& inicio, const QDate& fim, int status, int mecanico)
{
    auto report = std::make_unique<TqrComissoes_Servicos_Sintetico_RM_Marvesa>();
    Preparar(*report, inicio, fim, status, mecanico, true);
    return report;
}

void TqrComissoes_Servicos_Sintetico_RM_Marvesa::qrGenericoBeforePrint(bool&)
{
    SumVrServicos = 0;
    SumVrComissao = 0;
    BindCompany();
    LayCompanyBlock();
    qrdbEmail->Enabled = false;
    // Opened here rather than by the common heading: an error reaches the caller instead of a warning.
    qryDados.Close();
    qryDados.Open();
}
