/*
 * Keeps the rows of CADEMP and their CNAE rows as a master and detail pair that is edited in
 * client datasets and written back through the provider dspDados. The query qryCnae follows the
 * current row of qryDados and reaches the client as a nested field, to which cdsCnae is attached
 * once cdsDados has opened. When changes are applied, the provider hooks choose the table, the key
 * columns and the update mode for each record, and a deleted company is logged. One instance held
 * at file level is the current company, and the company-code hook reads it on each call.
 */
#include "shell/empresas/dmEmpresas.h"

#include <QCoreApplication>

#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/errors/Errors.h"
#include "core/validators/ValidadorCampos.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ModalSeam.h"
#include "shell/eventlog/uEventos.h"

namespace {

// Owns the current company; null until SetGlobalEmpresas is given a module and again after
// FreeGlobalEmpresas.
std::unique_ptr<TEmpresas> globalEmpresas;

// An empty code passes, so the field may be left blank; a code of 6 or 8 characters raises
// EValidationError and the value is refused.
void CheckCodMunicipio(TField& field)
{
    const QString codigo = field.AsString();
    if (!codigo.isEmpty() && codigo.length() != 7)
        throw EValidationError(
            QStringLiteral("O código do município de ser com 7(sete) digitos, verifique e tente novamente."));
}

}  // namespace

// Sets up queries, provider and clients but opens nothing; OpenByKey or OpenAll does that. The
// handlers capture this, which works because the datasets they hang on are members of the same
// object.
TEmpresas::TEmpresas(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TPessoas(owner, database, transaction),
      config_(std::make_unique<TConfig>(nullptr, Database(), Transaction()))
{
    qryDados.Table = QStringLiteral("CADEMP");
    qryDados.BuildSQL();

    dsDados.SetDataSet(&qryDados);
    qryCnae.Name = QStringLiteral("qryCnae");
    Bind(qryCnae);
    qryCnae.SetSQL(QStringLiteral(
        "select ec.acodemp, ec.cnae_id, ec.principal, c.codigo, c.descricao "
        "from empresas_cnae ec join cnae c on ec.cnae_id = c.id "
        "where ec.acodemp = :acodemp order by ec.principal desc"));
    // The parameter :acodemp has the name of the master's column, so it takes its value from the
    // current row of qryDados through dsDados.
    qryCnae.SetDataSource(&dsDados);
    qryCnae.AfterOpen = [this](TDataSet& dataSet) { qryCnaeAfterOpen(dataSet); };

    // poPropogateChanges sends values set in the delta during an update back to the client, such
    // as the acodemp that ProviderBeforeUpdateRecord gives to a new activity.
    dspDados.Options = poIncFieldProps | poPropogateChanges;
    dspDados.UpdateMode = TUpdateMode::upWhereChanged;
    // The detail query joins two tables, so the one to write must be named: activity rows go to
    // EMPRESAS_CNAE and are never written to the CNAE register.
    dspDados.OnGetTableName = [this](TDataSetProvider&, TDataSet& source, QString& tableName) {
        tableName = &source == &qryCnae ? QStringLiteral("EMPRESAS_CNAE") : QStringLiteral("CADEMP");
    };
    dspDados.BeforeUpdateRecord = [this](TDataSetProvider&, TDataSet& source, TClientDataSet& delta,
                                         TUpdateKind kind, bool&) {
        ProviderBeforeUpdateRecord(source, delta, kind);
    };
    dspDados.AfterUpdateRecord = [this](TDataSetProvider&, TDataSet& source, TClientDataSet& delta,
                                        TUpdateKind kind) { ProviderAfterUpdateRecord(source, delta, kind); };

    cdsDados.Name = QStringLiteral("cdsDados");
    cdsDados.SetProvider(&dspDados);
    cdsDados.AfterOpen = [this](TDataSet& dataSet) { cdsDadosAfterOpen(dataSet); };
    cdsDados.AfterScroll = [this](TDataSet&) {
        if (!VarIsClear(GetCodigo()) && OnChange)
            OnChange(*this);
    };
    // A delete raises the flag; starting a new record lowers it again without waiting for the next
    // open.
    cdsDados.OnNewRecord = [this](TDataSet&) { excluindo_ = false; };
    cdsDados.BeforeDelete = [this](TDataSet& dataSet) { cdsDadosBeforeDelete(dataSet); };
    cdsDados.OnReconcileError = [this](TClientDataSet& dataSet, const Exception& error, TUpdateKind kind,
                                       TReconcileAction& action) {
        cdsDadosReconcileError(dataSet, error, kind, action);
    };

    cdsCnae.Name = QStringLiteral("cdsCnae");
    cdsCnae.AfterOpen = [this](TDataSet& dataSet) { cdsCnaeAfterOpen(dataSet); };
    // Removing an activity counts as a change to the company, so a master still in browse is put
    // into edit first. The deletes made by cdsDadosBeforeDelete pass through here too.
    cdsCnae.BeforeDelete = [this](TDataSet&) {
        if (cdsDados.State() == TDataSetState::dsBrowse)
            cdsDados.Edit();
    };
    // Links the new activity to the company that is current at this moment.
    cdsCnae.OnNewRecord = [this](TDataSet& dataSet) {
        dataSet.FieldByName(QStringLiteral("acodemp")).SetValue(cdsDados.FieldByName(QStringLiteral("acodemp")).Value());
    };
}

TEmpresas::~TEmpresas()
{
    // Cleared first so that closing the datasets cannot call OnChange on a module that is being
    // destroyed.
    cdsDados.AfterScroll = nullptr;
    cdsCnae.Close();
    cdsDados.Close();
}

// The detail closes before the master that feeds it. It is not opened here because
// cdsDadosAfterOpen does so once the nested field exists.
void TEmpresas::Reopen()
{
    cdsCnae.Close();
    cdsDados.Close();
    cdsDados.Open();
}

// Replaces any filter and order left by OpenAll. The parameter is set after BuildSQL because the
// rebuilt statement is what declares it. A false result leaves the dataset open but empty.
bool TEmpresas::OpenByKey(const QVariant& key)
{
    cdsDados.Close();
    qryDados.Where = {QStringLiteral("ACODEMP = :ACODEMP")};
    qryDados.OrderBy.clear();
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("ACODEMP")).SetAsVariant(key);
    Reopen();
    return !cdsDados.IsEmpty();
}

