/*
 * Turns an approved quote into a service order within one transaction. AprovarOrcamento opens a
 * session of its own, runs TAprovacaoOrcamento::Executar on it and commits; the steps share that
 * session, so they are committed together. Executar marks the quote, creates the order's header
 * and items, raises the stock requests, registers the separation, reserves the stock and writes
 * the history, and the later steps need the rows of the earlier ones. Items for quotation are
 * gathered in cotacao_ on the way and handed on only after the commit.
 */
#include "orders/aprovacao/uAprovacaoOrcamento.h"

#include <QDateTime>
#include <QStringList>
#include <QTime>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/connection/ConnectionSession.h"
#include "core/connection/SaveGuard.h"
#include "core/errors/Errors.h"
#include "core/numbering/Sequencias.h"
#include "core/settings/LocalConfig.h"
#include "orders/aprovacao/uGravadorRequisicoes.h"
#include "orders/aprovacao/uRegistrosConferencia.h"
#include "orders/model/dmBasePedidos.h"
#include "platform/ib/IBError.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Variants.h"
#include "products/produtos/dmBaseProdutos.h"

namespace {

// Used when the database reports a lock conflict, whichever step ran into it.
const QString kEmUso = QStringLiteral(
    "Não foi possível aprovar o orçamento: ele, o número da OS ou o estoque de um dos seus itens está sendo "
    "alterado em outra estação. Nada foi gravado; tente novamente em instantes.");
// Used when the quote is no longer as the user read it: its status change was rejected, or its row
// gave no order header.
const QString kAlterado = QStringLiteral(
    "Não foi possível aprovar o orçamento: ele foi alterado ou aprovado em outra estação. Nada foi gravado; "
    "informe o orçamento novamente.");

// Pads with zeros and never cuts: 42 at six digits gives "000042", while 1234567 keeps its seven
// digits.
QString Numero(int valor, int digitos)
{
    return QStringLiteral("%1").arg(valor, digitos, 10, QLatin1Char('0'));
}

// The quote's columns that the new service order takes as they are.
const QStringList kColunasCopiadas = {
    QStringLiteral("valorpedido"),  QStringLiteral("percentualdesconto"), QStringLiteral("percentualacrescimo"),
    QStringLiteral("nvalorbruto"),  QStringLiteral("nvalordesc"),         QStringLiteral("nvaloracres"),
    QStringLiteral("nvalordescit"), QStringLiteral("tiponota"),           QStringLiteral("observacao"),
    QStringLiteral("especie_nota"), QStringLiteral("formapgto"),          QStringLiteral("status_atend"),
    QStringLiteral("vendedor_id"),  QStringLiteral("acondicao_pgto"),     QStringLiteral("mecanico_id"),
    QStringLiteral("veiculo_id"),   QStringLiteral("veiculo_descr"),      QStringLiteral("data_aceite"),
    QStringLiteral("ano"),          QStringLiteral("modelo"),             QStringLiteral("documento"),
    QStringLiteral("contato"),      QStringLiteral("data_entrega"),       QStringLiteral("situacao"),
    QStringLiteral("veiculo_tipo"), QStringLiteral("obs_mecanico"),       QStringLiteral("reimpressao"),
    QStringLiteral("num_chassi"),   QStringLiteral("qtde_tanque"),        QStringLiteral("tipo_combustivel"),
    QStringLiteral("odometro"),     QStringLiteral("acodincidencia"),
};

// Builds an insert that selects from the quote's own row. The copied columns are joined twice from
// the same list, once plain and once with "q." before each name, so both sides stay in step and a
// new copied column is added only to the list. The fixed columns pair with their values by
// position and must be edited on both sides. The order starts as kind R in state A, with
// pedido_id_orig pointing back to the quote.
QString SqlCabecalho()
{
    return QStringLiteral(
               "insert into pedidos (id, numero, tipo, status, pedido_id_orig, cliente_id, nomecliente, placa,"
               " dataemissao, dataconclusao, data_conclusao, transp_id, corretor_id, acodfornecedor, acodempresa,"
               " acodnatope, peso_liq, peso_bruto, volume, vr_frete, nvalor_ent, nvalorcredito, tipo_frete,"
               " faturado, domicilio, estacao_id, acodusuario, ind_intermed, ind_pres, ")
           + kColunasCopiadas.join(QStringLiteral(", "))
           + QStringLiteral(
               ") select :id, :numero, 'R', 'A', q.id, :cliente_id, :nomecliente, :placa, :dataemissao, null, null,"
               " null, null, null, :acodempresa, '5102', 0, 0, 0, 0, 0, 0, 2, 'F', 'F', :estacao_id, :acodusuario,"
               " '0', 1, q.")
           + kColunasCopiadas.join(QStringLiteral(", q."))
           + QStringLiteral(" from pedidos q where q.id = :orcamento_id");
}

}  // namespace

