/*
 * Gathers the figures of one client's situation: sales averages, purchase history, titles,
 * account, credit, pending orders and bought products. The constructor wires five dataset queries,
 * with their calculated fields and two master-detail links, to the shared connection, and the
 * Abrir methods then bind the client and open them. The remaining methods run one statement and
 * return a plain structure or value. Two of these, the monthly average and the history, use a
 * session of their own and commit at the end, while the others work on the shared transaction.
 * Cliente must be set before data is requested, and Hoje is the day used for due dates and month
 * ranges.
 */
#include "registers/situacaocliente/dmSituacaoCliente.h"

#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "core/money/Descontos.h"
#include "core/syslog/DescricoesCodigos.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Variants.h"
#include "registers/situacaocliente/SituacaoClienteTextos.h"

namespace {

// Sale documents of the client: movement type "01".
const char* const kVendasCliente =
    "from notas n\n"
    "  join tipos_nota t on t.id = n.tipo_nota_id\n"
    "where n.acodcliente = :acodcliente and t.atipo = '01'\n";

// Month arithmetic starts from day 1, since adding months to a 31st would be cut to the length of
// the target month.
QDate InicioDoMes(const QDate& dia)
{
    return QDate(dia.year(), dia.month(), 1);
}

// Other queries may already have the shared transaction open, in which case it is joined instead
// of started again.
void Iniciar(TIBTransaction* transaction)
{
    if (!transaction->InTransaction())
        transaction->StartTransaction();
}

// One statement on the shared transaction, the client as :acodcliente.
class TComando {
public:
    // The transaction is made active before the statement gets its text. TComando never ends it,
    // so it stays open for the datasets that share it.
    explicit TComando(const QString& sql) : sql_(Connection().Database1, Connection().IBTransaction1)
    {
        Iniciar(Connection().IBTransaction1);
        sql_.SetSQL(sql);
    }
    // Forwards to the statement, so callers write sql->ParamByName(...) on the wrapper.
    TIBSQL* operator->() { return &sql_; }
    TIBSQL& operator*() { return sql_; }

private:
    TIBSQL sql_;
};

// The step's transaction is committed when the step ends, also when it fails.
class TCommitAoFim {
public:
    explicit TCommitAoFim(IConnectionSession& sessao) : sessao_(sessao) { sessao_.StartTransaction(); }
    ~TCommitAoFim()
    {
        // An exception leaving a destructor would end the program, above all while another one is
        // unwinding, so an error from the commit stops here.
        try {
            sessao_.Commit();
        } catch (...) {
        }
    }

private:
    // Held by reference: the session pointer has to be declared before this object and so outlive
    // it.
    IConnectionSession& sessao_;
};

}  // namespace

