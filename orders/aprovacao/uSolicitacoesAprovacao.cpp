/*
 * Turns the items of an approved order into purchase requests through two checks: parts the sales
 * sector cannot cover, and parts the order takes to their minimum stock. Each check selects item
 * rows, and Solicitar queues a request per kept row in a TGravadorRequisicoes. Its Gravar writes
 * them, then approves those that qualify and adds their products to the caller's list, which
 * AdicionarItensCotacao later sends to the quotation. Item rows are read in the caller's session,
 * while the product, stock and forecast data of the minimum check come from the shared connection.
 */
#include "orders/aprovacao/uSolicitacoesAprovacao.h"

#include "orders/aprovacao/uGravadorRequisicoes.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <functional>
#include <utility>

#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/connection/ConnectionSession.h"
#include "core/errors/Errors.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"
#include "products/cotacoes/dmCotacao.h"
#include "products/estoque/uEstoque.h"
#include "products/produtos/dmBaseProdutos.h"
#include "products/solicitacoes/dmSolicitacoesCompras.h"

namespace {

// Quantities no further apart than this count as equal, and a minimum stock must exceed it to
// count as set. The same 0.001 is written out in the SQL condition of the minimum-stock check, so
// change both together.
constexpr double kTolerancia = 0.001;
// The widest product description a request keeps.
constexpr int kDescricaoProduto = 100;

// The order states whose parts take stock.
const QString kStatusComEstoque = QStringLiteral("('A','P','S','O','F','R','U','B')");

// AdicionarRegistrosParaConferencia picks its sector by the same rule. The two must agree, or the
// parts queued for separation and the parts requested would be measured against different stocks.
int SetorVendas()
{
    return Config().GetPermiteEmissaoRomaneio() ? 1001 : 1;
}

// The regular parts of the order with what a request needs; the sector's stock when asked.
QString SelecaoItens(bool comEstoque, const QString& status, const QString& condicao = QString())
{
    // The condition is appended as it stands, so it must start with " and", and status must be a
    // bracketed list. Asking for stock adds the :setor parameter, which the caller then has to
    // bind, and keeps just the items whose quantity exceeds the stock. That join is an inner one:
    // a product with no stock row in the sector returns nothing.
    return QStringLiteral("select i.produto_id, i.qtde, i.aunidade, i.descr_servico, p.numero, prd.areferencia,"
                          " prd.acodbarras, v.anome nome_vendedor")
           + (comEstoque ? QStringLiteral(", pe.nestoqatual") : QString())
           + QStringLiteral(" from itemspedido i"
                            " inner join pedidos p on (p.id = i.pedido_id)"
                            " inner join produtos prd on (prd.acodproduto = i.produto_id and prd.acodempresa = p.acodempresa)"
                            " left join vendedores v on (v.acodvendedor = p.vendedor_id)")
           + (comEstoque ? QStringLiteral(" inner join produtos_estoque pe on (pe.acodempresa = p.acodempresa"
                                          " and pe.acodproduto = i.produto_id and pe.setor_id = :setor)")
                         : QString())
           + QStringLiteral(" where (p.id = :pedido_id) and (p.lfaturado = 'F')"
                            " and (coalesce(prd.tipoproduto, '') not in ('2', '3'))"
                            " and (i.status = 'E') and (p.status in ")
           + status + QStringLiteral(")") + condicao
           + (comEstoque ? QStringLiteral(" and (pe.nestoqatual - i.qtde < 0)") : QString())
           + QStringLiteral(" order by i.item_id");
}

QDateTime FimDoDia(int dias)
{
    // The last millisecond of the day, counted from today: on the 10th, 1 gives the 11th at
    // 23:59:59.999 and 2 gives the 12th.
    return QDateTime(QDate::currentDate().addDays(dias), QTime(23, 59, 59, 999));
}

// What differs between the two checks; the rest of a request comes from the item row. PedidoId
// stays clear unless the request is tied to the order.
struct TRequisicao {
    QString Descricao;
    QString Tipo;
    QString Origem;
    double Qtde = 0;
    QVariant PedidoId;
};

// Queues one request from the current item row. With automatic approval, once written it is
// approved in the approval's transaction and its product queued for the quotation.
void Solicitar(TGravadorRequisicoes& gravador, TIBSQL& item, const TRequisicao& requisicao, bool aprovar,
               IConnectionSession& sessao, TItensCotacaoAuto& cotacao)
{
    TNovaRequisicao nova;
    nova.CodigoProduto = item.FieldByName(QStringLiteral("produto_id")).AsTrimString();
    nova.Descricao = requisicao.Descricao;
    nova.Tipo = requisicao.Tipo;
    nova.Origem = requisicao.Origem;
    nova.DhNecessidade = FimDoDia(1);
    nova.DhLimite = FimDoDia(2);
    nova.NomeSolicitador = item.FieldByName(QStringLiteral("nome_vendedor")).AsTrimString();
    nova.Qtde = requisicao.Qtde;
    nova.UnidadeProduto = item.FieldByName(QStringLiteral("aunidade")).AsTrimString();
    nova.ReferenciaProduto = item.FieldByName(QStringLiteral("areferencia")).AsTrimString();
    nova.CodBarrasProduto = item.FieldByName(QStringLiteral("acodbarras")).AsTrimString();
    nova.DescricaoProduto = item.FieldByName(QStringLiteral("descr_servico")).AsString().left(kDescricaoProduto);
    // The minimum-stock check sets no order, so its requests go with a Null pedido_id.
    nova.PedidoId = VarIsClear(requisicao.PedidoId) ? VarNull() : QVariant(requisicao.PedidoId.toInt());
    std::function<void(int)> gravada;
    // Both the caller and the configuration must agree; otherwise the callback stays empty and the
    // request is left as inserted.
    if (aprovar && Config().GetAprovarSolicitCompraAuto()) {
        const TItemCotacaoAuto produto{nova.CodigoProduto, nova.NomeSolicitador, QString(), requisicao.Qtde};
        const bool cotar = requisicao.Tipo != QLatin1String("N");
        // The product is captured by copy because the item row will have moved on. The session and
        // the list are captured by reference, so both must outlive Gravar, which runs this.
        // Approval needs the id, and the product joins the list after the approval succeeds.
        gravada = [&sessao, &cotacao, produto, cotar](int id) {
            TSolicitacoesCompras::Aprovar(id, QStringLiteral("Via configuração"), sessao.GetTransaction());
            if (cotar)
                cotacao.push_back(produto);
        };
    }
    gravador.Adicionar(nova, std::move(gravada));
}

bool Igual(double a, double b)
{
    return std::fabs(a - b) <= kTolerancia;
}

// What the minimum-stock check needs of the current company's product, as the products register
// reads it on the shared connection.
struct TProdutoMinimo {
    QString Codigo;
    QString Tipo;
    double EstoqueMin = 0;
    double PontoRessup = 0;
};

// One statement for every part of the order, kept prepared on the shared transaction.
bool LerProdutoMinimo(const QString& codigo, TProdutoMinimo& produto)
{
    TIBTransaction* transacao = Connection().GetTransaction();
    // The shared transaction may already be running for other work, so it is started just when
    // needed and is not ended here.
    if (!transacao->InTransaction())
        transacao->StartTransaction();
    // The statement belongs to the transaction and is reused on the next call, hence the Close
    // below whether or not a row was found.
    TIBSQL& consulta = transacao->KeptStatement(
        Connection().GetDatabase(),
        QStringLiteral("select acodproduto, tipoproduto, nestoquemin, npontoressup from produtos"
                       " where acodempresa = :acodempresa and acodproduto = :acodproduto"));
    consulta.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    consulta.ParamByName(QStringLiteral("acodproduto")).SetAsString(codigo.trimmed());
    consulta.ExecQuery();
    const bool achou = !consulta.Eof();
    // When nothing is found, produto keeps what the previous part left in it, so the caller must
    // not use it after a false.
    if (achou) {
        produto.Codigo = consulta.Fields()[0].AsString().trimmed();
        produto.Tipo = consulta.Fields()[1].AsString();
        produto.EstoqueMin = consulta.Fields()[2].AsDouble();
        produto.PontoRessup = consulta.Fields()[3].AsDouble();
    }
    consulta.Close();
    return achou;
}

// Whether the order's quantity takes the product to its alert level.
bool AtingeMinimo(const TProdutoMinimo& produto, IEstoque& estoque, int tipoAlerta, double quantidade)
{
    const double minimo = produto.EstoqueMin;
    // A product with no minimum, or one of at most 0.001, does not raise the alert.
    if (!(minimo > kTolerancia))
        return false;
    // This stock is read on the shared connection, which does not see the approval's uncommitted
    // rows, so the order's own quantity is subtracted here.
    const double restante = estoque.GetEstoqueDisponivel(produto.Codigo, GetCodEmpresaAtualText()) - quantidade;
    // Type 1 alerts strictly below the higher of the two levels, other types at or below the
    // minimum. With EstoqueMin 5 and PontoRessup 8, type 1 alerts when 7 are left but not at 8;
    // the others alert at 5 but not at 6.
    if (tipoAlerta == 1) {
        const double limite = std::max(produto.PontoRessup, minimo);
        return restante < limite && !Igual(restante, limite);
    }
    return restante < minimo || Igual(restante, minimo);
}

}  // namespace

