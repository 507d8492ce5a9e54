/*
 * Runs a query through a Firebird cursor, copies its rows one by one into the data set's record
 * store, and writes changed records back through an event handler or the update object. An open
 * takes the master's values, prepares and binds the statement, then defines the fields; the fetch
 * relies on the column kinds recorded there. One lazily created statement serves both opening and
 * ExecSQL, and it is dropped when the database or the transaction changes. Changes are written one
 * by one as they enter the cache or together in ApplyUpdates, both through ApplyRecord. The
 * transaction's counter is told of an open and of the final close, but not of a refresh in
 * between.
 */
#include "platform/data/IBQuery.h"

#include "platform/data/IBUpdateSQL.h"
#include "platform/data/TransactionAutoStop.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"

#include <optional>

// Follows the master data set: a new master row gives the detail new parameter values.
class TIBQuery::MasterLink : public TDataLink {
public:
    explicit MasterLink(TIBQuery& detail) : detail_(detail) {}
    TDataSet* DetailDataSet() const override { return &detail_; }

protected:
    void ActiveChanged() override { detail_.MasterChanged(); }
    void DataSetChanged() override { detail_.MasterChanged(); }
    void DataSetScrolled() override { detail_.MasterChanged(); }
    void RecordChanged(TField* field) override
    {
        // A change to one field of the master does not reopen the detail; a null field stands for
        // the whole record and does.
        if (!field)
            detail_.MasterChanged();
    }

private:
    TIBQuery& detail_;
};

namespace {

// A negative scale marks a decimal kept as a scaled integer: an Integer column of scale -2 holding
// 12345 means 123.45, so it becomes ftBCD, which the store keeps as Real. Blob subtype 1 is text.
// A column type not listed is read as a string.
TFieldType FieldTypeOf(const TIBXSQLVAR& column)
{
    switch (column.SQLType()) {
    case TIBFieldType::SmallInt:
        return column.Scale() < 0 ? TFieldType::ftBCD : TFieldType::ftSmallint;
    case TIBFieldType::Integer:
        return column.Scale() < 0 ? TFieldType::ftBCD : TFieldType::ftInteger;
    case TIBFieldType::BigInt:
        return column.Scale() < 0 ? TFieldType::ftBCD : TFieldType::ftLargeint;
    case TIBFieldType::Float:
    case TIBFieldType::Double: return TFieldType::ftFloat;
    case TIBFieldType::Char: return TFieldType::ftFixedChar;
    case TIBFieldType::VarChar: return TFieldType::ftString;
    case TIBFieldType::Date: return TFieldType::ftDate;
    case TIBFieldType::Time: return TFieldType::ftTime;
    case TIBFieldType::TimeStamp: return TFieldType::ftDateTime;
    case TIBFieldType::Blob: return column.SubType() == 1 ? TFieldType::ftMemo : TFieldType::ftBlob;
    case TIBFieldType::Boolean: return TFieldType::ftBoolean;
    default: return TFieldType::ftString;
    }
}

}  // namespace

TIBQuery::TIBQuery(TIBDatabase* database, TIBTransaction* transaction)
    : database_(database), transaction_(transaction)
{
    // The default may still be null here; EnsureTransaction looks for it again at first use.
    if (!transaction_ && database_)
        transaction_ = database_->DefaultTransaction;
}

TIBQuery::~TIBQuery()
{
    // Without the link, master events can no longer reach MasterChanged during the close. The
    // close has to happen in this destructor, because in the base one the virtual InternalClose
    // would no longer resolve to this class. An exception must not leave a destructor, so it is
    // swallowed.
    masterLink_.reset();
    try {
        Close();
    } catch (...) {
    }
}

void TIBQuery::SetDatabase(TIBDatabase* database)
{
    if (database_ == database)
        return;
    Close();
    statement_.reset();
    database_ = database;
}

void TIBQuery::SetTransaction(TIBTransaction* transaction)
{
    if (transaction_ == transaction)
        return;
    // The statement got its transaction at construction and cannot follow the change; it is
    // dropped after the cursor is closed, and Statement builds a new one at the next use.
    Close();
    statement_.reset();
    transaction_ = transaction;
}

void TIBQuery::SetSQL(const QString& sql)
{
    if (sql == sql_)
        return;
    Close();
    sql_ = sql;
    // Parsing at once lets callers set parameter values before anything is prepared.
    params_.ParseSQL(sql_);
    // The prepared statement takes the text when the query opens (Statement): a statement rebuilt
    // to the same text, through cleared or partial texts, is not prepared again.
}

TDataSource* TIBQuery::DataSource() const
{
    return masterLink_ ? masterLink_->DataSource() : nullptr;
}

