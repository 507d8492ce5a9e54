/*
 * Keeps the current accounts of CONTAS and their movements in HISTORICOCONTAS. Two routes run side
 * by side: the inherited dataset qryDados, filled by the Open methods and saved through the
 * statements in IBUpdateSQL1, and direct TIBSQL statements for lookups, new accounts and
 * movements. The getters read the dataset's current row, so an account has to be open first. The
 * dataset and CreateConta work on the module's own database and transaction, while Exists and the
 * movement methods use the shared Connection; when the two differ, neither sees the other's
 * uncommitted rows.
 */
#include "registers/contas/dmContas.h"

#include <QStringList>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/text/DataSetUtils.h"
#include "platform/ib/IBError.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Variants.h"
#include "shell/controls/kwDialogs.h"

namespace {

// SQLCODE values of the database, compared in DeleteErrorText to choose a message.
constexpr int kForeignKeyViolation = -530;
constexpr int kUniqueKeyViolation = -803;

// The flag columns hold the letters T and F; this is the writing side and IsTrue the reading side.
QString Flag(bool value)
{
    return value ? QStringLiteral("T") : QStringLiteral("F");
}

bool IsTrue(const TField& field)
{
    // Only an exact "T" is true; any other content counts as false.
    return field.AsString() == QStringLiteral("T");
}

QString DeleteErrorText(const Exception& error)
{
    // Only a database error carries an SQLCODE. Other exceptions, and database errors with other
    // codes, keep their own message.
    if (const auto* database = dynamic_cast<const EIBError*>(&error)) {
        if (database->SQLCode() == kUniqueKeyViolation)
            return QStringLiteral("Há um outro registro com o mesmo código");
        if (database->SQLCode() == kForeignKeyViolation)
            return QStringLiteral("Não é possível excluir este registro. Ele está sendo usado em outras tabelas");
    }
    return error.Message();
}

}  // namespace

