/*
 * Reads everything shown about one order: header, items, vehicle, service slips, fiscal documents,
 * reservations, history and delivery. Carregar opens one read-only transaction, Ler fills a client
 * data set for each part, and the transaction ends once the rows are in memory. The SQL functions
 * return fixed texts, and each text doubles as the key under which its prepared statement is kept
 * for later orders. Header comes first because a missing order stops the load, and document lists
 * come before their items, which depend on the current document.
 */
#include "orders/forms/InfoPedidoOS.h"

#include <QObject>
#include <QPointer>
#include <map>
#include <memory>

#include "core/codes/DocFiscal.h"
#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "platform/data/DataSetProvider.h"
#include "platform/data/Field.h"
#include "platform/data/IBQuery.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBTransaction.h"

// The reader's statements, prepared on their first use and kept for every order opened afterwards,
// with the read-only transaction they run in. They live as long as the connection's database:
// a new connection gets statements of its own.
class TLeitoresInfoPedido : public QObject {
public:
    // The database becomes the QObject parent, so it deletes this reader, and the statements with
    // it, when it is destroyed.
    explicit TLeitoresInfoPedido(TIBDatabase* database) : QObject(database)
    {
        transacao.SetDefaultDatabase(database);
        // Under read_committed with rec_version a row being changed by another user is read in its
        // last committed version, so opening an order does not wait for writers.
        transacao.SetParamsText(QStringLiteral("read\nread_committed\nrec_version\nnowait"));
    }

    // The provider of the statement's rows; the statement is prepared when it first runs.
    TDataSetProvider& Provedor(const QString& sql)
    {
        // The whole SQL text is the key, so both document item lists, which use the same text,
        // share one statement. Entries are held by pointer, so a returned provider stays valid
        // while others are added.
        std::unique_ptr<TLeitor>& leitor = leitores_[sql];
        if (!leitor)
            leitor = std::make_unique<TLeitor>(static_cast<TIBDatabase*>(parent()), &transacao);
        return leitor->provider;
    }

    static TLeitoresInfoPedido& Da(TIBDatabase* database)
    {
        static QPointer<TLeitoresInfoPedido> atual;
        // The QPointer turns null when the database deletes the reader; the parent check catches a
        // switch to another database while the old one still lives.
        if (!atual || atual->parent() != database)
            atual = new TLeitoresInfoPedido(database);
        return *atual;
    }

    // Declared before leitores_, so it is destroyed after the queries that hold its address.
    TIBTransaction transacao;

private:
    struct TLeitor {
        TLeitor(TIBDatabase* database, TIBTransaction* transaction) : query(database, transaction), provider(&query)
        {
            // Lets the client data set send its own SQL text through the provider, which is how
            // Abrir supplies the statement.
            provider.Options = poAllowCommandText;
        }
        // Must stay ahead of provider, which is constructed with this query's address and has to
        // be destroyed first.
        TIBQuery query;
        TDataSetProvider provider;
    };
    std::map<QString, std::unique_ptr<TLeitor>> leitores_;
};

