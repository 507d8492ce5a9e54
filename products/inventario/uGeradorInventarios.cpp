/*
 * Takes a stock snapshot for the month before today and books it in the company's agenda. Gerar
 * drives the steps in a fixed order: create the year's agenda rows if there are none, claim the
 * month's row, write the inventory and its items, then complete the agenda row. The year's rows
 * are committed on their own, while everything from the claim on is one unit that a failure
 * undoes. All statements share the session's transaction, which must be active on entry and stays
 * open afterwards.
 */
#include "products/inventario/uGeradorInventarios.h"

#include "platform/ib/IBError.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Exception.h"

namespace {

// Lock conflict, update conflict, deadlock and duplicate key: another station holds or made the row.
bool ConflitoComOutraEstacao(const EIBError& error)
{
    // Both callers take these codes as a normal outcome of two stations running together; any
    // other code is a real failure and is rethrown.
    switch (error.IBErrorCode()) {
    case 335544336:  // deadlock
    case 335544345:  // lock conflict
    case 335544451:  // update conflict
    case 335544349:  // duplicate value in a unique index
    case 335544665:  // duplicate key
        return true;
    default:
        return false;
    }
}

}  // namespace

TGeradorInventarios::TGeradorInventarios(IConnectionSessionPtr session, const QString& empresa, TRelogio relogio)
    : session_(std::move(session)), empresa_(empresa), relogio_(std::move(relogio))
{
    // An empty clock is replaced here, so Gerar can call it without a check.
    if (!relogio_)
        relogio_ = [] { return QDateTime::currentDateTime(); };
}

QDateTime TGeradorInventarios::DataReferencia(const QDate& hoje)
{
    // Stepping back one day from the first of the month avoids any month-length or leap-year
    // logic: 15/01/2025 gives 01/01/2025, then 31/12/2024.
    const QDate primeiro(hoje.year(), hoje.month(), 1);
    return QDateTime(primeiro.addDays(-1), QTime(23, 59, 59, 999));
}