TContas::TContas(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TDataSetBizObj(owner, database, transaction)
{
    qryDados.SelectFields = QStringLiteral("*");
    qryDados.Table = QStringLiteral("CONTAS");
    qryDados.OrderBy = QStringLiteral("NOME");
    qryDados.BuildSQL();
    // SALDO is left out here and in the update below, so posting an edited row cannot overwrite
    // the balance kept by the database. RefreshSQL does read it, which brings the current balance
    // back into the row.
    IBUpdateSQL1.InsertSQL = QStringLiteral(
        "insert into CONTAS (ID, NOME, NUMERO, SALDOINICIAL, DATACRIACAO, DATA_ULT_MOV, TIPO, PERMITE_SALDO_NEGAT, "
        "CLIENTE_ID, LIMITE, CHECK_LIMITE, FORNECEDOR_ID, BLOQUEADA, MOTIVO, ACODEMPRESA, GRUPO_ID) values (:ID, "
        ":NOME, :NUMERO, :SALDOINICIAL, :DATACRIACAO, :DATA_ULT_MOV, :TIPO, :PERMITE_SALDO_NEGAT, :CLIENTE_ID, "
        ":LIMITE, :CHECK_LIMITE, :FORNECEDOR_ID, :BLOQUEADA, :MOTIVO, :ACODEMPRESA, :GRUPO_ID)");
    // The row is found by OLD_ID, the key it had before the edit, because ID itself is among the
    // columns being set.
    IBUpdateSQL1.ModifySQL = QStringLiteral(
        "update CONTAS set ID = :ID, NOME = :NOME, NUMERO = :NUMERO, SALDOINICIAL = :SALDOINICIAL, "
        "DATACRIACAO = :DATACRIACAO, DATA_ULT_MOV = :DATA_ULT_MOV, TIPO = :TIPO, "
        "PERMITE_SALDO_NEGAT = :PERMITE_SALDO_NEGAT, CLIENTE_ID = :CLIENTE_ID, LIMITE = :LIMITE, "
        "CHECK_LIMITE = :CHECK_LIMITE, FORNECEDOR_ID = :FORNECEDOR_ID, BLOQUEADA = :BLOQUEADA, MOTIVO = :MOTIVO, "
        "ACODEMPRESA = :ACODEMPRESA, GRUPO_ID = :GRUPO_ID where ID = :OLD_ID");
    IBUpdateSQL1.DeleteSQL = QStringLiteral("delete from CONTAS where ID = :OLD_ID");
    IBUpdateSQL1.RefreshSQL = QStringLiteral(
        "select ID, NOME, NUMERO, SALDO, SALDOINICIAL, DATACRIACAO, DATA_ULT_MOV, TIPO, PERMITE_SALDO_NEGAT, "
        "CLIENTE_ID, LIMITE, CHECK_LIMITE, FORNECEDOR_ID, BLOQUEADA, MOTIVO, ACODEMPRESA, GRUPO_ID, SINAL "
        "from CONTAS where ID = :ID");
    qryDados.BeforePost = [this](TDataSet& dataSet) { qryDadosBeforePost(dataSet); };

    // The movements are read on the shared connection whatever pair the module works on.
    qryMovimentos.Name = QStringLiteral("qryMovimentos");
    qryMovimentos.SetDatabase(Connection().GetDatabase());
    qryMovimentos.SetTransaction(Connection().GetTransaction());
    qryMovimentos.SetSQL(QStringLiteral(
        "select DATAHORA, DESCRICAO, VALOR, SALDO, OPERACAO, ENTRADAS, SAIDAS "
        "from SP_GET_MOV_CONTAS(:CONTA_ID, :INICIO, :FIM)"));
    qryMovimentos.AfterOpen = [this](TDataSet& dataSet) { qryMovimentosAfterOpen(dataSet); };

    // Leaves the dataset open but without an account, so its fields exist before the first real
    // Open call.
    OpenByKey(-1);
}

TContas::~TContas()
{
    // The handler captures this object, and qryMovimentos is a member that outlives the destructor
    // body, so the link is cut before closing.
    qryMovimentos.AfterOpen = nullptr;
    qryMovimentos.Close();
}

bool TContas::OpenByKey(const QVariant& key)
{
    // The test comes before Close, which is how a Null key leaves the open account untouched.
    if (VarIsClear(key))
        return false;
    qryDados.Close();
    qryDados.Where = {QStringLiteral("ID = :ID")};
    // The order matters: the condition goes into the SQL text first, and only then is there an ID
    // parameter to fill. OrderBy is not reset here, so the ordering of an earlier OpenAll stays in
    // force.
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("ID")).SetAsVariant(key);
    qryDados.Open();
    return !IsEmpty();
}

bool TContas::OpenByCliente(const QVariant& clienteId)
{
    // Unlike OpenByKey, a missing client is treated as a programming error and throws instead of
    // answering false.
    if (VarIsClear(clienteId))
        throw EAssertionFailed(QStringLiteral("O código do cliente não pode ser NULL"));
    qryDados.Close();
    qryDados.Where = {QStringLiteral("CLIENTE_ID = :CLIENTE_ID")};
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("CLIENTE_ID")).SetAsVariant(clienteId);
    qryDados.Open();
    // A client may own several accounts; which one comes first depends on the OrderBy in force,
    // NOME unless OpenAll has replaced it.
    return !IsEmpty();
}

