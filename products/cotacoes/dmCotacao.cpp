/*
 * Keeps purchase quotations as three levels, quotation, items and suppliers, edited in client
 * datasets and written together. The opening methods set a filter and call Reabrir, which loads
 * the quotation and then its items through AbrirItens, with the suppliers nested in the items'
 * data. Field handlers complete the rows from the product and supplier tables. ApplyUpdates sends
 * both lists inside one savepoint, and the provider hooks replace provisional ids, write log rows
 * and adjust purchase requests in the same transaction. AddItemAuto follows the same path without
 * a user, in a session of its own when this object uses the shared transaction.
 */
#include "products/cotacoes/dmCotacao.h"

#include <QDateTime>
#include <vector>

#include "core/bundle/AppConfig.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "core/logger/Logger.h"
#include "core/numbering/Sequencias.h"
#include "core/settings/LocalConfig.h"
#include "core/syslog/LogSys.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "platform/data/IBUpdateSQL.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ModalSeam.h"
#include "products/produtos/dmBaseProdutos.h"
#include "products/solicitacoes/dmSolicitacoesCompras.h"
#include "shell/eventlog/uEventos.h"
#include "shell/users/dmUsuarios.h"

namespace {

// Marks a column that is written, identifies the row and takes part in the where clause of an
// update.
constexpr TProviderFlags kChave = pfInUpdate | pfInWhere | pfInKey;

// Columns of the items query that are not stored in COTACAO_ITENS: values joined from other tables
// and the alias of row_id. ItensBeforeUpdateRecord takes them out of the generated statements, so
// a joined column added to the select has to be added here too, or the write would name a column
// the table does not have.
const QStringList kDerivadasItem = {
    QStringLiteral("cotacao_item_id"), QStringLiteral("icodforn"),        QStringLiteral("cod_ult_forn"),
    QStringLiteral("nome_ult_forn"),   QStringLiteral("data_ult_compra"), QStringLiteral("preco_ult_compra"),
    QStringLiteral("nestoqatual"),     QStringLiteral("nestoqatual_disp_vendas"), QStringLiteral("nestoquemin"),
    QStringLiteral("nestoquemax"),     QStringLiteral("desc_marca")};
// The same for the suppliers query: what comes from fornecedor and the order id found by the
// subselect.
const QStringList kDerivadasFornecedor = {QStringLiteral("arazaosocial"), QStringLiteral("afantasia"),
                                          QStringLiteral("afone"),        QStringLiteral("aemail"),
                                          QStringLiteral("cpf_cnpj"),     QStringLiteral("pedido_id")};

bool Editando(const TDataSet& dataSet)
{
    return dataSet.State() == TDataSetState::dsEdit || dataSet.State() == TDataSetState::dsInsert;
}

// Null becomes an empty string and blanks at the ends are dropped, so a padded CHAR value compares
// equal to the same text typed by hand.
QString Texto(const QVariant& value) { return VarIsClear(value) ? QString() : value.toString().trimmed(); }

// Tells whether an update really changes a field. An Empty new value means the field was not
// assigned and counts as unchanged, whereas a Null one was cleared on purpose and differs from an
// old value.
bool Alterado(TField& field)
{
    const QVariant novo = field.NewValue();
    if (VarIsEmpty(novo))
        return false;
    const QVariant antigo = field.OldValue();
    if (VarIsClear(novo) != VarIsClear(antigo))
        return true;
    // Both comparisons must differ: "A" against a padded "A  " is unequal as a value but equal as
    // trimmed text, so it is not reported as a change.
    return novo != antigo && Texto(novo) != Texto(antigo);
}

// The value the row has after the update: the new one if it was assigned, Null included, otherwise
// the old one.
QVariant Atual(TField& field)
{
    const QVariant novo = field.NewValue();
    return VarIsEmpty(novo) ? field.OldValue() : novo;
}

// Used by the items query and by CarregarProduto, so the stock available for sale comes from the
// same sector whether an item is loaded or has just been typed.
int SetorItens() { return Config().GetPermiteEmissaoRomaneio() ? 1001 : 1; }

}  // namespace

