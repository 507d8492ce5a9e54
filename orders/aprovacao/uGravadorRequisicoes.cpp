/*
 * Collects purchase requests in memory and writes them as one batch in the caller's transaction.
 * Adicionar just queues; Gravar checks the current user, takes a block of consecutive codes,
 * inserts the rows, adds the history lines and, if a callback was given, reads the ids back. The
 * codes tie these steps together: the request at position i has the first code plus i. Callbacks
 * run last, once the whole batch is written. Nothing here commits, so a failure leaves the
 * rollback to the caller.
 */
#include "orders/aprovacao/uGravadorRequisicoes.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/ConnectionSession.h"
#include "core/errors/Errors.h"
#include "core/numbering/Sequencias.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"
#include "products/solicitacoes/dmSolicitacoesCompras.h"

namespace {

const QString kSequencia = QStringLiteral("SOLICITACOES_COMPRAS");

// The register refuses a request whose user is unknown, inactive or not a user.
void ValidarUsuario(TIBSQL& consulta, const QVariant& usuario)
{
    // With no current user there is nothing to look up, and the requests go on with a cleared
    // usuario_id.
    if (VarIsClear(usuario))
        return;
    consulta.SetSQL(QStringLiteral("select acodusuario, inativo, tipo from usuarios where acodusuario = :acodusuario"));
    consulta.ParamByName(QStringLiteral("acodusuario")).SetAsVariant(usuario);
    consulta.ExecQuery();
    if (consulta.Eof())
        throw EValidationError(QStringLiteral("Usuário não cadastrado e/ou inválido."));
    // The checks go from missing to inactive to wrong kind, so a code that fails more than one
    // gets the first message.
    if (consulta.Fields()[1].AsTrimString() == QLatin1String("T"))
        throw EValidationError(QStringLiteral("Usuário inativo. Escolha outro e tente novamente."));
    if (consulta.Fields()[2].AsTrimString() != QLatin1String("U"))
        throw EValidationError(
            QStringLiteral("O código informado não corresponde a um usuário. Verifique e tente novamente."));
    consulta.Close();
}

}  // namespace

TGravadorRequisicoes::TGravadorRequisicoes(IConnectionSession& sessao) : sessao_(sessao) {}

TGravadorRequisicoes::~TGravadorRequisicoes() = default;

// The request is copied, but the callback is held until Gravar, so whatever it captures by
// reference must still be alive then.
void TGravadorRequisicoes::Adicionar(const TNovaRequisicao& requisicao, std::function<void(int id)> gravada)
{
    pendentes_.push_back({requisicao, std::move(gravada)});
}

