/*
 * Keeps the states of REGIOES, keyed by an abbreviation of at most two characters, for editing one
 * record, listing them all and checking a key. OpenByKey narrows the query to one state and caches
 * its edits, while OpenAll lists without a filter or cache; both rebuild the SQL before opening.
 * Hooks attach percent validation after an open and give new rows their starting values.
 */
#include "registers/lugares/dmRegioes.h"

#include "core/validators/ValidadorCampos.h"
#include "platform/rtl/Variants.h"

TRegioes::TRegioes(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TDataSetBizObj(owner, database, transaction)
{
    qryDados.Table = QStringLiteral("regioes");
    qryDados.BuildSQL();
    IBUpdateSQL1.InsertSQL = QStringLiteral(
        "insert into REGIOES (AUF, ACODUF, ANOMEUF, NICMSVENDA, NICMSCOMPRA, NICMSLOCAL, NICMSVENDA_NC, "
        "NICMSVENDA_IMP, NICMSVENDA_IMP_NC, MVA, DESTACAIMPOSTOPRAFORA, CALC_DIFAL_POR_DENTRO, IE_ST) values "
        "(:AUF, :ACODUF, :ANOMEUF, :NICMSVENDA, :NICMSCOMPRA, :NICMSLOCAL, :NICMSVENDA_NC, :NICMSVENDA_IMP, "
        ":NICMSVENDA_IMP_NC, :MVA, :DESTACAIMPOSTOPRAFORA, :CALC_DIFAL_POR_DENTRO, :IE_ST)");
    // Found by OLD_AUF, the abbreviation before the edit, so the key itself can be changed.
    IBUpdateSQL1.ModifySQL = QStringLiteral(
        "update REGIOES set AUF = :AUF, ACODUF = :ACODUF, ANOMEUF = :ANOMEUF, NICMSVENDA = :NICMSVENDA, "
        "NICMSCOMPRA = :NICMSCOMPRA, NICMSLOCAL = :NICMSLOCAL, NICMSVENDA_NC = :NICMSVENDA_NC, "
        "NICMSVENDA_IMP = :NICMSVENDA_IMP, NICMSVENDA_IMP_NC = :NICMSVENDA_IMP_NC, MVA = :MVA, "
        "DESTACAIMPOSTOPRAFORA = :DESTACAIMPOSTOPRAFORA, CALC_DIFAL_POR_DENTRO = :CALC_DIFAL_POR_DENTRO, "
        "IE_ST = :IE_ST where AUF = :OLD_AUF");
    IBUpdateSQL1.DeleteSQL = QStringLiteral("delete from REGIOES where AUF = :OLD_AUF");
    IBUpdateSQL1.RefreshSQL = QStringLiteral("select * from REGIOES where AUF = :AUF");
    qryDados.OnNewRecord = [this](TDataSet& dataSet) { qryDadosNewRecord(dataSet); };
}

void TRegioes::qryDadosAfterOpen(TDataSet& dataSet)
{
    // Attached after each open, when the fields of the result exist.
    for (const char* name : {"nicmsvenda", "nicmscompra", "mva"})
        dataSet.FieldByName(QLatin1String(name)).OnValidate = TValidadorCampos::ValidatePercent;
}

bool TRegioes::OpenByKey(const QVariant& key)
{
    qryDados.Close();
    // An abbreviation wider than the column is on file nowhere: it opens empty instead of failing.
    const bool blank = VarIsClear(key) || key.toString().size() > 2;
    // The parameter exists only in the second form, hence the same test guards the bind below.
    // Spaces are not trimmed: "SP" is looked up, but "SP " has three characters and opens empty.
    qryDados.Where = {blank ? QStringLiteral("AUF is null") : QStringLiteral("AUF = :AUF")};
    qryDados.BuildSQL();
    if (!blank)
        qryDados.ParamByName(QStringLiteral("AUF")).SetAsString(key.toString());
    qryDados.CachedUpdates = true;
    qryDados.Open();
    return !IsEmpty();
}

bool TRegioes::OpenAll(const QString& orderBy, int)
{
    qryDados.Close();
    qryDados.Where.clear();
    // The caller's order (a column list of the program's own), by abbreviation when none.
    qryDados.OrderBy = orderBy.trimmed().isEmpty() ? QStringLiteral("AUF") : orderBy;
    qryDados.BuildSQL();
    // The order is already in the SQL built above. Clearing it keeps it out of the next OpenByKey,
    // which rebuilds the SQL without setting an order.
    qryDados.OrderBy.clear();
    qryDados.CachedUpdates = false;
    qryDados.Open();
    return !IsEmpty();
}

bool TRegioes::Exists(const QVariant& key)
{
    // Same width rule as OpenByKey: a longer key is not on file, and the database is not asked.
    if (key.toString().size() > 2)
        return false;
    qryFind.Close();
    qryFind.SetSQL(QStringLiteral("select count(*) from regioes where auf = :auf"));
    qryFind.ParamByName(QStringLiteral("auf")).SetAsString(key.toString());
    qryFind.Open();
    const bool found = qryFind.Field(0).AsInteger() > 0;
    qryFind.Close();
    return found;
}

QVariant TRegioes::GetCodUF()
{
    const TField& field = FieldByName(QStringLiteral("ACODUF"));
    // Null is passed on as Null, so a caller can tell a state without a code from one with empty
    // text.
    return field.IsNull() ? VarNull() : QVariant(field.AsString());
}

void TRegioes::qryDadosNewRecord(TDataSet& dataSet)
{
    // Rates start at zero, so a new state that is saved untouched holds numbers and not nulls.
    // Columns not named in this method get no default here.
    for (const char* name : {"nicmsvenda", "nicmscompra", "nicmslocal", "nicmsvenda_nc", "nicmsvenda_imp",
                             "nicmsvenda_imp_nc", "mva"})
        dataSet.FieldByName(QLatin1String(name)).SetAsFloat(0);
    dataSet.FieldByName(QStringLiteral("destacaimpostoprafora")).SetAsString(QStringLiteral("F"));
}