// Both arguments are ignored: every row is read, in code order. With companies 3, 1 and 2 the
// dataset opens on 1.
bool TEmpresas::OpenAll(const QString&, int)
{
    cdsDados.Close();
    qryDados.Where.clear();
    // The current company is the first row: ordered by code so it is the company whose
    // TABPARAM row the parameters read.
    qryDados.OrderBy = QStringLiteral("ACODEMP");
    qryDados.BuildSQL();
    Reopen();
    return !cdsDados.IsEmpty();
}

// Uses its own query, so the record being shown or edited does not move. A count returns one row
// even when nothing matches, so field 0 can be read without an Eof test; a null key matches
// nothing and gives false.
bool TEmpresas::Exists(const QVariant& key)
{
    qryFind.Close();
    qryFind.SetSQL(QStringLiteral("select count(*) from cademp where acodemp = :acodemp"));
    qryFind.ParamByName(QStringLiteral("acodemp")).SetAsVariant(key);
    qryFind.Open();
    const bool found = qryFind.Field(0).AsInteger() > 0;
    qryFind.Close();
    return found;
}

QVariant TEmpresas::GetCodigo() { return FieldByName(QStringLiteral("ACodEmp")).Value(); }
void TEmpresas::SetCodigo(const QVariant& value) { FieldByName(QStringLiteral("ACodEmp")).SetValue(value); }
QString TEmpresas::GetNome() { return Text("arazaosocial"); }
void TEmpresas::SetNome(const QString& value) { SetText("arazaosocial", value); }
QString TEmpresas::GetFantasia() { return Text("ANomeFantasia"); }
void TEmpresas::SetFantasia(const QString& value) { SetText("ANomeFantasia", value); }
QString TEmpresas::GetSite() { return Text("AEnderecoWeb"); }
void TEmpresas::SetSite(const QString& value) { SetText("AEnderecoWeb", value); }
QString TEmpresas::GetIM() { return Text("IM"); }
void TEmpresas::SetIM(const QString& value) { SetText("IM", value); }
QString TEmpresas::GetCRT() { return Text("CRT"); }
QString TEmpresas::GetSigla() { return Text("sigla"); }

// Exactly "T" means true; "F", a blank or any other text gives false.
bool TEmpresas::GetEquiparadaIndustria()
{
    return FieldByName(QStringLiteral("EQUIPARADA_INDUSTRIA")).AsString() == QStringLiteral("T");
}

