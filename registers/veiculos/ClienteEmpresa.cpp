/*
 * Opens the client register by code; a failed open gives no value, distinct from an empty name.
 */
#include "registers/veiculos/ClienteEmpresa.h"

#include "registers/clientes/dmClientes.h"

std::optional<QString> NomeClienteDaEmpresa(int codigo, TIBDatabase* database, TIBTransaction* transaction)
{
    TClientes clientes(nullptr, database, transaction);
    if (!clientes.OpenByKey(codigo))
        return std::nullopt;
    return clientes.GetNome();
}