// Sets up names, SQL, calculated fields and links without opening a query. The handlers run later,
// when rows are read.
TdmSituacaoCliente::TdmSituacaoCliente()
{
    TIBDatabase* db = Connection().Database1;
    TIBTransaction* tr = Connection().IBTransaction1;
    for (TIBQuery* query : {&qryTitulosAtraso, &qryPedidos, &qryItensPedido, &qryProdutos, &qryDocsProduto}) {
        query->SetDatabase(db);
        query->SetTransaction(tr);
    }
    qryTitulosAtraso.Name = QStringLiteral("qryTitulosAtraso");
    qryTitulosAtraso.SetSQL(SqlTitulosAtraso());
    // These columns are not in the select. OnCalcFields fills them for each row, so their names
    // must match the ones used in the handler.
    qryTitulosAtraso.AddField(QStringLiteral("TIPODOC"), TFieldType::ftString, 40);
    qryTitulosAtraso.AddField(QStringLiteral("DIASATRASO"), TFieldType::ftInteger);
    qryTitulosAtraso.AddField(QStringLiteral("VR_JUROS"), TFieldType::ftFloat);
    qryTitulosAtraso.AddField(QStringLiteral("VR_MULTA"), TFieldType::ftFloat);
    qryTitulosAtraso.AddField(QStringLiteral("VR_EMABERTO"), TFieldType::ftFloat);
    // Captures this and reads Hoje and the two rates when a row is calculated, which is why they
    // may be set after this assignment. The module must stay at the same address while the query
    // is in use.
    qryTitulosAtraso.OnCalcFields = [this](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("TIPODOC")).SetAsString(
            GetTipoPagamentoDesc(ds.FieldByName(QStringLiteral("TIPO_DOC")).AsString().trimmed()));
        // The delay counts from DATA_VENCTO, although the select picks the row by the real due
        // date. A title due on Saturday with a real due date of Monday appears on Tuesday with
        // three days of delay.
        const TJurosMulta calc = CalcJurosMulta(
            ds.FieldByName(QStringLiteral("VALOR_NOMINAL")).AsFloat(), ds.FieldByName(QStringLiteral("DESCONTO")).AsFloat(),
            ds.FieldByName(QStringLiteral("VALOR_PAGO")).AsFloat(), ds.FieldByName(QStringLiteral("DATA_VENCTO")).AsDate(),
            Hoje, jurosMora_, percMulta_);
        ds.FieldByName(QStringLiteral("DIASATRASO")).SetAsInteger(calc.DiasAtraso);
        ds.FieldByName(QStringLiteral("VR_JUROS")).SetAsFloat(calc.Juros);
        ds.FieldByName(QStringLiteral("VR_MULTA")).SetAsFloat(calc.Multa);
        ds.FieldByName(QStringLiteral("VR_EMABERTO")).SetAsFloat(calc.EmAberto);
    };

    dsTitulosAtraso.SetDataSet(&qryTitulosAtraso);
    dsItensPedido.SetDataSet(&qryItensPedido);
    dsDocsProduto.SetDataSet(&qryDocsProduto);
    qryPedidos.Name = QStringLiteral("qryPedidos");
    qryPedidos.SetSQL(SqlPedidos());
    qryPedidos.AddField(QStringLiteral("DESC_TIPO"), TFieldType::ftString, 30);
    qryPedidos.AddField(QStringLiteral("DESC_STATUS"), TFieldType::ftString, 40);
    // Needs nothing from the module, so it captures nothing. Both texts come from the raw codes of
    // the row, and the kind also decides whether the state is shown as dashes.
    qryPedidos.OnCalcFields = [](TDataSet& ds) {
        const QString tipo = ds.FieldByName(QStringLiteral("TIPO")).AsString();
        ds.FieldByName(QStringLiteral("DESC_TIPO")).SetAsString(TextosSituacao::TipoPedido(tipo));
        ds.FieldByName(QStringLiteral("DESC_STATUS"))
            .SetAsString(TextosSituacao::StatusPedidoPendente(tipo, ds.FieldByName(QStringLiteral("STATUS")).AsString()));
    };
    dsPedidos.SetDataSet(&qryPedidos);
    qryItensPedido.Name = QStringLiteral("qryItensPedido");
    qryItensPedido.SetSQL(SqlItensPedido());
    // Makes the items a detail of the orders: nothing here sets their :id, which is taken from the
    // ID of the current order.
    qryItensPedido.SetDataSource(&dsPedidos);
    qryItensPedido.AddField(QStringLiteral("TOTAL"), TFieldType::ftFloat);
    qryItensPedido.OnCalcFields = [](TDataSet& ds) {
        const double perc = ds.FieldByName(QStringLiteral("NPERCDESC")).AsFloat();
        const double unit = ds.FieldByName(QStringLiteral("VALOR_UNIT")).AsFloat();
        const double qtde = ds.FieldByName(QStringLiteral("QTDE")).AsFloat();
        double total = 0;
        // Only D counts as a discount. Any other mark, a blank one included, takes the surcharge
        // branch with the same quantity, unit price and percentage.
        if (ds.FieldByName(QStringLiteral("ACRESCIMO_DESCONTO")).AsString().trimmed() == QStringLiteral("D"))
            total = static_cast<double>(TDescontoFactory::GetInstance()->CreateDesconto()->CalcValorLiquido(qtde, unit, perc));
        else
            total = static_cast<double>(TAcrescimoFactory::GetInstance()->CreateAcrescimo()->CalcValorTotal(qtde, unit, perc));
        ds.FieldByName(QStringLiteral("TOTAL")).SetAsFloat(total);
    };

    qryProdutos.Name = QStringLiteral("qryProdutos");
    qryProdutos.SetSQL(SqlProdutos());
    dsProdutos.SetDataSet(&qryProdutos);
    qryDocsProduto.Name = QStringLiteral("qryDocsProduto");
    qryDocsProduto.SetSQL(SqlDocsProduto());
    // The documents follow the current product row, which supplies both :acodcliente and
    // :acodproduto. That is why SqlProdutos also selects the client's code.
    qryDocsProduto.SetDataSource(&dsProdutos);
    qryDocsProduto.AddField(QStringLiteral("DESC_MODELO"), TFieldType::ftString, 40);
    qryDocsProduto.OnCalcFields = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("DESC_MODELO"))
            .SetAsString(TextosSituacao::ModeloProduto(ds.FieldByName(QStringLiteral("MODELO")).AsString()));
    };

    // The configuration may not exist yet, so it is checked first. The rates are read once, and a
    // later change to them reaches only a module created afterwards.
    if (ConfigAssigned()) {
        jurosMora_ = Config().GetJurosMora();
        percMulta_ = Config().GetPercMulta();
    }
    // Taken once, so that the due-date limits, the interest and the month range agree with each
    // other even if midnight passes while the module is alive.
    Hoje = HojeSituacao();
}