TAprovacaoOrcamento::TAprovacaoOrcamento(IConnectionSession& sessao) : sessao_(sessao) {}

// Does not commit; that is left to the caller. The header must exist before its items, and the
// items before the stock requests, separation and reservations, which work from the new order's
// id. Any exception has to reach the caller so that the half-made order is not committed.
TOrdemAprovada TAprovacaoOrcamento::Executar(const TDadosAprovacao& dados)
{
    // Clears what an earlier run on the same object gathered, so its items are not handed on a
    // second time.
    cotacao_.clear();
    // Comes first, so a quote that has changed since it was read is refused before an id or an
    // order number is taken.
    MarcarAprovado(dados);
    TOrdemAprovada ordem;
    ordem.Id = NovoId();
    TSequencias sequencias(sessao_.GetDatabase(), sessao_.GetTransaction());
    ordem.Numero = sequencias.NextNumeroCompartilhado(QStringLiteral("ult_service_os"), 1);
    InserirCabecalho(dados, ordem);
    InserirItens(dados.OrcamentoId, ordem.Id);
    // Shortage and minimum-stock requests are gathered in one object, and Gravar is called once,
    // after both passes.
    TGravadorRequisicoes requisicoes(sessao_);
    GerarSolicitacoesFaltaEstoque(ordem.Id, sessao_, requisicoes, cotacao_);
    GerarSolicitacoesEstoqueMinimo(ordem.Id, sessao_, requisicoes, cotacao_);
    requisicoes.Gravar();
    // The separation takes what the sector holds before the order's own reservations take it.
    AdicionarRegistrosParaConferencia(ordem.Id, sessao_);
    Reservar(ordem.Id);
    Historico(dados, ordem);
    return ordem;
}

// Passes the status the user saw along with the new state P. The general error of ChangeStatus is
// replaced by a text that tells the user to load the quote again; other exceptions pass through
// unchanged.
void TAprovacaoOrcamento::MarcarAprovado(const TDadosAprovacao& dados)
{
    try {
        TBasePedidos::ChangeStatus(dados.OrcamentoId, QStringLiteral("P"), dados.StatusLido, sessao_.GetDatabase(),
                                   sessao_.GetTransaction());
    } catch (const EOperacaoInvalida&) {
        throw EOperacaoInvalida(kAlterado);
    }
}

// rdb$database has exactly one row, so the generator advances once. Generators work outside
// transaction control: an approval that is rolled back leaves a gap in the ids, but two stations
// cannot receive the same one.
int TAprovacaoOrcamento::NovoId()
{
    TIBSQL gerador(sessao_.GetDatabase(), sessao_.GetTransaction());
    gerador.SetSQL(QStringLiteral("select gen_id(pedidos_idgen, 1) from rdb$database"));
    gerador.ExecQuery();
    return static_cast<int>(gerador.Fields()[0].AsInt64());
}

void TAprovacaoOrcamento::InserirCabecalho(const TDadosAprovacao& dados, const TOrdemAprovada& ordem)
{
    TIBSQL cabecalho(sessao_.GetDatabase(), sessao_.GetTransaction());
    cabecalho.SetSQL(SqlCabecalho());
    cabecalho.ParamByName(QStringLiteral("id")).SetAsInteger(ordem.Id);
    cabecalho.ParamByName(QStringLiteral("numero")).SetAsInteger(ordem.Numero);
    // Client, name and plate come from the approval data, not from the quote's row, so the order
    // gets the values the approval was given.
    cabecalho.ParamByName(QStringLiteral("cliente_id")).SetAsVariant(dados.ClienteId);
    cabecalho.ParamByName(QStringLiteral("nomecliente")).SetAsString(dados.NomeCliente);
    cabecalho.ParamByName(QStringLiteral("placa")).SetAsString(dados.Placa);
    // Joins the acceptance day, or today when none is given, with the present time: a quote
    // accepted yesterday and approved at 14:30 gets yesterday at 14:30 as its issue date.
    const QDate data = dados.DataAceite.isValid() ? dados.DataAceite : QDate::currentDate();
    cabecalho.ParamByName(QStringLiteral("dataemissao")).SetAsDateTime(QDateTime(data, QTime::currentTime()));
    cabecalho.ParamByName(QStringLiteral("acodempresa")).SetAsVariant(GetCodEmpresaAtual());
    cabecalho.ParamByName(QStringLiteral("estacao_id")).SetAsInteger(GetLocalConfig().GetEstacaoID());
    cabecalho.ParamByName(QStringLiteral("acodusuario")).SetAsVariant(GetCodUsuarioAtual());
    cabecalho.ParamByName(QStringLiteral("orcamento_id")).SetAsInteger(dados.OrcamentoId);
    cabecalho.ExecQuery();
    // The insert selects by the quote's id, so zero rows means the quote is gone. Without this
    // test the items would be written for an order that has no header.
    if (cabecalho.RowsAffected() != 1)
        throw EOperacaoInvalida(kAlterado);
}

