#include "products/cotacoes/uRegistroCotacao.h"

#include "products/cotacoes/dmCotacao.h"
#include "products/solicitacoes/uGravacaoSolicitacao.h"

void RegisterEnviarCotacao()
{
    // The dialogs give a session of their own and commit it when this returns.
    SetEnviarCotacaoHook([](const TItemCotacaoAuto& item, IConnectionSession& session) {
        TCotacao cotacao(nullptr, session.GetDatabase(), session.GetTransaction());
        cotacao.AddItemAuto(item.CodigoProduto, item.NomeSolicitador, item.Observacoes, item.Qtde);
        if (cotacao.GetStatus() == QLatin1String("A"))
            cotacao.UpdateStatus(QLatin1Char('E'));
    });
}