void GerarSolicitacoesFaltaEstoque(int pedidoId, IConnectionSession& sessao, TItensCotacaoAuto& cotacao)
{
    // This form writes at once with a recorder of its own. The overload below just queues, and its
    // caller must call Gravar; sharing one recorder lets several checks take their codes in a
    // single step.
    TGravadorRequisicoes gravador(sessao);
    GerarSolicitacoesFaltaEstoque(pedidoId, sessao, gravador, cotacao);
    gravador.Gravar();
}

void GerarSolicitacoesFaltaEstoque(int pedidoId, IConnectionSession& sessao, TGravadorRequisicoes& gravador,
                                   TItensCotacaoAuto& cotacao)
{
    TIBSQL itens(sessao.GetDatabase(), sessao.GetTransaction());
    itens.SetSQL(SelecaoItens(true, kStatusComEstoque));
    itens.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
    itens.ParamByName(QStringLiteral("setor")).SetAsInteger(SetorVendas());
    itens.ExecQuery();
    if (itens.Eof())
        return;
    for (; !itens.Eof(); itens.Next()) {
        TRequisicao requisicao;
        requisicao.Descricao = QStringLiteral("SOLICITAÇÃO DE COMPRAS PRA OS No.: %1")
                                   .arg(itens.FieldByName(QStringLiteral("numero")).AsInteger(), 9, 10, QLatin1Char('0'));
        requisicao.Tipo = QStringLiteral("E");
        requisicao.Origem = QStringLiteral("R");
        // The selection lets in just the rows with less stock than ordered, so the difference is
        // the shortage: a stock of 3 for 5 ordered requests 2, and a stock of 0 requests all 5.
        requisicao.Qtde = std::fabs(itens.FieldByName(QStringLiteral("nestoqatual")).AsDouble()
                                    - itens.FieldByName(QStringLiteral("qtde")).AsDouble());
        requisicao.PedidoId = pedidoId;
        Solicitar(gravador, itens, requisicao, true, sessao, cotacao);
    }
}

