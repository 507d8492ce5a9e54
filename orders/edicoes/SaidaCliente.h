#pragma once

class TClientes;
class TDataSet;

// The steps of leaving the client box that the Marvesa and Quental editions share.
namespace Edicoes {

// The order's client code is a registered client: the order takes its name and phone (put into
// edit first) and `clientes` stays on it. False when no client has that code.
bool PreencherCliente(TDataSet& pedido, TClientes& clientes);

// "Deseja Cadastrar um Novo Cliente?": Yes opens the quick client registration, and a client it
// registers becomes the order's client while the order is being edited. False on No.
bool CadastrarNovoCliente(TDataSet& pedido, TClientes& clientes);

}  // namespace Edicoes
