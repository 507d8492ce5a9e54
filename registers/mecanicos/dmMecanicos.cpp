/*
 * Opens, edits and numbers the mechanics in MECANICOS. OpenByKey and OpenAll bind the current
 * company at each open, so they show only its rows, whereas Exists and the update and delete
 * statements go by the code alone. A new row passes through two hooks: qryDadosNewRecord fills in
 * the company and defaults, then qryDadosBeforePost draws a code if there is none and refuses a
 * row without one.
 */
#include "registers/mecanicos/dmMecanicos.h"

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/errors/Errors.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Variants.h"

TMecanicos::TMecanicos(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TPessoas(owner, database, transaction)
{
    qryDados.Table = QStringLiteral("MECANICOS");
    qryDados.BuildSQL();
    IBUpdateSQL1.InsertSQL = QStringLiteral(
        "insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, AENDERECO, ACIDADE, ABAIRRO, AUF, ACEP, AFONE, "
        "ATIPO, ACODEMPRESA, OBSERVACOES, NCOMISSAO, INATIVO, ACPF) values (:ACODMECANICO, :ANOME, :AAPELIDO, "
        ":AENDERECO, :ACIDADE, :ABAIRRO, :AUF, :ACEP, :AFONE, :ATIPO, :ACODEMPRESA, :OBSERVACOES, :NCOMISSAO, "
        ":INATIVO, :ACPF)");
    // The row is found by OLD_ACODMECANICO, the code before the edit, so changing the code does
    // not lose it.
    IBUpdateSQL1.ModifySQL = QStringLiteral(
        "update MECANICOS set ACODMECANICO = :ACODMECANICO, ANOME = :ANOME, AAPELIDO = :AAPELIDO, "
        "AENDERECO = :AENDERECO, ACIDADE = :ACIDADE, ABAIRRO = :ABAIRRO, AUF = :AUF, ACEP = :ACEP, AFONE = :AFONE, "
        "ATIPO = :ATIPO, ACODEMPRESA = :ACODEMPRESA, OBSERVACOES = :OBSERVACOES, NCOMISSAO = :NCOMISSAO, "
        "INATIVO = :INATIVO, ACPF = :ACPF where ACODMECANICO = :OLD_ACODMECANICO");
    IBUpdateSQL1.DeleteSQL = QStringLiteral("delete from MECANICOS where ACODMECANICO = :OLD_ACODMECANICO");
    IBUpdateSQL1.RefreshSQL = QStringLiteral("select * from MECANICOS where ACODMECANICO = :ACODMECANICO");
    qryDados.OnNewRecord = [this](TDataSet& dataSet) { qryDadosNewRecord(dataSet); };
    qryDados.BeforePost = [this](TDataSet& dataSet) { qryDadosBeforePost(dataSet); };
}

bool TMecanicos::OpenByKey(const QVariant& key)
{
    qryDados.Close();
    const bool blank = VarIsClear(key);
    // Both conditions must hold. A code that belongs to another company opens empty here although
    // Exists answers true for it.
    qryDados.Where = {QStringLiteral("ACODEMPRESA = :ACODEMPRESA"),
                      blank ? QStringLiteral("ACODMECANICO is null") : QStringLiteral("ACODMECANICO = :ACODMECANICO")};
    // Drops an order left behind by an earlier OpenAll on the same object.
    qryDados.OrderBy.clear();
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("ACODEMPRESA")).SetAsVariant(GetCodEmpresaAtual());
    if (!blank)
        qryDados.ParamByName(QStringLiteral("ACODMECANICO")).SetAsInteger(key.toInt());
    qryDados.CachedUpdates = true;
    qryDados.Open();
    return !IsEmpty();
}

