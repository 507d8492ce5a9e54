#include "orders/edicoes/CadOrcamentosTeslin.h"

#include "orders/edicoes/EdicoesOS.h"
#include "platform/data/Field.h"

bool TCadOSTeslinController::Salvar()
{
    if (!Edicoes::Perguntar(QStringLiteral("Salvar Ordem de Serviço"), QStringLiteral("Confirma a gravação da Ordem de Serviço?")))
        return false;
    // A change of the items alone is a change of the order too.
    const bool itensAlterados = Items.Active()
                                && (Items.State() == TDataSetState::dsEdit || Items.State() == TDataSetState::dsInsert);
    if (!TemAlteracoes() && !itensAlterados)
        return false;
    // As the standard save: the item discounts written, the goods check sent to the warehouse
    // once the order is committed.
    return GravarSemChecagens();
}

bool TCadOSTeslinController::CheckEstoqueItem(TBaseProdutos& produtos, bool qtdeInalterada)
{
    return Edicoes::CheckEstoqueItem(Items, produtos, qtdeInalterada);
}

void TCadOSTeslinController::Aprovar(const QString& numeroDigitado)
{
    if (Edicoes::PodeConcluir(CabecalhoAberto(), false))
        TCadOSPolicy::Aprovar(numeroDigitado);
}

QStringList TCadOSTeslinController::GetTextosStatus() const
{
    return Edicoes::TextosStatus(true);
}
