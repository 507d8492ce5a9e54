#include "orders/edicoes/CadOrcamentosQuental.h"

#include "core/config/Config.h"
#include "orders/edicoes/EdicoesOS.h"
#include "orders/forms/CadOrcamentosCabecalho.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"
#include "registers/clientes/dmClientes.h"

void TCadOrcamentosQuentalController::PlacaSaida()
{
    switch (Config().GetCodCliente()) {
    case 16: case 25: case 30: case 32:
        return;
    default:
        Cabecalho().PlacaSaida();
    }
}

void TCadOrcamentosQuentalController::CheckClienteRestricoes()
{
    // The check weighs the client's credit only: without credit control the client is not read.
    if (!Config().GetControlarCredito())
        return;
    const QVariant clienteId = Pedido.FieldByName(QStringLiteral("CLIENTE_ID")).Value();
    if (VarIsNull(clienteId) || VarIsClear(clienteId) || !Clientes().OpenByKey(clienteId))
        return;
    TCadOrcamentosCabecalho& cabecalho = Cabecalho();
    cabecalho.SituacaoRecusada = false;
    cabecalho.CheckSituacaoCliente();
    // The clerk answered No to the client's bad situation: the save stops.
    if (cabecalho.SituacaoRecusada)
        Abort();
}

bool TCadOSQuentalController::CheckEstoqueItem(TBaseProdutos& produtos, bool qtdeInalterada)
{
    return Edicoes::CheckEstoqueItem(Items, produtos, qtdeInalterada);
}

void TCadOSQuentalController::Aprovar(const QString& numeroDigitado)
{
    if (Edicoes::PodeConcluir(CabecalhoAberto(), false))
        TCadOSPolicy::Aprovar(numeroDigitado);
}

QStringList TCadOSQuentalController::GetTextosStatus() const
{
    return Edicoes::TextosStatus(false);
}
