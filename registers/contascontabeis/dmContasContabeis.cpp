/*
 * Maintains the chart of accounts in CONTAS_CONTABEIS and finds or creates the accounts that
 * belong to single clients and suppliers. Rows can be edited directly in qryDados or through the
 * client dataset cdsDados, which is fed by dspDados; each route has its own place where a missing
 * ROW_ID is filled in, and both share the check that refuses deletes. Reference accounts are
 * looked up by their CICC code through a cache common to the whole program, and the accounts of
 * persons are built beneath them.
 */
#include "registers/contascontabeis/dmContasContabeis.h"

#include <map>

#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"

namespace {

// What the cache keeps of a reference account: its key, used as the parent of new accounts, and
// its code, used as the prefix of theirs.
struct TContaCICC {
    int Id = 0;
    QString Codigo;
};

// Reference code -> account, for the whole run: the chart's reference accounts do not move while
// the program runs, so each code is read once.
std::map<QString, TContaCICC>& CacheCICC()
{
    // A function-local static is created on first use and shared by all instances of the module.
    static std::map<QString, TContaCICC> cache;
    return cache;
}

// Returns a reference into the cache. Later insertions leave it valid, as std::map does not move
// its elements, but ClearCICCCache destroys the element, so callers copy what they need instead of
// holding on to it.
const TContaCICC& LookupCICC(const QString& cicc)
{
    auto& cache = CacheCICC();
    if (auto found = cache.find(cicc); found != cache.end())
        return found->second;
    TIBSQL query(Connection().GetDatabase(), Connection().GetTransaction());
    query.SetSQL(QStringLiteral("select row_id, codigo from contas_contabeis where codigo_cicc = :codigo_cicc"));
    query.ParamByName(QStringLiteral("codigo_cicc")).SetAsString(cicc.trimmed());
    query.ExecQuery();
    // A code that is not found throws before anything is cached, so the next call asks the
    // database again and succeeds once the chart has been updated.
    if (query.Eof())
        throw ERecNotFoundError(Format(QStringLiteral("Conta correspondente ao CICC %s não foi localizada. Por "
                                                      "favor atualize o plano de contas e tente novamente"),
                                       {cicc}));
    TContaCICC conta{query.Fields()[0].AsInteger(), query.Fields()[1].AsTrimString()};
    query.Close();
    return cache.emplace(cicc, conta).first->second;
}

// The person's account under the reference account, inserted when the chart lacks it.
int GetContaPessoa(TIBDatabase* database, TIBTransaction* transaction, const QString& cicc, int codigo,
                   const QString& prefixoNome, const QString& tipo)
{
    const TContaCICC mae = LookupCICC(cicc);
    // The person's number is padded to seven digits below the parent's code: parent "1.1.2" and
    // number 45 give "1.1.2.0000045". This text is the only thing the search below goes by, so
    // changing the pattern would create second accounts for persons who already have one.
    const QString codigoConta = Format(QStringLiteral("%s.%.7d"), {mae.Codigo, codigo});

    // Searches in the caller's transaction, so an account inserted earlier in it and not yet
    // committed is found instead of being inserted again.
    TIBSQL find(database, transaction);
    find.SetSQL(QStringLiteral("select row_id from CONTAS_CONTABEIS where codigo = :codigo"));
    find.ParamByName(QStringLiteral("codigo")).SetAsString(codigoConta);
    find.ExecQuery();
    if (!find.Eof()) {
        const int rowId = find.Fields()[0].AsInteger();
        find.Close();
        return rowId;
    }
    find.Close();

    TIBSQL insert(database, transaction);
    // ROW_ID is not among the columns; the number the database gives the row comes back through
    // "returning". The account is written with both sistema and invisivel set to 'T'.
    insert.SetSQL(QStringLiteral(
        "insert into CONTAS_CONTABEIS (codigo, nome, dt_abertura, tipo, classificacao, conta_mae_id, sistema, "
        "invisivel) values (:codigo, :nome, current_date, :tipo, 'A', :conta_mae_id, 'T', 'T') returning row_id"));
    insert.ParamByName(QStringLiteral("codigo")).SetAsString(codigoConta);
    // The prefix becomes part of the format string, so it must not contain a percent sign. "C-"
    // with 45 gives the name "C-0000045".
    insert.ParamByName(QStringLiteral("nome")).SetAsString(Format(prefixoNome + QStringLiteral("%.7d"), {codigo}));
    insert.ParamByName(QStringLiteral("tipo")).SetAsString(tipo);
    insert.ParamByName(QStringLiteral("conta_mae_id")).SetAsInteger(mae.Id);
    insert.ExecQuery();
    const int rowId = insert.Fields()[0].AsInteger();
    insert.Close();
    return rowId;
}

}  // namespace