namespace {

// The placeholder takes the status column, p.status for the order and h.status for its history, so
// both show the same wording. A null or unlisted code gives 'N/A'.
const QString kStatusPedido = QStringLiteral(
    "case %1 when 'C' then 'Cancelado' when 'A' then 'Em aberto' when 'S' then 'Ag. separação'"
    " when 'O' then 'Em separação' when 'F' then 'Ag. conferência' when 'R' then 'Em conferência'"
    " when 'I' then 'Ag. análise' when 'P' then 'Ag. pagamento' when 'E' then 'Ag. envio transp.'"
    " when 'T' then 'Enviado p/ transp.' when 'N' then 'Concluído' when 'L' then 'Ag. cancelamento'"
    " when 'H' then 'Ag. alteração' when 'X' then 'Baixando no cx' when 'B' then 'Baixado'"
    " when 'U' then 'Ag. unificação' else 'N/A' end");

// Ler counts services by comparing with the text 'Serviço', so a change of wording here must be
// made there too. A null type counts as goods.
const QString kTipoProduto =
    QStringLiteral("case when p.tipoproduto in ('2', '3') then 'Serviço' else 'Mercadoria' end tipoproduto");

QString Literal(const QString& text)
{
    // Doubling the quotes keeps a text containing one a single SQL literal: D'Água becomes
    // 'D''Água'.
    QString escaped = text;
    escaped.replace(u'\'', QStringLiteral("''"));
    return u'\'' + escaped + u'\'';
}

// The model descriptions the fiscal-document page names; any other model shows empty.
QString DescricaoModelos()
{
    // Builds one branch per model. Both values go into a single arg call, so a percent sign in a
    // code or description is not taken for a placeholder.
    QString sql = QStringLiteral("case n.modelo");
    for (const QString& modelo : {TModelosDocFiscal::Romaneio(), TModelosDocFiscal::NF1(),
                                  TModelosDocFiscal::CupomFiscal(), TModelosDocFiscal::CFe(),
                                  TModelosDocFiscal::NFe(), TModelosDocFiscal::NFCe()})
        sql += QStringLiteral(" when %1 then %2").arg(Literal(modelo), Literal(TModelosDocFiscal::GetDescricao(modelo)));
    return sql + QStringLiteral(" else '' end descr_modelo");
}

// Opens the order's part through the shared statement; the data set is the reader's own.
void Abrir(TLeitoresInfoPedido& leitores, IConsultaPtr& consulta, const QString& sql, const QString& parametro,
           const QVariant& valor)
{
    // The data set is built only on the first opening; later orders just change the parameter. The
    // SQL is set here alone, so a given consulta must always be passed with the same text.
    // ParamByName below relies on that text being in place.
    if (!consulta) {
        auto nova = std::make_shared<TConsulta>(leitores.transacao.DefaultDatabase(), &leitores.transacao);
        nova->cdsDados.SetProvider(&leitores.Provedor(sql));
        nova->GetSQL().SetText(sql);
        consulta = nova;
    }
    consulta->Close();
    consulta->ParamByName(parametro).SetAsVariant(valor);
    consulta->Open();
}

void Formatar(IConsulta& consulta, const QString& campo, const QString& formato)
{
    // A field that is not in the result is skipped silently, so renaming a column in the SQL loses
    // its format without any error.
    if (TField* field = consulta.FindField(campo))
        field->DisplayFormat = formato;
}

}  // namespace

TInfoPedidoOS::TInfoPedidoOS() = default;

TInfoPedidoOS::~TInfoPedidoOS() = default;

QString TInfoPedidoOS::SqlPedido()
{
    // The raw type code comes back as tipo_pedido and its description as tipo. The inner join
    // requires the payment form to exist in formas_pgto; without it no row returns and Ler reports
    // the order as not located.
    static const QString sql = QStringLiteral(
            "select p.id, p.tipo tipo_pedido,\n"
            "  case p.tipo when 'P' then 'Pré-Venda' when 'V' then 'DAV' when 'T' then 'DAT' when 'C' then 'Compra'"
            " when 'S' then 'OS (Pedido)' when 'O' then 'Orça. (Pedido)' when 'R' then 'OS (Service)'"
            " when 'X' then 'Orça. (Service)' end tipo,\n"
            "  %1 descr_status,\n"
            "  p.cliente_id, p.nomecliente, p.numero, p.dataemissao, p.valorpedido, p.lfaturado,\n"
            "  case p.lfaturado when 'T' then 'Sim' else 'Não' end descr_lfat, p.lfaturado_servicos,\n"
            "  case p.lfaturado_servicos when 'T' then 'Sim' else 'Não' end descr_lfat_servicos,\n"
            "  p.formapgto || '. ' || fp.descricao formapgto,\n"
            "  case p.tipo_entrega when 'B' then 'Balcão (Entrega imediata)' when 'R' then 'Retirada Posterior'"
            " when 'T' then 'Transportadora' when 'E' then 'Entrega Própria' end descr_tipo_entrega\n"
            "from pedidos p\n"
            "  inner join formas_pgto fp on (p.formapgto = fp.codigo)\n"
            "where p.id = :pedido_id")
        .arg(kStatusPedido.arg(QStringLiteral("p.status")));
    return sql;
}

