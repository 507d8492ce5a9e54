/*
 * Reads and writes the VEICULOS table: look-ups by key, plate or client, validation of typed
 * values, and the full check of a row before it is posted. The look-ups share OpenWhere, which
 * reuses the previous statement when only the value differs, since screens often search one plate
 * after another. Field validators and the getters' field pointers are likewise set up again only
 * when the data set has new field objects. Posting runs qryDadosBeforePost, which repeats the
 * typed-value checks, verifies client and type in the database and finally assigns the ID.
 */
#include "registers/veiculos/dmVeiculos.h"

#include "core/errors/Errors.h"
#include "core/validators/Validador.h"
#include "core/validators/ValidadorCampos.h"
#include "platform/data/DataSet.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Variants.h"
#include "registers/veiculos/ClienteEmpresa.h"

namespace {

// The insert and update statements are both generated from this list, so a new column is added
// here only. The separator must stay a comma and one space, because the constructor splits on
// exactly that.
const QString kColunas = QStringLiteral(
    "ID, CLIENTE_ID, TIPO_ID, PLACA, MODELO, OBSERVACOES, DESCR_VEICULO, NUM_CHASSI, TIPO_COMBUSTIVEL, COR, ANO, "
    "PESO_SUPORTADO");

bool Vazio(const TField& field)
{
    return field.IsNull() || field.AsString().trimmed().isEmpty();
}

}  // namespace