void TAprovacaoOrcamento::InserirItens(int orcamentoId, int pedidoId)
{
    // Items are numbered 1, 2, 3... in the quote's order; each keeps its state, so a part the client
    // declined stays declined. The short description takes what fits of the service text.
    TIBSQL itens(sessao_.GetDatabase(), sessao_.GetTransaction());
    // Quote items 2, 5 and 9 become 1, 2 and 3, and q.id settles the order of equal item_ids. The
    // attended quantities start at 0, since nothing of the new order has been delivered yet, and
    // the full service text is kept beside its 45-character cut.
    itens.SetSQL(QStringLiteral(
        "insert into itemspedido (pedido_id, item_id, acodempresa, quant_atend, qtde_atend, descricao, descr_servico,"
        " produto_id, aunidade, qtde, valorunit, desconto, mecanico_id, servico_terc, acodincidencia,"
        " lpeca_original, vr_desconto, orcamento_modelo_item_id, npercipi, status, motivo_cancelamento)"
        " select :pedido_id, row_number() over (order by q.item_id, q.id), :acodempresa, 0, 0,"
        " substring(q.descr_servico from 1 for 45), q.descr_servico, q.produto_id, q.aunidade, q.qtde, q.valorunit,"
        " q.desconto, q.mecanico_id, q.servico_terc, q.acodincidencia, q.lpeca_original, q.vr_desconto,"
        " coalesce(q.orcamento_modelo_item_id, 0), null, q.status, q.motivo_cancelamento"
        " from itemspedido q where q.pedido_id = :orcamento_id"));
    itens.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
    itens.ParamByName(QStringLiteral("acodempresa")).SetAsVariant(GetCodEmpresaAtual());
    itens.ParamByName(QStringLiteral("orcamento_id")).SetAsInteger(orcamentoId);
    itens.ExecQuery();
}

// Runs on the approval's own transaction, so the reservations are committed together with the
// order.
void TAprovacaoOrcamento::Reservar(int pedidoId)
{
    // The order was just made: it holds no reservation to give back first.
    TBaseProdutos produtos(nullptr, sessao_.GetDatabase(), sessao_.GetTransaction(), true, 0);
    produtos.ReservarPeloPedido(pedidoId, true, true);
}

