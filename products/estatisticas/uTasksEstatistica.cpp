/*
 * Runs the queries behind the product statistics, each task on a connection and read-only
 * transaction of its own. Execute opens both and calls the task's Carregar, which builds its SQL,
 * gets the common parameters bound by NovaConsulta and adds its own before opening the query. The
 * two histories leave their rows as a data packet, while the other tasks leave JSON. Results have
 * to be complete when Carregar returns, because the session and the connection end with Execute.
 */
#include "products/estatisticas/uTasksEstatistica.h"

#include "core/connection/Connection.h"
#include "core/settings/LocalConfig.h"
#include "platform/data/Field.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Fiscal document states and movement types of the family's sales programs.
const QString kRegular = QStringLiteral("E");
const QString kRegularExtemporaneo = QStringLiteral("T");
// Counts only in the purchase history and the purchase averages; the sales queries and the
// purchases and sales chart leave this state out.
const QString kPendente = QStringLiteral("P");
// The purchases and sales chart repeats '02' and '01' as literals in its sums, so a change to
// these two constants has to be made there as well.
const QString kCompra = QStringLiteral("02");
const QString kVenda = QStringLiteral("01");

// Firebird transaction options: read the last committed version of each record, fail at once
// instead of waiting on a lock, and allow no writing.
const QString kParamsLeitura = QStringLiteral("read_committed\r\nrec_version\r\nnowait\r\nread");

// Builds the list for an SQL "in": E and T give ('E','T'). The values go into the text unescaped,
// so this is for the constants above and not for typed input.
QString Estados(const QStringList& estados)
{
    return QStringLiteral("('") + estados.join(QStringLiteral("','")) + QStringLiteral("')");
}

// Returns the query with its text and the two common parameters set but not yet opened, so that
// callers can still bind their own, such as hoje or dt_ini.
IConsultaPtr NovaConsulta(IConnectionSession& session, const QStringList& sql, const QString& empresa,
                          const QString& produto)
{
    IConsultaPtr consulta = session.CreateConsulta();
    consulta->SetSQL(sql);
    const QString texto = sql.join(QLatin1Char('\n'));
    // Binds a parameter only if the text names it. This is a case-sensitive substring test, so a
    // longer parameter name that begins the same way would match too.
    if (texto.contains(QLatin1String(":acodempresa")))
        consulta->ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
    if (texto.contains(QLatin1String(":acodproduto")))
        consulta->ParamByName(QStringLiteral("acodproduto")).SetAsString(produto);
    return consulta;
}

// Reads the current row and turns null into 0, since an SQL sum over no rows is null. The query
// must be open.
double Numero(const IConsulta& consulta, const QString& campo)
{
    const TField& field = consulta.FieldByName(campo);
    return field.IsNull() ? 0.0 : field.AsFloat();
}

// From 31 March 2024 with -1, addMonths stops at 29 February because the month has no 31st, and
// the result is 1 February 2024. Going back over a year's start works the same way.
QDate InicioDoMes(const QDate& dia, int meses)
{
    const QDate mes = dia.addMonths(meses);
    return QDate(mes.year(), mes.month(), 1);
}

}  // namespace

// The database name is put together at creation, so Execute works from this copy and does not read
// the global settings from the background thread.
TCustomTaskEstatistica::TCustomTaskEstatistica(const QString& acodempresa, const QString& acodproduto,
                                               TRelogioEstatistica relogio)
    : databaseName_(DatabaseServer + DatabasePath),
      acodempresa_(acodempresa),
      acodproduto_(acodproduto),
      relogio_(std::move(relogio))
{
}

// Template for all tasks: Carregar supplies the query, while the connection, the transaction and
// its end are handled here on both the normal and the failing path.
void TCustomTaskEstatistica::Execute()
{
    TConnection connection;
    connection.SetDatabaseName(databaseName_);
    connection.Open();
    IConnectionSessionPtr session = connection.NewSession(kParamsLeitura);
    session->StartTransaction();
    try {
        Carregar(*session);
    } catch (...) {
        // The transaction only read, so a commit is enough to end it after a failure too. The
        // exception then goes on to the caller.
        session->Commit();
        session.reset();
        throw;
    }
    session->Commit();
    // The session belongs to the connection and is dropped while that is still open; the
    // connection itself goes at the end of the scope.
    session.reset();
}