// Products are read in the order's own company: the same code may name another row elsewhere.
QString TInfoPedidoOS::SqlItens()
{
    // The discount applies to the line, not to each unit: 3 x 10.00 with a discount of 2.50 gives
    // a subtotal of 27.50. Cancelled items are returned as well, marked by status, and the left
    // join keeps items that have no mechanic.
    static const QString sql = QStringLiteral(
            "select i.item_id, %1, i.produto_id acodproduto, i.status, p.areferencia, p.acodbarras,\n"
            "  cast(i.descr_servico as varchar(4000)) descr_servico, i.qtde, i.vr_desconto, i.valorunit,\n"
            "  i.qtde * i.valorunit - i.vr_desconto subtotal, i.mecanico_id, m.anome nome_mecanico,\n"
            "  case i.status when 'E' then 'Emitido' else 'Cancelado' end descr_status,\n"
            "  case when i.servico_terc in ('T', '1') then 'Sim' else 'Não' end e_terceiro\n"
            "from itemspedido i\n"
            "  inner join pedidos pe on (pe.id = i.pedido_id)\n"
            "  inner join produtos p on (i.produto_id = p.acodproduto and p.acodempresa = pe.acodempresa)\n"
            "  left join mecanicos m on (i.mecanico_id = m.acodmecanico)\n"
            "where i.pedido_id = :pedido_id\n"
            "order by i.item_id")
        .arg(kTipoProduto);
    return sql;
}

QString TInfoPedidoOS::SqlVeiculo()
{
    // The left joins give one row even when no vehicle has the order's plate; its vehicle columns
    // are then null and the fuel reads 'Outro'. The limit of one row holds if several vehicles
    // share a plate.
    static const QString sql = QStringLiteral(
            "select first 1 v.*, vt.adescricao tipo_veiculo,\n"
            "  case v.tipo_combustivel when 'A' then 'Álcool' when 'G' then 'Gasolina' when 'D' then 'Diesel'"
            " when 'N' then 'GNV' when 'T' then 'TotalFlex' else 'Outro' end descr_tipo_combustivel\n"
            "from pedidos p\n"
            "  left join veiculos v on (v.placa = p.placa)\n"
            "  left join veiculos_tipos vt on (vt.id = v.tipo_id)\n"
            "where p.id = :pedido_id");
    return sql;
}

QString TInfoPedidoOS::SqlDocumentos(bool romaneio)
{
    // Both texts are built on the first call and kept. Being different texts, they get separate
    // statements in the reader.
    static const QString sqlRomaneio = SqlDocumentosDe(true);
    static const QString sqlFiscais = SqlDocumentosDe(false);
    return romaneio ? sqlRomaneio : sqlFiscais;
}

QString TInfoPedidoOS::SqlDocumentosDe(bool romaneio)
{
    // Slips and fiscal documents share this body and differ in the comparison with the slip model
    // and in the description column. The descending id puts the newest document first, and
    // AbrirItensDocumento takes its items from that row.
    const QString modelo = Literal(TModelosDocFiscal::Romaneio());
    return QStringLiteral(
               "select n.id nota_id, n.tipo, n.especie,\n"
               "  case n.astatus when 'T' then 'Sim' else 'Não' end descr_status,\n"
               "  %1,\n"
               "  n.documento, n.dvenda, n.acodcliente, n.anomecliente, n.valor_contabil, n.chave_acesso\n"
               "from notas n\n"
               "where n.pedido_id = :pedido_id and n.modelo %2 %3\n"
               "order by n.id desc")
        .arg(romaneio ? QStringLiteral("'Romaneio de Serviços' descr_modelo") : DescricaoModelos(),
             romaneio ? QStringLiteral("=") : QStringLiteral("<>"), modelo);
}