TdmSituacaoCliente::~TdmSituacaoCliente() = default;

// Created on first use and then kept, so the average and the history share one session apart from
// the shared transaction.
IConnectionSessionPtr TdmSituacaoCliente::Sessao()
{
    if (!sessao_)
        sessao_ = Connection().NewSession();
    return sessao_;
}

// The first seven characters of the date cast to text are year and month, such as 2020-05, and
// each sum takes the rows whose prefix equals its parameter. The :inicio and :fim limits keep
// older sales from being read at all, and must cover the same four months. Coalesce turns a month
// without sales into 0.
QString TdmSituacaoCliente::SqlMediaUltimosMeses()
{
    return QStringLiteral(
               "select\n"
               "  coalesce(sum(iif(substring(cast(n.dvenda as varchar(24)) from 1 for 7) = :m_01, n.valor_contabil, 0)), 0) m_01,\n"
               "  coalesce(sum(iif(substring(cast(n.dvenda as varchar(24)) from 1 for 7) = :m_02, n.valor_contabil, 0)), 0) m_02,\n"
               "  coalesce(sum(iif(substring(cast(n.dvenda as varchar(24)) from 1 for 7) = :m_03, n.valor_contabil, 0)), 0) m_03,\n"
               "  coalesce(sum(iif(substring(cast(n.dvenda as varchar(24)) from 1 for 7) = :m_04, n.valor_contabil, 0)), 0) m_04\n")
           + QString::fromLatin1(kVendasCliente)
           + QStringLiteral("  and n.tipo = 'S' and n.astatus in ('E', 'T')\n"
                            "  and n.dvenda >= :inicio and n.dvenda < :fim");
}

// Aggregates without a group by give exactly one row even when the client has no sales. The caller
// reads the columns by position, so their order is fixed.
QString TdmSituacaoCliente::SqlMaiorMenor()
{
    return QStringLiteral("select max(n.valor_contabil) maior, min(n.valor_contabil) menor,\n"
                          "  avg(n.valor_contabil) media, sum(n.valor_contabil) total\n")
           + QString::fromLatin1(kVendasCliente);
}

// The coalesce keeps documents with a null state, because null not in (...) is unknown and would
// drop them. The flag adds D to the excluded states. The descending order makes the limit keep the
// latest sales.
QString TdmSituacaoCliente::SqlHistorico(bool semDevolvidas)
{
    return QStringLiteral("select first (:limite) n.documento, n.dvenda, n.modelo, n.valor_contabil\n")
           + QString::fromLatin1(kVendasCliente)
           + (semDevolvidas ? QStringLiteral("  and coalesce(n.astatus, '') not in ('C', 'M', 'D')\n")
                            : QStringLiteral("  and coalesce(n.astatus, '') not in ('C', 'M')\n"))
           + QStringLiteral("order by n.dvenda desc");
}