// Keeps the value whatever its kind, but passes only an object on to SetResult. The tasks that
// answer with an array therefore deliver it through resultValue_ alone.
void TCustomTaskEstatistica::SetResultValue(const QJsonValue& value)
{
    resultValue_ = value;
    if (value.isObject())
        SetResult(value.toObject());
}

// The packet must not be null, as it is dereferenced here. It travels in the QVariant as a
// shared_ptr to TDataPacket, and a reader has to ask for exactly that type.
void TCustomTaskEstatistica::SetPacket(std::shared_ptr<TDataPacket> packet)
{
    packet->Source = nullptr;  // the query goes away with the task's connection
    SetData(QVariant::fromValue(std::move(packet)));
}

// The last twelve purchases, newest first. The order sits on the outer select: an order inside
// a derived table does not order the rows that come out of the join. An item of quantity zero
// gets no share of IPI and freight instead of failing on the division.
void TCarregarHistComprasTask::Carregar(IConnectionSession& session)
{
    // With quantity 10, price 100 and 5 percent discount, npreco is 95. IPI of 20 and freight of
    // 30 add 50 / 10 = 5, so vr_unit_ipi_frt is 100. A further 40 of ICMS ST and 10 of insurance
    // make the share 100 / 10 = 10 and nprecocusto 105. The left join keeps purchases whose
    // supplier is not found, and n.id settles the order of notes with the same date.
    const QStringList sql = {
        QStringLiteral("/* Historico de Compras */"),
        QStringLiteral("select first 12 i.nqtde, (i.npreco * (1 - i.npercdesc * 0.01)) npreco, (i.npreco * (1 - i.npercdesc * 0.01) "
                       "+coalesce((i.nvaloripi+i.vr_frete+i.vr_frete_ct)/nullif(i.nqtde, 0), 0)) vr_unit_ipi_frt,"),
        QStringLiteral(" (i.npreco * (1 - i.npercdesc * 0.01) +coalesce((i.nvaloripi+i.vr_frete+i.vr_frete_ct+i.vr_icms_st+i.vr_seguro)"
                       "/nullif(i.nqtde, 0), 0)) nprecocusto, n.dentsaid, n.documento, f.arazaosocial"),
        QStringLiteral("from ("),
        QStringLiteral("  select n.id, n.dentsaid, n.documento, n.acodfornecedor"),
        QStringLiteral("  from notas n"),
        QStringLiteral("    inner join tipos_nota tn on (tn.id = n.tipo_nota_id)"),
        QStringLiteral("  where n.astatus in ") + Estados({kRegular, kRegularExtemporaneo, kPendente}),
        QStringLiteral("    and n.acodempresa = :acodempresa"),
        QStringLiteral("    and n.tipo = 'E'"),
        QStringLiteral("    and tn.atipo = '") + kCompra + QStringLiteral("'"),
        QStringLiteral("  ) n"),
        QStringLiteral(" inner join notas_items i on (i.nota_id = n.id)"),
        QStringLiteral(" left join fornecedor f on (n.acodfornecedor = f.acodfornecedor)"),
        QStringLiteral("where i.acodproduto = :acodproduto and i.astatus = 'E'"),
        QStringLiteral("order by n.dentsaid desc, n.id desc"),
    };
    IConsultaPtr consulta = NovaConsulta(session, sql, GetCodEmpresa(), GetCodProduto());
    consulta->Open();
    // Only the three prices are shown with thousands separators and two decimals; nqtde keeps its
    // default format.
    for (const char* campo : {"npreco", "vr_unit_ipi_frt", "nprecocusto"})
        consulta->FieldByName(QString::fromLatin1(campo)).DisplayFormat = QStringLiteral(",0.00");
    SetPacket(consulta->Data());
}

