/*
 * Registers a command that opens the simplified purchase request, handing it a new empty bundle
 * when the caller gives no arguments, because Execute needs an object to refer to.
 */
#include "products/solicitacoes/uRegistroSolicitacao.h"

#include "core/bundle/Bundle.h"
#include "products/solicitacoes/fmCadSolicitacoesComprasSimplificado.h"
#include "shell/main/FormRegistry.h"

void RegisterSolicitacaoCompra()
{
    FormRegistry().RegisterCommand(QStringLiteral("TfrmCadSolicitacoesComprasSimplificado"),
                                   [](const IBundlePtr& args) {
                                       IBundlePtr params = args ? args : TBundle::Create();
                                       TfrmCadSolicitacoesComprasSimplificado::Execute(*params);
                                   });
}