TCotacao::TCotacao(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TDataSetBizObj(owner, database, transaction), dspItens(&qryItens)
{
    // row_id is selected a second time under the name cotacao_id; the alias is kept out of the
    // updates in CotacaoBeforeUpdateRecord.
    qryDados.SelectFields = QStringLiteral("c.row_id cotacao_id, c.* ");
    qryDados.Table = QStringLiteral("cotacao c");
    qryDados.OrderBy = QStringLiteral("c.codigo");
    qryDados.BuildSQL();

    Bind(qryItens);
    Bind(qryFornecedores);
    Bind(qryUnidadesMedida);
    qryItens.Name = QStringLiteral("qryItens");
    // The product of the quotation's own company: codes repeat across companies.
    qryItens.SetSQL(QStringLiteral(
        "select ci.row_id cotacao_item_id, ci.row_id, ci.cotacao_id, ci.num_item, ci.acodproduto, ci.adescricao, "
        "ci.areferencia, ci.acodbarras, ci.aunidade, ci.qtde, ci.solicitador, ci.aobservacao, "
        "p.icodforn, p.icodforn cod_ult_forn, f.arazaosocial nome_ult_forn, p.dultimacompra data_ult_compra, "
        "p.nprecocompra preco_ult_compra, cast(p.nestoqatual as numeric(18,3)) nestoqatual, "
        "cast(pe.nestoqatual as numeric(18,3)) nestoqatual_disp_vendas, p.nestoquemin, p.nestoquemax, "
        "cast(coalesce(m.descricao, p.marca) as varchar(60)) desc_marca "
        "from cotacao_itens ci "
        "left join cotacao c on c.row_id = ci.cotacao_id "
        "left join produtos p on p.acodproduto = ci.acodproduto and p.acodempresa = c.acodempresa "
        "left join marcas m on m.id = p.marca_id "
        "left join produtos_estoque pe on pe.acodproduto = p.acodproduto and pe.acodempresa = p.acodempresa "
        "and pe.setor_id = :setor_id "
        "left join fornecedor f on f.acodfornecedor = p.icodforn "
        "where ci.cotacao_id = :cotacao_id order by ci.num_item, ci.row_id"));
    // The name matters: the nested field that AbrirItens and VerificarDuplicados look up is called
    // after it.
    qryFornecedores.Name = QStringLiteral("qryFornecedores");
    // The parameter cotacao_item_id is filled from the current item through the data source below,
    // which is why the items query offers row_id under that name as well. pedido_id is found for a
    // winning supplier and is null for the others.
    qryFornecedores.SetSQL(QStringLiteral(
        "select cf.row_id, cf.cod_fornecedor, cf.cotacao_item_id, cf.vr_unit, cf.qtde_disponivel, cf.observacao, "
        "cf.ganhador, f.arazaosocial, f.afantasia, f.afone, f.aemail, "
        "cast(coalesce(f.acgc, f.acpf) as varchar(18)) cpf_cnpj, "
        "(select first 1 ip.pedido_id from itemspedido ip where ip.cotacao_item_id = cf.cotacao_item_id "
        "and cf.ganhador = 'T') pedido_id "
        "from cotacao_forn cf left join fornecedor f on f.acodfornecedor = cf.cod_fornecedor "
        "where cf.cotacao_item_id = :cotacao_item_id order by cf.row_id, cf.cod_fornecedor"));
    auto* dsItens = new TDataSource(&qryItens);
    qryFornecedores.SetDataSource(dsItens);
    // The member takes ownership of the data source, which has to outlive this constructor because
    // qryFornecedores keeps using it.
    dsItensFonte_.reset(dsItens);
    qryUnidadesMedida.SetSQL(QStringLiteral("select * from unidades_medida u"));

    // The quotation level.
    dspDados.Options = poIncFieldProps | poCascadeDeletes | poPropogateChanges;
    dspDados.OnGetTableName = [](TDataSetProvider&, TDataSet&, QString& tableName) {
        tableName = QStringLiteral("COTACAO");
    };
    dspDados.BeforeUpdateRecord = [this](TDataSetProvider&, TDataSet&, TClientDataSet& delta, TUpdateKind kind,
                                         bool&) { CotacaoBeforeUpdateRecord(delta, kind); };
    dspDados.AfterUpdateRecord = [this](TDataSetProvider&, TDataSet&, TClientDataSet& delta, TUpdateKind kind) {
        CotacaoAfterUpdateRecord(delta, kind);
    };
    cdsDados.Name = QStringLiteral("cdsDados");
    cdsDados.SetProvider(&dspDados);
    cdsDados.AfterOpen = [this](TDataSet& dataSet) { CotacaoAfterOpen(dataSet); };
    cdsDados.OnNewRecord = [this](TDataSet& dataSet) { CotacaoNewRecord(dataSet); };
    cdsDados.BeforePost = [this](TDataSet& dataSet) { CotacaoBeforePost(dataSet); };
    cdsDados.BeforeDelete = [this](TDataSet& dataSet) { CotacaoBeforeDelete(dataSet); };
    // Cancels from the innermost level outwards, so that giving up the quotation also gives up the
    // item and supplier being typed under it.
    cdsDados.BeforeCancel = [this](TDataSet&) {
        if (cdsFornecedores.Active())
            cdsFornecedores.Cancel();
        if (cdsItens.Active())
            cdsItens.Cancel();
    };
    cdsDados.AfterScroll = [this](TDataSet&) {
        // AbrirItens closes the item list, which would throw away unsaved items. So nothing is
        // reloaded while the quotation is being edited, while items have pending changes, or while
        // ApplyUpdates is moving through the rows.
        if (aplicando_ || Editando(cdsDados) || (cdsItens.Active() && cdsItens.ChangeCount() > 0))
            return;
        const QVariant id = cdsDados.IsEmpty() ? QVariant() : cdsDados.FieldByName(QStringLiteral("row_id")).Value();
        // itensDe_ holds the quotation the loaded items belong to; a scroll that ends on the same
        // one costs no query.
        if (Texto(id) != Texto(itensDe_) || !cdsItens.Active())
            AbrirItens();
    };

    // Items and their suppliers.
    dspItens.Options = poIncFieldProps | poCascadeDeletes | poPropogateChanges;
    // One provider writes both nested levels, so the source dataset decides which table a row goes
    // to. The two update hooks tell items from suppliers in the same way.
    dspItens.OnGetTableName = [this](TDataSetProvider&, TDataSet& source, QString& tableName) {
        tableName = &source == &qryFornecedores ? QStringLiteral("COTACAO_FORN") : QStringLiteral("COTACAO_ITENS");
    };
    dspItens.BeforeUpdateRecord = [this](TDataSetProvider&, TDataSet& source, TClientDataSet& delta,
                                         TUpdateKind kind, bool&) { ItensBeforeUpdateRecord(source, delta, kind); };
    dspItens.AfterUpdateRecord = [this](TDataSetProvider&, TDataSet& source, TClientDataSet& delta,
                                        TUpdateKind kind) { ItensAfterUpdateRecord(source, delta, kind); };
    cdsItens.Name = QStringLiteral("cdsItens");
    cdsItens.SetProvider(&dspItens);
    cdsItens.AfterOpen = [this](TDataSet& dataSet) { ItensAfterOpen(dataSet); };
    // Starting to change an item puts the quotation into edit too, which also keeps its
    // AfterScroll handler from reloading the items meanwhile.
    cdsItens.BeforeInsert = [this](TDataSet&) { EditarCotacao(); };
    cdsItens.BeforeEdit = [this](TDataSet&) { EditarCotacao(); };
    cdsItens.OnNewRecord = [this](TDataSet& dataSet) { ItensNewRecord(dataSet); };
    cdsItens.BeforePost = [this](TDataSet& dataSet) { ItensBeforePost(dataSet); };
    // Runs after the post because the suppliers are nested under the item, which has to be in the
    // list before rows can be added to it.
    cdsItens.AfterPost = [this](TDataSet& dataSet) {
        IncluirFornecedoresAuto(dataSet.FieldByName(QStringLiteral("acodproduto")).AsString().trimmed(),
                                Config().GetTipoIncFornAutoCotacao());
    };
    cdsItens.BeforeDelete = [this](TDataSet&) {
        // Comes before the loop: the check aborts for anyone but a supervisor, and by then no
        // supplier may have been removed.
        VerificarSupervisor();
        // The item's suppliers go first (they name the item).
        while (cdsFornecedores.Active() && !cdsFornecedores.IsEmpty())
            cdsFornecedores.Delete();
    };
    // Moves the supplier list to the product's own supplier when it is among those quoted;
    // otherwise Locate leaves the choice of row as it was.
    cdsItens.AfterScroll = [this](TDataSet& dataSet) {
        if (!cdsFornecedores.Active() || !dataSet.Active() || dataSet.IsEmpty())
            return;
        TField& fornecedor = dataSet.FieldByName(QStringLiteral("icodforn"));
        if (!fornecedor.IsNull())
            cdsFornecedores.Locate(QStringLiteral("cod_fornecedor"), fornecedor.Value());
    };

    cdsFornecedores.Name = QStringLiteral("cdsFornecedores");
    cdsFornecedores.AfterOpen = [this](TDataSet& dataSet) { FornecedoresAfterOpen(dataSet); };
    // Suppliers cannot be added once the status is F or C. The check stands before EditarCotacao,
    // so a refusal does not leave the quotation in edit.
    cdsFornecedores.BeforeInsert = [this](TDataSet&) {
        const QString status = GetStatus();
        if (status == QLatin1String("F") || status == QLatin1String("C"))
            throw EValidationError(QStringLiteral("Não é possível alterar uma cotação finalizada ou cancelada"));
        EditarCotacao();
    };
    cdsFornecedores.BeforeEdit = [this](TDataSet&) { EditarCotacao(); };
    cdsFornecedores.OnNewRecord = [this](TDataSet& dataSet) { FornecedoresNewRecord(dataSet); };
    cdsFornecedores.BeforePost = [this](TDataSet& dataSet) { FornecedoresBeforePost(dataSet); };
    cdsFornecedores.BeforeDelete = [this](TDataSet&) { VerificarSupervisor(); };

    // A refused row is shown to the clerk at once and kept for the caller.
    auto reconcile = [this](TClientDataSet&, const Exception& error, TUpdateKind kind, TReconcileAction& action) {
        // What the clerk reads (the engine's technical text goes to the error log once).
        ultimoErro_ = UserMessage(error);
        ApplicationShowException(Exception(ultimoErro_));
        // A refused deletion is dropped, so the row returns to the list, while a refused insert or
        // change stays pending and can be corrected and saved again.
        action = kind == TUpdateKind::ukDelete ? TReconcileAction::raCancel : TReconcileAction::raAbort;
    };
    cdsDados.OnReconcileError = reconcile;
    cdsItens.OnReconcileError = reconcile;
}

TCotacao::~TCotacao()
{
    // The scroll handlers go first: closing the lists can move their current row, and the handlers
    // would then reopen or search datasets that are being taken down.
    cdsDados.AfterScroll = nullptr;
    cdsItens.AfterScroll = nullptr;
    cdsFornecedores.Close();
    cdsItens.Close();
    cdsDados.Close();
    // Unlinks the query from the data source before the members are destroyed, so neither is left
    // pointing at the other.
    qryFornecedores.SetDataSource(nullptr);
}

// Gives a transaction that is sure to be active, starting one when needed. Nothing that uses it
// here commits it; that is left to whoever owns the transaction.
TIBTransaction* TCotacao::Ativa()
{
    TIBTransaction* t = Transaction();
    if (!t->InTransaction())
        t->StartTransaction();
    return t;
}

// ---------------------------------------------------------------- opening

void TCotacao::EditarCotacao()
{
    // Harmless to call repeatedly: it acts on an open quotation that exists and is not in edit
    // yet, and does nothing otherwise.
    if (cdsDados.Active() && !cdsDados.IsEmpty() && !Editando(cdsDados))
        cdsDados.Edit();
}

// Sort orders chosen for the previous quotation are dropped before another one is opened.
void TCotacao::LimparOrdens()
{
    cdsItens.ClearIndexes();
    cdsFornecedores.ClearIndexes();
}

// Expects the filter and parameters of qryDados to be ready. The lists close from the inside out
// and open the other way, because the items need the current quotation's id.
void TCotacao::Reabrir()
{
    cdsFornecedores.Close();
    cdsItens.Close();
    cdsDados.Close();
    cdsDados.Open();
    AbrirItens();
    qryUnidadesMedida.Close();
    qryUnidadesMedida.Open();
}

void TCotacao::AbrirItens()
{
    cdsFornecedores.Close();
    cdsItens.Close();
    // Remembered for three uses: the scroll handler compares it, new items take it as their
    // cotacao_id, and the query below filters by it.
    itensDe_ = cdsDados.Active() && !cdsDados.IsEmpty() ? cdsDados.FieldByName(QStringLiteral("row_id")).Value()
                                                        : QVariant();
    qryItens.ParamByName(QStringLiteral("setor_id")).SetAsInteger(SetorItens());
    // Without a quotation the id -1 is meant to match no item, so the list opens empty but with
    // its fields in place.
    qryItens.ParamByName(QStringLiteral("cotacao_id")).SetAsInteger(VarIsClear(itensDe_) ? -1 : itensDe_.toInt());
    cdsItens.Open();
    // The nested field exists once the items are open, so the link is made on the first opening
    // and kept for later ones.
    if (!cdsFornecedores.DataSetField())
        cdsFornecedores.SetDataSetField(&cdsItens.FieldByName(QStringLiteral("qryFornecedores")));
    if (!cdsFornecedores.Active())
        cdsFornecedores.Open();
    // Looks at the rows just read and reports repeated ones without changing them.
    VerificarDuplicados();
}

// The company is part of the filter, so the id of another company's quotation finds nothing. A
// null key opens the lists empty.
bool TCotacao::OpenByKey(const QVariant& key)
{
    LimparOrdens();
    cdsDados.Close();
    qryDados.Where = {QStringLiteral("c.acodempresa = :acodempresa"),
                      VarIsClear(key) ? QStringLiteral("c.row_id is null") : QStringLiteral("c.row_id = :row_id")};
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    if (!VarIsClear(key))
        qryDados.ParamByName(QStringLiteral("row_id")).SetAsVariant(key);
    Reabrir();
    return !cdsDados.IsEmpty();
}

// Same path as OpenByKey, by the number people see. Numbers are drawn per company, so the company
// filter is needed to tell two equal ones apart.
bool TCotacao::OpenByCodigo(const QVariant& codigo)
{
    LimparOrdens();
    cdsDados.Close();
    qryDados.Where = {QStringLiteral("c.acodempresa = :acodempresa"),
                      VarIsClear(codigo) ? QStringLiteral("c.codigo is null") : QStringLiteral("c.codigo = :codigo")};
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    if (!VarIsClear(codigo))
        qryDados.ParamByName(QStringLiteral("codigo")).SetAsVariant(codigo);
    Reabrir();
    return !cdsDados.IsEmpty();
}

// orderBy enters the statement unchanged and has to fit the alias c. The integer filter is
// ignored, and the items loaded are those of the first quotation.
bool TCotacao::OpenAll(const QString& orderBy, int)
{
    cdsDados.Close();
    qryDados.Where = {QStringLiteral("c.acodempresa = :acodempresa")};
    qryDados.OrderBy = orderBy.isEmpty() ? QStringLiteral("c.codigo") : orderBy;
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    Reabrir();
    return !cdsDados.IsEmpty();
}

// Uses this object's transaction, so a quotation written in it but not yet committed is found too.
// The company is not considered.
bool TCotacao::Exists(const QVariant& key)
{
    TIBSQL query(Database(), Ativa());
    query.SetSQL(QStringLiteral("select count(*) from cotacao where row_id = :row_id"));
    query.ParamByName(QStringLiteral("row_id")).SetAsVariant(key);
    query.ExecQuery();
    return query.Fields()[0].AsInteger() > 0;
}

void TCotacao::VerificarDuplicados()
{
    // Rows written twice by other programs are reported, never deleted here: a deletion would be
    // written, logged and sent to the quotation service by the next save.
    duplicados_.clear();
    // Rows are read by position with ValueAt, so the current item does not move and no scroll
    // handler runs.
    QStringList vistos;
    const TField& produto = cdsItens.FieldByName(QStringLiteral("acodproduto"));
    for (int row = 0; row < cdsItens.RecordCount(); ++row) {
        const QString codigo = Texto(cdsItens.ValueAt(row, produto));
        // Each repetition after the first adds a message: the codes 10, 20, 10, 10 give two for
        // product 10.
        if (vistos.contains(codigo))
            duplicados_ << QStringLiteral("Produto repetido na cotação: %1").arg(codigo);
        vistos << codigo;
    }
    // Suppliers: every item's nested rows.
    const auto nested = cdsItens.Data()->Nested;
    // The nested packet holds the suppliers of the whole quotation, whereas cdsFornecedores would
    // show those of the current item alone.
    auto it = nested.find(QStringLiteral("qryFornecedores"));
    if (it != nested.end() && it->second) {
        const TDataPacket& packet = *it->second;
        // Columns are looked up by name once and then read by index from each record.
        int colItem = -1, colForn = -1;
        for (int c = 0; c < static_cast<int>(packet.Fields.size()); ++c) {
            if (packet.Fields[c].Name.compare(QLatin1String("cotacao_item_id"), Qt::CaseInsensitive) == 0)
                colItem = c;
            if (packet.Fields[c].Name.compare(QLatin1String("cod_fornecedor"), Qt::CaseInsensitive) == 0)
                colForn = c;
        }
        QStringList pares;
        for (const TRecord& record : packet.Records) {
            // Joins item and supplier into one key, such as 12/345, because the same supplier
            // under two different items is normal. The message takes the two halves apart again.
            const QString par = Texto(packet.Store.Get(record.cur, colItem)) + QLatin1Char('/') +
                                Texto(packet.Store.Get(record.cur, colForn));
            if (pares.contains(par))
                duplicados_ << QStringLiteral("Fornecedor repetido no item %1: %2")
                                   .arg(par.section(QLatin1Char('/'), 0, 0), par.section(QLatin1Char('/'), 1, 1));
            pares << par;
        }
    }
    for (const QString& linha : duplicados_)
        GetLogger()->Warn(linha);
}

// ---------------------------------------------------------------- quotation level

void TCotacao::CotacaoAfterOpen(TDataSet& dataSet)
{
    // Key and number are filled in while saving, so a required field would have the post of a new
    // quotation refused.
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        dataSet.Field(i).Required = false;
    dataSet.FieldByName(QStringLiteral("codigo")).DisplayFormat = QStringLiteral("000000");
    dataSet.FieldByName(QStringLiteral("data_termino")).DisplayFormat = QStringLiteral("dd/mm/yyyy");
    // Accepts digits alone and stores a number, so 000012 typed as displayed becomes 12. Blank
    // text clears the field instead of storing 0.
    dataSet.FieldByName(QStringLiteral("codigo")).OnSetText = [](TField& field, const QString& text) {
        const QString codigo = text.trimmed();
        for (const QChar c : codigo)
            if (!c.isDigit())
                throw EValidationError(QStringLiteral("'%1' não é um número válido").arg(text));
        if (codigo.isEmpty())
            field.Clear();
        else
            field.SetAsInteger(codigo.toInt());
    };
}

// The start is set to midnight today, while the end keeps the current time and moves forward by
// the configured number of days. AddItemAutoAqui sets its own start with the time.
void TCotacao::CotacaoNewRecord(TDataSet& dataSet)
{
    dataSet.FieldByName(QStringLiteral("datahora")).SetAsDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    dataSet.FieldByName(QStringLiteral("data_termino"))
        .SetAsDateTime(QDateTime::currentDateTime().addDays(Config().GetDiasValidadeCotacao()));
    dataSet.FieldByName(QStringLiteral("status")).SetAsString(QStringLiteral("A"));
    dataSet.FieldByName(QStringLiteral("ganhadores_definidos")).SetAsString(QStringLiteral("F"));
    dataSet.FieldByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
}

void TCotacao::CotacaoBeforePost(TDataSet& dataSet)
{
    TField& inicio = dataSet.FieldByName(QStringLiteral("datahora"));
    TField& termino = dataSet.FieldByName(QStringLiteral("data_termino"));
    // Dates are compared without their times, so a quotation that starts at 10:00 and ends at
    // 00:00 of the same day is accepted. With either date missing there is nothing to check.
    if (!inicio.IsNull() && !termino.IsNull() && inicio.AsDateTime().date() > termino.AsDateTime().date())
        throw EValidationError(
            QStringLiteral("A data do término não pode ser menor que a data de início. Verifique e tente novamente"));
}

void TCotacao::CotacaoBeforeDelete(TDataSet& dataSet)
{
    // The status is tested before a child row is touched, so a refusal leaves the lists as they
    // were.
    const QString status = dataSet.FieldByName(QStringLiteral("status")).AsString().trimmed();
    if (status == QLatin1String("F") || status == QLatin1String("C"))
        throw EValidationError(QStringLiteral("Não é possível excluir uma cotação que não esteja em aberto"));
    while (cdsFornecedores.Active() && !cdsFornecedores.IsEmpty())
        cdsFornecedores.Delete();
    // Each Delete here goes through the items' own BeforeDelete handler, which asks for a
    // supervisor and removes that item's suppliers first.
    while (cdsItens.Active() && !cdsItens.IsEmpty())
        cdsItens.Delete();
}

QString TCotacao::GetStatus()
{
    if (!cdsDados.Active() || cdsDados.IsEmpty())
        return {};
    return cdsDados.FieldByName(QStringLiteral("status")).AsString().trimmed();
}

// 0 stands for no quotation; AddItemAuto relies on it to know that there is nothing to open
// afterwards.
int TCotacao::GetCodigo()
{
    if (!cdsDados.Active() || cdsDados.IsEmpty())
        return 0;
    return cdsDados.FieldByName(QStringLiteral("codigo")).AsInteger();
}

// ---------------------------------------------------------------- item level

void TCotacao::ItensAfterOpen(TDataSet& dataSet)
{
    // Ids and joined columns may be empty while an item is being typed; ItensBeforePost makes the
    // checks that matter.
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        dataSet.Field(i).Required = false;
    const int cliente = Config().GetCodCliente();
    dataSet.FieldByName(QStringLiteral("aobservacao")).DisplayLabel =
        QList<int>{4, 12, 15, 16, 25}.contains(cliente) ? QStringLiteral("Aplicação") : QStringLiteral("Observação");
    dataSet.FieldByName(QStringLiteral("cod_ult_forn")).DisplayFormat = QStringLiteral("000000");
    dataSet.FieldByName(QStringLiteral("data_ult_compra")).DisplayFormat = QStringLiteral("dd/mm/yyyy");
    dataSet.FieldByName(QStringLiteral("preco_ult_compra")).DisplayFormat = QStringLiteral("###,##0.00");
    cdsItens.DefineFieldOrders();  // "qtde", "qtdedesc"...

    TField& codigo = dataSet.FieldByName(QStringLiteral("acodproduto"));
    // Completes a typed product code with zeros on the left: with six digits configured, 123
    // becomes 000123, and a longer number stays whole. Text is kept as typed when references or
    // bar codes may be entered, when no length is configured, or when it is not a number.
    codigo.OnSetText = [](TField& field, const QString& text) {
        const int digitos = Config().GetQtdeDigCodProduto();
        bool ok = false;
        const qlonglong numero = text.trimmed().toLongLong(&ok);
        if (Config().GetReferenciaOuCodigo() || GetLocalConfig().GetUsarCodBarras() || digitos < 1 || !ok) {
            field.SetAsString(text);
            return;
        }
        field.SetAsString(QStringLiteral("%1").arg(numero, digitos, 10, QLatin1Char('0')));
    };
    // A product can be entered by its code, reference or bar code. Validation runs first, so
    // CarregarProduto is not called for a value that was refused.
    for (const char* nome : {"acodproduto", "areferencia", "acodbarras"}) {
        TField& field = dataSet.FieldByName(QString::fromLatin1(nome));
        field.OnValidate = [this](TField& f) { VerificarProdutoCadastrado(f); };
        field.OnChange = [this](TField& f) { CarregarProduto(f); };
    }
    dataSet.FieldByName(QStringLiteral("qtde")).OnValidate = [](TField& field) {
        // The small margin refuses zero and amounts too small to count: 0.0001 fails, 0.001
        // passes.
        if (!(field.AsFloat() - 0.0001 > 0))
            throw EValidationError(QStringLiteral("Quantidade inválida"));
    };
    // Runs when a unit is assigned. A unit that was left untouched is caught later, in
    // ItensBeforePost.
    dataSet.FieldByName(QStringLiteral("aunidade")).OnValidate = [&dataSet](TField& field) {
        if (field.AsString().trimmed().isEmpty())
            throw EValidationError(Format(QStringLiteral("Unidade de medida (%s) inválida ou não cadastrada. Produto: %s"),
                                          {field.AsString(), dataSet.FieldByName(QStringLiteral("acodproduto")).AsString()}));
    };
}

void TCotacao::VerificarProdutoCadastrado(TField& field)
{
    // Blank is allowed, because emptying one of the three fields is how a product is taken off the
    // row.
    const QString valor = field.AsString().trimmed();
    if (valor.isEmpty())
        return;
    GetLogger()->Debug(QStringLiteral("Verificando se o produto está cadastrado: %1").arg(valor));
    TIBSQL query(Database(), Ativa());
    // The column is one of three names of the module's own: the value goes as a parameter.
    query.SetSQL(QStringLiteral("select count(*) from produtos where %1 = :codigo").arg(field.FieldName.toLower()));
    query.ParamByName(QStringLiteral("codigo")).SetAsString(valor);
    query.ExecQuery();
    if (query.Fields()[0].AsInteger() == 0)
        throw EValidationError(QStringLiteral("Produto não cadastrado"));
}

// Fills the item from the product found by whichever of the three fields has changed. It sets
// those same fields, whose OnChange would call it again, so carregandoProduto_ stops the inner
// calls.
void TCotacao::CarregarProduto(TField& field)
{
    if (carregandoProduto_)
        return;
    carregandoProduto_ = true;
    // Lowers the flag on each way out, including exceptions; if it stayed raised, no later product
    // would be loaded.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{carregandoProduto_};
    TDataSet& itens = cdsItens;
    auto campo = [&itens](const char* nome) -> TField& { return itens.FieldByName(QString::fromLatin1(nome)); };
    if (field.IsNull()) {
        for (const char* nome : {"nestoqatual", "nestoqatual_disp_vendas", "nestoquemin", "nestoquemax", "areferencia",
                                 "acodbarras", "acodproduto", "adescricao", "aunidade", "cod_ult_forn", "nome_ult_forn",
                                 "data_ult_compra", "preco_ult_compra"})
            campo(nome).Clear();
        return;
    }
    const QString coluna = field.FieldName.toLower();
    TIBSQL query(Database(), Ativa());
    // The join with produtos_estoque is not a left join: a product without a stock row in the
    // sector counts as not found. Two columns share the name nestoqatual, so the results are read
    // by position.
    query.SetSQL(QStringLiteral(
        "select first 1 p.icodforn, p.nestoqatual, pe.nestoqatual, p.nestoquemin, p.nestoquemax, p.areferencia, "
        "p.acodbarras, p.acodproduto, p.adescricao, f.arazaosocial, p.dultimacompra, p.nprecocompra, "
        "coalesce(m.descricao, p.marca), "
        "(select first 1 pu.unidade from produtos_unidades pu where pu.acodproduto = p.acodproduto order by pu.id) "
        "from produtos p "
        "join produtos_estoque pe on pe.acodproduto = p.acodproduto and pe.acodempresa = p.acodempresa "
        "and pe.setor_id = :setor_id "
        "left join fornecedor f on f.acodfornecedor = p.icodforn "
        "left join marcas m on m.id = p.marca_id "
        "where p.acodempresa = :empresa and p.%1 = :valor")
                     .arg(coluna));
    query.ParamByName(QStringLiteral("setor_id")).SetAsInteger(SetorItens());
    query.ParamByName(QStringLiteral("empresa")).SetAsString(GetCodEmpresaAtualText());
    query.ParamByName(QStringLiteral("valor")).SetAsString(field.AsString().trimmed());
    query.ExecQuery();
    // Nothing found leaves the row's other fields as they are.
    if (query.Eof())
        return;
    std::vector<QVariant> v;
    // The 14 values, in the order of the select, are copied before the query closes, because the
    // assignments below run field handlers that issue queries of their own.
    for (int i = 0; i < 14; ++i)
        v.push_back(query.Fields()[i].AsVariant());
    query.Close();
    if (!Editando(itens))
        itens.Edit();
    campo("icodforn").SetAsVariant(v[0]);
    campo("nestoqatual").SetAsVariant(v[1]);
    campo("nestoqatual_disp_vendas").SetAsVariant(v[2]);
    campo("nestoquemin").SetAsVariant(v[3]);
    campo("nestoquemax").SetAsVariant(v[4]);
    campo("areferencia").SetAsVariant(v[5]);
    campo("acodbarras").SetAsVariant(v[6]);
    campo("acodproduto").SetAsVariant(v[7]);
    campo("adescricao").SetAsVariant(v[8]);
    // The product's supplier fills two fields: icodforn, which the scroll handler reads, and
    // cod_ult_forn, which is displayed.
    campo("cod_ult_forn").SetAsVariant(v[0]);
    campo("nome_ult_forn").SetAsVariant(v[9]);
    campo("data_ult_compra").SetAsVariant(v[10]);
    campo("preco_ult_compra").SetAsVariant(v[11]);
    campo("desc_marca").SetAsVariant(v[12]);
    // Takes the larger of the approved requests and the quantity already there. A new item starts
    // at 1: with 25 requested it becomes 25, with nothing requested it stays 1, and 30 typed
    // earlier is kept.
    campo("qtde").SetAsFloat(std::max(GetQtdeSolicitada(Texto(v[7])), campo("qtde").AsFloat()));
    campo("aunidade").SetAsVariant(v[13]);
}

// A provisional id, one above the highest in the list, so that it cannot collide with a loaded
// row: 3 and 7 give 8, an empty or closed list gives 1. Saving replaces it with a generated id.
int TCotacao::NextRowId(TDataSet& lista)
{
    if (!lista.Active())
        return 1;
    const TField& id = lista.FieldByName(QStringLiteral("row_id"));
    int maior = 0;
    for (int row = 0; row < lista.RecordCount(); ++row) {
        const QVariant valor = lista.ValueAt(row, id);
        if (!VarIsClear(valor))
            maior = std::max(maior, valor.toInt());
    }
    return maior + 1;
}

// Unlike the provisional row id, this number is stored. It continues from the highest and fills no
// gaps: 1, 2 and 5 give 6.
int TCotacao::NextNumItem()
{
    const TField& num = cdsItens.FieldByName(QStringLiteral("num_item"));
    int maior = 0;
    for (int row = 0; row < cdsItens.RecordCount(); ++row) {
        const QVariant valor = cdsItens.ValueAt(row, num);
        if (!VarIsClear(valor))
            maior = std::max(maior, valor.toInt());
    }
    return maior + 1;
}

void TCotacao::ItensNewRecord(TDataSet& dataSet)
{
    const int id = NextRowId(dataSet);
    dataSet.FieldByName(QStringLiteral("row_id")).SetAsInteger(id);
    // Both fields carry the same provisional id, because suppliers added under this item copy
    // cotacao_item_id and are matched to the item by it when saving.
    dataSet.FieldByName(QStringLiteral("cotacao_item_id")).SetAsInteger(id);
    dataSet.FieldByName(QStringLiteral("num_item")).SetAsInteger(NextNumItem());
    // Null for a quotation that has not been saved; ItensBeforeUpdateRecord puts in the real id
    // once the quotation is written.
    dataSet.FieldByName(QStringLiteral("cotacao_id")).SetAsVariant(itensDe_);
    dataSet.FieldByName(QStringLiteral("qtde")).SetAsFloat(1);
    for (const char* nome : {"nestoqatual", "nestoqatual_disp_vendas", "nestoquemin", "nestoquemax"})
        dataSet.FieldByName(QString::fromLatin1(nome)).SetAsFloat(0);
}

void TCotacao::ItensBeforePost(TDataSet& dataSet)
{
    auto texto = [&dataSet](const char* nome) { return dataSet.FieldByName(QString::fromLatin1(nome)).AsString(); };
    // Opens each message with the product, so that a refusal says which item it is about.
    const QString cabecalho = Format(QStringLiteral("Produto: %s (%s) - %s"),
                                     {texto("acodproduto"), texto("areferencia"), texto("adescricao")}) +
                              QStringLiteral("\n");
    const QString unidade = texto("aunidade").trimmed();
    if (unidade.isEmpty())
        throw EValidationError(cabecalho + QStringLiteral("Detalhes: A unidade de compra no cadastro do produto deve ser informada."));
    if (unidade.size() > 6)
        throw EValidationError(cabecalho + QStringLiteral("A unidade de compra não pode ter mais que 06(seis) caracteres."));
    if (!(dataSet.FieldByName(QStringLiteral("qtde")).AsFloat() > 0))
        throw EValidationError(cabecalho + QStringLiteral("Detalhes: A quantidade informada do produto é inválida."));
    // Repeated products are looked for on new items alone, so changing an item that is already in
    // the list is not blocked by an old duplicate.
    if (dataSet.State() != TDataSetState::dsInsert)
        return;
    const QString produto = texto("acodproduto").trimmed();
    const TField& campo = dataSet.FieldByName(QStringLiteral("acodproduto"));
    const TField& id = dataSet.FieldByName(QStringLiteral("row_id"));
    const QString novoId = id.AsString();
    for (int row = 0; row < dataSet.RecordCount(); ++row) {
        // Skips the new row itself by its id, and rows of other products.
        if (Texto(dataSet.ValueAt(row, id)) == novoId || Texto(dataSet.ValueAt(row, campo)) != produto)
            continue;
        // Read before Cancel, which removes the new row and may change the positions. The user
        // ends up editing the item that already exists, and the exception stops the post of the
        // new one.
        const QVariant idExistente = dataSet.ValueAt(row, id);
        dataSet.Cancel();
        dataSet.Locate(QStringLiteral("row_id"), idExistente);
        dataSet.Edit();
        throw EValidationError(cabecalho + QStringLiteral("Detalhes: Já consta na cotação."));
    }
}

void TCotacao::VerificarSupervisor()
{
    // Passes without a word for a supervisor. Anyone else, and also the case of no user being
    // loaded, gets the message and an abort, which stops the deletion that called it.
    if (UsuariosAssigned() && !Usuarios().IsEmpty() && Usuarios().GetLSupervisor())
        return;
    ShowMessageBox({QStringLiteral("Controle de Acesso"),
                    QStringLiteral("Acesso Negado! Somente o supervisor tem acesso a essa opção."),
                    QMessageBox::Warning});
    Abort();
}

// ---------------------------------------------------------------- supplier level

void TCotacao::FornecedoresAfterOpen(TDataSet& dataSet)
{
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        dataSet.Field(i).Required = false;
    // Prices, quantities and notes are read-only unless the setting is on; when it is missing,
    // false applies.
    const bool alteraPreco = AppConfig()->GetBoolean(QStringLiteral("cotacao.permitir_alterar_preco"), false);
    for (const char* nome : {"vr_unit", "qtde_disponivel", "observacao"})
        dataSet.FieldByName(QString::fromLatin1(nome)).ReadOnly = !alteraPreco;
    dataSet.FieldByName(QStringLiteral("vr_unit")).DisplayFormat = QStringLiteral("###,##0.00");
    dataSet.FieldByName(QStringLiteral("cod_fornecedor")).OnChange = [this](TField& f) { CarregarFornecedor(f); };
}

void TCotacao::FornecedoresNewRecord(TDataSet& dataSet)
{
    dataSet.FieldByName(QStringLiteral("row_id")).SetAsInteger(NextRowId(dataSet));
    // Ties the supplier to the current item, whose id may still be provisional at this point.
    dataSet.FieldByName(QStringLiteral("cotacao_item_id"))
        .SetAsVariant(cdsItens.FieldByName(QStringLiteral("cotacao_item_id")).Value());
    dataSet.FieldByName(QStringLiteral("ganhador")).SetAsString(QStringLiteral("F"));
}

// Completes the supplier row from its code. carregandoFornecedor_ keeps the clearing of the code
// below from starting the method again.
void TCotacao::CarregarFornecedor(TField& field)
{
    if (carregandoFornecedor_)
        return;
    carregandoFornecedor_ = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{carregandoFornecedor_};
    TDataSet& lista = cdsFornecedores;
    auto campo = [&lista](const char* nome) -> TField& { return lista.FieldByName(QString::fromLatin1(nome)); };
    if (field.IsNull())
        return;
    TIBSQL query(Database(), Ativa());
    query.SetSQL(QStringLiteral(
        "select arazaosocial, afantasia, afone, coalesce(acgc, acpf), atipo, aemail, cod_pais from fornecedor "
        "where acodfornecedor = :codigo and acodempresa = :empresa"));
    query.ParamByName(QStringLiteral("codigo")).SetAsVariant(field.Value());
    query.ParamByName(QStringLiteral("empresa")).SetAsString(GetCodEmpresaAtualText());
    query.ExecQuery();
    // An unknown supplier has its code cleared along with the rest, so the row does not keep a
    // number that leads nowhere.
    if (query.Eof()) {
        for (const char* nome : {"cod_fornecedor", "arazaosocial", "afantasia", "afone", "cpf_cnpj", "aemail"})
            campo(nome).Clear();
        ShowMessageBox({QStringLiteral("Fornecedor"), QStringLiteral("Fornecedor não cadastrado!"), QMessageBox::Critical});
        return;
    }
    if (!Editando(lista))
        lista.Edit();
    GetLogger()->Debug(QStringLiteral("Carregando dados do participante..."));
    campo("arazaosocial").SetAsVariant(query.Fields()[0].AsVariant());
    campo("afantasia").SetAsVariant(query.Fields()[1].AsVariant());
    campo("aemail").SetAsVariant(query.Fields()[5].AsVariant());
    campo("afone").SetAsVariant(query.Fields()[2].AsVariant());
    TField& documento = campo("cpf_cnpj");
    // The document is kept for country 1058 alone. For others it is cleared, and
    // FornecedoresBeforePost then refuses the supplier.
    if (query.Fields()[6].AsTrimString() != QLatin1String("1058")) {
        documento.Clear();
    } else {
        // The mask follows atipo, J for the 14 digits of a CNPJ and anything else for the 11 of a
        // CPF, and is set before the value.
        documento.EditMask = query.Fields()[4].AsTrimString() == QLatin1String("J") ? QStringLiteral("##.###.###/####-##;0; ")
                                                                                   : QStringLiteral("###.###.###-##;0; ");
        documento.SetAsVariant(query.Fields()[3].AsVariant());
    }
    GetLogger()->Debug(QStringLiteral("Dados do participante carregados com sucesso"));
}

// Both fields were filled by CarregarFornecedor, so this tests the supplier's registration, not
// what was typed. IncluirFornecedoresAuto catches this error and moves on to the next supplier.
void TCotacao::FornecedoresBeforePost(TDataSet& dataSet)
{
    if (dataSet.FieldByName(QStringLiteral("cpf_cnpj")).AsString().trimmed().isEmpty() ||
        dataSet.FieldByName(QStringLiteral("aemail")).AsString().trimmed().isEmpty())
        throw EValidationError(
            QStringLiteral("Não é possível incluir um fornecedor na cotação se este não tiver CNPJ e email cadastrados"));
}

// Adds suppliers to the current item by rule: 1 takes the product's last supplier, 2 those
// registered for the product, 4 those of its class, 6 those of its brand, and 3, 5 and 7 add the
// last supplier to the rule before them. Outside 1 to 7 nothing happens.
void TCotacao::IncluirFornecedoresAuto(const QString& codigoProduto, int regra)
{
    if (codigoProduto.trimmed().isEmpty() || regra < 1 || regra > 7)
        return;
    const QString ultimo = QStringLiteral("select p.icodforn from produtos p where p.acodproduto = :produto "
                                          "and p.acodempresa = :empresa and p.icodforn is not null");
    const QString doProduto = QStringLiteral("select pf.acodfornecedor from produtos_fornecedores pf "
                                             "where pf.acodproduto = :produto");
    const QString daClasse = QStringLiteral("select fc.fornecedor_id from fornecedores_classes fc join produtos p "
                                            "on p.aclasse = fc.classe_id where p.acodproduto = :produto "
                                            "and p.acodempresa = :empresa");
    const QString daMarca = QStringLiteral("select mf.fornecedor_id from marcas_fornecedores mf join produtos p "
                                           "on p.marca_id = mf.marca_id where p.acodproduto = :produto "
                                           "and p.acodempresa = :empresa");
    QStringList fontes;
    if (regra != 2 && regra != 4 && regra != 6)
        fontes << ultimo;
    if (regra == 2 || regra == 3)
        fontes << doProduto;
    if (regra == 4 || regra == 5)
        fontes << daClasse;
    if (regra == 6 || regra == 7)
        fontes << daMarca;
    // Only suppliers the supplier look-up finds (the company's) with a CNPJ and an e-mail.
    TIBSQL query(Database(), Ativa());
    // union drops a supplier that two sources have in common. At least one source is in the list
    // for the rules let through above, so the parentheses are not empty.
    query.SetSQL(QStringLiteral("select f.acodfornecedor from fornecedor f where f.acodfornecedor in (") +
                 fontes.join(QStringLiteral(" union ")) +
                 QStringLiteral(") and f.acgc is not null and f.aemail is not null and f.acodempresa = :empresa "
                                "order by f.acodfornecedor"));
    query.ParamByName(QStringLiteral("produto")).SetAsString(codigoProduto.trimmed());
    query.ParamByName(QStringLiteral("empresa")).SetAsString(GetCodEmpresaAtualText());
    query.ExecQuery();
    // Read to the end and closed before rows are added, since adding one runs CarregarFornecedor,
    // which has a query of its own.
    std::vector<int> candidatos;
    for (; !query.Eof(); query.Next())
        candidatos.push_back(query.Fields()[0].AsInteger());
    query.Close();
    if (candidatos.empty() || !cdsFornecedores.Active())
        return;
    const TField& codigo = cdsFornecedores.FieldByName(QStringLiteral("cod_fornecedor"));
    for (int fornecedor : candidatos) {
        bool presente = false;
        // Suppliers already quoted are skipped, so editing and posting an item again does not
        // repeat them.
        for (int row = 0; row < cdsFornecedores.RecordCount() && !presente; ++row)
            presente = cdsFornecedores.ValueAt(row, codigo).toInt() == fornecedor;
        if (presente)
            continue;
        cdsFornecedores.Append();
        // Assigning the code runs CarregarFornecedor, which brings in the document and e-mail that
        // the post requires.
        cdsFornecedores.FieldByName(QStringLiteral("cod_fornecedor")).SetAsInteger(fornecedor);
        try {
            cdsFornecedores.Post();
        } catch (const EValidationError& error) {
            // A supplier abroad has no Brazilian CNPJ to send: it is left out, the item stays.
            cdsFornecedores.Cancel();
            GetLogger()->Warn(error.Message());
        }
    }
}

// ---------------------------------------------------------------- value queries

int TCotacao::GetCodigoCotacaoAberta()
{
    // When several quotations are open, with status A or E, the lowest number wins; 0 means there
    // is none.
    TIBSQL query(Database(), Ativa());
    query.SetSQL(QStringLiteral("select c.codigo from cotacao c where c.status in ('A','E') "
                                "and c.acodempresa = :empresa order by c.codigo"));
    query.ParamByName(QStringLiteral("empresa")).SetAsString(GetCodEmpresaAtualText());
    query.ExecQuery();
    return query.Eof() ? 0 : query.Fields()[0].AsInteger();
}

// Compares within the current company and counts a quotation as open with status A or E, as
// GetCodigoCotacaoAberta does.
bool TCotacao::ProdutoEmCotacaoAberta(const QString& codigoProduto)
{
    TIBSQL query(Database(), Ativa());
    query.SetSQL(QStringLiteral("select count(*) from cotacao_itens ci join cotacao c on c.row_id = ci.cotacao_id "
                                "where ci.acodproduto = :produto and c.status in ('A','E') and c.acodempresa = :empresa"));
    query.ParamByName(QStringLiteral("produto")).SetAsString(codigoProduto.trimmed());
    query.ParamByName(QStringLiteral("empresa")).SetAsString(GetCodEmpresaAtualText());
    query.ExecQuery();
    return query.Fields()[0].AsInteger() > 0;
}

// Adds up the requests that are open and approved, both marked A in their own column. coalesce
// turns the null sum of no rows into 0.
double TCotacao::GetQtdeSolicitada(const QString& codigoProduto)
{
    TIBSQL query(Database(), Ativa());
    query.SetSQL(QStringLiteral("select coalesce(sum(sc.qtde), 0) from solicitacoes_compras sc "
                                "where sc.codigo_produto = :produto and sc.status = 'A' and sc.status_aprov = 'A' "
                                "and sc.acodempresa = :empresa"));
    query.ParamByName(QStringLiteral("produto")).SetAsString(codigoProduto.trimmed());
    query.ParamByName(QStringLiteral("empresa")).SetAsString(GetCodEmpresaAtualText());
    query.ExecQuery();
    return query.Fields()[0].AsDouble();
}

// 0 when the quotation does not exist, so the log texts that use it still have a number.
int TCotacao::NumeroDaCotacao(const QVariant& cotacaoId)
{
    TIBSQL query(Database(), Ativa());
    query.SetSQL(QStringLiteral("select codigo from cotacao where row_id = :id"));
    query.ParamByName(QStringLiteral("id")).SetAsVariant(cotacaoId);
    query.ExecQuery();
    return query.Eof() ? 0 : query.Fields()[0].AsInteger();
}

// ---------------------------------------------------------------- saving

bool TCotacao::HasPendingChanges()
{
    // A quotation put into edit by its items holds nothing of its own until a field of it changes.
    return (Editando(cdsDados) && cdsDados.Modified()) ||
           (cdsItens.Active() && (Editando(cdsItens) || cdsItens.ChangeCount() > 0)) ||
           (cdsFornecedores.Active() && Editando(cdsFornecedores)) || (cdsDados.Active() && cdsDados.ChangeCount() > 0);
}

// The items go first, with the suppliers nested in them, and then the quotation they belong to.
void TCotacao::CancelUpdates()
{
    if (cdsItens.Active())
        cdsItens.CancelUpdates();
    if (cdsDados.Active())
        cdsDados.CancelUpdates();
}

// Writes the pending changes of all levels and returns the number of refused rows, 0 on success.
// It does not commit: the caller's transaction decides whether the result stays.
int TCotacao::ApplyUpdates()
{
    // What is being edited is posted; a quotation only put into edit by its items is left as read.
    for (TDataSet* dataSet : std::initializer_list<TDataSet*>{&cdsFornecedores, &cdsItens, &cdsDados})
        if (dataSet->Active() && Editando(*dataSet))
            dataSet->CheckBrowseMode();
    // Emptied for each run, so that the text read after a failure belongs to this run.
    ultimoErro_.clear();
    bool excluiCotacao = false;
    for (qint64 id : cdsDados.PendingRecords())
        if (TRecord* record = cdsDados.FindRecord(id); record && record->status == TUpdateStatus::usDeleted)
            excluiCotacao = true;

    TIBTransaction* transaction = Ativa();
    // Keeps the quotation's scroll handler from reloading the items while their changes are being
    // sent.
    aplicando_ = true;
    // Maps each new item's provisional id to the generated one and is valid for this run alone;
    // old entries could redirect a supplier to the wrong item.
    novosItens_.clear();
    struct Fim {
        bool& flag;
        ~Fim() { flag = false; }
    } fim{aplicando_};
    // One savepoint over both lists: a refusal in the second leaves nothing of the first.
    TSavepoint savepoint(Database(), transaction);
    int erros = 0;
    // Skips a list without changes and stops after the first failure. The argument 0 means that
    // not one refused row is tolerated.
    auto aplicar = [&erros](TClientDataSet& lista) {
        if (erros == 0 && lista.Active() && lista.ChangeCount() > 0)
            erros += lista.ApplyUpdates(0);
    };
    // A new quotation is written before its items; a deleted one after them.
    if (excluiCotacao) {
        aplicar(cdsItens);
        aplicar(cdsDados);
    } else {
        aplicar(cdsDados);
        aplicar(cdsItens);
    }
    if (erros > 0) {
        // Undoes what this run wrote and keeps the rest of the transaction, so work done earlier
        // in it survives. The changes remain pending in the lists.
        savepoint.Rollback();
        return erros;
    }
    savepoint.Release();
    // The written rows again, with their keys and the columns read from other tables.
    AbrirItens();
    return 0;
}

// The reason for a refusal was already shown by the reconcile handler, so a silent abort is enough
// to stop the caller.
void TCotacao::Save()
{
    if (HasPendingChanges() && ApplyUpdates() != 0)
        Abort();
}

void TCotacao::CotacaoBeforeUpdateRecord(TClientDataSet& delta, TUpdateKind kind)
{
    // The alias is not a column of COTACAO and must stay out of the statements.
    delta.FieldByName(QStringLiteral("cotacao_id")).ProviderFlags = 0;
    TField& id = delta.FieldByName(QStringLiteral("row_id"));
    id.ProviderFlags = kChave;
    // A deletion finds its row by key alone. A change also compares the old values of the columns
    // it alters, so if another station has changed the same column meanwhile, the update finds no
    // row and is refused instead of overwriting it.
    dspDados.UpdateMode = kind == TUpdateKind::ukDelete ? TUpdateMode::upWhereKeyOnly : TUpdateMode::upWhereChanged;
    TIBTransaction* transaction = Ativa();
    if (kind == TUpdateKind::ukInsert) {
        // An id that is already there is kept, and the generator is asked only for a missing one.
        if (VarIsClear(id.Value())) {
            TIBSQL query(Database(), transaction);
            query.SetSQL(QStringLiteral("select gen_id(gen_tbl_cotacao_id, 1) from rdb$database"));
            query.ExecQuery();
            id.SetNewValue(query.Fields()[0].AsInteger());
        }
        // The alias gets the id as well, so both names agree when the row returns to the list.
        delta.FieldByName(QStringLiteral("cotacao_id")).SetNewValue(id.Value());
        TField& codigo = delta.FieldByName(QStringLiteral("codigo"));
        // Drawn from the company's sequence inside the same transaction as the insert, at the last
        // moment, so a quotation that is typed and given up takes no number.
        if (VarIsClear(codigo.Value()))
            codigo.SetNewValue(TSequencias(Database(), transaction)
                                   .NextValorSequencia(QStringLiteral("ult_cotacao"), GetCodEmpresaAtualText(), 1));
        return;
    }
    // Written before the row goes, from its old values, since a deleted row has no new ones. The
    // number is padded to nine digits: 42 appears as 000000042.
    if (kind == TUpdateKind::ukDelete)
        WriteLogSysTrans(Format(QStringLiteral("Cotação excluída: N°: %.9d-%s"),
                                {delta.FieldByName(QStringLiteral("codigo")).OldValue().toInt(),
                                 Texto(delta.FieldByName(QStringLiteral("descricao")).OldValue())}),
                         3, transaction);
}

void TCotacao::CotacaoAfterUpdateRecord(TClientDataSet& delta, TUpdateKind kind)
{
    TIBTransaction* transaction = Ativa();
    auto campo = [&delta](const char* nome) -> TField& { return delta.FieldByName(QString::fromLatin1(nome)); };
    // log_ is a member used by all the hooks, so it is emptied before each entry; otherwise the
    // fields of the previous one would be written again.
    log_.Clear();
    if (kind == TUpdateKind::ukInsert) {
        log_.PutInteger(QStringLiteral("cotacao_id"), campo("row_id").Value());
        log_.PutText(QStringLiteral("status"), campo("status").Value());
        log_.PutInteger(QStringLiteral("num_cotacao"), campo("codigo").Value());
        log_.PutText(QStringLiteral("descricao"), campo("descricao").Value());
        log_.PutDateTime(QStringLiteral("datahora"), campo("datahora").Value());
        log_.PutDateTime(QStringLiteral("data_termino"), campo("data_termino").Value());
        log_.Write(QStringLiteral("COTACAO"), QStringLiteral("I"), Database(), transaction);
    } else if (kind == TUpdateKind::ukDelete) {
        // A deletion leaves two traces here, a system event for the current user and a row in the
        // change log, both in the transaction of the deletion, so a rollback takes them back too.
        TSysEventLogger(Database(), transaction)
            .LogCurrentUser(3, Format(QStringLiteral("Cotação excluída: %.9d-%s"),
                                      {campo("codigo").OldValue().toInt(), Texto(campo("descricao").OldValue())}));
        log_.PutInteger(QStringLiteral("cotacao_id"), campo("row_id").OldValue());
        log_.PutInteger(QStringLiteral("num_cotacao"), campo("codigo").OldValue());
        log_.Write(QStringLiteral("COTACAO"), QStringLiteral("D"), Database(), transaction);
    } else if (Alterado(campo("status"))) {
        // A change of status has an entry type of its own. If other columns change in the same
        // update, they are not part of it.
        log_.PutInteger(QStringLiteral("cotacao_id"), campo("row_id").OldValue());
        log_.PutInteger(QStringLiteral("num_cotacao"), Atual(campo("codigo")));
        log_.PutText(QStringLiteral("status"), campo("status").NewValue());
        log_.Write(QStringLiteral("COTACAO_STATUS"), QStringLiteral("U"), Database(), transaction);
    } else {
        // Other changes record the row as it stands afterwards: Atual gives the new value where
        // there is one and the old one elsewhere.
        log_.PutInteger(QStringLiteral("cotacao_id"), campo("row_id").OldValue());
        log_.PutInteger(QStringLiteral("num_cotacao"), Atual(campo("codigo")));
        log_.PutText(QStringLiteral("descricao"), Atual(campo("descricao")));
        log_.PutDateTime(QStringLiteral("datahora"), Atual(campo("datahora")));
        log_.PutDateTime(QStringLiteral("data_termino"), Atual(campo("data_termino")));
        log_.Write(QStringLiteral("COTACAO"), QStringLiteral("U"), Database(), transaction);
    }
}

void TCotacao::ItensBeforeUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind)
{
    TIBTransaction* transaction = Ativa();
    // The same choice as for quotations: key alone to delete, key and changed columns to update.
    dspItens.UpdateMode = kind == TUpdateKind::ukDelete ? TUpdateMode::upWhereKeyOnly : TUpdateMode::upWhereChanged;
    auto campo = [&delta](const char* nome) -> TField& { return delta.FieldByName(QString::fromLatin1(nome)); };
    auto gerador = [&](const char* nome) {
        TIBSQL query(Database(), transaction);
        query.SetSQL(QStringLiteral("select gen_id(%1, 1) from rdb$database").arg(QString::fromLatin1(nome)));
        query.ExecQuery();
        return query.Fields()[0].AsInteger();
    };
    // Supplier rows arrive through the same hook and are handled completely in this block.
    if (&source == &qryFornecedores) {
        for (const QString& nome : kDerivadasFornecedor)
            delta.FieldByName(nome).ProviderFlags = 0;
        // The supplier's code joins the row id as key, so both identify the row to change or
        // delete.
        campo("row_id").ProviderFlags = kChave;
        campo("cod_fornecedor").ProviderFlags = kChave;
        if (kind == TUpdateKind::ukInsert) {
            campo("row_id").SetNewValue(gerador("gen_tbl_cotacao_forn_id"));
            // A supplier of a new item still carries the item's provisional id. If the item had 8
            // and was written as 981, the supplier is moved to 981 here. An id missing from the
            // map belongs to an item that was already stored.
            auto it = novosItens_.find(campo("cotacao_item_id").Value().toLongLong());
            if (it != novosItens_.end())
                campo("cotacao_item_id").SetNewValue(it->second);
        } else if (kind == TUpdateKind::ukDelete) {
            TIBSQL query(Database(), transaction);
            // The delta does not hold the quotation's number, so it is read through the item, with
            // 0 if the item cannot be found.
            query.SetSQL(QStringLiteral("select c.codigo from cotacao_itens ci join cotacao c on c.row_id = ci.cotacao_id "
                                        "where ci.row_id = :id"));
            query.ParamByName(QStringLiteral("id")).SetAsVariant(campo("cotacao_item_id").OldValue());
            query.ExecQuery();
            const int numero = query.Eof() ? 0 : query.Fields()[0].AsInteger();
            query.Close();
            WriteLogSysTrans(Format(QStringLiteral("Fornecedor da cotação N°: %.9d, excluído. Fornecedor: %.6d-%s"),
                                    {numero, campo("cod_fornecedor").OldValue().toInt(),
                                     Texto(campo("afantasia").OldValue())}),
                             3, transaction);
        }
        return;
    }
    // Joined columns leave the statements before the item's own keys and ids are set.
    for (const QString& nome : kDerivadasItem)
        delta.FieldByName(nome).ProviderFlags = 0;
    campo("row_id").ProviderFlags = kChave;
    // Notes are written but never compared.
    campo("aobservacao").ProviderFlags = pfInUpdate;
    if (kind == TUpdateKind::ukInsert) {
        // Read before it is overwritten, because it is the key under which the item's suppliers
        // will look for the new id.
        const qint64 provisorio = campo("row_id").Value().toLongLong();
        const int id = gerador("gen_tbl_cotacao_itens_id");
        campo("row_id").SetNewValue(id);
        campo("cotacao_item_id").SetNewValue(id);
        // ApplyUpdates writes a new quotation before its items, so by now its row carries the
        // generated id and not the null the item was created with.
        campo("cotacao_id").SetNewValue(cdsDados.FieldByName(QStringLiteral("row_id")).Value());
        novosItens_[provisorio] = id;
    } else if (kind == TUpdateKind::ukDelete) {
        // The old id is used to find the number, as the row is leaving the table.
        const int numero = NumeroDaCotacao(campo("cotacao_id").OldValue());
        const QString produto = Texto(campo("acodproduto").OldValue());
        WriteLogSysTrans(Format(QStringLiteral("Item da cotação N°: %.9d, excluído. Item: %s-%s"),
                                {numero, produto, Texto(campo("adescricao").OldValue())}),
                         3, transaction);
        // Has to happen before the delete, because the method counts the product's items with this
        // one still included.
        RetirarDasSolicitacoes(produto, numero);
    }
}