void TCarregarHistVendasTask::Carregar(IConnectionSession& session)
{
    // The first block narrows the items to this product before the join with the notes. The limit
    // of twelve applies after the outer order by dvenda, so it keeps the latest sales; those of
    // one same date come in no fixed order. The customer's name is read from the note itself, so
    // no customer table is joined.
    const QStringList sql = {
        QStringLiteral("/* Historico de Vendas */"),
        QStringLiteral("with ni as ("),
        QStringLiteral("    select ni.nota_id, ni.nqtde, ni.npreco"),
        QStringLiteral("    from notas_items ni"),
        QStringLiteral("    where astatus = 'E' and acodproduto = :acodproduto"),
        QStringLiteral("    order by id desc"),
        QStringLiteral(")"),
        QStringLiteral("select first 12 ni.nqtde, ni.npreco, n.dvenda, n.documento, n.anomecliente anome"),
        QStringLiteral("from ni"),
        QStringLiteral(" inner join notas n on (n.id = ni.nota_id)"),
        QStringLiteral(" inner join tipos_nota tn on (n.tipo_nota_id = tn.id)"),
        QStringLiteral("where tn.atipo = '") + kVenda + QStringLiteral("' and "),
        QStringLiteral(" n.astatus in ") + Estados({kRegular, kRegularExtemporaneo}) + QStringLiteral(" and "),
        QStringLiteral(" n.tipo = 'S' and n.acodempresa = :acodempresa"),
        QStringLiteral("order by n.dvenda desc"),
    };
    IConsultaPtr consulta = NovaConsulta(session, sql, GetCodEmpresa(), GetCodProduto());
    consulta->Open();
    consulta->FieldByName(QStringLiteral("npreco")).DisplayFormat = QStringLiteral(",0.00");
    SetPacket(consulta->Data());
}

namespace {

// Both values come back as text ready for display: the date in the short format of the settings,
// or empty if null, and the quantity through FloatToStr.
QJsonObject UltimoPedido(IConnectionSession& session, const QStringList& sql, const QString& empresa,
                         const QString& produto)
{
    IConsultaPtr consulta = NovaConsulta(session, sql, empresa, produto);
    consulta->Open();
    // A product without a matching order still gets both keys, with an empty date and a quantity
    // of 0.
    if (consulta->IsEmpty())
        return {{QStringLiteral("dataemissao"), QString()}, {QStringLiteral("sum_qtde"), QStringLiteral("0")}};
    const TField& data = consulta->FieldByName(QStringLiteral("dataemissao"));
    return {{QStringLiteral("dataemissao"),
             data.IsNull() ? QString() : FormatDateTime(FormatSettings().ShortDateFormat, data.AsDateTime())},
            {QStringLiteral("sum_qtde"), FloatToStr(Numero(*consulta, QStringLiteral("sum_qtde")))}};
}

}  // namespace

void TCarregarDadosUltPedCompraTask::Carregar(IConnectionSession& session)
{
    // Grouping by date adds up all orders of the latest dataemissao: two orders with that same
    // value, of 10 and 5 units, give 15. The items counted here are those whose status is not 'C',
    // the reverse of the sales query.
    SetResultValue(UltimoPedido(
        session,
        {QStringLiteral("select first 1 p.dataemissao, sum(ip.qtde) sum_qtde"), QStringLiteral("from itemspedido ip"),
         QStringLiteral("  inner join (select id, dataemissao from pedidos p where p.tipo = 'C' and p.status in ('P','B')) p "
                        "on (p.id = ip.pedido_id)"),
         QStringLiteral("where ip.produto_id = :acodproduto and ip.status <> 'C' and ip.acodempresa = :acodempresa"),
         QStringLiteral("group by 1 "), QStringLiteral("order by dataemissao desc")},
        GetCodEmpresa(), GetCodProduto()));
}

void TCarregarDadosUltPedVendaTask::Carregar(IConnectionSession& session)
{
    // Same shape as the purchase query, but three order types are accepted and an item counts only
    // if its status is 'C'.
    SetResultValue(UltimoPedido(
        session,
        {QStringLiteral("select first 1 p.dataemissao, sum(ip.qtde) sum_qtde"), QStringLiteral("from itemspedido ip"),
         QStringLiteral("  inner join pedidos p on (p.id = ip.pedido_id)"),
         QStringLiteral("where ip.produto_id = :acodproduto and ip.status = 'C' and ip.acodempresa = :acodempresa "
                        "and p.tipo in ('V','P','O') and p.status in ('P','B')"),
         QStringLiteral("group by 1 "), QStringLiteral("order by dataemissao desc")},
        GetCodEmpresa(), GetCodProduto()));
}