QString TGeradorInventarios::AbreviaturaMes(int mes)
{
    static const char* const meses[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                        "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
    // The month is 1-based and the table 0-based, so 0 or 13 would read outside the array.
    if (mes < 1 || mes > 12)
        throw EArgumentException(QStringLiteral("Mês inválido: %1").arg(mes));
    return QString::fromLatin1(meses[mes - 1]);
}

QString TGeradorInventarios::Descricao(int ano, int mes, const QDateTime& agora)
{
    // The text before the date takes 30 characters with a four-digit year, so the cut at 40 keeps
    // the ten of dd/MM/yyyy and drops the time.
    return QStringLiteral("INVENT.(AUTO) DE %1/%2 EM: %3")
        .arg(AbreviaturaMes(mes))
        .arg(ano)
        .arg(agora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")))
        .left(40);
}

void TGeradorInventarios::Executar(TIBSQL& sql)
{
    sql.ExecQuery();
}

int TGeradorInventarios::Gerar()
{
    // The clock is read once, so the reference month and the date in the description agree even
    // when midnight passes during the run.
    const QDateTime agora = relogio_();
    const QDateTime referencia = DataReferencia(agora.date());
    // Year and month come from the reference, not from today: a run in January 2025 works on
    // December of the 2024 agenda.
    const int ano = referencia.date().year();
    const int mes = referencia.date().month();

    // This must come before the claim, because it commits the transaction; run later, it would
    // make the claim permanent even if the inventory then failed.
    CriarAno(ano);

    // The claim and the inventory share the transaction: a failure undoes both.
    try {
        // Nothing was written when the claim fails, so there is nothing to roll back.
        if (!ReservarMes(ano, mes))
            return -1;
        // The hook is optional, and calling an empty std::function would throw.
        if (AoReservarMes)
            AoReservarMes();
        const QString descricao = Descricao(ano, mes, agora);
        const int id = CriarInventario(descricao.toUpper(), referencia);

        TIBSQL agenda(session_->GetDatabase(), session_->GetTransaction());
        agenda.SetSQL(QStringLiteral("update agenda_inventario set ddatagerado = :data, aobservacao = :aobservacao "
                                     "where acodempresa = :acodempresa and ano = :ano and ames = :ames"));
        // The agenda gets the same reference moment as the inventory; the day of the run is kept
        // only in the description.
        agenda.ParamByName(QStringLiteral("data")).SetAsDateTime(referencia);
        agenda.ParamByName(QStringLiteral("aobservacao")).SetAsString(descricao);
        agenda.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa_);
        agenda.ParamByName(QStringLiteral("ano")).SetAsInteger(ano);
        agenda.ParamByName(QStringLiteral("ames")).SetAsInteger(mes);
        Executar(agenda);
        session_->CommitRetaining();
        return id;
    } catch (...) {
        // Releases the claim along with any inventory rows, so a later run can try the month
        // again, and leaves the transaction open for the caller.
        session_->RollbackRetaining();
        throw;
    }
}

void TGeradorInventarios::CriarAno(int ano)
{
    TIBSQL conta(session_->GetDatabase(), session_->GetTransaction());
    conta.SetSQL(QStringLiteral("select count(ano) from agenda_inventario where acodempresa = :acodempresa and ano = :ano"));
    conta.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa_);
    conta.ParamByName(QStringLiteral("ano")).SetAsInteger(ano);
    conta.ExecQuery();
    // A count without grouping returns exactly one row, so the field can be read without testing
    // for the end.
    const int meses = conta.Fields()[0].AsInteger();
    conta.Close();
    if (meses > 0)
        return;

    try {
        TIBSQL insere(session_->GetDatabase(), session_->GetTransaction());
        insere.SetSQL(QStringLiteral("insert into agenda_inventario (ano, ames, anomemes, ddatagerado, acodempresa) "
                                     "values (:ano, :ames, :anomemes, null, :acodempresa)"));
        // One statement is run twelve times with new values. The rows leave bgerado out, and
        // ReservarMes accepts a null there as not yet generated.
        for (int mes = 1; mes <= 12; ++mes) {
            insere.ParamByName(QStringLiteral("ano")).SetAsInteger(ano);
            insere.ParamByName(QStringLiteral("ames")).SetAsInteger(mes);
            insere.ParamByName(QStringLiteral("anomemes")).SetAsString(AbreviaturaMes(mes));
            insere.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa_);
            Executar(insere);
        }
        // The year's rows stay even when the inventory fails later.
        session_->CommitRetaining();
    } catch (const EIBError& error) {
        // The rollback comes before the conflict test, so rows inserted before the error are
        // dropped whether or not it is rethrown.
        session_->RollbackRetaining();
        // Another station made the year at the same moment: its rows serve this one too.
        if (!ConflitoComOutraEstacao(error))
            throw;
    } catch (...) {
        session_->RollbackRetaining();
        throw;
    }
}

bool TGeradorInventarios::ReservarMes(int ano, int mes)
{
    TIBSQL reserva(session_->GetDatabase(), session_->GetTransaction());
    // The test and the change are one statement, so no other station can slip in between them. "Is
    // distinct from" also matches a null bgerado, which a plain <> would skip.
    reserva.SetSQL(QStringLiteral("update agenda_inventario set bgerado = 'T' "
                                  "where acodempresa = :acodempresa and ano = :ano and ames = :ames "
                                  "and bgerado is distinct from 'T'"));
    reserva.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa_);
    reserva.ParamByName(QStringLiteral("ano")).SetAsInteger(ano);
    reserva.ParamByName(QStringLiteral("ames")).SetAsInteger(mes);
    try {
        Executar(reserva);
    } catch (const EIBError& error) {
        // The row is held by a station generating the same month right now.
        if (ConflitoComOutraEstacao(error))
            return false;
        throw;
    }
    // Zero rows means the month was already marked 'T' or has no agenda row.
    return reserva.RowsAffected() == 1;
}