// Dialog and report count the titles still to fall due by the same date: the real due date.
QString TdmSituacaoCliente::SqlResumoTitulos()
{
    // The iif gives null for rows outside its group, and count skips nulls. A title paid on its
    // real due date is on time, one day later it is late. A paid title without a real due date
    // falls in neither group, since both comparisons are unknown.
    return QStringLiteral(
        "select\n"
        "  count(iif(cr.status = 'B' and cr.data_vencto_real >= cr.data_pgto, 1, null)) qtd_em_dia,\n"
        "  coalesce(sum(iif(cr.status = 'B' and cr.data_vencto_real >= cr.data_pgto, cr.valor_pago, 0)), 0) vr_em_dia,\n"
        "  count(iif(cr.status = 'B' and cr.data_vencto_real < cr.data_pgto, 1, null)) qtd_atraso,\n"
        "  coalesce(sum(iif(cr.status = 'B' and cr.data_vencto_real < cr.data_pgto, cr.valor_pago, 0)), 0) vr_atraso,\n"
        "  count(iif(cr.status = 'A' and coalesce(cr.data_vencto_real, cr.data_vencto) >= :hoje, 1, null)) qtd_vencer,\n"
        "  coalesce(sum(iif(cr.status = 'A' and coalesce(cr.data_vencto_real, cr.data_vencto) >= :hoje, cr.valor_nominal, 0)), 0) vr_vencer\n"
        "from contasreceber cr\n"
        "where cr.cliente_id = :acodcliente");
}

// A client with several accounts gets the one with the lowest id, so the choice is the same on
// every call.
QString TdmSituacaoCliente::SqlConta()
{
    return QStringLiteral("select first 1 c.nome, c.limite, c.saldo, c.check_limite, c.bloqueada, c.permite_saldo_negat,\n"
                          "  c.motivo, c.datacriacao, c.data_ult_mov\n"
                          "from contas c\n"
                          "where c.cliente_id = :acodcliente\n"
                          "order by c.id");
}

// Selects from a stored procedure. SituacaoFinanceira copies the ten columns by position, so
// adding or moving one means changing that loop too.
QString TdmSituacaoCliente::SqlSituacaoFinanceira()
{
    return QStringLiteral("select dias_atraso, em_atraso, em_protesto, em_advogado, devolvidos,\n"
                          "  slot1, slot2, slot3, slot4, slot5\n"
                          "from situacao_cliente_cr(:acodcliente)");
}

// Credits are matched by the person's document number, not by the client's code, so the parameter
// must not be blank.
QString TdmSituacaoCliente::SqlCredito()
{
    return QStringLiteral("select coalesce(sum(c.vr_saldo), 0) from creditos c where c.cpf_cnpj = :cpf_cnpj");
}

// Exists, instead of a join to the payments, counts a document once for a form even if it was paid
// in two instalments of that form. The amount summed is the document's full value, not the part
// paid in that form.
QString TdmSituacaoCliente::SqlComprasPorFormaPgto()
{
    return QStringLiteral("select fp.descricao, sum(n.valor_contabil) total\n"
                          "from notas n\n"
                          "  join tipos_nota t on t.id = n.tipo_nota_id\n"
                          "  join formas_pgto fp on fp.codigo <> '80' and exists (select 1 from notas_pgtos np\n"
                          "    where np.nota_id = n.id and np.formapgto = fp.codigo and np.valor > 0)\n"
                          "where n.acodcliente = :acodcliente and t.atipo = '01' and n.astatus in ('E', 'T')\n"
                          "group by fp.descricao\n"
                          "order by fp.descricao");
}

