#include "products/solicitacoes/uGravacaoSolicitacao.h"

#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "core/errors/Errors.h"
#include "products/solicitacoes/dmSolicitacoesCompras.h"

namespace {

TEnviarCotacaoHook& EnviarCotacao()
{
    static TEnviarCotacaoHook hook;
    return hook;
}

TPesquisaProdutoLauncher& PesquisaProduto()
{
    static TPesquisaProdutoLauncher launcher;
    return launcher;
}

// The writes of one step in a short session of their own, saved through the guard: committed
// together, or rolled back together on any error. Nothing else pending in the shared
// transaction is committed or lost with them. The session waits, like every document's save: a
// station saving at the same moment holds the number row only until it commits.
template <class Work>
void EmSessao(const Work& work)
{
    IConnectionSessionPtr session = Connection().NewSession(QStringLiteral("read_committed\nrec_version\nwait"));
    session->StartTransaction();
    TSaveGuard::Run(*session->GetTransaction(), [&] { work(*session); });
}

}  // namespace

void SetEnviarCotacaoHook(TEnviarCotacaoHook hook) { EnviarCotacao() = std::move(hook); }
TEnviarCotacaoHook GetEnviarCotacaoHook() { return EnviarCotacao(); }
void SetPesquisaProdutoLauncher(TPesquisaProdutoLauncher launcher) { PesquisaProduto() = std::move(launcher); }
TPesquisaProdutoLauncher GetPesquisaProdutoLauncher() { return PesquisaProduto(); }

int GravarSolicitacao(const std::function<void(TSolicitacoesCompras&)>& preencher, bool aprovar, bool enviarCotacao)
{
    int id = 0;
    TItemCotacaoAuto item;
    EmSessao([&](IConnectionSession& session) {
        TSolicitacoesCompras solicitacao(nullptr, session.GetDatabase(), session.GetTransaction());
        solicitacao.Append();
        preencher(solicitacao);
        try {
            solicitacao.Save();
        } catch (const EAbort&) {
            const QString erro = solicitacao.GetUltimoErro();
            throw EValidationError(erro.isEmpty() ? QStringLiteral("Não foi possível gravar a solicitação de compra")
                                                  : erro);
        }
        id = solicitacao.GetId();
        item = {solicitacao.GetCodigoProduto().trimmed(), solicitacao.GetNomeSolicitador(),
                solicitacao.GetObservacoes(), solicitacao.GetQtde()};
        if (aprovar)
            TSolicitacoesCompras::Aprovar(id, QStringLiteral("Via configuração"), session.GetTransaction());
    });
    if (enviarCotacao && EnviarCotacao())
        EmSessao([&](IConnectionSession& session) { EnviarCotacao()(item, session); });
    return id;
}