int TGeradorInventarios::CriarInventario(const QString& descricao, const QDateTime& data)
{
    TIBDatabase* database = session_->GetDatabase();
    TIBTransaction* transaction = session_->GetTransaction();

    TIBSQL gerador(database, transaction);
    // Generator values lie outside transaction control: two stations never get the same id, and a
    // rollback leaves a gap in the numbering.
    gerador.SetSQL(QStringLiteral("select gen_id(inventarios_idgen, 1) from rdb$database"));
    gerador.ExecQuery();
    const int id = gerador.Fields()[0].AsInteger();
    gerador.Close();

    TIBSQL inventario(database, transaction);
    inventario.SetSQL(QStringLiteral("insert into inventarios (id, acodempresa, descricao, data) "
                                     "values (:id, :acodempresa, :descricao, :data)"));
    inventario.ParamByName(QStringLiteral("id")).SetAsInteger(id);
    inventario.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa_);
    inventario.ParamByName(QStringLiteral("descricao")).SetAsString(descricao);
    inventario.ParamByName(QStringLiteral("data")).SetAsDateTime(data);
    Executar(inventario);

    TIBSQL itens(database, transaction);
    // The counted quantity adds current, reserved and blocked stock: 10, 2 and 1 give 13. Coalesce
    // keeps one null from making the whole sum null, and qtde_a_faturar starts at 0 because the
    // update below adds to it.
    itens.SetSQL(QStringLiteral(
        "insert into inventarios_items (inventario_id, acodempresa, acodproduto, quant, preco_venda, preco_compra,\n"
        "  preco_custo, preco_contabil, qtde_inicial, qtde_entrada, qtde_saida, qtde_a_faturar, qtde_reservado,\n"
        "  qtde_bloqueado)\n"
        "select :id, p.acodempresa, p.acodproduto,\n"
        "  coalesce(p.nestoqatual, 0) + coalesce(p.nestoqreserv, 0) + coalesce(p.nestoqbloq, 0),\n"
        "  p.nprecovenda, p.nprecocompra, p.nprecocusto, p.nprecocontabil, 0, 0, 0, 0,\n"
        "  coalesce(p.nestoqreserv, 0), coalesce(p.nestoqbloq, 0)\n"
        "from produtos p\n"
        "where p.acodempresa = :acodempresa"));
    itens.ParamByName(QStringLiteral("id")).SetAsInteger(id);
    itens.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa_);
    Executar(itens);

    // Sold but not yet invoiced: still the shop's goods. Only this company's orders count.
    TIBSQL aFaturar(database, transaction);
    // Grouping yields one row per product, so each is added once. Orders with a null status count
    // as well, since only 'C' is excluded.
    aFaturar.SetSQL(QStringLiteral(
        "select i.produto_id acodproduto, sum(i.qtde) quant\n"
        "from itemspedido i\n"
        " inner join pedidos p on (p.id = i.pedido_id)\n"
        " inner join formas_pgto fp on (p.formapgto = fp.codigo)\n"
        "where fp.tipo_doc = 'F' and p.tipo in ('V', 'P') and p.status is distinct from 'C'\n"
        " and p.acodempresa = :acodempresa\n"
        "group by i.produto_id"));
    aFaturar.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa_);
    TIBSQL soma(database, transaction);
    soma.SetSQL(QStringLiteral("update inventarios_items set\n"
                               " quant = quant + :quant,\n"
                               " qtde_a_faturar = qtde_a_faturar + :quant\n"
                               "where acodproduto = :acodproduto and inventario_id = :id"));
    // Continuing the example, 4 units to invoice turn 13 into 17 and set qtde_a_faturar to 4. A
    // product with no item in this inventory matches no row and is passed over.
    for (aFaturar.ExecQuery(); !aFaturar.Eof(); aFaturar.Next()) {
        soma.ParamByName(QStringLiteral("quant")).SetAsDouble(aFaturar.FieldByName(QStringLiteral("quant")).AsDouble());
        soma.ParamByName(QStringLiteral("acodproduto"))
            .SetAsString(aFaturar.FieldByName(QStringLiteral("acodproduto")).AsString());
        soma.ParamByName(QStringLiteral("id")).SetAsInteger(id);
        Executar(soma);
    }
    aFaturar.Close();
    return id;
}