TVeiculos::TVeiculos(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TDataSetBizObj(owner, database, transaction)
{
    qryDados.Table = QStringLiteral("VEICULOS");
    qryDados.BuildSQL();
    QStringList parametros, atribuicoes;
    // Each column yields a pair of pieces: PLACA becomes ":PLACA" for the insert and "PLACA =
    // :PLACA" for the update.
    for (const QString& coluna : kColunas.split(QStringLiteral(", "))) {
        parametros << QLatin1Char(':') + coluna;
        atribuicoes << coluna + QStringLiteral(" = :") + coluna;
    }
    IBUpdateSQL1.InsertSQL =
        QStringLiteral("insert into VEICULOS (%1) values (%2)").arg(kColunas, parametros.join(QStringLiteral(", ")));
    // OLD_ID is the ID as it was read, so the row is still found if the ID itself is among the
    // changes.
    IBUpdateSQL1.ModifySQL = QStringLiteral("update VEICULOS set %1 where ID = :OLD_ID")
                                 .arg(atribuicoes.join(QStringLiteral(", ")));
    IBUpdateSQL1.DeleteSQL = QStringLiteral("delete from VEICULOS where ID = :OLD_ID");
    IBUpdateSQL1.RefreshSQL = QStringLiteral("select * from VEICULOS where ID = :ID");
    qryDados.OnNewRecord = [this](TDataSet& dataSet) { qryDadosNewRecord(dataSet); };
    qryDados.BeforePost = [this](TDataSet& dataSet) { qryDadosBeforePost(dataSet); };
}

const QString& TVeiculos::CodigosCombustivel()
{
    // Position links each letter to its name in NomesCombustivel: "A" is the first, Alcool, and
    // "T" the fifth, Total Flex. Both must be changed together, in the same order.
    static const QString codigos = QStringLiteral("AGDNTO");
    return codigos;
}

QStringList TVeiculos::NomesCombustivel()
{
    return {QStringLiteral("Alcool"), QStringLiteral("Gasolina"), QStringLiteral("Diesel"),
            QStringLiteral("GNV"),    QStringLiteral("Total Flex"), QStringLiteral("Outro")};
}

void TVeiculos::ValidarPlaca(const QString& placa)
{
    // An empty plate passes, so that the field can be cleared while editing; qryDadosBeforePost is
    // what demands one.
    if (!placa.isEmpty() && !TValidador::IsValidPlaca(placa))
        throw Exception(QStringLiteral("A placa digitada não está correta, por favor tente novamente!"));
}

void TVeiculos::ValidarAno(const QString& ano)
{
    // The year is optional: empty text passes here and is not demanded on posting either.
    if (!ano.isEmpty() && !TValidador::IsValidAnoVeiculo(ano))
        throw Exception(QStringLiteral("O ano informado é inválido, por favor tente novamente!"));
}

void TVeiculos::qryDadosAfterOpen(TDataSet& dataSet)
{
    // A plate after a plate reopens the same fields, which keep their validators.
    if (!validados_.Novos(dataSet))
        return;
    // These run as each field is set, ahead of the same checks made for the whole row on posting.
    dataSet.FieldByName(QStringLiteral("PESO_SUPORTADO")).OnValidate = TValidadorCampos::ValidateNonNegativeAlt;
    dataSet.FieldByName(QStringLiteral("PLACA")).OnValidate = [](TField& field) { ValidarPlaca(field.AsString()); };
    dataSet.FieldByName(QStringLiteral("ANO")).OnValidate = [](TField& field) { ValidarAno(field.AsString()); };
}

bool TVeiculos::OpenWhere(const QString& condition, const QString& orderBy, const QString& param,
                          const QVariant& value, bool cached)
{
    qryDados.Close();
    // A look-up of the same shape (a plate after a plate) keeps its statement and only takes new values.
    const bool sameWhere = condition.isEmpty() ? qryDados.Where.isEmpty()
                                               : qryDados.Where.size() == 1 && qryDados.Where.front() == condition;
    // The statement is rebuilt when the condition or order changed, or when the text is no longer
    // the one built here. sqlBuilt_ starts empty, so the first call builds too. Opening plate
    // "ABC1234" and then "XYZ9876" keeps the text; a following OpenByKey(5) changes the condition
    // and builds again.
    if (!sameWhere || qryDados.OrderBy != orderBy || qryDados.SQL().isEmpty() || qryDados.SQL() != sqlBuilt_) {
        qryDados.Where = condition.isEmpty() ? QStringList() : QStringList{condition};
        qryDados.OrderBy = orderBy;
        qryDados.BuildSQL();
        sqlBuilt_ = qryDados.SQL();
        // The pointer belonged to the parameters of the previous statement and must not outlive
        // them.
        param_ = nullptr;
    }
    if (!param.isEmpty()) {
        // The statement's parameters stand while its text does: the one of a look-up is found once.
        TParams& params = qryDados.Params();
        // The remembered pointer is used only while it is still the address of the statement's
        // sole parameter; otherwise it is looked up by name again.
        if (!param_ || params.Count() != 1 || &params[0] != param_)
            param_ = &qryDados.ParamByName(param);
        param_->Value = value;
    }
    qryDados.CachedUpdates = cached;
    qryDados.Open();
    return !IsEmpty();
}

bool TVeiculos::OpenByKey(const QVariant& key)
{
    // A condition that finds no row still leaves the data set open and its fields available, as an
    // empty key needs.
    if (VarIsClear(key))
        return OpenWhere(QStringLiteral("ID is null"), QString(), QString(), QVariant(), true);
    return OpenWhere(QStringLiteral("ID = :ID"), QString(), QStringLiteral("ID"), key.toInt(), true);
}

bool TVeiculos::OpenByPlaca(const QVariant& placa)
{
    // A plate wider than the column is on file nowhere: it opens empty instead of failing.
    const QString texto = VarIsClear(placa) ? QString() : placa.toString();
    // Ten characters are still searched for; eleven or more take the empty path.
    if (VarIsClear(placa) || texto.size() > 10)
        return OpenWhere(QStringLiteral("ID is null"), QString(), QString(), QVariant(), true);
    return OpenWhere(QStringLiteral("PLACA = :PLACA"), QString(), QStringLiteral("PLACA"), texto, true);
}

bool TVeiculos::OpenByCliente(int clienteId)
{
    // A client may have several vehicles, listed by plate.
    return OpenWhere(QStringLiteral("CLIENTE_ID = :CLIENTE_ID"), QStringLiteral("PLACA"), QStringLiteral("CLIENTE_ID"),
                     clienteId, true);
}

bool TVeiculos::OpenAll(const QString&, int)
{
    // The whole table is opened without cached updates, unlike the look-ups above. The order and
    // filter arguments have no effect.
    return OpenWhere(QString(), QString(), QString(), QVariant(), false);
}

bool TVeiculos::Exists(const QVariant& key)
{
    qryFind.Close();
    qryFind.SetSQL(QStringLiteral("select id from veiculos where id = :id"));
    qryFind.ParamByName(QStringLiteral("id")).SetAsInteger(key.toInt());
    qryFind.Open();
    // A key that is no number converts to 0, and the test for a positive ID makes sure it is never
    // reported as found.
    const bool found = !qryFind.IsEmpty() && qryFind.Field(0).AsInteger() > 0;
    qryFind.Close();
    return found;
}

// A plate after a plate reopens the same field objects: the getters find theirs by name only when
// the fields are new.
TField& TVeiculos::Lido(TLido which)
{
    // The order must follow TLido, whose values index both this table and campos_.
    static const QString nomes[lidoCount] = {QStringLiteral("ID"), QStringLiteral("TIPO_ID"), QStringLiteral("ANO"),
                                             QStringLiteral("MODELO"), QStringLiteral("OBSERVACOES")};
    TDataSet& dados = GetDataSet();
    if (lidos_.Novos(dados))
        for (int i = 0; i < lidoCount; ++i)
            campos_[i] = dados.FindField(nomes[i]);
    // A name FindField did not find leaves a null pointer, and FieldByName then deals with the
    // missing field.
    return campos_[which] ? *campos_[which] : dados.FieldByName(nomes[which]);
}

int TVeiculos::GetId() { return Lido(lidoId).AsInteger(); }
int TVeiculos::GetTipoId() { return Lido(lidoTipoId).AsInteger(); }
QString TVeiculos::GetAno() { return Lido(lidoAno).AsString(); }
QString TVeiculos::GetModelo() { return Lido(lidoModelo).AsString(); }
QString TVeiculos::GetObservacoes() { return Lido(lidoObservacoes).AsString(); }

void TVeiculos::qryDadosNewRecord(TDataSet& dataSet)
{
    // The defaults already satisfy the checks on posting: "T" is one of the fuel codes and zero is
    // not a negative weight.
    dataSet.FieldByName(QStringLiteral("TIPO_COMBUSTIVEL")).SetAsString(QStringLiteral("T"));
    dataSet.FieldByName(QStringLiteral("PESO_SUPORTADO")).SetAsInteger(0);
}

void TVeiculos::qryDadosBeforePost(TDataSet& dataSet)
{
    const TField& cliente = dataSet.FieldByName(QStringLiteral("CLIENTE_ID"));
    // An empty client is left for the later check, so codes that are filled but unknown are
    // reported before missing ones. With no client and an unknown type, the clerk first reads
    // about the type.
    if (!Vazio(cliente) && !NomeClienteDaEmpresa(cliente.AsInteger(), Database(), Transaction()))
        throw EValidationError(QStringLiteral("Cliente não cadastrado. Verifique e tente novamente"));
    const TField& tipo = dataSet.FieldByName(QStringLiteral("TIPO_ID"));
    if (!Vazio(tipo)) {
        // The query runs in this object's own database and transaction, as the client look-up
        // does.
        TIBSQL query(Database(), Transaction());
        query.SetSQL(QStringLiteral("select count(*) from veiculos_tipos where id = :id"));
        query.ParamByName(QStringLiteral("id")).SetAsInteger(tipo.AsInteger());
        query.ExecQuery();
        const bool found = query.Fields()[0].AsInteger() > 0;
        query.Close();
        if (!found)
            throw EValidationError(QStringLiteral("tipo de veículo não cadastrado. Verifique e tente novamente"));
    }
    if (Vazio(cliente))
        throw EValidationError(QStringLiteral("É necessário informar o cliente"));
    const QString combustivel = dataSet.FieldByName(QStringLiteral("TIPO_COMBUSTIVEL")).AsString().trimmed();
    // The length test is needed because contains looks for a substring: empty text and "AG" would
    // both be found in the code list. The comparison is case-sensitive, so "t" is refused.
    if (combustivel.size() != 1 || !CodigosCombustivel().contains(combustivel))
        throw EValidationError(QStringLiteral("É necessário informar o tipo de combustível"));
    if (Vazio(tipo))
        throw EValidationError(QStringLiteral("É necessário informar o tipo do veículo"));
    // The field checks again: a row filled without typing (the fleet, a paste) passes them too.
    TField& placa = dataSet.FieldByName(QStringLiteral("PLACA"));
    // A plate of spaces counts as missing here, and an empty one has to be caught because
    // ValidarPlaca lets it through.
    if (placa.AsString().trimmed().isEmpty())
        throw EValidationError(QStringLiteral("Digite a Placa do Veículo"));
    ValidarPlaca(placa.AsString());
    ValidarAno(dataSet.FieldByName(QStringLiteral("ANO")).AsString());
    TField& peso = dataSet.FieldByName(QStringLiteral("PESO_SUPORTADO"));
    // Takes the raw value and the field's display name, since no field event is involved at this
    // point.
    TValidadorCampos::CheckNonNegativeAlt(peso.Value(), peso.DisplayName());
    TField& id = dataSet.FieldByName(QStringLiteral("ID"));
    // An edited row keeps its ID, and so does a new row that already has one. The number is drawn
    // after all the checks because a generator does not roll back: a refused row uses up none.
    if (dataSet.State() == TDataSetState::dsInsert && id.IsNull()) {
        TIBSQL query(Database(), Transaction());
        query.SetSQL(QStringLiteral("select gen_id(veiculos_idgen, 1) from rdb$database"));
        query.ExecQuery();
        id.SetAsInteger(query.Fields()[0].AsInteger());
        query.Close();
    }
}
