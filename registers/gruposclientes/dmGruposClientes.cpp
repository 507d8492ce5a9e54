/*
 * Loads and saves the client groups of the current company through a chain of query, provider and
 * client data set. The open methods rebuild the query's condition and then call Reopen, which
 * brings the rows into cdsDados. Edits stay there until they are applied, and
 * dspDadosBeforeUpdateRecord then gives an inserted row its code. Exists and GetDescricao run
 * statements of their own, so they leave the loaded rows alone and do not filter by company.
 */
#include "registers/gruposclientes/dmGruposClientes.h"

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ModalSeam.h"

TGruposClientes::TGruposClientes(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TDataSetBizObj(owner, database, transaction)
{
    qryDados.SelectFields = QStringLiteral("*");
    qryDados.Table = QStringLiteral("grupos_clientes");
    qryDados.OrderBy = QStringLiteral("codigo");
    qryDados.BuildSQL();

    dspDados.OnGetTableName = [](TDataSetProvider&, TDataSet&, QString& tableName) {
        tableName = QStringLiteral("GRUPOS_CLIENTES");
    };
    cdsDados.Name = QStringLiteral("cdsDados");
    cdsDados.SetProvider(&dspDados);
    // A new row has no final codigo until it is applied, so a blank required field must not stop
    // the post.
    cdsDados.AfterOpen = [](TDataSet& dataSet) {
        for (int i = 0; i < dataSet.FieldCount(); ++i)
            dataSet.Field(i).Required = false;
    };
    cdsDados.OnNewRecord = [this](TDataSet& dataSet) { cdsDadosNewRecord(dataSet); };
    cdsDados.OnReconcileError = [](TClientDataSet&, const Exception& error, TUpdateKind, TReconcileAction& action) {
        ShowMessageBox({QStringLiteral("Erro aplicando alterações"), error.Message(), QMessageBox::Critical});
        // Aborting ends the apply at the refused row, once its error has been shown.
        action = TReconcileAction::raAbort;
    };
}

TGruposClientes::~TGruposClientes()
{
    cdsDados.Close();
}

void TGruposClientes::Reopen()
{
    cdsDados.Close();
    cdsDados.Open();
}

bool TGruposClientes::OpenByKey(const QVariant& codigo)
{
    cdsDados.Close();
    // With a Null code the condition has no :codigo in it, which is why that parameter is set
    // below only when there is a code.
    qryDados.Where = {QStringLiteral("acodempresa = :acodempresa"),
                      VarIsClear(codigo) ? QStringLiteral("codigo is null") : QStringLiteral("codigo = :codigo")};
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    if (!VarIsClear(codigo))
        qryDados.ParamByName(QStringLiteral("codigo")).SetAsVariant(codigo);
    Reopen();
    return !cdsDados.IsEmpty();
}

bool TGruposClientes::OpenAll(const QString& orderBy, int)
{
    cdsDados.Close();
    qryDados.Where = {QStringLiteral("acodempresa = :acodempresa")};
    // The order stays in qryDados, so a later OpenByKey builds its SQL with it too.
    qryDados.OrderBy = orderBy;
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    Reopen();
    return !cdsDados.IsEmpty();
}

bool TGruposClientes::Exists(const QVariant& codigo)
{
    TIBSQL query(Connection().GetDatabase(), Connection().GetTransaction());
    query.SetSQL(QStringLiteral("select count(*) from grupos_clientes where codigo = :codigo"));
    query.ParamByName(QStringLiteral("codigo")).SetAsVariant(codigo);
    query.ExecQuery();
    // A count returns one row even when nothing matches, so the field is read without testing Eof.
    const bool found = query.Fields()[0].AsInteger() > 0;
    query.Close();
    return found;
}

bool TGruposClientes::GetDescricao(int codigo, QString& descricao)
{
    descricao.clear();
    TIBSQL query(Connection().GetDatabase(), Connection().GetTransaction());
    query.SetSQL(QStringLiteral("select descricao from grupos_clientes where codigo = :codigo"));
    query.ParamByName(QStringLiteral("codigo")).SetAsInteger(codigo);
    query.ExecQuery();
    const bool found = !query.Eof();
    if (found)
        descricao = query.Fields()[0].AsString();
    query.Close();
    return found;
}

void TGruposClientes::cdsDadosNewRecord(TDataSet& dataSet)
{
    // The open methods filter by this column, so a group without it would be missing from the next
    // load.
    dataSet.FieldByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
}

// A new group always takes the generator's code, whatever code was typed.
void TGruposClientes::dspDadosBeforeUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind,
                                                 bool& applied)
{
    TDataSetBizObj::dspDadosBeforeUpdateRecord(source, delta, kind, applied);
    TField& codigo = delta.FieldByName(QStringLiteral("codigo"));
    codigo.ProviderFlags = pfInUpdate | pfInWhere | pfInKey;
    if (kind != TUpdateKind::ukInsert)
        return;
    if (!trsConsulta->InTransaction())
        trsConsulta->StartTransaction();
    TIBSQL query(Database(), trsConsulta.get());
    // Generators stand outside transaction control, so a failed insert leaves a gap: with the
    // generator at 41, a group typed as 7 gets 42, and the next attempt gets 43.
    query.SetSQL(QStringLiteral("select gen_id(gen_grupos_clientes_id, 1) from rdb$database"));
    query.ExecQuery();
    codigo.SetNewValue(query.Fields()[0].AsInteger());
    query.Close();
}