// The left joins keep titles that have no sale document or order behind them. The strict
// comparison with :hoje is the counterpart of the >= in SqlResumoTitulos: a title due today is
// still to fall due, and no open title is counted on both sides.
QString TdmSituacaoCliente::SqlTitulosAtraso()
{
    return QStringLiteral("select cr.id, cr.documento, cr.desdobramento, cr.tipo_doc, cr.data_emissao, cr.data_vencto,\n"
                          "  cr.valor_nominal, cr.valor_pago, cr.desconto, cr.observacao, cr.cliente_id, c.anome,\n"
                          "  cr.categoria_id, n.documento nota_documento, p.numero pedido_numero\n"
                          "from contasreceber cr\n"
                          "  left join cliente c on c.acodcliente = cr.cliente_id\n"
                          "  left join notas n on n.id = cr.venda_id\n"
                          "  left join pedidos p on p.id = cr.pedido_id\n"
                          // Overdue by the same date that makes a title "à vencer": the real due date.
                          "where cr.cliente_id = :acodcliente and cr.status = 'A'\n"
                          "  and coalesce(cr.data_vencto_real, cr.data_vencto) < :hoje\n"
                          "order by cr.data_vencto, cr.documento, cr.desdobramento");
}

// The left joins keep orders without a seller or a payment form. The id column has to stay in the
// select because the items query takes its parameter from it.
QString TdmSituacaoCliente::SqlPedidos()
{
    return QStringLiteral("select p.id, p.tipo, p.numero, p.nomecliente, v.aapelido vendedor, p.dataemissao,\n"
                          "  p.valorpedido, p.status, fp.descricao forma_pgto, p.observacao observacoes, p.lfaturado\n"
                          "from pedidos p\n"
                          "  left join vendedores v on v.acodvendedor = p.vendedor_id\n"
                          "  left join formas_pgto fp on fp.codigo = p.formapgto\n"
                          "where p.cliente_id = :acodcliente and p.status in ('A', 'P', 'I')\n"
                          "order by p.dataemissao desc");
}

// The aliases VALOR_UNIT and NPERCDESC are the names the TOTAL handler reads. The item's own unit
// of measure wins over the product's.
QString TdmSituacaoCliente::SqlItensPedido()
{
    return QStringLiteral("select i.produto_id, pr.areferencia, pr.adescricao, i.qtde, coalesce(i.aunidade, pr.aunidade) aunidade,\n"
                          "  i.valorunit valor_unit, i.acrescimo_desconto, i.desconto npercdesc, i.vr_desconto nvalordesc, pr.dultimacompra,\n"
                          "  pr.tipoproduto, pr.alocalizacao\n"
                          "from itemspedido i\n"
                          "  left join produtos pr on pr.acodproduto = i.produto_id\n"
                          "where i.pedido_id = :id\n"
                          "order by i.id");
}

// Grouped by the text shown (the service's own description, else the product's): the items without
// a description of their own are summed by code and price first, so the long text is sorted only
// for those sums and the described items.
QString TdmSituacaoCliente::SqlProdutos()
{
    // The two halves are split by descr_servico being null or not, so each item enters once, and
    // union all keeps equal rows that must still be summed. Sales of 2 and 3 units at the same
    // price without a description become one row of 5, while another price makes another row.
    // Group by and order by use column positions, so inserting a column means renumbering them: 7
    // is the quantity.
    return QStringLiteral("select g.acodcliente, g.acodproduto, pr.areferencia, pr.acodbarras,\n"
                          "  coalesce(g.descr, pr.adescricao) descricao, g.npreco, sum(g.qtde) qtde\n"
                          "from (select n.acodcliente, ni.acodproduto, ni.npreco, cast(null as varchar(5000)) descr,\n"
                          "        sum(ni.nqtde) qtde\n"
                          "      from notas n\n"
                          "        join tipos_nota t on t.id = n.tipo_nota_id\n"
                          "        join notas_items ni on ni.nota_id = n.id\n"
                          "      where n.acodcliente = :acodcliente and t.atipo = '01' and n.astatus = 'E' and n.tipo = 'S'\n"
                          "        and ni.descr_servico is null\n"
                          "      group by 1, 2, 3\n"
                          "      union all\n"
                          "      select n.acodcliente, ni.acodproduto, ni.npreco,\n"
                          "        cast(substring(ni.descr_servico from 1 for 5000) as varchar(5000)), ni.nqtde\n"
                          "      from notas n\n"
                          "        join tipos_nota t on t.id = n.tipo_nota_id\n"
                          "        join notas_items ni on ni.nota_id = n.id\n"
                          "      where n.acodcliente = :acodcliente and t.atipo = '01' and n.astatus = 'E' and n.tipo = 'S'\n"
                          "        and ni.descr_servico is not null) g\n"
                          "  left join produtos pr on pr.acodproduto = g.acodproduto\n"
                          "group by 1, 2, 3, 4, 5, 6\n"
                          "order by 7 desc, 2");
}