void TGravadorRequisicoes::Gravar()
{
    // Nothing queued means no user check and no step of the counter.
    if (pendentes_.empty())
        return;
    // The queue is emptied before any write, so a callback that queues another request adds to the
    // next batch instead of changing the vector being walked. It also means that a failed Gravar
    // does not keep the requests for a second try.
    const std::vector<TPendente> pendentes = std::move(pendentes_);
    pendentes_.clear();
    const QString empresa = GetCodEmpresaAtualText();
    const QVariant usuario = GetCodUsuarioAtual();
    // Each call makes a new statement on the session's own database and transaction, so the writes
    // stand or fall with the caller's work.
    auto novo = [this] { return std::make_unique<TIBSQL>(sessao_.GetDatabase(), sessao_.GetTransaction()); };
    std::vector<int> ids;
    try {
        ValidarUsuario(*novo(), usuario);
        // The codes of all the requests in one step of the company's counter (made when missing).
        const int ultimo = TSequencias(sessao_.GetDatabase(), sessao_.GetTransaction())
                               .NextValorSequencia(kSequencia, empresa, static_cast<int>(pendentes.size()));
        // The counter returns the last code of the block. With three requests and a returned 15,
        // the block runs from 15 - 3 + 1 = 13 to 15.
        const int primeiro = ultimo - static_cast<int>(pendentes.size()) + 1;

        const QDateTime agora = QDateTime::currentDateTime();
        const std::unique_ptr<TIBSQL> insercao = novo();
        TIBSQL& q = *insercao;
        q.SetSQL(QStringLiteral(
            "insert into solicitacoes_compras (id, codigo, acodempresa, descricao, dh_criacao, dh_necessidade, dh_limite,"
            " tipo, origem, status, status_aprov, observacoes, codigo_produto, referencia_produto, cod_barras_produto,"
            " descricao_produto, detalhes_produto, unidade_produto, qtde, pedido_id, usuario_id, nome_solicitador)"
            " values (gen_id(gen_solicitacoes_compras_id, 1), :codigo, :acodempresa, :descricao, :dh_criacao,"
            " :dh_necessidade, :dh_limite, :tipo, :origem, 'A', 'P', :observacoes, :codigo_produto, :referencia_produto,"
            " :cod_barras_produto, :descricao_produto, :detalhes_produto, :unidade_produto, :qtde, :pedido_id,"
            " :usuario_id, :nome_solicitador)"));
        // Values common to the whole batch are bound once. The loop must rebind all the others, or
        // a row would carry the value of the one before it.
        q.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
        q.ParamByName(QStringLiteral("dh_criacao")).SetAsDateTime(agora);
        // Notes and details go as the register writes them: empty, not missing.
        q.ParamByName(QStringLiteral("observacoes")).SetAsString(QString());
        q.ParamByName(QStringLiteral("detalhes_produto")).SetAsString(QString());
        q.ParamByName(QStringLiteral("usuario_id")).SetAsVariant(usuario);
        int codigo = primeiro;
        for (const TPendente& pendente : pendentes) {
            const TNovaRequisicao& requisicao = pendente.requisicao;
            q.ParamByName(QStringLiteral("codigo")).SetAsInteger(codigo++);
            q.ParamByName(QStringLiteral("descricao")).SetAsString(requisicao.Descricao);
            q.ParamByName(QStringLiteral("dh_necessidade")).SetAsDateTime(requisicao.DhNecessidade);
            q.ParamByName(QStringLiteral("dh_limite")).SetAsDateTime(requisicao.DhLimite);
            q.ParamByName(QStringLiteral("tipo")).SetAsString(requisicao.Tipo);
            q.ParamByName(QStringLiteral("origem")).SetAsString(requisicao.Origem);
            q.ParamByName(QStringLiteral("codigo_produto")).SetAsString(requisicao.CodigoProduto);
            q.ParamByName(QStringLiteral("referencia_produto")).SetAsString(requisicao.ReferenciaProduto);
            q.ParamByName(QStringLiteral("cod_barras_produto")).SetAsString(requisicao.CodBarrasProduto);
            q.ParamByName(QStringLiteral("descricao_produto")).SetAsString(requisicao.DescricaoProduto);
            q.ParamByName(QStringLiteral("unidade_produto")).SetAsString(requisicao.UnidadeProduto);
            q.ParamByName(QStringLiteral("qtde")).SetAsDouble(requisicao.Qtde);
            q.ParamByName(QStringLiteral("pedido_id")).SetAsVariant(requisicao.PedidoId);
            q.ParamByName(QStringLiteral("nome_solicitador")).SetAsString(requisicao.NomeSolicitador);
            q.ExecQuery();
        }

        // One history statement per run of requests of one type, in code order: each request's
        // line follows the one before it.
        const std::unique_ptr<TIBSQL> historico = novo();
        historico->SetSQL(QStringLiteral(
            "insert into solicitacoes_compras_hist (solicitacao_compra_id, dh_criacao, observacoes, status, usuario_id)"
            " select id, :dh_criacao, :observacoes, 'A', :usuario_id from solicitacoes_compras"
            " where acodempresa = :acodempresa and codigo between :primeiro and :ultimo order by codigo"));
        historico->ParamByName(QStringLiteral("dh_criacao")).SetAsDateTime(QDateTime::currentDateTime());
        historico->ParamByName(QStringLiteral("usuario_id")).SetAsVariant(usuario);
        historico->ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
        // Runs go from inicio up to but not including fim. With first code 13 and types E, E, R,
        // the first pass covers positions 0 and 1, codes 13 to 14, and the second covers position
        // 2, code 15 alone.
        for (size_t inicio = 0; inicio < pendentes.size();) {
            const QString& tipo = pendentes[inicio].requisicao.Tipo;
            size_t fim = inicio + 1;
            while (fim < pendentes.size() && pendentes[fim].requisicao.Tipo == tipo)
                ++fim;
            historico->ParamByName(QStringLiteral("observacoes"))
                .SetAsString(QStringLiteral("Solicitação criada. Tipo: %1\r\n").arg(TSolicitacoesCompras::DescTipo(tipo)));
            historico->ParamByName(QStringLiteral("primeiro")).SetAsInteger(primeiro + static_cast<int>(inicio));
            historico->ParamByName(QStringLiteral("ultimo")).SetAsInteger(primeiro + static_cast<int>(fim) - 1);
            historico->ExecQuery();
            inicio = fim;
        }

        // The ids, in code order, only when a caller asks for one: the codes just taken are theirs.
        const bool pedidas = std::any_of(pendentes.cbegin(), pendentes.cend(),
                                         [](const TPendente& pendente) { return bool(pendente.gravada); });
        if (pedidas) {
            // The ids come from a generator that other inserts may advance too, so they cannot be
            // worked out from one another. Reading them in code order puts ids[i] beside
            // pendentes[i].
            const std::unique_ptr<TIBSQL> id = novo();
            id->SetSQL(QStringLiteral("select id from solicitacoes_compras where acodempresa = :acodempresa"
                                      " and codigo between :primeiro and :ultimo order by codigo"));
            id->ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
            id->ParamByName(QStringLiteral("primeiro")).SetAsInteger(primeiro);
            id->ParamByName(QStringLiteral("ultimo")).SetAsInteger(ultimo);
            for (id->ExecQuery(); !id->Eof(); id->Next())
                ids.push_back(id->Fields()[0].AsInteger());
            id->Close();
        }
    } catch (const EValidationError&) {
        // A validation error already carries its own message and passes unchanged. Any other
        // Exception becomes an EValidationError with the same text, or a fixed one when the text
        // is empty.
        throw;
    } catch (const Exception& erro) {
        // As the register reports a refused row.
        throw EValidationError(erro.Message().isEmpty() ? QStringLiteral("Não foi possível gravar a solicitação de compra")
                                                        : erro.Message());
    }
    // This loop stands outside the try, so an error raised by a callback reaches the caller as it
    // is. With at(), a missing id throws instead of reading past the end of the list.
    for (size_t i = 0; i < pendentes.size(); ++i)
        if (pendentes[i].gravada)
            pendentes[i].gravada(ids.at(i));
}