namespace {

// The quantities of four months of one kind of invoice, oldest first, and their mean. "Today"
// comes in as a parameter, so the months follow the task's clock and not the server's.
QJsonObject MediaQuatroMeses(IConnectionSession& session, const QString& empresa, const QString& produto,
                             const QDate& hoje, const QString& data, const int meses[4], const QStringList& estados,
                             const QString& tipo, const QString& atipo, int mesesAntes)
{
    QStringList sql = {QStringLiteral("select")};
    // The caller lists the months newest first while m_01 is the oldest, hence the names in
    // falling order. For the sales months -1 to -4 with today in May, m_04 is April and m_01 is
    // January.
    const char* nomes[4] = {"m_04", "m_03", "m_02", "m_01"};
    QStringList soma;
    for (int i = 0; i < 4; ++i) {
        // The month number counts calendar boundaries, not full months: seen from 1 May, 30 April
        // is already -1. A row of a month outside the four adds 0 to each sum.
        const QString caso = QStringLiteral("sum(case when mes = %1 then ni.nqtde else 0 end)").arg(meses[i]);
        sql << QStringLiteral(" %1 %2,").arg(caso, QString::fromLatin1(nomes[i]));
        // With no matching rows each sum is null, and a single null would make the whole mean
        // null.
        soma << QStringLiteral("coalesce(%1, 0)").arg(caso);
    }
    // The divisor stays 4 even when some months are empty: 10, 0, 20 and 30 give 60 / 4 = 15.
    sql << QStringLiteral(" (%1) / 4 media").arg(soma.join(QStringLiteral(" + ")));
    sql << QStringLiteral("from") << QStringLiteral("  notas_items ni") << QStringLiteral("  inner join (")
        << QStringLiteral("select n.id, n.astatus, n.tipo, n.tipo_nota_id, datediff(month from cast(:hoje as date) to %1) mes")
               .arg(data)
        << QStringLiteral("from notas n inner join tipos_nota tn on (tn.id = n.tipo_nota_id)")
        << QStringLiteral("where n.%1 >= :dt_ini").arg(data) << QStringLiteral(" and n.astatus in ") + Estados(estados)
        << QStringLiteral("      and n.tipo = '%1'").arg(tipo) << QStringLiteral("      and atipo = '") + atipo + QStringLiteral("'")
        << QStringLiteral("    order by %1").arg(data) << QStringLiteral("  ) n on (n.id = ni.nota_id)")
        << QStringLiteral("where ni.acodproduto = :acodproduto and ni.acodempresa = :acodempresa and ni.astatus = 'E'");
    IConsultaPtr consulta = NovaConsulta(session, sql, empresa, produto);
    consulta->ParamByName(QStringLiteral("hoje")).SetAsDate(hoje);
    // The window opens on the first day of the oldest month, so mesesAntes has to match the last
    // entry of meses. On 15 May 2024, 4 gives 1 January and 3 gives 1 February; a larger value
    // only reads more rows, a smaller one would cut months off.
    consulta->ParamByName(QStringLiteral("dt_ini")).SetAsDateTime(QDateTime(InicioDoMes(hoje, -mesesAntes), QTime(0, 0)));
    consulta->Open();
    QJsonObject resultado;
    // The result holds all five keys as numbers, 0 where the query has nothing to offer.
    for (const char* nome : {"m_01", "m_02", "m_03", "m_04", "media"}) {
        const QString campo = QString::fromLatin1(nome);
        resultado.insert(campo, consulta->IsEmpty() ? 0.0 : Numero(*consulta, campo));
    }
    return resultado;
}

}  // namespace

void TCarregarMediaVendasTask::Carregar(IConnectionSession& session)
{
    // Sales cover the four months before the current one, so an unfinished month does not pull the
    // mean down.
    const int meses[4] = {-1, -2, -3, -4};
    SetResultValue(MediaQuatroMeses(session, GetCodEmpresa(), GetCodProduto(), Agora().date(), QStringLiteral("dvenda"),
                                    meses, {kRegular, kRegularExtemporaneo}, QStringLiteral("S"), kVenda, 4));
}

void TCarregarMediaComprasTask::Carregar(IConnectionSession& session)
{
    // Purchases include the current month, 0, and so reach back only three months more.
    const int meses[4] = {0, -1, -2, -3};
    SetResultValue(MediaQuatroMeses(session, GetCodEmpresa(), GetCodProduto(), Agora().date(), QStringLiteral("dentsaid"),
                                    meses, {kRegular, kRegularExtemporaneo, kPendente}, QStringLiteral("E"), kCompra, 3));
}