// A company without a logo resets the image, so the picture of the previous company does not stay
// on screen. Bytes that Qt cannot decode also leave a null image.
void TEmpresas::LoadFoto(QImage& bitmap)
{
    TField& logo = FieldByName(QStringLiteral("GLogoTipo"));
    if (logo.IsNull())
        bitmap = QImage();
    else
        bitmap.loadFromData(logo.AsBytes());
}

void TEmpresas::cdsDadosAfterOpen(TDataSet& dataSet)
{
    excluindo_ = false;
    // The nested field exists only once the master is open, and cdsCnae draws its rows from it, so
    // the attachment must come before the Open below.
    if (!cdsCnae.DataSetField())
        cdsCnae.SetDataSetField(&dataSet.FieldByName(QStringLiteral("qryCnae")));
    if (!cdsCnae.Active())
        cdsCnae.Open();
    // Checked on the client fields, so a bad value is refused when it is entered and not when the
    // changes are applied.
    dataSet.FieldByName(QStringLiteral("aemail")).OnValidate = TValidadorCampos::ValidateEmail;
    dataSet.FieldByName(QStringLiteral("aenderecoweb")).OnValidate = TValidadorCampos::ValidateURL;
    dataSet.FieldByName(QStringLiteral("cod_municipio")).OnValidate = CheckCodMunicipio;
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        dataSet.Field(i).Required = false;
}

// The flag goes up before the first activity is removed, so code reacting to those deletes can ask
// Excluindo. Each delete shortens the set and moves to a remaining row, so the loop needs no Next:
// three activities take three passes.
void TEmpresas::cdsDadosBeforeDelete(TDataSet&)
{
    excluindo_ = true;
    cdsCnae.First();
    while (!cdsCnae.IsEmpty())
        cdsCnae.Delete();
}

// Shows the error and aborts the reconcile at the first failing record, without going on to the
// others.
void TEmpresas::cdsDadosReconcileError(TClientDataSet&, const Exception& error, TUpdateKind,
                                       TReconcileAction& action)
{
    ShowMessageBox({QStringLiteral("Erro aplicando alterações"), error.Message(), QMessageBox::Critical});
    action = TReconcileAction::raAbort;
}

void TEmpresas::cdsCnaeAfterOpen(TDataSet& dataSet)
{
    dataSet.FieldByName(QStringLiteral("cnae_id")).Visible = false;
    dataSet.FieldByName(QStringLiteral("acodemp")).Visible = false;
    dataSet.FieldByName(QStringLiteral("codigo")).DisplayLabel = QStringLiteral("Código");
    dataSet.FieldByName(QStringLiteral("descricao")).DisplayLabel = QStringLiteral("Descrição");
    // Entering a code fills in cnae_id and descricao; cnae_id is hidden, so the clerk never types
    // it.
    dataSet.FieldByName(QStringLiteral("codigo")).OnChange = [this](TField& field) { cdsCnaeCodigoChange(field); };
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        dataSet.Field(i).Required = false;
}

void TEmpresas::cdsCnaeCodigoChange(TField& field)
{
    // Stops the recursion: clearing an unknown code below changes the field again and calls this
    // handler with a null value.
    if (field.IsNull())
        return;
    TIBSQL query(Database(), Transaction());
    query.SetSQL(QStringLiteral("select id, descricao from cnae where codigo = :codigo"));
    query.ParamByName(QStringLiteral("codigo")).SetAsString(field.AsString());
    query.ExecQuery();
    const bool found = !query.Eof();
    // Both values are copied out while the cursor is open, because the query is closed before they
    // are used.
    const QVariant id = found ? query.Fields()[0].AsVariant() : QVariant();
    const QVariant descricao = found ? query.Fields()[1].AsVariant() : QVariant();
    query.Close();
    // An unknown code empties all three columns, so no id or description of an earlier code stays
    // on the row. The message comes last, when the row is already consistent.
    if (!found) {
        cdsCnae.FieldByName(QStringLiteral("cnae_id")).Clear();
        field.Clear();
        cdsCnae.FieldByName(QStringLiteral("descricao")).Clear();
        ShowMessageBox({QCoreApplication::applicationName(), QStringLiteral("CNAE não cadastrado")});
        return;
    }
    cdsCnae.FieldByName(QStringLiteral("cnae_id")).SetValue(id);
    cdsCnae.FieldByName(QStringLiteral("descricao")).SetValue(descricao);
}