bool TMecanicos::OpenAll(const QString& orderBy, int filter)
{
    qryDados.Close();
    qryDados.Where = {QStringLiteral("ACODEMPRESA = :ACODEMPRESA")};
    // Both bits must be missing together or one alone for a condition to be added. Filter 1 gives
    // ATIPO in ('M'), 2 gives ATIPO in ('A'), and 0 or 4 has neither bit and gives 1 = 0. With -1,
    // 3 or 7 there is no condition, so rows with another or a null ATIPO are listed as well.
    if (filter != -1 && (filter & (fTecnicos | fAuxiliares)) != (fTecnicos | fAuxiliares)) {
        QStringList tipos;
        if (filter & fTecnicos)
            tipos << QStringLiteral("'M'");
        if (filter & fAuxiliares)
            tipos << QStringLiteral("'A'");
        // No kind asked: no row.
        qryDados.Where << (tipos.isEmpty() ? QStringLiteral("1 = 0")
                                           : QStringLiteral("ATIPO in (%1)").arg(tipos.join(QStringLiteral(", "))));
    }
    // Goes into the statement as text, so it must be a valid column list; when empty, the order of
    // the rows is not defined.
    qryDados.OrderBy = orderBy;
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("ACODEMPRESA")).SetAsVariant(GetCodEmpresaAtual());
    qryDados.CachedUpdates = false;
    qryDados.Open();
    return !IsEmpty();
}

bool TMecanicos::Exists(const QVariant& key)
{
    qryFind.Close();
    qryFind.SetSQL(QStringLiteral("select count(*) from mecanicos where acodmecanico = :codigo"));
    // A key that is null or not a number is counted as code 0.
    qryFind.ParamByName(QStringLiteral("codigo")).SetAsInteger(key.toInt());
    qryFind.Open();
    const bool found = qryFind.Field(0).AsInteger() > 0;
    qryFind.Close();
    return found;
}

// Null for a new mechanic until the code is typed or drawn in qryDadosBeforePost.
QVariant TMecanicos::GetCodigo() { return FieldByName(QStringLiteral("ACODMECANICO")).Value(); }
void TMecanicos::SetCodigo(const QVariant& value) { FieldByName(QStringLiteral("ACODMECANICO")).SetValue(value); }
QString TMecanicos::GetNome() { return Text("ANOME"); }
void TMecanicos::SetNome(const QString& value) { SetText("ANOME", value); }

void TMecanicos::qryDadosNewRecord(TDataSet& dataSet)
{
    // The company must be set here: a row saved without it would match neither OpenByKey nor
    // OpenAll, which both filter on it.
    dataSet.FieldByName(QStringLiteral("ACODEMPRESA")).SetValue(GetCodEmpresaAtual());
    dataSet.FieldByName(QStringLiteral("ATIPO")).SetAsString(QStringLiteral("M"));
    dataSet.FieldByName(QStringLiteral("NCOMISSAO")).SetAsFloat(0);
    dataSet.FieldByName(QStringLiteral("INATIVO")).SetAsString(QStringLiteral("F"));
}

void TMecanicos::qryDadosBeforePost(TDataSet& dataSet)
{
    TField& codigo = dataSet.FieldByName(QStringLiteral("ACODMECANICO"));
    // A code given by hand is kept; only an empty one is drawn. The generator is not rolled back
    // with the transaction, so an abandoned insert leaves a gap in the numbers.
    if (dataSet.State() == TDataSetState::dsInsert && codigo.IsNull()) {
        TIBSQL query(Database(), Transaction());
        query.SetSQL(QStringLiteral("select gen_id(mecanicos_idgen, 1) from rdb$database"));
        query.ExecQuery();
        codigo.SetAsInteger(query.Fields()[0].AsInteger());
        query.Close();
    }
    // Runs for edits as well as inserts. An insert without a code has just received one, so this
    // mainly stops an edit that cleared it.
    if (codigo.IsNull() || codigo.AsString().trimmed().isEmpty())
        throw EValidationError(QStringLiteral("Informe um mecânico válido e tente novamente"));
}