void TCarregarGraficoComprasVendasTask::Carregar(IConnectionSession& session)
{
    // Writes one half of the union. Sales and purchases differ only in the date column, the
    // direction and the note type, so both halves return the same columns in the same order, as
    // the union requires.
    const auto select = [](const QString& data, const QString& tipo, const QString& atipo) {
        return QStringList{
            QStringLiteral("    select n.id, "),
            QStringLiteral("        tn.atipo, "),
            QStringLiteral("        extract(year from n.%1) ano, ").arg(data),
            QStringLiteral("        extract(month from n.%1) mes, ").arg(data),
            QStringLiteral("        datediff(month from cast(:hoje as date) to %1) m ").arg(data),
            QStringLiteral("    from notas n "),
            QStringLiteral("      inner join tipos_nota tn on (n.tipo_nota_id = tn.id) "),
            QStringLiteral("    where "),
            QStringLiteral("      n.acodempresa = :acodempresa and"),
            QStringLiteral("      n.tipo = '%1' and ").arg(tipo),
            QStringLiteral("      n.%1 > fn_get_start_of_the_month(dateadd(month, -11, cast(:hoje as date))) and ").arg(data),
            QStringLiteral("      n.astatus in  ") + Estados({kRegular, kRegularExtemporaneo}) + QStringLiteral(" and "),
            QStringLiteral("      tn.atipo = '") + atipo + QStringLiteral("'  "),
        };
    };
    // Sales and purchases are stacked, joined to the product's items and split again into two sums
    // per month. Quantities are multiplied by nunid_trans first: 3 with a factor of 12 counts as
    // 36. Sorting by m, the distance in months from today, keeps December of one year ahead of
    // January of the next.
    QStringList sql = {QStringLiteral("with nts as ( ")};
    sql << select(QStringLiteral("dvenda"), QStringLiteral("S"), kVenda) << QStringLiteral("    union all ")
        << select(QStringLiteral("dentsaid"), QStringLiteral("E"), kCompra)
        << QStringLiteral("), ni as ( ") << QStringLiteral("    select ni.nota_id, ni.nqtde * ni.nunid_trans nqtde ")
        << QStringLiteral("    from notas_items ni ") << QStringLiteral("    where ")
        << QStringLiteral("      ni.acodproduto = :acodproduto and ") << QStringLiteral("      ni.astatus = 'E' ")
        << QStringLiteral(") ")
        << QStringLiteral("select m, ano, mes, sum(iif(atipo = '02', nqtde, 0)) qtde_compras, "
                          "sum(iif(atipo = '01', nqtde, 0)) qtde_vendas ")
        << QStringLiteral("from nts n inner join ni on (n.id = ni.nota_id) ") << QStringLiteral("group by 1, 2, 3 ")
        << QStringLiteral("order by 1 ");
    IConsultaPtr consulta = NovaConsulta(session, sql, GetCodEmpresa(), GetCodProduto());
    consulta->ParamByName(QStringLiteral("hoje")).SetAsDate(Agora().date());
    consulta->Open();
    QJsonArray meses;
    // A month with neither purchases nor sales yields no row and is missing from the array, so
    // entries are to be matched by mes_ano and not by position.
    for (consulta->First(); !consulta->Eof(); consulta->Next()) {
        const int mes = consulta->FieldByName(QStringLiteral("mes")).AsInteger();
        const int ano = consulta->FieldByName(QStringLiteral("ano")).AsInteger();
        // SQL months run from 1 to 12 and the list of names from 0, hence mes - 1. March 2024
        // becomes the short name of March followed by /2024.
        meses.append(QJsonObject{
            {QStringLiteral("mes_ano"), Format(QStringLiteral("%s/%.4d"), {FormatSettings().ShortMonthNames.value(mes - 1), ano})},
            {QStringLiteral("qtde_compras"), Numero(*consulta, QStringLiteral("qtde_compras"))},
            {QStringLiteral("qtde_vendas"), Numero(*consulta, QStringLiteral("qtde_vendas"))}});
    }
    SetResultValue(meses);
}

