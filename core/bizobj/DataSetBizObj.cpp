/*
 * Runs a business module's row operations on whatever GetDataSet returns and carries the cached
 * changes to the database. On qryDados a post or delete fires a handler that calls ApplyUpdates at
 * once, so Save usually finds nothing left to write. A client data set collects its changes until
 * ApplyUpdates sends them. Cancelling a row and CancelUpdates empty the cache again. Look-ups
 * share trsConsulta, whose automatic end is suspended while a client data set applies and restored
 * afterwards, also when applying raises.
 */
#include "core/bizobj/DataSetBizObj.h"

#include "core/connection/Connection.h"
#include "core/criteria/Restricoes.h"
#include "core/text/DataSetUtils.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/TransactionAutoStop.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"

TDataSetBizObj::TDataSetBizObj(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TBizObj(owner, database, transaction),
      trsConsulta(std::make_unique<TIBTransaction>())
{
    qryDados.Name = QStringLiteral("qryDados");
    qryFind.Name = QStringLiteral("qryFind");
    Bind(qryDados);
    Bind(qryFind);
    Bind(IBUpdateSQL1);

    // Cached updates make UsesCachedUpdates answer true for qryDados; the post, delete and cancel
    // handlers below do their work only then.
    qryDados.CachedUpdates = true;
    qryDados.SetUpdateObject(&IBUpdateSQL1);
    qryDados.AfterOpen = [this](TDataSet& dataSet) { qryDadosAfterOpen(dataSet); };
    qryDados.AfterPost = [this](TDataSet& dataSet) { qryDadosAfterPost(dataSet); };
    qryDados.AfterDelete = [this](TDataSet& dataSet) { qryDadosAfterDelete(dataSet); };
    qryDados.AfterCancel = [this](TDataSet& dataSet) { qryDadosAfterCancel(dataSet); };
    // A failed write leaves the post or delete as the database's error; the change stays cached.
    qryDados.OnUpdateError = [](TDataSet&, const Exception&, TUpdateKind, TUpdateAction& action) {
        action = TUpdateAction::uaFail;
    };

    dspDados.SetDataSet(&qryDados);
    dspDados.Options = poIncFieldProps | poPropogateChanges;
    dspDados.BeforeUpdateRecord = [this](TDataSetProvider&, TDataSet& source, TClientDataSet& delta,
                                         TUpdateKind kind, bool& applied) {
        dspDadosBeforeUpdateRecord(source, delta, kind, applied);
    };
    dspDados.BeforeApplyUpdates = [this](TDataSetProvider&) { dspDadosBeforeApplyUpdates(); };
    dspDados.AfterApplyUpdates = [this](TDataSetProvider&) { dspDadosAfterApplyUpdates(); };

    // TBizObj is constructed before this body runs, so Database() already answers the module's own
    // or the global database here.
    trsConsulta->SetDefaultDatabase(Database());
    trsConsulta->SetParamsText(DefaultSessionParams());
    // The look-up session ends when its last data set closes: no snapshot is held while idle.
    TTransactionAutoStop::SetAction(*trsConsulta, TAutoStopAction::saRollback);

    criteria_ = CriteriaFactory().Create();
}

TDataSetBizObj::~TDataSetBizObj()
{
    // By now a descendant's members are gone and virtual calls stop at this class. Detaching the
    // handlers first keeps the closing of an open or half-edited query from calling back into the
    // module.
    qryDados.AfterOpen = nullptr;
    qryDados.AfterCancel = nullptr;
    qryDados.Close();
    qryFind.Close();
}

TDataSet& TDataSetBizObj::GetDataSet()
{
    return qryDados;
}

void TDataSetBizObj::qryDadosAfterOpen(TDataSet&) {}

void TDataSetBizObj::First() { GetDataSet().First(); }
void TDataSetBizObj::Prior() { GetDataSet().Prior(); }
void TDataSetBizObj::Next() { GetDataSet().Next(); }
void TDataSetBizObj::Last() { GetDataSet().Last(); }

void TDataSetBizObj::Append()
{
    // A Null key opens the query without rows, so a new row can be added without fetching existing
    // ones first.
    if (!qryDados.Active())
        OpenByKey(VarNull());
    GetDataSet().Append();
}

void TDataSetBizObj::Insert()
{
    if (!qryDados.Active())
        OpenByKey(VarNull());
    GetDataSet().Insert();
}

void TDataSetBizObj::Edit()
{
    GetDataSet().Edit();
}

void TDataSetBizObj::Cancel()
{
    GetDataSet().Cancel();
    // A change whose write failed stays cached after its post: cancelling drops it too.
    if (UsesCachedUpdates() && HasPendingChanges())
        CancelUpdates();
}

void TDataSetBizObj::Save()
{
    // Posting qryDados already applies through qryDadosAfterPost. The check further down therefore
    // matters for a client data set, and for a change left in the cache by an earlier failed
    // write.
    TDataSet& dataSet = GetDataSet();
    if (DataSetIsEditing(dataSet))
        dataSet.Post();
    if (!UsesCachedUpdates())
        return;
    // A query reports failure by raising, a client data set by its count: with 2 failed rows
    // ApplyUpdates returns 2 and Abort stops the caller, so code after Save runs only when no row
    // failed.
    if (HasPendingChanges() && ApplyUpdates() != 0)
        Abort();
}

void TDataSetBizObj::Delete()
{
    // On qryDados the deletion is written at once by qryDadosAfterDelete. That handler is attached
    // to qryDados alone, so a client data set needs a later Save to send it.
    GetDataSet().Delete();
}

void TDataSetBizObj::Refresh()
{
    GetDataSet().Refresh();
}

void TDataSetBizObj::Open()
{
    GetDataSet().Open();
}

void TDataSetBizObj::Close()
{
    GetDataSet().Close();
}

bool TDataSetBizObj::IsEmpty()
{
    return DataSetIsEmpty(GetDataSet());
}

bool TDataSetBizObj::Eof()
{
    return GetDataSet().Eof();
}

TField& TDataSetBizObj::FieldByName(const QString& name)
{
    return GetDataSet().FieldByName(name);
}

TParam& TDataSetBizObj::ParamByName(const QString& name)
{
    // Parameters belong to the query, so this addresses qryDados even when GetDataSet returns a
    // client data set.
    return qryDados.ParamByName(name);
}

std::shared_ptr<TDataPacket> TDataSetBizObj::GetData()
{
    // The provider reads qryDados with its own statement and parameters.
    return dspDados.GetRecords(QString(), qryDados.Params());
}

bool TDataSetBizObj::HasPendingChanges()
{
    TDataSet& dataSet = GetDataSet();
    // A row in edit or insert state counts as pending even if no field was changed yet.
    if (DataSetIsEditing(dataSet))
        return true;
    if (auto* query = dynamic_cast<TIBQuery*>(&dataSet))
        return query->UpdatesPending();
    if (auto* client = dynamic_cast<TClientDataSet*>(&dataSet))
        return client->ChangeCount() > 0;
    return false;
}

bool TDataSetBizObj::UsesCachedUpdates()
{
    if (auto* query = dynamic_cast<TIBQuery*>(&GetDataSet()))
        return query->CachedUpdates;
    // A data set that isn't a query is taken to cache its changes, so Save goes on to ApplyUpdates
    // for it.
    return true;
}

int TDataSetBizObj::ApplyUpdates()
{
    TDataSet& dataSet = GetDataSet();
    if (auto* query = dynamic_cast<TIBQuery*>(&dataSet)) {
        query->ApplyUpdates();
        return 0;
    }
    if (auto* client = dynamic_cast<TClientDataSet*>(&dataSet)) {
        try {
            // The argument is the number of errors tolerated: with 0 the first failed row stops
            // the run. The result is the count of failed rows.
            return client->ApplyUpdates(0);
        } catch (...) {
            // The provider's after-apply handler did not run: the look-up session ends again.
            TTransactionAutoStop::SetAction(*trsConsulta, TAutoStopAction::saRollback);
            throw;
        }
    }
    return 0;
}

void TDataSetBizObj::CancelUpdates()
{
    TDataSet& dataSet = GetDataSet();
    if (auto* query = dynamic_cast<TIBQuery*>(&dataSet))
        query->CancelUpdates();
    else if (auto* client = dynamic_cast<TClientDataSet*>(&dataSet))
        client->CancelUpdates();
}

bool TDataSetBizObj::FindByCriteria()
{
    // The data set is closed before its statement is rebuilt. Clearing Where drops the condition
    // of the previous search, which would otherwise be combined with the new one; with no criteria
    // the base statement runs unrestricted.
    GetDataSet().Close();
    qryDados.Where.clear();
    const QString where = criteria_->GetWhere();
    if (!where.isEmpty())
        qryDados.Where.append(where);
    qryDados.OrderBy = criteria_->GetOrderBy();
    // Where and OrderBy must be set before this call, which builds the statement from them.
    qryDados.BuildSQL();
    GetDataSet().Open();
    return !GetDataSet().Eof();
}

void TDataSetBizObj::qryDadosAfterPost(TDataSet&)
{
    if (UsesCachedUpdates())
        ApplyUpdates();
}

void TDataSetBizObj::qryDadosAfterDelete(TDataSet&)
{
    if (UsesCachedUpdates())
        ApplyUpdates();
}

void TDataSetBizObj::qryDadosAfterCancel(TDataSet&)
{
    // This drops the whole cache, not just the cancelled row, so changes left from an earlier
    // failed write go as well.
    if (UsesCachedUpdates())
        CancelUpdates();
}

void TDataSetBizObj::dspDadosBeforeUpdateRecord(TDataSet&, TClientDataSet&, TUpdateKind kind, bool&)
{
    // A delete finds its row by key alone, so it succeeds even if other columns changed meanwhile.
    // An update also compares the old values of the columns it changes, so it fails when someone
    // else has altered one of them.
    dspDados.UpdateMode = kind == TUpdateKind::ukDelete ? TUpdateMode::upWhereKeyOnly
                                                        : TUpdateMode::upWhereChanged;
}

// While a client data set applies, the hooks may open and close look-ups on trsConsulta: the
// session must not end under them.
void TDataSetBizObj::dspDadosBeforeApplyUpdates()
{
    TTransactionAutoStop::SetAction(*trsConsulta, TAutoStopAction::saNone);
}

void TDataSetBizObj::dspDadosAfterApplyUpdates()
{
    TTransactionAutoStop::SetAction(*trsConsulta, TAutoStopAction::saRollback);
}