bool TContas::OpenAll(const QString& orderBy, int flags)
{
    qryDados.Close();
    qryDados.Where.clear();
    // -1 has to be singled out before the bits are tested: all its bits are set, fSemTitular too,
    // so it would otherwise hide the accounts that have a holder. 7 is the three kinds together (1
    // + 2 + 4) and needs no filter either.
    if (flags != -1 && flags != 7) {
        // This bit limits the holder, not the kind, and combines with the others: flags 10 (8 + 2)
        // keeps the 'D' accounts without client and supplier, while 8 alone keeps such accounts of
        // any kind.
        if (flags & fSemTitular)
            qryDados.Where << QStringLiteral("CLIENTE_ID is null and FORNECEDOR_ID is null");
        QStringList tipos;
        if (flags & fDebito)
            tipos << QStringLiteral("'D'");
        if (flags & fCredito)
            tipos << QStringLiteral("'C'");
        if (flags & fGrupo)
            tipos << QStringLiteral("'G'");
        // With no kind bit set the condition is skipped, since an empty "TIPO in ()" is not valid
        // SQL.
        if (!tipos.isEmpty())
            qryDados.Where << QStringLiteral("TIPO in (%1)").arg(tipos.join(QStringLiteral(", ")));
    }
    // Added outside the block above so that the company restriction holds for any flags value.
    qryDados.Where << QStringLiteral("ACODEMPRESA = :ACODEMPRESA");
    qryDados.OrderBy = orderBy;
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("ACODEMPRESA")).SetAsString(GetCodEmpresaAtualText());
    qryDados.Open();
    return !IsEmpty();
}

bool TContas::Exists(const QVariant& key)
{
    TIBSQL query(Connection().GetDatabase(), Connection().GetTransaction());
    query.SetSQL(QStringLiteral("select count(*) from CONTAS where ID = :ID"));
    query.ParamByName(QStringLiteral("ID")).SetAsVariant(key);
    query.ExecQuery();
    // count(*) returns one row even when nothing matches, so the field can be read without testing
    // Eof.
    const bool found = query.Fields()[0].AsInteger() > 0;
    query.Close();
    return found;
}

int TContas::GetId() { return FieldByName(QStringLiteral("ID")).AsInteger(); }
QString TContas::GetNome() { return FieldByName(QStringLiteral("NOME")).AsString(); }
QString TContas::GetNumero() { return FieldByName(QStringLiteral("NUMERO")).AsString(); }
double TContas::GetLimite() { return FieldByName(QStringLiteral("LIMITE")).AsFloat(); }
double TContas::GetSaldo() { return FieldByName(QStringLiteral("SALDO")).AsFloat(); }
bool TContas::GetBloqueada() { return IsTrue(FieldByName(QStringLiteral("BLOQUEADA"))); }
QString TContas::GetMotivo() { return FieldByName(QStringLiteral("MOTIVO")).AsString(); }

bool TContas::GetCheckLimite()
{
    return IsTrue(FieldByName(QStringLiteral("CHECK_LIMITE"))) && VerificaLimite;
}

int TContas::GetVinculo()
{
    // The client is tested first, so a row with both holders filled in counts as a client's.
    if (!FieldByName(QStringLiteral("CLIENTE_ID")).IsNull())
        return 1;
    if (!FieldByName(QStringLiteral("FORNECEDOR_ID")).IsNull())
        return 2;
    return 0;
}

void TContas::LinkFornecedor(int codFornecedor)
{
    // Needs an open account. Once the link is posted GetVinculo answers 2, so a second call is
    // refused as well.
    if (GetVinculo() != 0)
        throw Exception(QStringLiteral("Esta conta já está vinculada"));
    Edit();
    FieldByName(QStringLiteral("Fornecedor_ID")).SetAsInteger(codFornecedor);
    GetDataSet().Post();
}