void TCotacao::ItensAfterUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind)
{
    TIBTransaction* transaction = Ativa();
    auto campo = [&delta](const char* nome) -> TField& { return delta.FieldByName(QString::fromLatin1(nome)); };
    log_.Clear();
    if (&source == &qryFornecedores) {
        // Changes to a supplier's row, such as its price, produce no log entry; inclusion and
        // removal do.
        if (kind == TUpdateKind::ukModify)
            return;
        const bool novo = kind == TUpdateKind::ukInsert;
        // An inserted row is read through its current values and a deleted one through its old
        // ones, here and in the fields below.
        const QVariant itemId = novo ? campo("cotacao_item_id").Value() : campo("cotacao_item_id").OldValue();
        TIBSQL query(Database(), transaction);
        query.SetSQL(QStringLiteral("select ci.cotacao_id, ci.num_item, c.codigo from cotacao_itens ci "
                                    "join cotacao c on c.row_id = ci.cotacao_id where ci.row_id = :id"));
        query.ParamByName(QStringLiteral("id")).SetAsVariant(itemId);
        query.ExecQuery();
        // If the item is not found, the three values stay null and the entry is written without
        // them.
        const QVariant cotacaoId = query.Eof() ? QVariant() : query.Fields()[0].AsVariant();
        const QVariant numItem = query.Eof() ? QVariant() : query.Fields()[1].AsVariant();
        const QVariant numero = query.Eof() ? QVariant() : query.Fields()[2].AsVariant();
        query.Close();
        log_.PutInteger(QStringLiteral("cotacao_forn_id"), novo ? campo("row_id").Value() : campo("row_id").OldValue());
        log_.PutInteger(QStringLiteral("cotacao_id"), cotacaoId);
        log_.PutInteger(QStringLiteral("cotacao_item_id"), itemId);
        log_.PutInteger(QStringLiteral("num_cotacao"), numero);
        log_.PutText(QStringLiteral("num_item"), numItem);
        log_.PutText(QStringLiteral("acgc"), novo ? campo("cpf_cnpj").Value() : campo("cpf_cnpj").OldValue());
        log_.Write(QStringLiteral("COTACAO_FORN"), novo ? QStringLiteral("I") : QStringLiteral("D"), Database(),
                   transaction);
        return;
    }
    if (kind == TUpdateKind::ukInsert) {
        const int numero = NumeroDaCotacao(campo("cotacao_id").Value());
        // Done after the insert has succeeded, so purchase requests are not moved for an item the
        // database refused.
        IncluirNasSolicitacoes(Texto(campo("acodproduto").Value()), numero);
        log_.PutInteger(QStringLiteral("cotacao_item_id"), campo("row_id").Value());
        log_.PutInteger(QStringLiteral("cotacao_id"), campo("cotacao_id").Value());
        log_.PutInteger(QStringLiteral("num_cotacao"), numero);
        log_.PutText(QStringLiteral("num_item"), campo("num_item").Value());
        log_.PutText(QStringLiteral("acodproduto"), campo("acodproduto").Value());
        // A value that was not assigned in the insert is left out of the entry.
        if (!VarIsEmpty(campo("qtde").NewValue()))
            log_.PutQtde(campo("qtde").NewValue());
        if (!VarIsEmpty(campo("aunidade").NewValue()))
            log_.PutText(QStringLiteral("aunidade"), campo("aunidade").NewValue());
        if (!VarIsEmpty(campo("aobservacao").NewValue()))
            log_.PutText(QStringLiteral("aobservacao"), campo("aobservacao").NewValue());
        log_.Write(QStringLiteral("COTACAO_ITENS"), QStringLiteral("I"), Database(), transaction);
    } else if (kind == TUpdateKind::ukDelete) {
        const QString produto = Texto(campo("acodproduto").OldValue());
        TSysEventLogger(Database(), transaction)
            .LogCurrentUser(3, Format(QStringLiteral("Item da cotação excluído: %s-%s"),
                                      {produto, Texto(campo("adescricao").OldValue())}));
        log_.PutInteger(QStringLiteral("cotacao_item_id"), campo("row_id").OldValue());
        log_.PutInteger(QStringLiteral("cotacao_id"), campo("cotacao_id").OldValue());
        log_.PutInteger(QStringLiteral("num_cotacao"), NumeroDaCotacao(campo("cotacao_id").OldValue()));
        log_.PutText(QStringLiteral("num_item"), campo("num_item").OldValue());
        log_.Write(QStringLiteral("COTACAO_ITENS"), QStringLiteral("D"), Database(), transaction);
    } else if (Alterado(campo("qtde"))) {
        // Among changes to an item, only a new quantity is logged; the entry carries it together
        // with the unit the row had before.
        log_.PutInteger(QStringLiteral("cotacao_item_id"), campo("row_id").OldValue());
        log_.PutInteger(QStringLiteral("cotacao_id"), campo("cotacao_id").OldValue());
        log_.PutInteger(QStringLiteral("num_cotacao"), NumeroDaCotacao(Atual(campo("cotacao_id"))));
        log_.PutText(QStringLiteral("num_item"), campo("num_item").OldValue());
        log_.PutText(QStringLiteral("acodproduto"), campo("acodproduto").OldValue());
        log_.PutQtde(campo("qtde").NewValue());
        log_.PutText(QStringLiteral("aunidade"), campo("aunidade").OldValue());
        log_.Write(QStringLiteral("COTACAO_ITENS"), QStringLiteral("U"), Database(), transaction);
    }
}