TContasContabeis::TContasContabeis(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TDataSetBizObj(owner, database, transaction)
{
    qryDados.SelectFields = QStringLiteral("*");
    qryDados.Table = QStringLiteral("CONTAS_CONTABEIS");
    qryDados.BuildSQL();
    // The key is written too, so a row inserted here keeps the ROW_ID it was given.
    IBUpdateSQL1.InsertSQL = QStringLiteral(
        "insert into CONTAS_CONTABEIS (ROW_ID, CLASSIFICACAO, CODIGO, CONTA_MAE_ID, DT_ABERTURA, NOME, TIPO, "
        "CODIGO_CICC) values (:ROW_ID, :CLASSIFICACAO, :CODIGO, :CONTA_MAE_ID, :DT_ABERTURA, :NOME, :TIPO, "
        ":CODIGO_CICC)");
    // ROW_ID is not changed by an update; it only locates the row through its old value.
    IBUpdateSQL1.ModifySQL = QStringLiteral(
        "update CONTAS_CONTABEIS set CLASSIFICACAO = :CLASSIFICACAO, CODIGO = :CODIGO, CONTA_MAE_ID = "
        ":CONTA_MAE_ID, DT_ABERTURA = :DT_ABERTURA, NOME = :NOME, TIPO = :TIPO, CODIGO_CICC = :CODIGO_CICC "
        "where ROW_ID = :OLD_ROW_ID");
    IBUpdateSQL1.DeleteSQL = QStringLiteral("delete from CONTAS_CONTABEIS where ROW_ID = :OLD_ROW_ID");
    IBUpdateSQL1.RefreshSQL = QStringLiteral(
        "select ROW_ID, CODIGO, NOME, DT_ABERTURA, TIPO, CLASSIFICACAO, CONTA_MAE_ID, UID from CONTAS_CONTABEIS "
        "where ROW_ID = :ROW_ID");
    // These two handlers cover edits made directly in qryDados; the client dataset gets its own
    // checks further down.
    qryDados.BeforeDelete = [this](TDataSet& dataSet) { qryDadosBeforeDelete(dataSet); };
    qryDados.BeforePost = [this](TDataSet& dataSet) { qryDadosBeforePost(dataSet); };

    // Updates and deletes look for the row by its key alone, so a change someone else made to
    // another column does not make them fail. It relies on ROW_ID being flagged as the key in
    // dspDadosBeforeUpdateRecord.
    dspDados.UpdateMode = TUpdateMode::upWhereKeyOnly;
    dspDados.OnGetTableName = [](TDataSetProvider&, TDataSet&, QString& tableName) {
        tableName = QStringLiteral("CONTAS_CONTABEIS");
    };
    cdsDados.Name = QStringLiteral("cdsDados");
    cdsDados.SetProvider(&dspDados);
    cdsDados.AfterOpen = [](TDataSet& dataSet) {
        // Lets a new row be posted in memory while ROW_ID is still blank; the number is assigned
        // when the updates are applied.
        for (int i = 0; i < dataSet.FieldCount(); ++i)
            dataSet.Field(i).Required = false;
    };
    // A delete in the client dataset happens in memory first. Checking here refuses it at once,
    // rather than when the updates are sent to the database.
    cdsDados.BeforeDelete = [this](TDataSet& dataSet) {
        CheckCanDelete(dataSet.FieldByName(QStringLiteral("ROW_ID")));
    };
}

TContasContabeis::~TContasContabeis()
{
    cdsDados.Close();
}

// The key here is the account's CODIGO, whereas Exists and the HasContasFilhas and HasLancamentos
// overloads take a ROW_ID; the two must not be mixed up.
bool TContasContabeis::OpenByKey(const QVariant& codigo)
{
    qryDados.Close();
    qryDados.Where = {QStringLiteral("CODIGO = :CODIGO")};
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("CODIGO")).SetAsVariant(codigo);
    qryDados.Open();
    return !IsEmpty();
}

// Both arguments are ignored: the whole chart is opened, without filter and without a defined
// order.
bool TContasContabeis::OpenAll(const QString&, int)
{
    qryDados.Close();
    qryDados.Where.clear();
    qryDados.OrderBy.clear();
    qryDados.BuildSQL();
    qryDados.Open();
    return !IsEmpty();
}

bool TContasContabeis::Exists(const QVariant& rowId)
{
    TIBSQL query(Connection().GetDatabase(), Connection().GetTransaction());
    query.SetSQL(QStringLiteral("select count(*) from CONTAS_CONTABEIS where row_id = :row_id"));
    query.ParamByName(QStringLiteral("row_id")).SetAsVariant(rowId);
    query.ExecQuery();
    const bool found = query.Fields()[0].AsInteger() > 0;
    query.Close();
    return found;
}

void TContasContabeis::qryDadosAfterOpen(TDataSet& dataSet)
{
    // With Required off, a blank field is not rejected by the dataset itself; the constraints of
    // the table still apply.
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        dataSet.Field(i).Required = false;
}

int TContasContabeis::GetRowId()
{
    return FieldByName(QStringLiteral("ROW_ID")).AsInteger();
}

bool TContasContabeis::HasContasFilhas()
{
    // Without a current row there is no key to ask about, so the answer is false and no query
    // runs.
    if (IsEmpty())
        return false;
    return HasContasFilhas(FieldByName(QStringLiteral("ROW_ID")).Value());
}