QString TInfoPedidoOS::SqlDocumentoItens()
{
    // Products are matched in the document's own company, as SqlItens does with the order's. The
    // subtotal again takes the discount once per line.
    static const QString sql = QStringLiteral(
            "select i.item_id, %1, i.astatus status,\n"
            "  case i.astatus when 'E' then 'Emitido' else 'Cancelado' end descr_status,\n"
            "  i.acodproduto, p.areferencia, p.acodbarras,\n"
            "  cast(i.descr_servico as varchar(4000)) descr_servico, i.nqtde, i.nvalordesc, i.npreco,\n"
            "  i.nqtde * i.npreco - i.nvalordesc subtotal, i.mecanico_id, m.anome nome_mecanico\n"
            "from notas_items i\n"
            "  inner join notas n on (n.id = i.nota_id)\n"
            "  inner join produtos p on (p.acodproduto = i.acodproduto and p.acodempresa = n.acodempresa)\n"
            "  left join mecanicos m on (i.mecanico_id = m.acodmecanico)\n"
            "where n.id = :nota_id\n"
            "order by i.item_id")
        .arg(kTipoProduto);
    return sql;
}

QString TInfoPedidoOS::SqlReservas()
{
    // Several reservations of the same product are summed into one row. Ler assigns the column
    // titles by position, so the order of the selected columns must match its title list.
    static const QString sql = QStringLiteral(
            "select p.acodproduto, p.acodbarras, p.areferencia, p.adescricao, p.aunidade, sum(r.quant) quant\n"
            "from estoq_reserv r\n"
            "  inner join produtos p on (p.acodproduto = r.acodproduto and p.acodempresa = r.acodempresa)\n"
            "where r.pedido_id = :pedido_id\n"
            "group by 1, 2, 3, 4, 5\n"
            "order by 5 desc");
    return sql;
}

QString TInfoPedidoOS::SqlHistorico()
{
    // The user id is selected twice so that usuario_id can carry a display format while
    // cod_usuario stays plain. Entries whose user has no row in usuarios are kept, with an empty
    // name.
    static const QString sql = QStringLiteral(
            "select h.row_id, h.data_hora, h.observacoes, h.status, %1 descr_status,\n"
            "  h.usuario_id, h.usuario_id cod_usuario, u.anomeusuario nome_usuario\n"
            "from pedidos_hist h\n"
            "  left join usuarios u on (u.acodusuario = h.usuario_id)\n"
            "where h.pedido_id = :pedido_id\n"
            "order by h.row_id")
        .arg(kStatusPedido.arg(QStringLiteral("h.status")));
    return sql;
}

QString TInfoPedidoOS::SqlEntrega()
{
    // Elapsed time comes from whole seconds with integer division: 3725 seconds give 62 in minutos
    // and '01:02:05' in tempo_decorrido. While departure or conclusion is still null, both columns
    // are null. The left join keeps a delivery that has no courier yet.
    static const QString sql = QStringLiteral(
            "select e.id, e.numero, e.caixa_id cod_estacao, est.nome_desc nome_estacao,\n"
            "  e.entregador_id cod_entregador, ent.anome nome_entregador,\n"
            "  case e.status when 'A' then 'Aberta' when 'C' then 'Cancelada' when 'D' then 'Ag. Devolução'"
            " when 'F' then 'Finalizada' when 'E' then 'Em andamento' end descr_status,\n"
            "  e.observacoes, e.vr_troco, e.vr_a_receber, e.comprovante,\n"
            "  e.movitra_transacao_id, e.movitra_transacao_canc_id, e.pedido_id,\n"
            "  e.dh_criacao, e.dh_saida, e.dh_conclusao,\n"
            "  datediff(second from e.dh_saida to e.dh_conclusao) / 60 minutos,\n"
            "  lpad(datediff(second from e.dh_saida to e.dh_conclusao) / 3600, 2, '0') || ':' ||\n"
            "  lpad(mod(datediff(second from e.dh_saida to e.dh_conclusao) / 60, 60), 2, '0') || ':' ||\n"
            "  lpad(mod(datediff(second from e.dh_saida to e.dh_conclusao), 60), 2, '0') tempo_decorrido\n"
            "from entregas e\n"
            "  inner join estacoes est on (est.id = e.caixa_id)\n"
            "  left join entregadores ent on (e.entregador_id = ent.acodentregador)\n"
            "where e.pedido_id = :pedido_id");
    return sql;
}