void GerarSolicitacoesEstoqueMinimo(int pedidoId, IConnectionSession& sessao, TItensCotacaoAuto& cotacao)
{
    TGravadorRequisicoes gravador(sessao);
    GerarSolicitacoesEstoqueMinimo(pedidoId, sessao, gravador, cotacao);
    gravador.Gravar();
}

void GerarSolicitacoesEstoqueMinimo(int pedidoId, IConnectionSession& sessao, TGravadorRequisicoes& gravador,
                                    TItensCotacaoAuto& cotacao)
{
    const int tipoAlerta = Config().GetTipoAlertaFaltaEstoque();
    if (tipoAlerta == 0)
        return;
    TIBSQL itens(sessao.GetDatabase(), sessao.GetTransaction());
    // Only a product with a minimum stock can reach it: the others are not opened at all.
    itens.SetSQL(SelecaoItens(false, QStringLiteral("('A','P')"), QStringLiteral(" and (prd.nestoquemin > 0.001)")));
    itens.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
    itens.ExecQuery();
    if (itens.Eof())
        return;
    // Trimmed as the item's code is, so the two can be compared; a blank setting excludes no
    // product.
    const QString coringa = Config().GetProdutoCoringa().trimmed();
    // What is already on order only decides the automatic approval: without it nothing is asked.
    const bool automatica = Config().GetAprovarSolicitCompraAuto();
    // The products register's stock strategy on its own pair: what other stations committed.
    const IEstoquePtr estoque = TEstoqueFactory::CreateEstoque(Connection().GetDatabase(), Connection().GetTransaction(),
                                                               true, true, Config().GetPermiteEmissaoRomaneio());
    TProdutoMinimo produto;
    for (; !itens.Eof(); itens.Next()) {
        const QString codigo = itens.FieldByName(QStringLiteral("produto_id")).AsTrimString();
        const double quantidade = itens.FieldByName(QStringLiteral("qtde")).AsDouble();
        if (!LerProdutoMinimo(codigo, produto))
            continue;
        if (!TBaseProdutos::IsTipoVendavel(produto.Tipo) || !TBaseProdutos::ControlaEstoque(produto.Tipo))
            continue;
        if (!coringa.isEmpty() && codigo == coringa)
            continue;
        if (TSolicitacoesCompras::HasSolicitacaoAberta(codigo))
            continue;
        if (!AtingeMinimo(produto, *estoque, tipoAlerta, quantidade))
            continue;
        double previsto = 0;
        QString previsao;
        if (automatica)
            ConsultarPrevisaoCompra(codigo, previsto, previsao);
        TRequisicao requisicao;
        requisicao.Descricao =
            QStringLiteral("SOLICITAÇÃO DE COMPRAS CRIADA POR ATINGIR O MINIMO. APROVAÇÃO DA OS No.: %1")
                .arg(itens.FieldByName(QStringLiteral("numero")).AsInteger(), 9, 10, QLatin1Char('0'));
        requisicao.Tipo = QStringLiteral("R");
        requisicao.Origem = QStringLiteral("L");
        // The whole ordered quantity is requested, not the gap to the minimum: an item of 4 asks
        // for 4 whatever is left in stock.
        requisicao.Qtde = quantidade;
        // A product already on order is left for the buyer to decide.
        Solicitar(gravador, itens, requisicao, automatica && std::fabs(previsto) <= 1e-12, sessao, cotacao);
    }
}