void TCotacao::IncluirNasSolicitacoes(const QString& codigoProduto, int numCotacao)
{
    TIBTransaction* transaction = Ativa();
    TIBSQL query(Database(), transaction);
    // The company's approved requests not yet bought (or bought by an order since cancelled).
    query.SetSQL(QStringLiteral(
        "select sc.id, sc.status from solicitacoes_compras sc "
        "where sc.codigo_produto = :produto and sc.acodempresa = :empresa and sc.status in ('A','P') "
        "and sc.status_aprov = 'A' and (not exists (select 1 from itemspedido_solicitacoes isc "
        "where isc.solicitacao_compra_id = sc.id) or exists (select 1 from itemspedido_solicitacoes isc "
        "join pedidos p on p.id = isc.pedido_id where isc.solicitacao_compra_id = sc.id and p.status = 'C')) "
        "order by sc.id"));
    query.ParamByName(QStringLiteral("produto")).SetAsString(codigoProduto);
    query.ParamByName(QStringLiteral("empresa")).SetAsString(GetCodEmpresaAtualText());
    query.ExecQuery();
    // Collected first and the query closed, because the loop below changes the very requests the
    // select reads.
    std::vector<std::pair<int, QString>> solicitacoes;
    for (; !query.Eof(); query.Next())
        solicitacoes.emplace_back(query.Fields()[0].AsInteger(), query.Fields()[1].AsTrimString());
    query.Close();
    const QString motivo = Format(QStringLiteral("Inclusão na cotação No.: %.9d"), {numCotacao});
    for (const auto& [id, status] : solicitacoes) {
        // An open request moves to in process, with the quotation as the reason. One already in
        // process keeps its status and just gains a line in its history.
        if (status == QLatin1String("A"))
            TSolicitacoesCompras::SetEmProcesso(id, motivo, transaction);
        else
            TSolicitacoesCompras::AddHistorico(id, motivo, QStringLiteral("P"), -1, transaction);
    }
}