void TIBQuery::SetDataSource(TDataSource* master)
{
    // Unlinking neither closes the query nor resets the parameters: they keep the last values
    // taken from the master.
    if (!master) {
        masterLink_.reset();
        return;
    }
    // A query that was its own master would answer its own data events by closing and reopening
    // itself.
    if (master->DataSet() == this)
        throw EDatabaseError(QStringLiteral("Referência circular de conjunto de dados mestre"));
    if (!masterLink_)
        masterLink_ = std::make_unique<MasterLink>(*this);
    masterLink_->SetDataSource(master);
}

void TIBQuery::SetUpdateObject(TIBUpdateSQL* updateObject)
{
    updateObject_ = updateObject;
    // A data set already assigned to the update object is kept; RefreshRecord swaps it for the
    // time it needs.
    if (updateObject_ && !updateObject_->DataSet())
        updateObject_->SetDataSet(this);
}

void TIBQuery::EnsureTransaction()
{
    if (!database_)
        throw EDatabaseError(QStringLiteral("%1: Banco de dados não atribuído").arg(Name));
    if (!transaction_)
        transaction_ = database_->DefaultTransaction;
    if (!transaction_)
        throw EDatabaseError(QStringLiteral("%1: Transação não atribuída").arg(Name));
    // The transaction is started on demand and left running: nothing in this class commits it.
    if (!transaction_->InTransaction())
        transaction_->StartTransaction();
}

// A step already done is skipped, so repeated opens share one preparation. The returned reference
// lasts until SetDatabase or SetTransaction drops the statement.
TIBSQL& TIBQuery::Statement()
{
    EnsureTransaction();
    if (!statement_)
        statement_ = std::make_unique<TIBSQL>(database_, transaction_);
    if (statement_->SQL() != sql_)
        statement_->SetSQL(sql_);
    if (!statement_->Prepared())
        statement_->Prepare();
    return *statement_;
}

void TIBQuery::Prepare()
{
    Statement();
}

void TIBQuery::PullMasterParams()
{
    masterValues_.clear();
    TDataSet* master = masterLink_ ? masterLink_->DataSet() : nullptr;
    if (!master)
        return;
    // Parameters without a master field of the same name keep the value the caller gave them. A
    // closed or empty master gives Null instead of the values of an earlier row. masterValues_
    // records what was taken, in parameter order, for MasterChanged to compare.
    for (int i = 0; i < params_.Count(); ++i) {
        if (TField* field = master->FindField(params_[i].Name)) {
            QVariant value = master->Active() && !master->IsEmpty() ? field->Value() : VarNull();
            params_[i].Value = value;
            masterValues_ << value;
        }
    }
}

void TIBQuery::MasterChanged()
{
    if (!Active())
        return;
    TDataSet* master = masterLink_ ? masterLink_->DataSet() : nullptr;
    QVariantList before = masterValues_;
    // The values are gathered in the same order as in PullMasterParams, or the lists could not be
    // compared. If ID is the one parameter with a master field, moving from a row with ID 5 to one
    // with ID 6 turns [5] into [6] and reopens; moving to another row with ID 5 changes nothing.
    QVariantList now;
    if (master)
        for (int i = 0; i < params_.Count(); ++i)
            if (TField* field = master->FindField(params_[i].Name))
                now << (master->Active() && !master->IsEmpty() ? field->Value() : VarNull());
    if (now == before)
        return;
    // Attached controls are held off while the query is briefly closed. The disable must be paired
    // with an enable on the failure path too.
    DisableControls();
    try {
        Close();
        Open();
    } catch (...) {
        EnableControls();
        throw;
    }
    EnableControls();
}

void TIBQuery::BindParams(TIBSQL& statement)
{
    TIBXSQLDA& params = statement.Params();
    // A statement opened again and again matches its parameters to ours by name once; a match
    // stands while our parameter of that name is still in its place.
    if (boundOf_ != statement.PreparedSerial()) {
        // Another preparation may have other parameters in other positions, so the old matches are
        // dropped.
        bound_.assign(static_cast<size_t>(params.Count()), BoundParam());
        boundOf_ = statement.PreparedSerial();
    }
    for (int i = 0; i < params.Count(); ++i) {
        BoundParam& bound = bound_[static_cast<size_t>(i)];
        TParam* param = nullptr;
        // The parameter list can change between opens, so a remembered index is checked for range
        // and name before it is used.
        if (bound.index >= 0 && bound.index < params_.Count() && params_[bound.index].Name == bound.name) {
            param = &params_[bound.index];
        } else if ((param = params_.FindParam(params[i].Name()))) {
            bound.name = param->Name;
            // The position is found by address, which requires that FindParam returns an element
            // of params_ itself; the loop has no other end. The name stored is our own spelling,
            // as the check above compares it with params_.
            for (bound.index = 0; &params_[bound.index] != param; ++bound.index) {}
        } else {
            bound.index = -1;
        }
        // A statement parameter with no counterpart is bound as Null, and is searched for again at
        // the next bind.
        params[i].SetAsVariant(param ? param->Value : VarNull());
    }
}