// Guards the provider's side of the activities: an unknown code raises EValidationError here,
// whereas the client handler clears it and shows a message. A code made of blanks counts as empty
// and passes.
void TEmpresas::qryCnaeAfterOpen(TDataSet& dataSet)
{
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        dataSet.Field(i).Required = false;
    dataSet.FieldByName(QStringLiteral("codigo")).OnValidate = [this](TField& field) {
        const QString codigo = field.AsString().trimmed();
        if (codigo.isEmpty())
            return;
        TIBSQL query(Database(), Transaction());
        query.SetSQL(QStringLiteral("select count(*) from cnae where codigo = :codigo"));
        query.ParamByName(QStringLiteral("codigo")).SetAsString(field.AsString());
        query.ExecQuery();
        const bool found = query.Fields()[0].AsInteger() > 0;
        query.Close();
        if (!found)
            throw EValidationError(
                QStringLiteral("O CNAE informado não foi localizado, verifique e tente novamente"));
    };
}

void TEmpresas::ProviderBeforeUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind)
{
    constexpr TProviderFlags kKey = pfInKey | pfInUpdate | pfInWhere;
    if (&source == &qryCnae) {
        // An activity row is identified by both columns: deleting activity 15 of company 2 leaves
        // activity 15 of company 3 alone.
        delta.FieldByName(QStringLiteral("cnae_id")).ProviderFlags = kKey;
        delta.FieldByName(QStringLiteral("acodemp")).ProviderFlags = kKey;
        // These two columns come from the joined CNAE table, so they are kept out of the
        // statements for EMPRESAS_CNAE.
        delta.FieldByName(QStringLiteral("codigo")).ProviderFlags = 0;
        delta.FieldByName(QStringLiteral("descricao")).ProviderFlags = 0;
        // The company code is taken from the master's current row at apply time, replacing the one
        // stored when the activity was added.
        if (kind == TUpdateKind::ukInsert)
            delta.FieldByName(QStringLiteral("acodemp"))
                .SetNewValue(cdsDados.FieldByName(QStringLiteral("acodemp")).Value());
        dspDados.UpdateMode = TUpdateMode::upWhereKeyOnly;
        return;
    }
    delta.FieldByName(QStringLiteral("acodemp")).ProviderFlags = kKey;
    // Set for every company record because the provider is shared and the activity branch leaves
    // it on upWhereKeyOnly. A modify also compares the changed columns as read, so a concurrent
    // change to them is noticed; a delete needs just the key.
    dspDados.UpdateMode = kind == TUpdateKind::ukDelete ? TUpdateMode::upWhereKeyOnly : TUpdateMode::upWhereChanged;
}

// Logs deleted companies and nothing else, on this module's own transaction. The code comes from
// the old value of the delta, and %.2d pads it to two digits: 7 becomes 07, 123 stays 123.
void TEmpresas::ProviderAfterUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind)
{
    if (&source == &qryCnae || kind != TUpdateKind::ukDelete)
        return;
    TSysEventLogger logger(Database(), Transaction());
    static_cast<ISysEventLogger&>(logger).LogCurrentUser(
        3, Format(QStringLiteral("EMPRESA EXCLUÍDA. CÓDIGO = %.2d"),
                  {delta.FieldByName(QStringLiteral("acodemp")).OldValue().toInt()}));
}

// The reference is valid until the module is replaced or freed; EmpresasAssigned tells beforehand
// whether the call would raise.
TEmpresas& Empresas()
{
    if (!globalEmpresas)
        throw EInvalidOperation(QStringLiteral("A empresa atual não foi criada"));
    return *globalEmpresas;
}

bool EmpresasAssigned()
{
    return globalEmpresas != nullptr;
}

void SetGlobalEmpresas(std::unique_ptr<TEmpresas> empresas)
{
    globalEmpresas = std::move(empresas);
    // The lambda captures nothing and reads the global on every call, so replacing the module
    // needs no new hook. Null is returned for a missing, closed or empty module, before GetCodigo
    // would look for the field.
    SetCodEmpresaAtualProvider([]() -> QVariant {
        if (!globalEmpresas || !globalEmpresas->GetDataSet().Active() || globalEmpresas->IsEmpty())
            return VarNull();
        return globalEmpresas->GetCodigo();
    });
}

void FreeGlobalEmpresas()
{
    // The hook is removed first, so nobody can ask for the company code while the module is being
    // destroyed.
    SetCodEmpresaAtualProvider(nullptr);
    globalEmpresas.reset();
}