void TCotacao::RetirarDasSolicitacoes(const QString& codigoProduto, int numCotacao)
{
    TIBTransaction* transaction = Ativa();
    TIBSQL query(Database(), transaction);
    // Runs before the item's delete: a count of 1 means this item is the product's last one.
    query.SetSQL(QStringLiteral(
        "select sc.id, sc.status, count(ci.row_id) from solicitacoes_compras sc "
        "left join cotacao_itens ci on ci.acodproduto = sc.codigo_produto and exists (select 1 from cotacao c "
        "where c.row_id = ci.cotacao_id and c.status in ('A','E') and c.acodempresa = :empresa) "
        "where sc.codigo_produto = :produto and sc.acodempresa = :empresa "
        "group by sc.id, sc.status order by case when sc.status = 'P' then 0 else 1 end, sc.id"));
    query.ParamByName(QStringLiteral("produto")).SetAsString(codigoProduto);
    query.ParamByName(QStringLiteral("empresa")).SetAsString(GetCodEmpresaAtualText());
    query.ExecQuery();
    // No request for the product means there is nothing to give back.
    if (query.Eof())
        return;
    // The first row alone is treated. The order by puts requests in process, status P, ahead of
    // the others and then goes by id.
    const int id = query.Fields()[0].AsInteger();
    const QString status = query.Fields()[1].AsTrimString();
    const int itens = query.Fields()[2].AsInteger();
    query.Close();
    TSolicitacoesCompras solicitacao(nullptr, Database(), transaction);
    if (!solicitacao.OpenByKey(id))
        return;
    // The request opens again if no other open quotation holds the product. With a count of 2,
    // another item still covers it and the status stays P.
    if (itens == 1 && status == QLatin1String("P")) {
        solicitacao.Edit();
        solicitacao.SetStatus(QStringLiteral("A"));
        try {
            solicitacao.Save();
        } catch (const EAbort&) {
            // Save aborts without a message of its own, so the stored reason is raised instead and
            // the deletion of the item is refused with an explanation.
            throw EValidationError(solicitacao.GetUltimoErro());
        }
    }
    // Written whether or not the status changed, so the history shows the removal either way.
    TSolicitacoesCompras::AddHistorico(id, Format(QStringLiteral("Item removido da cotação No.: %.9d"), {numCotacao}),
                                       QString(), -1, transaction);
}