// Writes two entries that point at each other: the quote's names the new order and its plate, the
// order's names the quote with the plate stored there, followed by the situation, payment form,
// receptionist and technician.
void TAprovacaoOrcamento::Historico(const TDadosAprovacao& dados, const TOrdemAprovada& ordem)
{
    TIBSQL orcamento(sessao_.GetDatabase(), sessao_.GetTransaction());
    // The names come from subqueries, so a missing situation, seller or mechanic gives null and
    // does not lose the quote's row; first 1 keeps a duplicate from raising an error.
    orcamento.SetSQL(QStringLiteral(
        "select q.numero, q.placa, q.situacao, q.formapgto, q.vendedor_id, q.mecanico_id,"
        " (select first 1 s.descricao from situacoes s where s.id = q.situacao) desc_situacao,"
        " (select first 1 v.anome from vendedores v where v.acodvendedor = q.vendedor_id) nome_vendedor,"
        " (select first 1 m.anome from mecanicos m where m.acodmecanico = q.mecanico_id) nome_mecanico"
        " from pedidos q where q.id = :id"));
    orcamento.ParamByName(QStringLiteral("id")).SetAsInteger(dados.OrcamentoId);
    orcamento.ExecQuery();
    const int numero = orcamento.FieldByName(QStringLiteral("numero")).AsInteger();
    const QString placa = orcamento.FieldByName(QStringLiteral("placa")).AsTrimString();
    const int situacao = orcamento.FieldByName(QStringLiteral("situacao")).AsTrimString().toInt();
    const QString descSituacao = orcamento.FieldByName(QStringLiteral("desc_situacao")).AsTrimString();
    // The code is padded before the lookup because formas_pgto is searched by text: 1 is looked up
    // as "01". Empty or non-numeric text becomes "00".
    const QString formaPgto = Numero(orcamento.FieldByName(QStringLiteral("formapgto")).AsTrimString().toInt(), 2);
    // An id without a matching seller is written as 0, so the line reads "000-" with no name
    // instead of showing a number that leads nowhere. The mechanic is handled the same way.
    const bool temVendedor = !orcamento.FieldByName(QStringLiteral("nome_vendedor")).IsNull();
    const int vendedor = temVendedor ? orcamento.FieldByName(QStringLiteral("vendedor_id")).AsInteger() : 0;
    const QString nomeVendedor = orcamento.FieldByName(QStringLiteral("nome_vendedor")).AsTrimString();
    const bool temMecanico = !orcamento.FieldByName(QStringLiteral("nome_mecanico")).IsNull();
    const int mecanico = temMecanico ? orcamento.FieldByName(QStringLiteral("mecanico_id")).AsInteger() : 0;
    const QString nomeMecanico = orcamento.FieldByName(QStringLiteral("nome_mecanico")).AsTrimString();
    orcamento.Close();

    TIBSQL forma(sessao_.GetDatabase(), sessao_.GetTransaction());
    forma.SetSQL(QStringLiteral("select first 1 descricao from formas_pgto where codigo = :codigo"));
    forma.ParamByName(QStringLiteral("codigo")).SetAsString(formaPgto);
    forma.ExecQuery();
    const QString descForma = forma.Eof() ? QString() : forma.Fields()[0].AsTrimString();
    forma.Close();

    const int usuario = GetCodUsuarioAtual().toInt();
    // The quote is already in state P by now, so the entry is given the status that was read
    // before the approval.
    TBasePedidos::AddHistorico(
        true, QStringLiteral(" "), dados.OrcamentoId,
        QStringLiteral("ORÇAMENTO APROVADO. NOVA ORDEM DE SERVIÇO: %1, PLACA: %2").arg(Numero(ordem.Numero, 6), dados.Placa),
        dados.StatusLido, usuario, sessao_.GetTransaction());
    // The two-argument form of arg fills both places at once, so a name that itself contains %1 or
    // %2 is printed as it is.
    const QStringList linhas = {
        QStringLiteral("ORDEM DE SERVIÇO INICIADA A PARTIR DO ORÇAMENTO: %1, PLACA: %2").arg(Numero(numero, 6), placa),
        QStringLiteral("SITUAÇÃO: %1-%2").arg(Numero(situacao, 3), descSituacao),
        QStringLiteral("FORMA DE PGTO: %1-%2").arg(formaPgto, descForma),
        QStringLiteral("RECEPCIONISTA: %1-%2").arg(Numero(vendedor, 3), nomeVendedor),
        QStringLiteral("TÉCNICO (VISTORIA): %1-%2").arg(Numero(mecanico, 3), nomeMecanico),
    };
    TBasePedidos::AddHistorico(true, QStringLiteral(" "), ordem.Id, linhas.join(QStringLiteral("\r\n")),
                               QStringLiteral("A"), usuario, sessao_.GetTransaction());
}

// Returns the new order's id and number once the work is committed. On any exception no order is
// returned and the quotation items are not passed on.
TOrdemAprovada AprovarOrcamento(const TDadosAprovacao& dados)
{
    // A separate session keeps the approval apart from whatever the main connection has open. With
    // nowait a row locked by another station fails at once instead of making this one wait, which
    // is what leads to the kEmUso message; rec_version lets reads take the last committed version
    // of a row that is being changed.
    IConnectionSessionPtr sessao = Connection().NewSession(QStringLiteral("read_committed\nrec_version\nnowait"));
    sessao->StartTransaction();
    TAprovacaoOrcamento aprovacao(*sessao);
    TOrdemAprovada ordem;
    {
        // The inner block ends the guard before the quotation step below.
        TSaveGuard guard(*sessao);
        try {
            ordem = aprovacao.Executar(dados);
        } catch (const EIBError& erro) {
            // Only a lock conflict gets the friendly text; other database errors go on unchanged,
            // so their cause is not hidden.
            if (erro.IsLockConflict())
                throw EOperacaoInvalida(kEmUso);
            throw;
        }
        guard.Commit();
    }
    // Runs after the commit, so items of an approval that failed are never added to the quotation.
    AdicionarItensCotacao(aprovacao.ItensCotacao());
    return ordem;
}
