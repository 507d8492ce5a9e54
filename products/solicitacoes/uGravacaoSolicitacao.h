#pragma once

#include <QString>
#include <functional>

#include "core/connection/ConnectionSession.h"

class TSolicitacoesCompras;

// The item of a new request that goes to the open supplier quotation.
struct TItemCotacaoAuto {
    QString CodigoProduto;
    QString NomeSolicitador;
    QString Observacoes;
    double Qtde = 0;
};

// Puts the item in the open supplier quotation (and moves a quotation "A" to "E") inside the
// given session; set by the quotations module. Until it is set nothing is sent.
using TEnviarCotacaoHook = std::function<void(const TItemCotacaoAuto& item, IConnectionSession& session)>;
void SetEnviarCotacaoHook(TEnviarCotacaoHook hook);
TEnviarCotacaoHook GetEnviarCotacaoHook();

// Opens the product search with the given option flags and answers the chosen product's code
// (empty when none); set by the product search module (RegisterPesquisaProduto). Until it is set
// the search button is off.
using TPesquisaProdutoLauncher = std::function<QString(int opcoes)>;
void SetPesquisaProdutoLauncher(TPesquisaProdutoLauncher launcher);
TPesquisaProdutoLauncher GetPesquisaProdutoLauncher();

// Writes one new request filled by `preencher` in a short session of its own: apply, approval
// "Via configuração" when asked, commit; any error rolls the session back and reaches the caller,
// a row the apply refused as an EValidationError with the refusal. Then, when asked and hooked,
// sends the item to the quotation in another short session. Answers the new request's id.
int GravarSolicitacao(const std::function<void(TSolicitacoesCompras&)>& preencher, bool aprovar, bool enviarCotacao);