void TIBQuery::InternalOpen()
{
    PullMasterParams();
    TIBSQL& statement = Statement();
    // countedOn_ stays set through a refresh, so the reopen is not counted twice. It turns null by
    // itself if the transaction is destroyed.
    if (!countedOn_) {
        countedOn_ = transaction_;
        if (!stop_ || stop_->parent() != transaction_)
            stop_ = &TTransactionAutoStop::Ensure(*transaction_);
        stop_->DataSetOpened();
    }
    BindParams(statement);
    statement.ExecQuery();
    rowTaken_ = false;
    TIBXSQLDA& columns = statement.Fields();
    // A command without output columns, such as a plain UPDATE, belongs in ExecSQL.
    if (columns.Count() == 0) {
        statement.Close();
        throw EDatabaseError(QStringLiteral("%1: O comando não retorna um conjunto de dados").arg(Name));
    }
    // The same prepared statement has the same columns: the fields of its last open stand, so a
    // statement opened again and again (a look-up per key) pays for them once.
    if (statement.PreparedSerial() == fieldsOf_ && DataFieldsStand(columns.Count()))
        return;
    BeginFieldDefs();
    tableName_.clear();
    for (int i = 0; i < columns.Count(); ++i) {
        const TIBXSQLVAR& column = columns[i];
        TFieldType type = FieldTypeOf(column);
        // This must be asked before DefineField makes the name known. Required is derived for new
        // fields alone, so a setting made on an existing field is not overwritten.
        bool fresh = !FindField(column.Name());
        TField& field = DefineField(column.Name(), type, column.Size());
        QString relation = column.RelationName();
        field.Origin = relation.isEmpty() ? QString() : relation + u'.' + column.FieldName();
        if (fresh)
            field.Required = !relation.isEmpty() && !column.Nullable();
        if (tableName_.isEmpty())
            tableName_ = relation;
    }
    EndFieldDefs();
    fetchKinds_.clear();
    fetchTypes_.clear();
    fetchRaw_.clear();
    // The three lists go by column position, which is also the field's index because data fields
    // come first. A text blob has the Text kind too but is not marked raw, since its content is
    // not in the row.
    for (int i = 0; i < columns.Count(); ++i) {
        fetchKinds_.push_back(Field(i).StoreKind());
        fetchTypes_.push_back(Field(i).DataType);
        const TIBFieldType type = columns[i].SQLType();
        fetchRaw_.push_back(type == TIBFieldType::Char || type == TIBFieldType::VarChar ? 1 : 0);
    }
    // Recorded once the lists are filled, since a match lets the next open skip this whole part.
    fieldsOf_ = statement.PreparedSerial();
}

// The data fields are still the columns' own, first and in order, as the last definition left them.
bool TIBQuery::DataFieldsStand(int columns) const
{
    if (FieldCount() < columns || static_cast<int>(fetchKinds_.size()) != columns)
        return false;
    for (int i = 0; i < FieldCount(); ++i) {
        const TField& field = Field(i);
        // With 3 columns and 5 fields, fields 0 to 2 must be data fields and 3 and 4 must not. A
        // changed type passes if the store kind is the same: ftInteger to ftLargeint stands,
        // ftInteger to ftString forces a new definition.
        if ((field.FieldKind == TFieldKind::fkData) != (i < columns))
            return false;
        // The type they were defined with keeps their kind; another type may keep it too.
        if (i < columns && field.DataType != fetchTypes_[static_cast<size_t>(i)]
            && field.StoreKind() != fetchKinds_[static_cast<size_t>(i)])
            return false;
    }
    return true;
}

