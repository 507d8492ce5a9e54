/*
 * Reads and edits rows of CIDADE and answers whether a city belongs to a state. The open methods
 * share OpenWhere, which closes the query and rebuilds its SQL; the caller then binds its
 * parameters, if it has some, and opens. The two static checks leave an already opened instance
 * alone: CheckMunicipioUF looks the code up through a temporary object and throws on a mismatch,
 * while CidadePertenceUF runs one joined count on the connection's transaction and returns a bool.
 */
#include "registers/lugares/dmCidades.h"

#include "core/connection/Connection.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "core/errors/Errors.h"
#include "platform/rtl/Variants.h"

TCidades::TCidades(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TCodDescBizObj(owner, database, transaction)
{
    CodeFieldName = QStringLiteral("id");
    qryDados.Table = QStringLiteral("cidade");
    qryDados.BuildSQL();
    IBUpdateSQL1.InsertSQL = QStringLiteral(
        "insert into CIDADE (ID, CIDADE_COD_IBGE, CIDADE_DESCRICAO, UF_COD_IBGE) values "
        "(:ID, :CIDADE_COD_IBGE, :CIDADE_DESCRICAO, :UF_COD_IBGE)");
    // The where clause goes by OLD_ID, the key as it was before the edit, so a row whose ID itself
    // was changed is still found.
    IBUpdateSQL1.ModifySQL = QStringLiteral(
        "update CIDADE set ID = :ID, CIDADE_COD_IBGE = :CIDADE_COD_IBGE, CIDADE_DESCRICAO = :CIDADE_DESCRICAO, "
        "UF_COD_IBGE = :UF_COD_IBGE where ID = :OLD_ID");
    IBUpdateSQL1.DeleteSQL = QStringLiteral("delete from CIDADE where ID = :OLD_ID");
    IBUpdateSQL1.RefreshSQL = QStringLiteral("select * from CIDADE where ID = :ID");
    qryDados.BeforePost = [this](TDataSet& dataSet) { qryDadosBeforePost(dataSet); };
}

void TCidades::qryDadosAfterOpen(TDataSet& dataSet)
{
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        dataSet.Field(i).Required = false;
}

// Leaves the query closed with fresh SQL, because parameters can be bound only once the SQL names
// them. The result is always true and says nothing about rows; callers test IsEmpty after Open.
bool TCidades::OpenWhere(const QString& condition, const QString& orderBy)
{
    qryDados.Close();
    qryDados.Where.clear();
    if (!condition.isEmpty())
        qryDados.Where << condition;
    qryDados.OrderBy = orderBy;
    qryDados.BuildSQL();
    qryDados.CachedUpdates = true;
    return true;
}

bool TCidades::OpenByKey(const QVariant& key)
{
    // Null, empty and all-space keys take the "is null" form, which has no parameter to bind. Text
    // that is not a number becomes 0 through toInt and so looks for ID 0.
    const bool blank = VarIsClear(key) || key.toString().trimmed().isEmpty();
    OpenWhere(blank ? QStringLiteral("ID is null") : QStringLiteral("ID = :ID"));
    if (!blank)
        qryDados.ParamByName(QStringLiteral("ID")).SetAsInteger(key.toInt());
    qryDados.Open();
    return !IsEmpty();
}

bool TCidades::OpenAll(const QString& orderBy, int)
{
    OpenWhere(QString(), orderBy);
    // Overrides the cached mode OpenWhere has just set, so this has to stay after that call.
    qryDados.CachedUpdates = false;
    qryDados.Open();
    return !IsEmpty();
}

bool TCidades::Exists(const QVariant& key)
{
    // Uses qryFind, not qryDados, so the record open for editing keeps its place.
    qryFind.Close();
    qryFind.SetSQL(QStringLiteral("select count(*) from cidade where id = :id"));
    qryFind.ParamByName(QStringLiteral("id")).SetAsInteger(key.toInt());
    qryFind.Open();
    const bool found = qryFind.Field(0).AsInteger() > 0;
    qryFind.Close();
    return found;
}

QString TCidades::GetDescricao() { return FieldByName(QStringLiteral("CIDADE_DESCRICAO")).AsString(); }
void TCidades::SetDescricao(const QString& value) { FieldByName(QStringLiteral("CIDADE_DESCRICAO")).SetAsString(value); }

bool TCidades::OpenByDescricaoUF(const QString& nome, int ufCodIbge)
{
    // The name is compared as given, without trimming or upper-casing; CidadePertenceUF
    // upper-cases its name first.
    OpenWhere(QStringLiteral("CIDADE_DESCRICAO = :CIDADE_DESCRICAO and UF_COD_IBGE = :UF_COD_IBGE"));
    qryDados.ParamByName(QStringLiteral("CIDADE_DESCRICAO")).SetAsString(nome);
    qryDados.ParamByName(QStringLiteral("UF_COD_IBGE")).SetAsInteger(ufCodIbge);
    qryDados.Open();
    return !IsEmpty();
}

bool TCidades::OpenByCodIBGE(const QString& codMunicipio)
{
    OpenWhere(QStringLiteral("CIDADE_COD_IBGE = :CIDADE_COD_IBGE"));
    qryDados.ParamByName(QStringLiteral("CIDADE_COD_IBGE")).SetAsString(codMunicipio);
    qryDados.Open();
    return !IsEmpty();
}

int TCidades::GetUFCodIBGE()
{
    return FieldByName(QStringLiteral("UF_COD_IBGE")).AsInteger();
}

void TCidades::CheckMunicipioUF(const QString& codMunicipio, int ufCodIbge)
{
    const QString codigo = codMunicipio.trimmed();
    // The abroad pair leaves before the lookup. 9999999 with a state other than 99 goes on and is
    // looked up like an ordinary code.
    if (ufCodIbge == 99 && codigo == QLatin1String("9999999"))
        return;
    if (codigo.isEmpty())
        return;
    TCidades cidades;
    if (!cidades.OpenByCodIBGE(codigo.toUpper()))
        throw EValidationError(QStringLiteral("Município não encontrado"));
    // A code on file under state 35 but checked against 33 gets this second error; a code not on
    // file gets the first.
    if (cidades.GetUFCodIBGE() != ufCodIbge)
        throw EValidationError(QStringLiteral("O município não corresponde a UF informada"));
}

bool TCidades::CidadePertenceUF(const QString& nome, const QString& uf)
{
    // An abbreviation wider than the column is on file nowhere. One statement, kept prepared, reads the
    // state and its city: every address saved asks it.
    if (uf.isEmpty() || uf.size() > 2 || nome.trimmed().isEmpty())
        return false;
    TIBTransaction* transaction = Connection().IBTransaction1;
    // Joins a running transaction or starts one, and does not end it here.
    if (!transaction->InTransaction())
        transaction->StartTransaction();
    // ACODUF is text, so it is cast only when it is all digits. Other content becomes null, which
    // joins no city, instead of a conversion error that would fail the whole query.
    TIBSQL& query = transaction->KeptStatement(
        Connection().Database1,
        QStringLiteral("select count(*) from regioes r inner join cidade c on (c.uf_cod_ibge = "
                       "iif(r.acoduf similar to '[0-9]+', cast(r.acoduf as integer), null)) "
                       "where r.auf = :auf and c.cidade_descricao = :cidade_descricao"));
    query.ParamByName(QStringLiteral("auf")).SetAsString(uf);
    query.ParamByName(QStringLiteral("cidade_descricao")).SetAsString(nome.toUpper());
    query.ExecQuery();
    const bool pertence = query.Fields()[0].AsInteger() > 0;
    query.Close();
    return pertence;
}

// A new city takes its key from the generator when it has none.
void TCidades::qryDadosBeforePost(TDataSet& dataSet)
{
    TField& id = dataSet.FieldByName(QStringLiteral("ID"));
    // Edits and inserts that already carry an ID keep it. A generator works outside transaction
    // control, so a number drawn for an insert that is rolled back is not reused and leaves a gap.
    if (dataSet.State() == TDataSetState::dsInsert && id.IsNull())
    {
        TIBSQL query(Database(), Transaction());
        query.SetSQL(QStringLiteral("select gen_id(cidades_gen, 1) from rdb$database"));
        query.ExecQuery();
        id.SetAsInteger(query.Fields()[0].AsInteger());
        query.Close();
    }
}
