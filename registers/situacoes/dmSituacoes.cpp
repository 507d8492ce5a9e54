/*
 * Keeps the SITUACOES table behind the generic data-set object: opens it by code or whole, and
 * makes sure codes are stored as two-digit text. Typed codes go through FormatCodigo in the ID
 * field's OnSetText, and a row posted without a code gets one from a generator; both paths end in
 * TwoDigits, which enforces 0 to 99. OpenByKey and OpenAll share qryDados and rebuild its
 * statement each time, while Exists uses the separate qryFind and so leaves the open rows alone.
 */
#include "registers/situacoes/dmSituacoes.h"

#include "core/errors/Errors.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Variants.h"

namespace {

const QString kForaDaFaixa = QStringLiteral("O código da situação deve estar entre 00 e 99");

QString TwoDigits(qint64 numero)
{
    // The range is checked before formatting because the padding sets only a minimum width: 7
    // gives "07", but 100 would come out as three characters.
    if (numero < 0 || numero > 99)
        throw EValidationError(kForaDaFaixa);
    return QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0'));
}

}  // namespace

TSituacoes::TSituacoes(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TDataSetBizObj(owner, database, transaction)
{
    qryDados.Table = QStringLiteral("SITUACOES");
    qryDados.BuildSQL();
    IBUpdateSQL1.InsertSQL = QStringLiteral("insert into SITUACOES (ID, DESCRICAO) values (:ID, :DESCRICAO)");
    // A situation saved without description still matches its old value: empty (or null) matches empty.
    const QString mesmaDescricao =
        QStringLiteral("coalesce(DESCRICAO, '') = coalesce(cast(:OLD_DESCRICAO as varchar(30)), '')");
    // The old ID finds the row even when the code itself was edited; the old description makes the
    // update match nothing if someone else changed it since it was read.
    IBUpdateSQL1.ModifySQL =
        QStringLiteral("update SITUACOES set ID = :ID, DESCRICAO = :DESCRICAO where ID = :OLD_ID and ") + mesmaDescricao;
    IBUpdateSQL1.DeleteSQL = QStringLiteral("delete from SITUACOES where ID = :OLD_ID and ") + mesmaDescricao;
    qryDados.BeforePost = [this](TDataSet& dataSet) { qryDadosBeforePost(dataSet); };
}

void TSituacoes::qryDadosAfterOpen(TDataSet& dataSet)
{
    // qryDadosIDSetText: typed codes are kept with two digits; empty text is no code.
    dataSet.FieldByName(QStringLiteral("ID")).OnSetText = [](TField& field, const QString& text) {
        if (text.isEmpty())
            field.Clear();
        else
            field.SetAsString(FormatCodigo(text));
    };
}

QString TSituacoes::FormatCodigo(const QString& text)
{
    bool ok = false;
    // Text that is no number becomes 0 and so "00", while a real number out of range, such as
    // "-5", reaches TwoDigits and raises.
    const qint64 numero = text.trimmed().toLongLong(&ok);
    return TwoDigits(ok ? numero : 0);
}

bool TSituacoes::OpenByKey(const QVariant& key)
{
    qryDados.Close();
    // A code wider than two characters is on file nowhere: it opens empty instead of failing.
    const bool blank = VarIsClear(key) || key.toString().size() > 2;
    qryDados.Where = {blank ? QStringLiteral("ID is null") : QStringLiteral("ID = :ID")};
    qryDados.OrderBy.clear();
    qryDados.BuildSQL();
    if (!blank)
        qryDados.ParamByName(QStringLiteral("ID")).SetAsString(key.toString());
    qryDados.CachedUpdates = true;
    qryDados.Open();
    return !IsEmpty();
}

bool TSituacoes::OpenAll(const QString&, int)
{
    qryDados.Close();
    // Drops the condition an earlier OpenByKey may have left, which would otherwise limit the list
    // to one code.
    qryDados.Where.clear();
    qryDados.OrderBy.clear();
    qryDados.BuildSQL();
    qryDados.CachedUpdates = false;
    qryDados.Open();
    return !IsEmpty();
}

bool TSituacoes::Exists(const QVariant& key)
{
    // Same width rule as OpenByKey: a longer key is answered without asking the database.
    if (key.toString().size() > 2)
        return false;
    qryFind.Close();
    qryFind.SetSQL(QStringLiteral("select count(*) from situacoes where id = :id"));
    qryFind.ParamByName(QStringLiteral("id")).SetAsString(key.toString());
    qryFind.Open();
    const bool found = qryFind.Field(0).AsInteger() > 0;
    qryFind.Close();
    return found;
}

int TSituacoes::GetId() { return FieldByName(QStringLiteral("ID")).AsString().trimmed().toInt(); }
QString TSituacoes::GetDescricao() { return FieldByName(QStringLiteral("DESCRICAO")).AsString(); }

void TSituacoes::qryDadosBeforePost(TDataSet& dataSet)
{
    TField& id = dataSet.FieldByName(QStringLiteral("ID"));
    // A code typed by the clerk is kept; the generator serves only rows still without one.
    if (!id.IsNull())
        return;
    TIBSQL query(Database(), Transaction());
    query.SetSQL(QStringLiteral("select gen_id(situacoes_idgen, 1) from rdb$database"));
    query.ExecQuery();
    const qint64 proximo = query.Fields()[0].AsInt64();
    query.Close();
    // The code holds two digits: past 99 the clerk must choose a free code.
    if (proximo > 99)
        throw EValidationError(
            QStringLiteral("Não há mais códigos automáticos de situação (00 a 99). Informe um código livre"));
    // The field is text, so a generated 5 must be stored as "05" to match what a typed "5"
    // becomes.
    id.SetAsString(TwoDigits(proximo));
}
