#include "platform/data/DataSetProvider.h"

#include <exception>
#include <optional>

#include "platform/data/ClientDataSet.h"
#include "platform/data/IBQuery.h"
#include "platform/data/RecordStore.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Exception.h"

namespace {

// Describes the field in def, which may hold the description of the last read: texts it already
// shares with the field stay as they are.
void DescribeField(TFieldDef& def, const TField& field, bool withProps)
{
    TakeText(def.Name, field.FieldName);
    def.DataType = field.DataType;
    def.Size = field.Size;
    def.ProviderFlags = field.FieldKind == TFieldKind::fkData ? field.ProviderFlags : 0;
    TakeText(def.Origin, field.Origin);
    def.Required = field.Required;
    if (withProps) {
        def.ReadOnly = field.ReadOnly;
        def.Visible = field.Visible;
        TakeText(def.DisplayLabel, field.DisplayLabel);
        def.DisplayWidth = field.DisplayWidth;
        TakeText(def.DisplayFormat, field.DisplayFormat);
        TakeText(def.EditFormat, field.EditFormat);
        TakeText(def.EditMask, field.EditMask);
    } else {
        const TFieldDef plain;
        def.ReadOnly = plain.ReadOnly;
        def.Visible = plain.Visible;
        def.DisplayLabel.clear();
        def.DisplayWidth = plain.DisplayWidth;
        def.DisplayFormat.clear();
        def.EditFormat.clear();
        def.EditMask.clear();
    }
}

void AppendRows(TDataPacket& packet, TDataSet& from, qint64 master, qint64& nextId)
{
    // Cells are copied as kept: no QVariant per value, no local-time conversion per time stamp.
    // The query's store keeps its field c in column c.
    const TRecordStore& store = from.Store();
    for (int row = 0; row < from.RecordCount(); ++row) {
        int to = packet.Store.AddRow();
        const int fromRow = from.StoreRowAt(row);
        for (int c = 0; c < static_cast<int>(packet.Fields.size()); ++c)
            packet.Store.CopyCell(to, c, store, fromRow, c);
        TRecord record;
        record.id = ++nextId;
        record.base = record.cur = to;
        record.master = master;
        packet.Records.push_back(record);
    }
}

// The rows of the master's last row (the only one when a single record is opened) are moved in
// whole when the packet has none yet: the detail is read again for the next master row anyway.
void TakeRows(TDataPacket& packet, TDataSet& from, qint64 master, qint64& nextId)
{
    from.ExtractRows(packet.Store, packet.Records);
    for (TRecord& record : packet.Records)
        record = TRecord{++nextId, record.cur, record.cur, TUpdateStatus::usUnmodified, master};
}

// A master's rows with a column for each nested field, keeping their record ids. Widening the
// query's own store instead would lay every row out again for each nested column; a master with
// details has few rows, each read with its details.
void CopyMasterRows(TDataPacket& packet, TDataSet& from, const std::vector<qint64>& ids)
{
    // The query's store keeps its field c in column c: its kinds and cells are read there, without
    // going through every field again.
    const TRecordStore& store = from.Store();
    std::vector<TStoreKind> kinds;
    kinds.reserve(packet.Fields.size());
    const int columns = from.FieldCount();
    for (int c = 0; c < columns; ++c)
        kinds.push_back(store.Kind(c));
    kinds.resize(packet.Fields.size(), TStoreKind::None);
    packet.Store.Reset(kinds);
    packet.Records.reserve(static_cast<size_t>(from.RecordCount()));
    for (int row = 0; row < from.RecordCount(); ++row) {
        const int to = packet.Store.AddRow();
        const int fromRow = from.StoreRowAt(row);
        for (int c = 0; c < columns; ++c)
            packet.Store.CopyCell(to, c, store, fromRow, c);
        TRecord record;
        record.id = ids[static_cast<size_t>(row)];
        record.base = record.cur = to;
        packet.Records.push_back(record);
    }
}

TUpdateKind KindOf(const TRecord& record)
{
    switch (record.status) {
    case TUpdateStatus::usInserted: return TUpdateKind::ukInsert;
    case TUpdateStatus::usDeleted: return TUpdateKind::ukDelete;
    default: return TUpdateKind::ukModify;
    }
}

void CollectDetails(TClientDataSet& dataSet, std::vector<TClientDataSet*>& all)
{
    for (TClientDataSet* detail : dataSet.NestedDetails()) {
        all.push_back(detail);
        CollectDetails(*detail, all);
    }
}

}  // namespace

void TDataSetProvider::PrepareQuery(const QString& commandText, const TParams& params)
{
    if (!dataSet_)
        throw EDatabaseError(QStringLiteral("Provedor sem conjunto de dados"));
    if (!commandText.isEmpty()) {
        if (!(Options & poAllowCommandText))
            throw EDatabaseError(QStringLiteral("O provedor não aceita texto de comando"));
        dataSet_->SetSQL(commandText);
    }
    dataSet_->Params().AssignValues(params);
}

