/*
 * Builds two sets of search options, one for clients and one for suppliers, in which each listed
 * key is true. Each set is made on the first call and the same object is returned from then on, so
 * a change made through one pointer shows in the others.
 */
#include "core/codes/OpcoesPesquisa.h"

#include "core/bundle/Configuration.h"

namespace {

std::shared_ptr<IConfiguration> TodasVerdadeiras(std::initializer_list<const char*> keys)
{
    std::shared_ptr<IConfiguration> config = TConfiguration::Create();
    for (const char* key : keys)
        config->SetBoolean(QString::fromLatin1(key), true);
    return config;
}

} // namespace

std::shared_ptr<IConfiguration> OpcoesPesquisaCliente()
{
    static const std::shared_ptr<IConfiguration> opcoes =
        TodasVerdadeiras({"ExibirClientes", "ExibirConvenios", "ExibirClientesDeCheque", "ExibirAdmCartao"});
    return opcoes;
}

std::shared_ptr<IConfiguration> OpcoesPesquisaFornecedor()
{
    static const std::shared_ptr<IConfiguration> opcoes = TodasVerdadeiras(
        {"ExibirFornecedores", "ExibirFabricantes", "ExibirTransportadores", "ExibirRepresentantes", "ExibirVendedores"});
    return opcoes;
}