// ---------------------------------------------------------------- status and automatic items

void TCotacao::UpdateStatus(QChar letra)
{
    // Kept apart because reopening replaces the row it comes from.
    const QVariant id = cdsDados.FieldByName(QStringLiteral("row_id")).Value();
    // Reads the quotation afresh, which discards pending edits, so that the status is the one
    // change sent by the save below.
    OpenByKey(id);
    cdsDados.Edit();
    cdsDados.FieldByName(QStringLiteral("status")).SetAsString(QString(letra));
    cdsDados.Post();
    GetLogger()->Debug(QStringLiteral("Alterado o status da cotação p/ \"%1\"").arg(letra));
    if (ApplyUpdates() != 0)
        throw EOperacaoInvalida(QStringLiteral("Ocorreu um erro ao tentar atualizar o status da cotação"));
    // Reloads the quotation so that the object shows what was written.
    OpenByKey(id);
}

void TCotacao::AddItemAuto(const QString& codigoProduto, const QString& solicitador, const QString& observacao,
                           double qtde)
{
    // An object that already has a transaction of its own works directly in it, and the commit is
    // up to its owner.
    if (Transaction() != Connection().GetTransaction()) {
        AddItemAutoAqui(codigoProduto, solicitador, observacao, qtde);
        return;
    }
    // Never the shared transaction: whatever else is pending there is not this module's to commit.
    // The session waits on the number row while another station saving at the same moment holds it.
    IConnectionSessionPtr session = Connection().NewSession(QStringLiteral("read_committed\nrec_version\nwait"));
    session->StartTransaction();
    int codigo = 0;
    try {
        // A second object bound to the new session does the work, so this object's lists and
        // pending changes are not involved.
        TCotacao cotacao(nullptr, session->GetDatabase(), session->GetTransaction());
        cotacao.AddItemAutoAqui(codigoProduto, solicitador, observacao, qtde);
        // Copied out before the object goes. It is 0 when the product was already in an open
        // quotation and nothing was opened.
        codigo = cotacao.GetCodigo();
        session->Commit();
    } catch (...) {
        // Releases what the session holds, the number row included, before the error goes on to
        // the caller.
        session->Rollback();
        throw;
    }
    // Shows the result in this object, found by number.
    if (codigo > 0)
        OpenByCodigo(codigo);
}