bool TIBQuery::InternalFetch()
{
    if (!statement_ || !statement_->Open() || statement_->Eof())
        return false;
    // The open left the statement on the first row; each later row is read when it is asked for,
    // so a page of N rows costs N reads of the engine, and the end is learnt only by asking past it.
    if (rowTaken_) {
        statement_->Next();
        if (statement_->Eof())
            return false;
    }
    rowTaken_ = true;
    TIBXSQLDA& columns = statement_->Fields();
    TRecordStore& store = MutableStore();
    // The row is added after the end has been ruled out, so asking past the last row leaves no
    // blank one.
    int row = AddFetchedRow();
    const int count = static_cast<int>(fetchKinds_.size());
    for (int c = 0; c < count; ++c) {
        const TIBXSQLVAR& column = columns[c];
        // A Null column is not written; this relies on the cells of a new row starting as Null.
        if (column.IsNull())
            continue;
        switch (fetchKinds_[c]) {
        case TStoreKind::Int: store.SetInt(row, c, column.AsInt64()); break;
        case TStoreKind::Bool: store.SetInt(row, c, column.AsBoolean() ? 1 : 0); break;
        case TStoreKind::Real: store.SetReal(row, c, column.AsDouble()); break;
        case TStoreKind::Text:
            if (fetchRaw_[c]) {
                // The view must be used before the cursor moves to another row.
                const std::string_view text = column.RawText();  // read in place, no copy per value
                store.SetLatin1(row, c, text.data(), static_cast<int>(text.size()));
            } else {
                QByteArray bytes = column.AsBytes();
                store.SetLatin1(row, c, bytes.constData(), bytes.size());
            }
            break;
        case TStoreKind::Bytes: {
            QByteArray bytes = column.AsBytes();
            store.SetBytes(row, c, bytes.constData(), bytes.size());
            break;
        }
        // Dates are kept as Julian day numbers: 1 January 2000 is 2451545.
        case TStoreKind::Date: store.SetInt(row, c, column.AsDate().toJulianDay()); break;
        case TStoreKind::Time: store.SetInt(row, c, column.AsTime().msecsSinceStartOfDay()); break;
        // Milliseconds counted from Julian day 0: 1 January 2000 at 01:00 is 2451545 * 86400000 +
        // 3600000 = 211813491600000.
        case TStoreKind::DateTime:
            // Date and time apart: a QDateTime in local time costs a time-zone look-up per value.
            store.SetInt(row, c, column.AsDate().toJulianDay() * 86400000LL + column.AsTime().msecsSinceStartOfDay());
            break;
        case TStoreKind::None: break;
        }
    }
    return true;
}

void TIBQuery::InternalClose()
{
    if (statement_ && statement_->Open())
        statement_->Close();
    // A refresh closes and opens again without leaving the transaction.
    if (countedOn_ && State() == TDataSetState::dsInactive) {
        // The close is reported to the transaction that was told of the open, not to whatever
        // transaction_ holds. Clearing countedOn_ first keeps a second call from reporting again.
        TIBTransaction* transaction = countedOn_.data();
        countedOn_.clear();
        if (!stop_ || stop_->parent() != transaction)
            stop_ = &TTransactionAutoStop::Ensure(*transaction);
        stop_->DataSetClosed();
    }
}

void TIBQuery::ExecSQL()
{
    if (Active())
        CheckBrowseMode();
    // Unlike an open, this takes no values from the master: the parameters are sent as they stand.
    TIBSQL& statement = Statement();
    BindParams(statement);
    statement.ExecQuery();
    rowsAffected_ = statement.RowsAffected();
    statement.Close();
}

// ---------------------------------------------------------------- writing changes

TUpdateAction TIBQuery::ApplyRecord(TRecord& record, TUpdateKind kind)
{
    // Repeats until the record is settled; uaRetry from either handler runs the whole attempt
    // again. OnUpdateRecord takes the place of the update object and must set the action, because
    // leaving it at uaFail raises an error.
    for (;;) {
        TUpdateAction action = TUpdateAction::uaFail;
        try {
            ApplyScope scope(*this, record);
            if (OnUpdateRecord) {
                OnUpdateRecord(*this, kind, action);
                if (action == TUpdateAction::uaFail)
                    throw EDatabaseError(QStringLiteral("%1: Alteração não gravada").arg(Name));
                if (action == TUpdateAction::uaAbort)
                    Abort();
            } else if (updateObject_) {
                updateObject_->Apply(kind);
                action = TUpdateAction::uaApplied;
            } else {
                throw EDatabaseError(QStringLiteral("%1: Não há comandos para gravar as alterações").arg(Name));
            }
            if (action != TUpdateAction::uaRetry)
                return action;
        } catch (const EAbort&) {
            // An abort is passed on without asking OnUpdateError.
            throw;
        } catch (const Exception& error) {
            action = TUpdateAction::uaFail;
            if (OnUpdateError) {
                // The first scope ended when the exception left the try block, so the error
                // handler needs its own.
                ApplyScope scope(*this, record);
                OnUpdateError(*this, error, kind, action);
            }
            switch (action) {
            case TUpdateAction::uaRetry: continue;
            // Abort raises EAbort, so control does not fall into the next case. There, the bare
            // throw passes on the original exception with its own type.
            case TUpdateAction::uaAbort: Abort();
            case TUpdateAction::uaFail: throw;
            // After an error, uaApplied from the handler counts the record as written, while
            // uaSkip leaves it pending.
            default: return action;
            }
        }
    }
}