bool TContasContabeis::HasLancamentos()
{
    return HasLancamentos(FieldByName(QStringLiteral("ROW_ID")).Value());
}

bool TContasContabeis::HasContasFilhas(const QVariant& rowId)
{
    TIBSQL query(Database(), Transaction());
    // Asks for one constant from at most one row: only existence matters, so the search can stop
    // at the first child. It runs in the module's transaction and so also sees children not
    // committed yet.
    query.SetSQL(QStringLiteral("select first 1 1 from CONTAS_CONTABEIS where conta_mae_id = :row_id"));
    query.ParamByName(QStringLiteral("row_id")).SetAsVariant(rowId);
    query.ExecQuery();
    const bool found = !query.Eof();
    query.Close();
    return found;
}

bool TContasContabeis::HasLancamentos(const QVariant& rowId)
{
    TIBSQL query(Database(), Transaction());
    // An entry names one account on the debit side and one on the credit side, and either use
    // counts. The parameter appears twice in the text but is set once.
    query.SetSQL(QStringLiteral(
        "select first 1 1 from CONTAS_CONTABEIS_LANC where conta_deb_id = :row_id or conta_cred_id = :row_id"));
    query.ParamByName(QStringLiteral("row_id")).SetAsVariant(rowId);
    query.ExecQuery();
    const bool found = !query.Eof();
    query.Close();
    return found;
}

int TContasContabeis::GetIdByCICC(const QString& cicc)
{
    return LookupCICC(cicc).Id;
}

QString TContasContabeis::GetCodigoByCICC(const QString& cicc)
{
    return LookupCICC(cicc).Codigo;
}

// Call this when the reference accounts may have changed, for instance after the chart is updated;
// until then the lookups keep answering with the ids and codes read first.
void TContasContabeis::ClearCICCCache()
{
    CacheCICC().clear();
}

int TContasContabeis::GetContaCliente(TIBDatabase* database, TIBTransaction* transaction, int codCliente)
{
    // The letters differ in meaning: "C-" is the name prefix of clients, while "D" is the
    // account's tipo. Client 45 gets the name "C-0000045" and tipo 'D'.
    return GetContaPessoa(database, transaction, kCICCClientes, codCliente, QStringLiteral("C-"),
                          QStringLiteral("D"));
}

int TContasContabeis::GetContaFornecedor(TIBDatabase* database, TIBTransaction* transaction, int codFornecedor)
{
    // Mirrors the client case under the suppliers' reference account: prefix "F-" and tipo 'C'.
    return GetContaPessoa(database, transaction, kCICCFornecedores, codFornecedor, QStringLiteral("F-"),
                          QStringLiteral("C"));
}

// Shared by the delete handlers of both datasets. It reports by throwing, which stops the delete
// before it happens; child accounts are tested first, so an account with both children and entries
// gives the message about children.
void TContasContabeis::CheckCanDelete(const TField& rowId)
{
    if (HasContasFilhas(rowId.Value()))
        throw EOperacaoInvalida(QStringLiteral("Não será possível exluir. Há contas filhas desta conta"));
    if (HasLancamentos(rowId.Value()))
        throw EOperacaoInvalida(QStringLiteral("Não é possível exluir. Há lançamentos feitos para esta conta"));
}

void TContasContabeis::qryDadosBeforeDelete(TDataSet& dataSet)
{
    CheckCanDelete(dataSet.FieldByName(QStringLiteral("ROW_ID")));
}

void TContasContabeis::qryDadosBeforePost(TDataSet& dataSet)
{
    TField& rowId = dataSet.FieldByName(QStringLiteral("ROW_ID"));
    // A ROW_ID that was already given is kept; only a new row without one draws a number.
    if (dataSet.State() != TDataSetState::dsInsert || !rowId.IsNull())
        return;
    TIBSQL query(Database(), Transaction());
    query.SetSQL(QStringLiteral("select gen_id(GEN_CONTAS_CTB_ID, 1) from rdb$database"));
    query.ExecQuery();
    rowId.SetAsInteger(query.Fields()[0].AsInteger());
    query.Close();
}

void TContasContabeis::dspDadosBeforeUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind,
                                                  bool& applied)
{
    TDataSetBizObj::dspDadosBeforeUpdateRecord(source, delta, kind, applied);
    TField& rowId = delta.FieldByName(QStringLiteral("ROW_ID"));
    // Marks ROW_ID as the key for the provider's where clause and lets it be written, so that an
    // insert carries the number assigned below.
    rowId.ProviderFlags = pfInUpdate | pfInWhere | pfInKey;
    // Rows from the client dataset get their number here, from the same generator as
    // qryDadosBeforePost, so the two routes cannot give out the same key. NewValue is the pending
    // value in the delta, the one about to be written.
    if (kind == TUpdateKind::ukInsert && VarIsClear(rowId.NewValue()))
        rowId.SetNewValue(Connection().GenID(QStringLiteral("GEN_CONTAS_CTB_ID"), 1));
}