// Writes the row with its own statement rather than through the dataset, because the dataset's
// insert leaves SALDO out and a new account must start with a balance. Afterwards the dataset
// shows the new account in place of whatever was open. Nothing is committed here.
void TContas::CreateConta(const QString& nome, const QString& numero, const QDate& data, double saldoInicial,
                          bool permiteSaldoNegativo, bool tipoD, double limite, bool checkLimite,
                          const QVariant& grupoId)
{
    // A name made only of spaces is refused too, before any statement reaches the database.
    if (nome.trimmed().isEmpty())
        throw EContaError(QStringLiteral("Nome de Conta inválido"));
    TIBSQL insert(Database(), Transaction());
    // SALDOINICIAL and DATA each appear twice: an opening balance of 100.00 also becomes the
    // current SALDO, and the creation date also becomes the date of the last movement. The key
    // comes from the generator inside the statement, and "returning" hands it back.
    insert.SetSQL(QStringLiteral(
        "insert into CONTAS (ID, NOME, NUMERO, SALDOINICIAL, SALDO, DATACRIACAO, DATA_ULT_MOV, TIPO, "
        "PERMITE_SALDO_NEGAT, LIMITE, CHECK_LIMITE, BLOQUEADA, ACODEMPRESA, GRUPO_ID) values "
        "(gen_id(CONTASIDGEN, 1), :NOME, :NUMERO, :SALDOINICIAL, :SALDOINICIAL, :DATA, :DATA, :TIPO, "
        ":PERMITE_SALDO_NEGAT, :LIMITE, :CHECK_LIMITE, 'F', :ACODEMPRESA, :GRUPO_ID) returning ID"));
    insert.ParamByName(QStringLiteral("NOME")).SetAsString(nome);
    insert.ParamByName(QStringLiteral("NUMERO")).SetAsString(numero);
    insert.ParamByName(QStringLiteral("SALDOINICIAL")).SetAsCurrency(saldoInicial);
    insert.ParamByName(QStringLiteral("DATA")).SetAsDate(data);
    insert.ParamByName(QStringLiteral("TIPO")).SetAsString(tipoD ? QStringLiteral("D") : QStringLiteral("C"));
    insert.ParamByName(QStringLiteral("PERMITE_SALDO_NEGAT")).SetAsString(Flag(permiteSaldoNegativo));
    insert.ParamByName(QStringLiteral("LIMITE")).SetAsCurrency(limite);
    insert.ParamByName(QStringLiteral("CHECK_LIMITE")).SetAsString(Flag(checkLimite));
    insert.ParamByName(QStringLiteral("ACODEMPRESA")).SetAsString(GetCodEmpresaAtualText());
    // An empty variant is turned into an explicit Null, which stores the account without a group.
    insert.ParamByName(QStringLiteral("GRUPO_ID")).SetAsVariant(VarIsClear(grupoId) ? VarNull() : grupoId);
    insert.ExecQuery();
    const int id = insert.Fields()[0].AsInteger();
    insert.Close();
    // Reads the row back in the same transaction, so it is found although it is not committed yet.
    OpenByKey(id);
}

QDateTime TContas::GetDataUltimoMovimento(int contaId)
{
    TIBSQL query(Connection().GetDatabase(), Connection().GetTransaction());
    query.SetSQL(QStringLiteral("SELECT MAX(DATAHORA) FROM HISTORICOCONTAS WHERE CONTA_ID = :CONTA_ID"));
    query.ParamByName(QStringLiteral("CONTA_ID")).SetAsInteger(contaId);
    query.ExecQuery();
    // MAX over no rows still gives one row, holding Null; an account without movements therefore
    // answers with an invalid QDateTime, which callers must test for.
    const QDateTime ultimo = query.Fields()[0].IsNull() ? QDateTime() : query.Fields()[0].AsDateTime();
    query.Close();
    return ultimo;
}

// Adds only the history row, under the current company, and does not touch CONTAS.SALDO. The
// caller fills in the date, the user and the operation letter, and has to commit the shared
// transaction.
void TContas::InsertMovimento(const TMovimentoConta& movimento)
{
    TIBSQL insert(Connection().GetDatabase(), Connection().GetTransaction());
    insert.SetSQL(QStringLiteral(
        "insert into HISTORICOCONTAS (acodempresa, conta_id, contrapartida, datahora, descricao, valor, operacao, "
        "acodusuario, acodcategoria, formapgto) values (:acodempresa, :conta_id, :contrapartida, :datahora, "
        ":descricao, :valor, :operacao, :acodusuario, :acodcategoria, :formapgto)"));
    insert.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    insert.ParamByName(QStringLiteral("conta_id")).SetAsInteger(movimento.ContaId);
    insert.ParamByName(QStringLiteral("contrapartida")).SetAsVariant(movimento.Contrapartida);
    insert.ParamByName(QStringLiteral("datahora")).SetAsDateTime(movimento.DataHora);
    insert.ParamByName(QStringLiteral("descricao")).SetAsString(movimento.Descricao);
    insert.ParamByName(QStringLiteral("valor")).SetAsCurrency(movimento.Valor);
    insert.ParamByName(QStringLiteral("operacao")).SetAsString(movimento.Operacao);
    insert.ParamByName(QStringLiteral("acodusuario")).SetAsVariant(movimento.CodUsuario);
    insert.ParamByName(QStringLiteral("acodcategoria")).SetAsVariant(movimento.CodCategoria);
    insert.ParamByName(QStringLiteral("formapgto")).SetAsVariant(movimento.FormaPgto);
    insert.ExecQuery();
}