void TIBQuery::ApplyUpdates()
{
    CheckBrowseMode();
    if (!UpdatesPending())
        return;
    EnsureTransaction();
    std::vector<qint64> applied;
    std::vector<qint64> pending = Pending();
    // The update object writes a record with one statement.
    const bool lone = pending.size() == 1 && (OneStatementPerRecord || (!OnUpdateRecord && !OnUpdateError));
    std::optional<TSavepoint> savepoint;
    if (!lone)
        savepoint.emplace(database_, transaction_);
    for (qint64 id : pending) {
        TRecord* record = FindRecord(id);
        if (!record)
            continue;
        TUpdateKind kind = record->status == TUpdateStatus::usInserted ? TUpdateKind::ukInsert
                           : record->status == TUpdateStatus::usDeleted ? TUpdateKind::ukDelete
                                                                         : TUpdateKind::ukModify;
        // Skipped records are left out of the list and stay cached: of three pending with the
        // second skipped, two are committed.
        if (ApplyRecord(*record, kind) == TUpdateAction::uaApplied)
            applied.push_back(id);
    }
    // An exception above bypasses both the release and CommitCache, which is what keeps the
    // changes cached after a failure.
    if (savepoint)
        savepoint->Release();
    CommitCache(applied);
    DataEvent(TDataEvent::deDataSetChange);
}

void TIBQuery::AfterCacheChange(TRecord& record, TUpdateKind kind)
{
    if (CachedUpdates)
        return;
    EnsureTransaction();
    TRecord* target = kind == TUpdateKind::ukDelete ? FindRecord(record.id) : &record;
    if (!target) {
        // An inserted row deleted before it was written: nothing reached the database.
        return;
    }
    // A skipped change stays in the cache even in immediate mode, where a later ApplyUpdates can
    // write it.
    if (ApplyRecord(*target, kind) == TUpdateAction::uaApplied)
        CommitCache(std::vector<qint64>{record.id});
}

void TIBQuery::Refresh()
{
    // An empty data set has no row to re-read and takes the base path. The events are raised here
    // because this branch does not call the base method.
    if (updateObject_ && !updateObject_->RefreshSQL.trimmed().isEmpty() && Active() && !IsEmpty()) {
        CheckBrowseMode();
        if (BeforeRefresh)
            BeforeRefresh(*this);
        RefreshRecord();
        if (AfterRefresh)
            AfterRefresh(*this);
        return;
    }
    TDataSet::Refresh();
}

void TIBQuery::RefreshRecord()
{
    TRecord* record = CurrentRecord();
    if (!record || !updateObject_)
        return;
    EnsureTransaction();
    TIBSQL& statement = updateObject_->RefreshQuery();
    {
        ApplyScope scope(*this, *record);
        // The update object may belong to another data set, so it is pointed at this one while the
        // parameters are filled and put back on both paths.
        TDataSet* saved = updateObject_->DataSet();
        updateObject_->SetDataSet(this);
        try {
            updateObject_->SetParams(statement);
        } catch (...) {
            updateObject_->SetDataSet(saved);
            throw;
        }
        updateObject_->SetDataSet(saved);
    }
    statement.ExecQuery();
    if (statement.Eof()) {
        statement.Close();
        throw EDatabaseError(QStringLiteral("%1: Registro não encontrado").arg(Name));
    }
    TRecordStore& store = MutableStore();
    // Working on a copy keeps the values of fields the refresh statement does not return. The
    // record still points to its old row until the loop ends, so a failed conversion leaves it as
    // it was.
    int row = store.CopyRow(record->cur);
    TIBXSQLDA& columns = statement.Fields();
    for (int i = 0; i < columns.Count(); ++i) {
        TField* field = FindField(columns[i].Name());
        if (field && field->FieldKind == TFieldKind::fkData)
            store.Set(row, field->Index(), field->Convert(columns[i].AsVariant()));
    }
    statement.Close();
    record->cur = row;
    // An unmodified record takes the fresh row as its base too; one with a pending change keeps
    // its earlier base.
    if (record->status == TUpdateStatus::usUnmodified)
        record->base = row;
    // The copied row still carries calculated values from the old data, so they are worked out
    // again before the controls are told.
    CalcRecord(row);
    DataEvent(TDataEvent::deRecordChange);
}