std::shared_ptr<TDataPacket> TDataSetProvider::ReadPacket(TIBQuery& query, bool withRows, size_t nestedFields)
{
    // The field list; the rows are moved in by the caller.
    auto packet = std::make_shared<TDataPacket>();
    packet->Source = &query;
    const int count = query.FieldCount();
    if (auto spare = spares_.find(&query); spare != spares_.end()) {  // the entry stays for the next give-back
        packet->Fields = std::move(spare->second.fields);
        spare->second.fields.clear();
        packet->Store = std::move(spare->second.store);
        spare->second.store = TRecordStore();
    }
    packet->Fields.resize(static_cast<size_t>(count));
    packet->Fields.reserve(static_cast<size_t>(count) + nestedFields);
    for (int i = 0; i < count; ++i)
        DescribeField(packet->Fields[static_cast<size_t>(i)], query.Field(i), Options & poIncFieldProps);
    if (withRows) {
        std::vector<TStoreKind> kinds;
        kinds.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            kinds.push_back(query.Field(i).StoreKind());
        packet->Store.Reset(kinds);
    }
    return packet;
}

std::shared_ptr<TDataPacket> TDataSetProvider::GetRecords(const QString& commandText, const TParams& params)
{
    PrepareQuery(commandText, params);
    TIBQuery& query = *dataSet_;
    try {
        query.Close();
        query.Open();
        query.FetchAll();
        const std::vector<TDataSet*> details = query.DetailDataSets();
        auto packet = ReadPacket(query, false, details.size());
        std::vector<qint64> masterIds;  // the master rows' record ids, which the nested rows name
        for (TDataSet* detail : details) {
            auto* detailQuery = dynamic_cast<TIBQuery*>(detail);
            if (!detailQuery)
                continue;
            std::shared_ptr<TDataPacket> nested;
            qint64 nextId = 0;
            TFieldDef nestedDef;
            nestedDef.Name = detail->Name;
            nestedDef.DataType = TFieldType::ftDataSet;
            nestedDef.ProviderFlags = 0;
            packet->Fields.push_back(nestedDef);
            for (int row = 0; row < query.RecordCount(); ++row) {
                query.SetRecNo(row + 1);  // the detail follows its master
                if (masterIds.size() == static_cast<size_t>(row))
                    masterIds.push_back(query.GetBookmark());
                if (!detailQuery->Active())
                    detailQuery->Open();
                detailQuery->FetchAll();
                const bool last = row + 1 == query.RecordCount();
                if (!nested)
                    nested = ReadPacket(*detailQuery, !last);
                if (last && nested->Records.empty())
                    TakeRows(*nested, *detailQuery, query.GetBookmark(), nextId);
                else
                    AppendRows(*nested, *detailQuery, query.GetBookmark(), nextId);
            }
            if (!nested) {
                if (!detailQuery->Active())
                    detailQuery->Open();
                nested = ReadPacket(*detailQuery, true);
            }
            packet->Nested[detail->Name] = nested;
            detailQuery->Close();
        }
        if (packet->Fields.size() == static_cast<size_t>(query.FieldCount()))
            query.ExtractRows(packet->Store, packet->Records);
        else
            CopyMasterRows(*packet, query, masterIds);
        query.Close();
        return packet;
    } catch (...) {
        query.Close();
        throw;
    }
}

void TDataSetProvider::GiveBack(const TDataSet* query, std::vector<TFieldDef>&& fields)
{
    if (query)
        spares_[query].fields = std::move(fields);
}

void TDataSetProvider::GiveBack(const TDataSet* query, TRecordStore&& store)
{
    if (query)
        spares_[query].store = std::move(store);
}

int TDataSetProvider::Execute(const QString& commandText, const TParams& params)
{
    PrepareQuery(commandText, params);
    dataSet_->Close();
    dataSet_->ExecSQL();
    if (AfterExecute)
        AfterExecute(*this);
    return dataSet_->RowsAffected();
}

void TDataSetProvider::ApplyRow(TClientDataSet& delta, TRecord& record, TUpdateKind kind)
{
    // While a nested row is written its master's fields read that row's master record, whatever
    // row the master's cursor is on: a detail of a new master takes the key the master's hooks gave.
    std::optional<TDataSet::ApplyScope> masterScope;
    if (TClientDataSet* master = delta.Master(); master && record.master != 0)
        if (TRecord* masterRecord = master->FindRecord(record.master))
            masterScope.emplace(*master, *masterRecord);
    TDataSet::ApplyScope scope(delta, record);
    TDataSet& source = delta.SourceDataSet() ? *delta.SourceDataSet() : static_cast<TDataSet&>(*dataSet_);
    bool applied = false;
    if (BeforeUpdateRecord)
        BeforeUpdateRecord(*this, source, delta, kind, applied);
    if (!applied) {
        if (OnUpdateRecord)
            OnUpdateRecord(*this, source, delta, kind);
        TResolveRequest request;
        auto* query = dynamic_cast<TIBQuery*>(&source);
        request.TableName = query ? query->TableName() : QString();
        if (OnGetTableName)
            OnGetTableName(*this, source, request.TableName);
        if (request.TableName.isEmpty())
            throw EDatabaseError(QStringLiteral("Não foi possível determinar a tabela a atualizar"));
        request.UpdateMode = UpdateMode;
        TSQLResolver::Apply(delta, kind, request, executor_);
    }
    if (AfterUpdateRecord)
        AfterUpdateRecord(*this, source, delta, kind);
}