double TContas::GetSaldoAnterior(int contaId, const QDateTime& data)
{
    TIBSQL query(Connection().GetDatabase(), Connection().GetTransaction());
    query.SetSQL(QStringLiteral("select SALDO from SP_GET_SALDO_ANT(:CONTA_ID, :DATA)"));
    query.ParamByName(QStringLiteral("CONTA_ID")).SetAsInteger(contaId);
    query.ParamByName(QStringLiteral("DATA")).SetAsDateTime(data);
    query.ExecQuery();
    // The procedure may return no row at all, so the end is tested here, and the balance is then
    // taken as zero.
    const double saldo = query.Eof() ? 0.0 : query.Fields()[0].AsCurrency();
    query.Close();
    return saldo;
}

bool TContas::OpenMovimentos(int contaId, const QDateTime& inicio, const QDateTime& fim)
{
    // The query is closed first so that the new account and period take effect with the Open
    // below.
    qryMovimentos.Close();
    qryMovimentos.ParamByName(QStringLiteral("CONTA_ID")).SetAsInteger(contaId);
    qryMovimentos.ParamByName(QStringLiteral("INICIO")).SetAsDateTime(inicio);
    qryMovimentos.ParamByName(QStringLiteral("FIM")).SetAsDateTime(fim);
    qryMovimentos.Open();
    return !qryMovimentos.IsEmpty();
}

void TContas::qryMovimentosAfterOpen(TDataSet& dataSet)
{
    // These names must stay among the columns selected in the constructor. The format changes only
    // how the amounts are displayed, not their values.
    for (const char* name : {"VALOR", "SALDO", "ENTRADAS", "SAIDAS"})
        dataSet.FieldByName(QLatin1String(name)).DisplayFormat = QStringLiteral("##,###,##0.00");
}

void TContas::qryDadosBeforePost(TDataSet& dataSet)
{
    // Only a new row without a key gets a number; edits, and inserts that already carry an ID,
    // pass unchanged.
    if (dataSet.State() != TDataSetState::dsInsert || !dataSet.FieldByName(QStringLiteral("ID")).IsNull())
        return;
    TIBSQL query(Database(), Transaction());
    // Uses the same generator as CreateConta, so keys from the two routes cannot collide.
    // rdb$database is the system table with a single row, which makes gen_id advance once.
    // Generators ignore rollbacks, so gaps in the numbers are normal.
    query.SetSQL(QStringLiteral("select gen_id(CONTASIDGEN, 1) from rdb$database"));
    query.ExecQuery();
    dataSet.FieldByName(QStringLiteral("ID")).SetAsInteger(query.Fields()[0].AsInteger());
    query.Close();
}

// A refused delete puts the row back and warns; the error still reaches the caller, so that
// nobody commits a delete that did not happen.
void TContas::qryDadosAfterDelete(TDataSet& dataSet)
{
    try {
        TDataSetBizObj::qryDadosAfterDelete(dataSet);
    } catch (const Exception& error) {
        // The pending delete is undone before the message appears, so the row is back in place
        // while the user reads it.
        CancelUpdates();
        ShowWarning(DeleteErrorText(error));
        throw;
    }
}