void TInfoPedidoOS::Carregar(int pedidoId)
{
    pedidoId_ = pedidoId;
    TLeitoresInfoPedido& leitores = TLeitoresInfoPedido::Da(Connection().Database1);
    // The data sets hold providers that belong to one reader. When the connection's reader has
    // changed, all ten are dropped so that Abrir rebuilds them on the new one.
    if (leitores_.data() != &leitores) {
        for (IConsultaPtr* consulta : {&qryPedidoOS, &qryItensPedidoOS, &qryDadosVeiculo, &qryRomaneio, &qryRomaneioItens,
                                       &qryDocFiscal, &qryDocFiscalItens, &qryReservasPedidoOS, &qryHistPedidoOS,
                                       &qryDadosEntrega})
            consulta->reset();
        leitores_ = &leitores;
    }
    TIBTransaction& transacao = leitores.transacao;
    // The transaction is shared by every load on this database and must be idle before it can be
    // started.
    if (transacao.InTransaction())
        transacao.Rollback();
    transacao.StartTransaction();
    // Any failure, including the missing order raised by Ler, ends the transaction before passing
    // on to the caller, so the next load starts clear.
    try {
        Ler(leitores);
    } catch (...) {
        if (transacao.InTransaction())
            transacao.Rollback();
        throw;
    }
    // Everything is in the client data sets; the read-only transaction ends here.
    transacao.Commit();
}