// The date order makes the limit of 15 keep the latest sales of the product. The price and
// quantity are those of the item, so a document with the product on two lines appears twice.
QString TdmSituacaoCliente::SqlDocsProduto()
{
    return QStringLiteral("select first 15 n.dvenda, n.documento, p.numero pedido_numero, n.modelo, ni.npreco, ni.nqtde\n"
                          "from notas n\n"
                          "  join tipos_nota t on t.id = n.tipo_nota_id\n"
                          "  join pedidos p on p.id = n.pedido_id\n"
                          "  join notas_items ni on ni.nota_id = n.id\n"
                          "where n.acodcliente = :acodcliente and ni.acodproduto = :acodproduto and t.atipo = '01'\n"
                          "  and n.tipo = 'S' and n.astatus in ('E', 'T')\n"
                          "order by n.dvenda desc");
}

TMediaUltimosMeses TdmSituacaoCliente::MediaUltimosMeses()
{
    TMediaUltimosMeses result;
    // The array runs from the oldest month to the current one: with Hoje in May, it holds the
    // first days of February, March, April and May.
    const QDate atual = InicioDoMes(Hoje);
    for (int i = 0; i < 4; ++i)
        result.Meses[i] = atual.addMonths(i - 3);
    IConnectionSessionPtr sessao = Sessao();
    // Declared before the statement, so on leaving the method the statement is destroyed first and
    // the commit comes after it, also when the query throws.
    TCommitAoFim fim(*sessao);
    TIBSQL sql(sessao->GetDatabase(), sessao->GetTransaction());
    sql.SetSQL(SqlMediaUltimosMeses());
    sql.ParamByName(QStringLiteral("acodcliente")).SetAsInteger(Cliente);
    // The index moves from 0..3 to the parameter names m_01..m_04, with the month written in the
    // form the select compares.
    for (int i = 0; i < 4; ++i)
        sql.ParamByName(QStringLiteral("m_0%1").arg(i + 1)).SetAsString(result.Meses[i].toString(QStringLiteral("yyyy-MM")));
    sql.ParamByName(QStringLiteral("inicio")).SetAsDateTime(result.Meses[0].startOfDay());
    // The end is the start of the next month and is excluded, so sales at any hour of the current
    // month's last day are included.
    sql.ParamByName(QStringLiteral("fim")).SetAsDateTime(atual.addMonths(1).startOfDay());
    sql.ExecQuery();
    double soma = 0;
    for (int i = 0; i < 4; ++i) {
        result.Valores[i] = sql.Fields()[i].AsDouble();
        soma += result.Valores[i];
    }
    // Divides by four whatever the months hold: 100, 0, 200 and 100 give 100. The current month
    // counts as a whole one even when it has just begun.
    result.Media = soma / 4;
    sql.Close();
    return result;
}

TMaiorMenor TdmSituacaoCliente::MaiorMenor()
{
    // Covers the client's whole sale history, with no date limit.
    TComando sql(SqlMaiorMenor());
    sql->ParamByName(QStringLiteral("acodcliente")).SetAsInteger(Cliente);
    sql->ExecQuery();
    TMaiorMenor result;
    result.Maior = sql->Fields()[0].AsDouble();
    result.Menor = sql->Fields()[1].AsDouble();
    result.Media = sql->Fields()[2].AsDouble();
    result.Total = sql->Fields()[3].AsDouble();
    sql->Close();
    return result;
}