int TDataSetProvider::ApplyUpdates(TClientDataSet& delta, int maxErrors)
{
    if (!dataSet_ || !dataSet_->Database())
        throw EDatabaseError(QStringLiteral("Provedor sem banco de dados"));
    if (BeforeApplyUpdates)
        BeforeApplyUpdates(*this);
    TIBTransaction* transaction = UpdateTransaction ? UpdateTransaction : dataSet_->Transaction();
    if (!transaction)
        throw EDatabaseError(QStringLiteral("Provedor sem transação"));
    bool started = !transaction->InTransaction();
    if (started)
        transaction->StartTransaction();
    executor_.Database = dataSet_->Database();
    executor_.Transaction = transaction;

    struct Failure {
        TClientDataSet* dataSet;
        qint64 id;
        TUpdateKind kind;
        std::exception_ptr error;
    };
    // The row each record read before its hooks ran: a record not written gets it back, so the
    // change log is as before the apply.
    struct Attempt {
        TClientDataSet* dataSet;
        qint64 id;
        int cur;
        bool written;
    };
    std::vector<Failure> failures;
    std::vector<Attempt> attempts;
    std::map<TClientDataSet*, std::vector<qint64>> applied;
    std::vector<TClientDataSet*> details;
    CollectDetails(delta, details);

    auto run = [&](TClientDataSet& dataSet, bool deletes, bool others) {
        for (qint64 id : dataSet.PendingRecords()) {
            TRecord* record = dataSet.FindRecord(id);
            if (!record)
                continue;
            TUpdateKind kind = KindOf(*record);
            if ((kind == TUpdateKind::ukDelete) ? !deletes : !others)
                continue;
            attempts.push_back({&dataSet, id, record->cur, false});
            try {
                ApplyRow(dataSet, *record, kind);
                applied[&dataSet].push_back(id);
                attempts.back().written = true;
            } catch (const Exception&) {
                failures.push_back({&dataSet, id, kind, std::current_exception()});
            }
        }
    };
    auto restore = [&] {
        const bool keepWritten = !applied.empty();
        for (const Attempt& attempt : attempts) {
            if (attempt.written && keepWritten)
                continue;
            if (TRecord* record = attempt.dataSet->FindRecord(attempt.id))
                record->cur = attempt.cur;
        }
    };

    // Everything written here goes in one savepoint of the caller's transaction: a refused apply,
    // or an error out of a hook, leaves nothing behind for the caller's later commit.
    int errors = 0;
    try {
        TSavepoint savepoint(dataSet_->Database(), transaction);
        if (OnUpdateData)
            OnUpdateData(*this, delta);
        // Detail rows go before a deleted master and after an inserted one.
        for (TClientDataSet* detail : details)
            run(*detail, true, false);
        run(delta, true, true);
        for (TClientDataSet* detail : details)
            run(*detail, false, true);
        errors = static_cast<int>(failures.size());
        if (maxErrors >= 0 && errors > maxErrors) {
            savepoint.Rollback();
            applied.clear();
            if (started)
                transaction->Rollback();
        } else {
            savepoint.Release();
            if (started)
                transaction->Commit();
        }
    } catch (...) {
        applied.clear();
        restore();
        if (started && transaction->InTransaction()) {
            try {
                transaction->Rollback();
            } catch (...) {
            }
        }
        throw;
    }
    restore();
    for (auto& [dataSet, ids] : applied)
        dataSet->CommitApplied(ids);

    for (const Failure& failure : failures) {
        TReconcileAction action = TReconcileAction::raSkip;
        TClientDataSet* handlerOwner = failure.dataSet->OnReconcileError ? failure.dataSet : &delta;
        if (handlerOwner->OnReconcileError) {
            try {
                std::rethrow_exception(failure.error);
            } catch (const Exception& error) {
                handlerOwner->OnReconcileError(*failure.dataSet, error, failure.kind, action);
            }
        }
        if (action == TReconcileAction::raCancel)
            failure.dataSet->RevertRecord(failure.id);
        if (action == TReconcileAction::raAbort)
            break;
    }
    if (AfterApplyUpdates)
        AfterApplyUpdates(*this);
    return errors;
}