void TInfoPedidoOS::Ler(TLeitoresInfoPedido& leitores)
{
    const int pedidoId = pedidoId_;
    const QString id = QStringLiteral("pedido_id");

    Abrir(leitores, qryPedidoOS, SqlPedido(), id, pedidoId);
    // Checked before anything else is read, so an unknown id costs one query and the other parts
    // are not opened.
    if (qryPedidoOS->IsEmpty())
        throw EValidationError(QStringLiteral("Ocorreu um erro ao tentar localizar os dados. Pedido/OS não localizado"));
    Formatar(*qryPedidoOS, QStringLiteral("numero"), QStringLiteral("00000000000"));
    Formatar(*qryPedidoOS, QStringLiteral("dataemissao"), QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    Formatar(*qryPedidoOS, QStringLiteral("valorpedido"), QStringLiteral(",0.00"));

    Abrir(leitores, qryItensPedidoOS, SqlItens(), id, pedidoId);
    for (const char* campo : {"valorunit", "vr_desconto", "subtotal"})
        Formatar(*qryItensPedidoOS, QLatin1String(campo), QStringLiteral(",0.00"));
    for (const char* campo : {"mecanico_id", "item_id"})
        Formatar(*qryItensPedidoOS, QLatin1String(campo), QStringLiteral("0000"));
    // The counts of services and goods, from the items just read.
    QtdeServicos = QtdeProdutos = 0;
    TDataSet& itens = qryItensPedidoOS->DataSet();
    // The field reference follows the current row, so it is looked up once for the whole loop.
    const TField& tipo = itens.FieldByName(QStringLiteral("tipoproduto"));
    // The conditional picks which counter to increment: two service rows and one part leave 2 and
    // 1. Cancelled items count too, since the query does not filter them.
    for (itens.First(); !itens.Eof(); itens.Next())
        ++(tipo.AsString().trimmed() == QStringLiteral("Serviço") ? QtdeServicos : QtdeProdutos);
    // The loop ends past the last row; this puts the data set back on the first item.
    itens.First();

    Abrir(leitores, qryDadosVeiculo, SqlVeiculo(), id, pedidoId);

    Abrir(leitores, qryRomaneio, SqlDocumentos(true), id, pedidoId);
    // Needs the slip list just opened, because the item query takes its parameter from that list's
    // current row.
    AbrirItensDocumento(leitores, *qryRomaneio, qryRomaneioItens);
    Abrir(leitores, qryDocFiscal, SqlDocumentos(false), id, pedidoId);
    AbrirItensDocumento(leitores, *qryDocFiscal, qryDocFiscalItens);
    for (IConsulta* doc : {qryRomaneio.get(), qryDocFiscal.get()}) {
        Formatar(*doc, QStringLiteral("dvenda"), QStringLiteral("dd/mm/yyyy hh:nn:ss"));
        Formatar(*doc, QStringLiteral("acodcliente"), QStringLiteral("000000"));
        Formatar(*doc, QStringLiteral("valor_contabil"), QStringLiteral(",0.00"));
    }
    // Slips pad these numbers to three digits and fiscal documents to four, so item 7 shows as 007
    // or 0007.
    for (auto [itens, digitos] : {std::pair{qryRomaneioItens.get(), "000"}, std::pair{qryDocFiscalItens.get(), "0000"}}) {
        for (const char* campo : {"item_id", "mecanico_id"})
            Formatar(*itens, QLatin1String(campo), QLatin1String(digitos));
        for (const char* campo : {"nvalordesc", "npreco", "subtotal"})
            Formatar(*itens, QLatin1String(campo), QStringLiteral(",0.00"));
    }

    Abrir(leitores, qryReservasPedidoOS, SqlReservas(), id, pedidoId);
    const QStringList titulos = {QStringLiteral("Código"),    QStringLiteral("Cód. Barras"), QStringLiteral("Referência"),
                                 QStringLiteral("Descrição"), QStringLiteral("UND"),         QStringLiteral("Qtde")};
    // Titles are paired with columns by position, and the double bound keeps the loop inside both
    // the list and the result.
    for (int i = 0; i < titulos.size() && i < qryReservasPedidoOS->FieldCount(); ++i)
        qryReservasPedidoOS->Fields(i).DisplayLabel = titulos[i];

    Abrir(leitores, qryHistPedidoOS, SqlHistorico(), id, pedidoId);
    Formatar(*qryHistPedidoOS, QStringLiteral("data_hora"), QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    Formatar(*qryHistPedidoOS, QStringLiteral("usuario_id"), QStringLiteral("000"));

    // An order without a delivery leaves this data set empty. The formats below belong to the
    // fields, so they need no row.
    Abrir(leitores, qryDadosEntrega, SqlEntrega(), id, pedidoId);
    for (const char* campo : {"vr_troco", "vr_a_receber"})
        Formatar(*qryDadosEntrega, QLatin1String(campo), QStringLiteral(",0.00"));
    for (const char* campo : {"dh_criacao", "dh_saida", "dh_conclusao"})
        Formatar(*qryDadosEntrega, QLatin1String(campo), QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    Formatar(*qryDadosEntrega, QStringLiteral("numero"), QStringLiteral("000000000"));
    Formatar(*qryDadosEntrega, QStringLiteral("cod_entregador"), QStringLiteral("00000"));
    Formatar(*qryDadosEntrega, QStringLiteral("cod_estacao"), QStringLiteral("000"));
}

void TInfoPedidoOS::AbrirItensDocumento(TLeitoresInfoPedido& leitores, IConsulta& documentos, IConsultaPtr& itens)
{
    // The first document is the current one; without documents the item query stays empty.
    const QVariant notaId = documentos.IsEmpty() ? QVariant(-1) : documentos.GetFieldValue(QStringLiteral("nota_id"));
    // Opened even without a document, so the item data set always exists when Ler goes on to
    // format its fields.
    Abrir(leitores, itens, SqlDocumentoItens(), QStringLiteral("nota_id"), notaId);
}

QColor TInfoPedidoOS::CorFaturamento(int qtde, const QString& faturado)
{
    // The quantity is tested first, so with nothing to bill the colour is grey whatever the flag
    // says. After that only 'F' gives red; 'T', an empty text or anything else gives blue.
    if (qtde <= 0)
        return QColor(0xEB, 0xEB, 0xEB);
    if (faturado.trimmed() == QLatin1String("F"))
        return QColor(255, 128, 128);
    return QColor(135, 185, 222);
}

QColor TInfoPedidoOS::CorItem(const QString& status)
{
    // Blanks and letter case are ignored, so 'c ' also counts as cancelled. Every other status, an
    // empty one included, stays white.
    if (status.trimmed().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0)
        return QColor(255, 174, 174);
    return QColor(Qt::white);
}