// Exits of the physical sectors only (a fiscal mirror would count each exit twice), each sector
// counted from its own last inventory on: one sector's count does not cut another's history.
void TCarregarGraficoMovEstoqueTask::Carregar(IConnectionSession& session)
{
    // The inner select finds the last inventory entry of the movement's own sector. If that has
    // icontador 500, an exit at 480 is left out and one at 510 counts. A sector never counted
    // falls back to 0, so its history is not cut by an inventory.
    const QStringList sql = {
        QStringLiteral("select extract(year from m.dimplantacao) ano, extract(month from m.dimplantacao) mes, sum(m.nqtdemov) qtd"),
        QStringLiteral("from movestoq m"),
        QStringLiteral("where (m.acodempresa = :acodempresa)"),
        QStringLiteral(" and (m.acodproduto = :acodproduto)"),
        QStringLiteral(" and (m.atipomov = 'S')"),
        QStringLiteral(" and (m.setor_id < 1000)"),
        QStringLiteral(" and (m.icontador >= coalesce((select max(i.icontador) from movestoq i"),
        QStringLiteral("      where i.acodempresa = m.acodempresa and i.acodproduto = m.acodproduto"),
        QStringLiteral("        and i.setor_id = m.setor_id and i.atipomov = 'I'), 0))"),
        QStringLiteral(" and (m.dimplantacao between :dt_ini and :dt_fin)"),
        QStringLiteral("group by 1, 2"),
        QStringLiteral("order by 1, 2"),
    };
    // Taken once, so that the date window and the split by year below agree even if midnight
    // passes during the query.
    const QDate hoje = Agora().date();
    IConsultaPtr consulta = NovaConsulta(session, sql, GetCodEmpresa(), GetCodProduto());
    consulta->ParamByName(QStringLiteral("dt_ini")).SetAsDateTime(QDateTime(QDate(hoje.year() - 1, 1, 1), QTime(0, 0)));
    // "Between" includes both ends, so the upper one is the last millisecond of today; midnight
    // would drop the exits made during the day.
    consulta->ParamByName(QStringLiteral("dt_fin")).SetAsDateTime(QDateTime(hoje, QTime(23, 59, 59, 999)));
    consulta->Open();
    QJsonArray passado;
    QJsonArray corrente;
    for (consulta->First(); !consulta->Eof(); consulta->Next()) {
        const int ano = consulta->FieldByName(QStringLiteral("ano")).AsInteger();
        const int mes = consulta->FieldByName(QStringLiteral("mes")).AsInteger();
        // Exits are stored as negative quantities and the chart wants them positive: -25 in March
        // becomes 25 under mes_3. Months without exits are absent, so the key tells the month and
        // not the place in the array.
        const QJsonObject linha{{QStringLiteral("mes_%1").arg(mes), -Numero(*consulta, QStringLiteral("qtd"))}};
        (ano == hoje.year() - 1 ? passado : corrente).append(linha);
    }
    // Both years are present as keys, such as 2023 and 2024, even when one of the arrays is empty.
    SetResultValue(QJsonObject{{QString::number(hoje.year() - 1), passado}, {QString::number(hoje.year()), corrente}});
}

void TCarregarGraficoHistPrecosTask::Carregar(IConnectionSession& session)
{
    // With DISTINCT the order must name a selected column: the date, first.
    const QStringList sql = {
        QStringLiteral("select first 20 distinct cast(php.data as date) data, php.nprecovenda, php.nprecocompra "),
        QStringLiteral("from produtos_hist_precos php inner join produtos p on (php.produto_id = p.id)"),
        QStringLiteral("where p.acodproduto = :acodproduto and p.acodempresa = :acodempresa"),
        QStringLiteral("order by 1 desc"),
    };
    IConsultaPtr consulta = NovaConsulta(session, sql, GetCodEmpresa(), GetCodProduto());
    consulta->Open();
    // Holds up to twenty entries, newest first. DISTINCT merges changes of one day with the same
    // two prices, while different prices on one day stay as separate entries. A null price is
    // passed on as 0.
    QJsonArray precos;
    for (consulta->First(); !consulta->Eof(); consulta->Next())
        precos.append(QJsonObject{
            {QStringLiteral("data"), FormatDateTime(QStringLiteral("dd/mm/yyyy"), consulta->FieldByName(QStringLiteral("data")).AsDateTime())},
            {QStringLiteral("nprecovenda"), Numero(*consulta, QStringLiteral("nprecovenda"))},
            {QStringLiteral("nprecocompra"), Numero(*consulta, QStringLiteral("nprecocompra"))}});
    SetResultValue(precos);
}
