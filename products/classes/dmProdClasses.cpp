/*
 * Reads and maintains product classes in the CLASSES table, with their commission and discount
 * percentages. The opening methods rebuild the statement of qryDados from its filter and order,
 * and the update statements set in the constructor write back what is edited. Handlers on the
 * dataset format and validate the percentages, fill in defaults for a new class and give it a code
 * just before it is posted. DescontoMaximoDaClasse wraps the opening and reading for callers that
 * need one figure.
 */
#include "products/classes/dmProdClasses.h"

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/validators/ValidadorCampos.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Variants.h"

namespace {

// Drives both the validation set on opening and the zeros given to a new record. A new percentage
// column belongs here and also in the column lists of the update statements.
const char* const kPercentuais[] = {"ncomissao_vend", "ncomissao_corretor", "ncomissao_gerente", "ndesconto_max",
                                    "ndesconto_max_ap"};

}  // namespace

TProdClasses::TProdClasses(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TCodDescBizObj(owner, database, transaction)
{
    CodeFieldName = QStringLiteral("acodclasse");
    qryDados.SelectFields = QStringLiteral("*");
    qryDados.Table = QStringLiteral("CLASSES");
    qryDados.BuildSQL();
    const QString colunas = QStringLiteral(
        "ACODCLASSE, ACODEMPRESA, ADESCRICAO, GFOTO, NCOMISSAO_VEND, NCOMISSAO_CORRETOR, NCOMISSAO_GERENTE, "
        "NDESCONTO_MAX, NDESCONTO_MAX_AP");
    // The parameters must follow the order of the names in colunas, since values are matched to
    // columns by position.
    IBUpdateSQL1.InsertSQL = QStringLiteral("insert into CLASSES (%1) values (:ACODCLASSE, :ACODEMPRESA, :ADESCRICAO, "
                                            ":GFOTO, :NCOMISSAO_VEND, :NCOMISSAO_CORRETOR, :NCOMISSAO_GERENTE, "
                                            ":NDESCONTO_MAX, :NDESCONTO_MAX_AP)").arg(colunas);
    // The row is found by its old code, so that an edit of the code itself still reaches the right
    // row.
    IBUpdateSQL1.ModifySQL = QStringLiteral(
        "update CLASSES set ACODCLASSE = :ACODCLASSE, ACODEMPRESA = :ACODEMPRESA, ADESCRICAO = :ADESCRICAO, "
        "GFOTO = :GFOTO, NCOMISSAO_VEND = :NCOMISSAO_VEND, NCOMISSAO_CORRETOR = :NCOMISSAO_CORRETOR, "
        "NCOMISSAO_GERENTE = :NCOMISSAO_GERENTE, NDESCONTO_MAX = :NDESCONTO_MAX, NDESCONTO_MAX_AP = :NDESCONTO_MAX_AP "
        "where ACODCLASSE = :OLD_ACODCLASSE");
    IBUpdateSQL1.DeleteSQL = QStringLiteral("delete from CLASSES where ACODCLASSE = :OLD_ACODCLASSE");
    IBUpdateSQL1.RefreshSQL = QStringLiteral("select %1 from CLASSES where ACODCLASSE = :ACODCLASSE").arg(colunas);
    qryDados.OnNewRecord = [this](TDataSet& dataSet) { qryDadosNewRecord(dataSet); };
    qryDados.BeforePost = [this](TDataSet& dataSet) { qryDadosBeforePost(dataSet); };
}

bool TProdClasses::OpenByKey(const QVariant& key)
{
    qryDados.Close();
    const bool semCodigo = VarIsClear(key) || key.toString().trimmed().isEmpty();
    // Without a code the filter normally matches nothing, which still leaves an open dataset with
    // its fields ready for a new record.
    qryDados.Where = {semCodigo ? QStringLiteral("acodclasse is null") : QStringLiteral("acodclasse = :acodclasse")};
    // Drops the order a previous OpenAll may have left behind.
    qryDados.OrderBy.clear();
    qryDados.BuildSQL();
    if (!semCodigo)
        qryDados.ParamByName(QStringLiteral("acodclasse")).SetAsVariant(key);
    qryDados.Open();
    return !IsEmpty();
}

// orderBy goes into the statement as it is, so it must be a valid column list; the filter argument
// is ignored.
bool TProdClasses::OpenAll(const QString& orderBy, int)
{
    qryDados.Close();
    qryDados.Where.clear();
    qryDados.OrderBy = orderBy;
    qryDados.BuildSQL();
    qryDados.Open();
    return !IsEmpty();
}

// Counts with a separate query, so the open dataset and its current row stay as they are.
bool TProdClasses::Exists(const QVariant& key)
{
    TIBSQL query(Connection().Database1, Connection().IBTransaction1);
    query.SetSQL(QStringLiteral("select count(*) from classes where acodclasse = :acodclasse"));
    query.ParamByName(QStringLiteral("acodclasse")).SetAsVariant(key);
    query.ExecQuery();
    const bool found = query.Fields()[0].AsInteger() > 0;
    query.Close();
    return found;
}

void TProdClasses::qryDadosAfterOpen(TDataSet& dataSet)
{
    TCodDescBizObj::qryDadosAfterOpen(dataSet);
    if (TField* codigo = dataSet.FindField(QStringLiteral("acodclasse"))) {
        codigo->DisplayFormat = QStringLiteral("000");
        // The code may be left blank on a new class, because qryDadosBeforePost supplies it; a
        // required field would have the post refused first.
        codigo->Required = false;
    }
    for (const char* name : kPercentuais)
        if (TField* field = dataSet.FindField(QLatin1String(name))) {
            field->DisplayFormat = QStringLiteral("##0.00");
            field->OnValidate = TValidadorCampos::ValidatePercent;
        }
}

void TProdClasses::qryDadosNewRecord(TDataSet& dataSet)
{
    dataSet.FieldByName(QStringLiteral("acodempresa")).SetValue(GetCodEmpresaAtualText());
    // Starts the percentages at 0 rather than null, so an untouched one is stored as a number.
    for (const char* name : kPercentuais)
        dataSet.FieldByName(QLatin1String(name)).SetAsFloat(0);
}

void TProdClasses::qryDadosBeforePost(TDataSet& dataSet)
{
    TField& codigo = dataSet.FieldByName(QStringLiteral("acodclasse"));
    // A code typed by the user is kept, and editing an existing class does not draw a new one.
    if (dataSet.State() != TDataSetState::dsInsert || !codigo.IsNull())
        return;
    TIBSQL gerador(Database(), Transaction());
    // Generators stand outside transaction control: a number drawn for a class that is then not
    // saved is lost and leaves a gap.
    gerador.SetSQL(QStringLiteral("select gen_id(classesidgen, 1) from rdb$database"));
    gerador.ExecQuery();
    codigo.SetAsInteger(gerador.Fields()[0].AsInteger());
    gerador.Close();
}

double TProdClasses::GetDescontoMax()
{
    return FieldByName(QStringLiteral("NDesconto_Max")).AsFloat();
}

double TProdClasses::GetDescontoMaxAP()
{
    return FieldByName(QStringLiteral("ndesconto_max_ap")).AsFloat();
}

// Opens the class in a temporary object of its own, so no dataset of the caller moves. A cash
// payment reads ndesconto_max, other payments ndesconto_max_ap.
double TProdClasses::DescontoMaximoDaClasse(const QVariant& classe, bool pagamentoAVista)
{
    TProdClasses classes;
    if (!classes.OpenByKey(classe))
        return 0;
    return pagamentoAVista ? classes.GetDescontoMax() : classes.GetDescontoMaxAP();
}
