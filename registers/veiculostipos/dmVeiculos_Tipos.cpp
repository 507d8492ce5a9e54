/*
 * Reads and writes the vehicle types through one main query, qryDados, whose rows are validated
 * just before they are posted. The open methods rebuild that query's conditions each time, while
 * Exists works on a separate query. New rows get their id from a database generator at posting
 * time, after the checks have passed.
 */
#include "registers/veiculostipos/dmVeiculos_Tipos.h"

#include "core/errors/Errors.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Variants.h"
#include "registers/fornecedores/dmFornecedores.h"

TVeiculos_Tipos::TVeiculos_Tipos(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TDataSetBizObj(owner, database, transaction)
{
    qryDados.Table = QStringLiteral("VEICULOS_TIPOS");
    qryDados.BuildSQL();
    IBUpdateSQL1.InsertSQL = QStringLiteral(
        "insert into VEICULOS_TIPOS (ID, ADESCRICAO, FABRICANTE_ID, OBSERVACOES) values "
        "(:ID, :ADESCRICAO, :FABRICANTE_ID, :OBSERVACOES)");
    // OLD_ID carries the key as it was loaded, so the row is still found when ID itself has been
    // changed.
    IBUpdateSQL1.ModifySQL = QStringLiteral(
        "update VEICULOS_TIPOS set ID = :ID, ADESCRICAO = :ADESCRICAO, FABRICANTE_ID = :FABRICANTE_ID, "
        "OBSERVACOES = :OBSERVACOES where ID = :OLD_ID");
    IBUpdateSQL1.DeleteSQL = QStringLiteral("delete from VEICULOS_TIPOS where ID = :OLD_ID");
    IBUpdateSQL1.RefreshSQL = QStringLiteral("select * from VEICULOS_TIPOS where ID = :ID");
    qryDados.BeforePost = [this](TDataSet& dataSet) { qryDadosBeforePost(dataSet); };
}

bool TVeiculos_Tipos::OpenByKey(const QVariant& key)
{
    qryDados.Close();
    // A cleared key becomes "ID is null" because comparing with a null parameter would match
    // nothing in SQL and needs a value to bind. The parameter is set only when the text contains
    // it.
    const bool blank = VarIsClear(key);
    qryDados.Where = {blank ? QStringLiteral("ID is null") : QStringLiteral("ID = :ID")};
    qryDados.OrderBy.clear();
    qryDados.BuildSQL();
    if (!blank)
        qryDados.ParamByName(QStringLiteral("ID")).SetAsInteger(key.toInt());
    qryDados.CachedUpdates = true;
    qryDados.Open();
    return !IsEmpty();
}

bool TVeiculos_Tipos::OpenAll(const QString&, int)
{
    qryDados.Close();
    // Removes the condition left by an earlier OpenByKey; otherwise only that one type would be
    // listed.
    qryDados.Where.clear();
    qryDados.OrderBy.clear();
    qryDados.BuildSQL();
    qryDados.CachedUpdates = false;
    qryDados.Open();
    return !IsEmpty();
}

bool TVeiculos_Tipos::Exists(const QVariant& key)
{
    // Uses qryFind so that the row currently open in qryDados, possibly half edited, is not closed
    // by the test.
    qryFind.Close();
    qryFind.SetSQL(QStringLiteral("select count(*) from veiculos_tipos where id = :id"));
    qryFind.ParamByName(QStringLiteral("id")).SetAsInteger(key.toInt());
    qryFind.Open();
    const bool found = qryFind.Field(0).AsInteger() > 0;
    qryFind.Close();
    return found;
}

int TVeiculos_Tipos::GetId() { return FieldByName(QStringLiteral("ID")).AsInteger(); }
QString TVeiculos_Tipos::GetDescricao() { return FieldByName(QStringLiteral("ADESCRICAO")).AsString(); }
void TVeiculos_Tipos::SetFabricanteId(int value) { FieldByName(QStringLiteral("FABRICANTE_ID")).SetAsInteger(value); }

void TVeiculos_Tipos::qryDadosBeforePost(TDataSet& dataSet)
{
    // A too short description is bad input, not a missing record.
    if (dataSet.FieldByName(QStringLiteral("ADESCRICAO")).AsString().trimmed().size() < 3)
        throw EValidationError(QStringLiteral("Informe uma descrição válida e tente novamente"));
    // The manufacturer is optional, and only a filled-in one is looked up. Sharing this object's
    // transaction lets the lookup see a supplier added in it but not yet committed.
    const TField& fabricante = dataSet.FieldByName(QStringLiteral("FABRICANTE_ID"));
    if (!fabricante.IsNull()) {
        TFornecedores fornecedores(nullptr, Database(), Transaction());
        if (!fornecedores.OpenByKey(fabricante.AsInteger()))
            throw ERecNotFoundError(QStringLiteral("Fabricante não cadastrado. Verifique e tente novamente"));
    }
    TField& id = dataSet.FieldByName(QStringLiteral("ID"));
    // Runs last because generator values are not returned on rollback, so a row rejected above
    // uses up no number. An id that was already set is kept.
    if (dataSet.State() == TDataSetState::dsInsert && id.IsNull()) {
        TIBSQL query(Database(), Transaction());
        query.SetSQL(QStringLiteral("select gen_id(veiculos_tipos_idgen, 1) from rdb$database"));
        query.ExecQuery();
        id.SetAsInteger(query.Fields()[0].AsInteger());
        query.Close();
    }
}