void ConsultarPrevisaoCompra(const QString& codigoProduto, double& quantidade, QString& previsao)
{
    // Both results are set first, so the early returns below leave usable values.
    quantidade = 0;
    previsao = QStringLiteral("Sem previsão");
    // Asked once per part of an approval: the statement stays prepared on the shared transaction.
    TIBSQL& consulta = Connection().GetTransaction()->KeptStatement(
        Connection().GetDatabase(),
        QStringLiteral(
            "select cast(p.data_entrega as date) data_entrega, sum(i.qtde * coalesce(i.nunid_trans, 1)) qtde"
            " from itemspedido i"
            " inner join pedidos p on (p.id = i.pedido_id)"
            " where (i.produto_id = :produto) and (i.status = 'E') and (p.tipo = 'C') and (p.status in ('A', 'P'))"
            " and (p.acodempresa = :empresa)"
            " group by 1 order by 1"));
    consulta.ParamByName(QStringLiteral("produto")).SetAsString(codigoProduto.trimmed());
    consulta.ParamByName(QStringLiteral("empresa")).SetAsVariant(GetCodEmpresaAtual());
    consulta.ExecQuery();
    if (consulta.Eof()) {
        consulta.Close();
        return;
    }
    // Rows are grouped by delivery date and just the first is read: with 10 due on the 5th and 20
    // on the 9th, the results are 10 and the 5th. Quantities are multiplied by nunid_trans, with
    // Null as 1, so 4 with a factor of 12 counts as 48.
    quantidade = consulta.FieldByName(QStringLiteral("qtde")).IsNull() ? 0 : consulta.FieldByName(QStringLiteral("qtde")).AsDouble();
    const TIBXSQLVAR& entrega = consulta.FieldByName(QStringLiteral("data_entrega"));
    const QDate data = entrega.IsNull() ? QDate() : entrega.AsDate();
    consulta.Close();
    // A group with no date keeps its quantity, but the text stays as set at the start.
    if (data.isNull())
        return;
    // Calendar days from today: on the 10th, a delivery due on the 7th gives -3 and reads as 3
    // days late, while one due on the 12th reads as 2 days.
    const qint64 dias = QDate::currentDate().daysTo(data);
    if (dias < 0)
        previsao = QStringLiteral("%1 dia(s) de atraso").arg(-dias);
    else if (dias == 0)
        previsao = QStringLiteral("Hoje");
    else
        previsao = QStringLiteral("%1 dia(s)").arg(dias);
}

void AdicionarItensCotacao(const TItensCotacaoAuto& cotacao)
{
    // Each product has its own TCotacao and its own try, so one that fails does not stop those
    // after it.
    for (const TItemCotacaoAuto& item : cotacao) {
        try {
            TCotacao cotacoes;
            cotacoes.AddItemAuto(item.CodigoProduto, item.NomeSolicitador, item.Observacoes, item.Qtde);
        } catch (const Exception&) {
            // The request stands; the buyer adds the product to the quotation by hand.
        }
    }
}