std::vector<THistoricoCompra> TdmSituacaoCliente::HistoricoCompras(int limite, bool semDevolvidas)
{
    std::vector<THistoricoCompra> result;
    // A limit of zero or less returns an empty list without touching the database.
    if (limite <= 0)
        return result;
    IConnectionSessionPtr sessao = Sessao();
    TCommitAoFim fim(*sessao);
    TIBSQL sql(sessao->GetDatabase(), sessao->GetTransaction());
    sql.SetSQL(SqlHistorico(semDevolvidas));
    sql.ParamByName(QStringLiteral("acodcliente")).SetAsInteger(Cliente);
    sql.ParamByName(QStringLiteral("limite")).SetAsInteger(limite);
    // Rows are appended in the order of the select, so the newest purchase comes first. The braces
    // fill THistoricoCompra by position, so its members must keep the order of the columns.
    for (sql.ExecQuery(); !sql.Eof(); sql.Next())
        result.push_back({sql.Fields()[0].AsTrimString(), sql.Fields()[1].AsDateTime(), sql.Fields()[2].AsTrimString(),
                          sql.Fields()[3].AsDouble()});
    sql.Close();
    return result;
}

TResumoTitulos TdmSituacaoCliente::ResumoTitulos()
{
    TComando sql(SqlResumoTitulos());
    sql->ParamByName(QStringLiteral("acodcliente")).SetAsInteger(Cliente);
    // The select names :hoje twice, and this one assignment by name serves both places.
    sql->ParamByName(QStringLiteral("hoje")).SetAsDate(Hoje);
    sql->ExecQuery();
    TResumoTitulos r;
    // The columns come in pairs of count and amount: paid on time, paid late, still to fall due.
    // Paid titles add what was paid, open ones their nominal value.
    r.QtdPagosEmDia = sql->Fields()[0].AsInteger();
    r.VrPagosEmDia = sql->Fields()[1].AsDouble();
    r.QtdPagosEmAtraso = sql->Fields()[2].AsInteger();
    r.VrPagosEmAtraso = sql->Fields()[3].AsDouble();
    r.QtdAVencer = sql->Fields()[4].AsInteger();
    r.VrAVencer = sql->Fields()[5].AsDouble();
    sql->Close();
    return r;
}

TDadosConta TdmSituacaoCliente::DadosConta()
{
    TComando sql(SqlConta());
    sql->ParamByName(QStringLiteral("acodcliente")).SetAsInteger(Cliente);
    sql->ExecQuery();
    TDadosConta c;
    // Without an account the structure goes back with Existe false and its initial values.
    if (!sql->Eof()) {
        c.Existe = true;
        c.Nome = sql->FieldByName(QStringLiteral("NOME")).AsTrimString();
        c.Limite = sql->FieldByName(QStringLiteral("LIMITE")).AsDouble();
        c.Saldo = sql->FieldByName(QStringLiteral("SALDO")).AsDouble();
        // The three flags are true only for T, so another letter reads as false.
        c.ChecaLimite = sql->FieldByName(QStringLiteral("CHECK_LIMITE")).AsTrimString() == QStringLiteral("T");
        c.Bloqueada = sql->FieldByName(QStringLiteral("BLOQUEADA")).AsTrimString() == QStringLiteral("T");
        c.PermiteSaldoNegativo = sql->FieldByName(QStringLiteral("PERMITE_SALDO_NEGAT")).AsTrimString() == QStringLiteral("T");
        c.Motivo = sql->FieldByName(QStringLiteral("MOTIVO")).AsTrimString();
        // A null date is not read, and the member keeps its initial value. The same goes for the
        // last movement below.
        if (!sql->FieldByName(QStringLiteral("DATACRIACAO")).IsNull())
            c.DataCriacao = sql->FieldByName(QStringLiteral("DATACRIACAO")).AsDate();
        if (!sql->FieldByName(QStringLiteral("DATA_ULT_MOV")).IsNull())
            c.DataUltMov = sql->FieldByName(QStringLiteral("DATA_ULT_MOV")).AsDate();
    }
    sql->Close();
    return c;
}

