#include "orders/edicoes/SaidaCliente.h"

#include <QString>

#include "orders/edicoes/EdicoesOS.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/rtl/Variants.h"
#include "registers/clientes/dmClientes.h"
#include "shell/main/uVD_Dialogs.h"

namespace Edicoes {

namespace {

bool EmEdicao(TDataSet& pedido)
{
    return pedido.State() == TDataSetState::dsEdit || pedido.State() == TDataSetState::dsInsert;
}

}  // namespace

bool PreencherCliente(TDataSet& pedido, TClientes& clientes)
{
    const QVariant codigo = pedido.FieldByName(QStringLiteral("CLIENTE_ID")).Value();
    if (VarIsNull(codigo) || VarIsClear(codigo) || !clientes.OpenByKey(codigo))
        return false;
    if (!EmEdicao(pedido))
        pedido.Edit();
    pedido.FieldByName(QStringLiteral("NOMECLIENTE")).SetAsString(clientes.GetNome());
    pedido.FieldByName(QStringLiteral("AFONE")).SetAsString(clientes.GetFone());
    return true;
}

bool CadastrarNovoCliente(TDataSet& pedido, TClientes& clientes)
{
    if (!Perguntar(QStringLiteral("Confirmação"), QStringLiteral("Deseja Cadastrar um Novo Cliente?")))
        return false;
    QString nome, fone, celular, cnpj, rg;
    int codigo = 0;
    if (CreateClienteSimplificado(nome, fone, celular, cnpj, rg, codigo) && EmEdicao(pedido)) {
        clientes.OpenByKey(codigo);
        pedido.FieldByName(QStringLiteral("CLIENTE_ID")).SetAsInteger(codigo);
    }
    return true;
}

}  // namespace Edicoes