void TCotacao::AddItemAutoAqui(const QString& codigoProduto, const QString& solicitador, const QString& observacao,
                               double qtde)
{
    const QString produto = codigoProduto.trimmed();
    try {
        // A product already in an open quotation is left as it is: no second item, and its
        // quantity is not changed.
        if (ProdutoEmCotacaoAberta(produto))
            return;
        // The item joins the open quotation with the lowest number, and a new one is started when
        // there is none.
        const int aberta = GetCodigoCotacaoAberta();
        if (aberta > 0) {
            OpenByCodigo(aberta);
        } else {
            // A number that no quotation has: the lists open empty, ready for Append.
            OpenByCodigo(-1);
            cdsDados.Append();
            cdsDados.FieldByName(QStringLiteral("descricao")).SetAsString(QStringLiteral("COTAÇÃO INICIADA AUTOMATICAMENTE"));
            cdsDados.FieldByName(QStringLiteral("datahora")).SetAsDateTime(QDateTime::currentDateTime());
            cdsDados.FieldByName(QStringLiteral("data_termino"))
                .SetAsDateTime(QDateTime::currentDateTime().addDays(Config().GetDiasValidadeCotacao()));
            cdsDados.FieldByName(QStringLiteral("status")).SetAsString(QStringLiteral("A"));
            cdsDados.FieldByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
            cdsDados.Post();
        }
        TBaseProdutos produtos(nullptr, Database(), Transaction(), false, 0);
        // The product is checked before an item row is created, so a wrong code ends here and the
        // new quotation, not yet written, is cancelled below.
        if (!produtos.FindByCodigo(produto))
            throw ERecNotFoundError(
                Format(QStringLiteral("Não é possível incluir item para na cotação. Produto não cadastrado: %s"), {produto}));
        if (!produtos.ControlaEstoque())
            throw ERecNotFoundError(Format(QStringLiteral("O item informado não pode ser adicionado à cotação, pois não é "
                                                          "uma mercadoria. Código do produto: %s"),
                                           {produto}));
        if (!cdsItens.Locate(QStringLiteral("acodproduto"), produto))
            cdsItens.Append();
        else
            cdsItens.Edit();
        // Assigning the code runs CarregarProduto, which fills in the description, unit and stock
        // and also sets a quantity.
        cdsItens.FieldByName(QStringLiteral("acodproduto")).SetAsString(produto);
        cdsItens.FieldByName(QStringLiteral("solicitador")).SetAsString(solicitador);
        cdsItens.FieldByName(QStringLiteral("aobservacao")).SetAsString(observacao);
        // Set after the product for that reason: the quantity asked for by the caller replaces the
        // one taken from the requests.
        cdsItens.FieldByName(QStringLiteral("qtde")).SetAsFloat(qtde);
        // The post applies the same checks as an item typed by hand and then adds the automatic
        // suppliers.
        cdsItens.Post();
        if (ApplyUpdates() != 0)
            Abort();
        // The quotation written, new or not, stays current for the caller.
        const int codigo = NumeroDaCotacao(cdsDados.FieldByName(QStringLiteral("row_id")).Value());
        OpenByCodigo(codigo);
    } catch (const EAbort&) {
        // An abort carries no text, so the reason kept by the reconcile handler is raised as a
        // normal exception. Without such a reason the abort itself goes on.
        const QString erro = ultimoErro_;
        CancelUpdates();
        if (erro.isEmpty())
            throw;
        throw Exception(erro);
    } catch (...) {
        // Other errors keep their type; the pending rows are dropped first, so a later save does
        // not send them.
        CancelUpdates();
        throw;
    }
}