TSituacaoFinanceira TdmSituacaoCliente::SituacaoFinanceira()
{
    TComando sql(SqlSituacaoFinanceira());
    sql->ParamByName(QStringLiteral("acodcliente")).SetAsInteger(Cliente);
    sql->ExecQuery();
    TSituacaoFinanceira s;
    if (!sql->Eof()) {
        s.Existe = true;
        // Index 0 is the days of delay, 1 to 4 the amounts late, in protest, with the lawyer and
        // returned, and 5 to 9 the five slots. They are kept as variants, so their types may
        // differ.
        for (int i = 0; i < 10; ++i)
            s.Valores[i] = sql->Fields()[i].AsVariant();
    }
    sql->Close();
    return s;
}

double TdmSituacaoCliente::CreditoDisponivel(const QString& cpf, const QString& cnpj)
{
    // Without a document the credit would be matched against other people's blank rows.
    const QString documento = cpf.trimmed().isEmpty() ? cnpj.trimmed() : cpf.trimmed();
    // The CPF wins when both documents are filled in, and the CNPJ serves only if the CPF is
    // blank. With neither, the answer is 0 and no query runs.
    if (documento.isEmpty())
        return 0;
    TComando sql(SqlCredito());
    sql->ParamByName(QStringLiteral("cpf_cnpj")).SetAsString(documento);
    sql->ExecQuery();
    // No end-of-data test is needed, since a sum without group by returns one row and the coalesce
    // makes it 0 when there are no credits.
    const double valor = sql->Fields()[0].AsDouble();
    sql->Close();
    return valor;
}

std::vector<std::pair<QString, double>> TdmSituacaoCliente::ComprasPorFormaPgto()
{
    TComando sql(SqlComprasPorFormaPgto());
    sql->ParamByName(QStringLiteral("acodcliente")).SetAsInteger(Cliente);
    std::vector<std::pair<QString, double>> result;
    // One pair of description and total for each payment form, in alphabetical order as the select
    // sorts them.
    for (sql->ExecQuery(); !sql->Eof(); sql->Next())
        result.emplace_back(sql->Fields()[0].AsTrimString(), sql->Fields()[1].AsDouble());
    sql->Close();
    return result;
}

void TdmSituacaoCliente::AbrirTitulosAtraso(int& qtde, double& total)
{
    // Closed first, so that the query runs again with the current client and day.
    qryTitulosAtraso.Close();
    qryTitulosAtraso.ParamByName(QStringLiteral("acodcliente")).SetAsInteger(Cliente);
    qryTitulosAtraso.ParamByName(QStringLiteral("hoje")).SetAsDate(Hoje);
    qryTitulosAtraso.Open();
    qtde = 0;
    total = 0;
    // Bound controls are held still while the loop walks the rows, and the cursor goes back to the
    // first row before they are released.
    qryTitulosAtraso.DisableControls();
    for (qryTitulosAtraso.First(); !qryTitulosAtraso.Eof(); qryTitulosAtraso.Next()) {
        ++qtde;
        // This is a calculated field, so the total includes interest and fine and matches the rows
        // shown.
        total += qryTitulosAtraso.FieldByName(QStringLiteral("VR_EMABERTO")).AsFloat();
    }
    qryTitulosAtraso.First();
    qryTitulosAtraso.EnableControls();
}

void TdmSituacaoCliente::AbrirPedidos()
{
    qryPedidos.Close();
    qryPedidos.ParamByName(QStringLiteral("acodcliente")).SetAsInteger(Cliente);
    qryPedidos.Open();
    // Opened after the orders, because its :id is taken from the current order's row.
    qryItensPedido.Open();
}

void TdmSituacaoCliente::AbrirProdutos()
{
    qryProdutos.Close();
    qryProdutos.ParamByName(QStringLiteral("acodcliente")).SetAsInteger(Cliente);
    qryProdutos.Open();
    // The product list must be open first, as its current row supplies both parameters of the
    // documents query.
    qryDocsProduto.Open();
}
