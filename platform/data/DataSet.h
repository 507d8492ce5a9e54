#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/data/DataLink.h"
#include "platform/data/Field.h"
#include "platform/data/FieldNameIndex.h"
#include "platform/data/RecordStore.h"

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields };
enum class TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
enum class TUpdateKind { ukModify, ukInsert, ukDelete };
enum TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = int;
using TBookmark = qint64;  // 0: none

using TDataSetNotifyEvent = std::function<void(TDataSet&)>;

// One row of a data set: where its values as read (base) and as now (cur) are kept in the store.
struct TRecord {
    qint64 id = 0;
    int base = -1;  // -1: inserted, nothing read
    int cur = -1;
    TUpdateStatus status = TUpdateStatus::usUnmodified;
    qint64 master = 0;  // record id of the master row of a nested detail
};

// The in-memory data set: fields, states, navigation, editing with an edit buffer, events,
// observers, and a change cache that descendants write to a database (TIBQuery) or hand to a
// provider (TClientDataSet).
class TDataSet {
public:
    TDataSet();
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    QString Name;

    // --- fields
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField& Field(int index) const { return *fields_.at(index); }
    TField* FindField(const QString& name) const;
    TField& FieldByName(const QString& name) const;  // EDatabaseError when missing
    QStringList FieldNames() const;
    // A calculated or lookup field; it survives close and open.
    TField& AddField(const QString& name, TFieldType type, int size = 0,
                     TFieldKind kind = TFieldKind::fkCalculated);
    QVariant FieldValues(const QString& name) const { return FieldByName(name).Value(); }

    // --- state
    TDataSetState State() const { return state_; }
    bool Active() const { return state_ != TDataSetState::dsInactive; }
    void Open();
    void Close();
    void SetActive(bool active) { active ? Open() : Close(); }
    bool Modified() const { return modified_; }

    // --- navigation
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    bool IsEmpty() const;
    int RecordCount() const { return static_cast<int>(records_.size()); }  // rows fetched so far
    // Bytes the rows hold (values and row bookkeeping), for memory checks; none once closed.
    qint64 HeldBytes() const;
    int RecNo() const { return cur_ + 1; }                                   // 0 when empty
    void SetRecNo(int recNo);
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);

    // --- editing
    void Append() { Insert(true); }
    void Insert() { Insert(false); }
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    virtual void Refresh();
    void CheckBrowseMode();
    void UpdateRecord();  // data sources write their controls' values back

    // --- searching
    bool Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options = 0);
    QVariant Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields);

    TBookmark GetBookmark() const;
    void GotoBookmark(TBookmark bookmark);
    bool BookmarkValid(TBookmark bookmark) const;

    // --- observers
    void DisableControls() { ++disableCount_; }
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }
    // Fields shown, hidden or relabelled after opening: grids rebuild their columns.
    void FieldLayoutChanged() { DataEvent(TDataEvent::deLayoutChange); }
    std::vector<TDataSet*> DetailDataSets() const;

    // --- the change cache
    bool UpdatesPending() const { return !pendingSet_.empty(); }
    TUpdateStatus UpdateStatus() const;
    virtual int ChangeCount() const { return static_cast<int>(undo_.size()); }

    // Moves every row out (store and records); the data set is left empty and should be closed.
    // The store given in is taken in exchange: emptied, and laid out anew only if its columns differ.
    void ExtractRows(TRecordStore& store, std::vector<TRecord>& records);

    // --- filter: only the rows `accept` takes (by their row in Store()) are shown, counted and
    // navigated; none shows them all. The filter stays over a close and an open. A filtered data set
    // is for looking: inserting, editing and deleting are refused while it stands.
    using TRowFilter = std::function<bool(const TRecordStore& store, int storeRow)>;
    void SetFilter(TRowFilter accept);
    bool Filtered() const { return static_cast<bool>(filter_); }

    // --- fetching (rows come from the source as navigation or a grid needs them)
    bool CanFetchMore() const { return Active() && !fetchedAll_; }
    int FetchRows(int count);
    void FetchAll();

    // --- reading any fetched row without moving (grids)
    QString DisplayTextAt(int row, const TField& field);
    QVariant ValueAt(int row, const TField& field) const;
    // Where a fetched row's values are kept in Store().
    int StoreRowAt(int row) const { return records_.at(row).cur; }
    // The row the record being edited shows on in a grid: the current row, or, while inserting,
    // the place the new record takes (the rows from there on show one further down). -1: none.
    int EditingRow() const { return state_ == TDataSetState::dsInsert ? insertIndex_ : cur_; }

    // --- events
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent BeforeRefresh, AfterRefresh;
    TDataSetNotifyEvent OnNewRecord, OnCalcFields;

    // For every field, whether the record being written (or the current one, outside an edit)
    // changes it: a new value that differs from the value as read. Compared in the store, without
    // a value per field. False, leaving `changed` as it was, while a record is edited: the caller
    // asks the fields.
    bool ChangedFields(std::vector<char>& changed) const;
    // While a record is written (ApplyScope), the store rows its fields read: their values (cur)
    // and their values as read (base, -1: none). False otherwise: the caller asks the fields.
    bool ApplyRows(int& cur, int& base) const;
    // While a record is written, the store row holding the value that stands for the field in the
    // written row: its new value when it changed, else its value as read. -1 when only the
    // field's values can tell.
    int ChangeValueRow(const TField& field) const;

    // The store (typed columns) and a record's values, for descendants and resolvers.
    const TRecordStore& Store() const { return store_; }

    // While a cached change is being written, the fields read this record: Value and NewValue
    // give its new values, OldValue the values as read. SetNewValue writes into it.
    class ApplyScope {
    public:
        ApplyScope(TDataSet& dataSet, TRecord& record);
        ~ApplyScope();
        ApplyScope(const ApplyScope&) = delete;
        ApplyScope& operator=(const ApplyScope&) = delete;
    private:
        TDataSet& dataSet_;
        TRecord* previous_;
        bool previousCopied_;
    };

protected:
    struct UndoEntry {
        TUpdateKind kind = TUpdateKind::ukModify;
        TRecord before;  // the record before the change (unused for an insert)
        qint64 id = 0;
        int index = -1;  // where the record sat when it was deleted
        qint64 next = 0;  // the record that followed it then (0: none), where a cancel puts it back
    };

    // Descendants describe the fields (DefineField) and prepare their source.
    virtual void InternalOpen() = 0;
    // Appends the next row of the source (AddFetchedRow, then fill the store); false at the end.
    virtual bool InternalFetch() { return false; }
    virtual void InternalClose() {}
    // Called by Post and Delete after the change entered the cache (see CachePost / CacheDelete);
    // a data set that writes at once does it here and raises to refuse the change.
    virtual void AfterCacheChange(TRecord& record, TUpdateKind kind) { (void)record; (void)kind; }
    virtual void InternalRefreshRecord() {}
    // Detail data sets of nested data re-point their rows when their master moves.
    virtual void InternalFirstAfterOpen() { First(); }

    // Field definition at open: reuses a field of that name (keeping its settings) or makes one.
    TField& DefineField(const QString& name, TFieldType type, int size);
    void BeginFieldDefs();
    void EndFieldDefs();  // lays out the store: data fields first, then the calculated ones

    TRecordStore& MutableStore() { return store_; }
    // Takes rows read elsewhere (data fields in field order); calculated columns are added.
    void AdoptRows(TRecordStore&& store, std::vector<TRecord>&& records);
    // Called before Insert, Edit and Delete change anything (a nested detail posts its master).
    virtual void BeforeChange() {}
    // The master record a new record belongs to (nested details).
    virtual qint64 NewRecordMaster() const { return 0; }
    int AddFetchedRow();  // a new record reading a new store row; returns the store row
    void CalcRecord(int storeRow);
    bool HasCalcFields() const;

    // The visible rows for a descendant that moves them around; their positions are indexed again.
    std::vector<TRecord>& Records()
    {
        indexedTo_ = 0;
        return records_;
    }
    TRecord* CurrentRecord();
    // A visible or deleted record by id, found through the position index.
    virtual TRecord* FindRecord(qint64 id);
    qint64 NewRecordId() { return ++lastId_; }
    // The records with a cached change, in the order of their first change.
    const std::vector<qint64>& Pending();

    // Cache bookkeeping for descendants: marks every pending change as written, or drops them.
    void CommitCache(const std::vector<qint64>& applied);
    void CommitCache();
    void CancelCache();
    void RevertRecordChange(qint64 id);  // one record back to its values as read
    void UndoLast();
    void RevertEntry(const UndoEntry& entry);

    void DataEvent(TDataEvent event, TField* field = nullptr);
    void SetState(TDataSetState state);
    void Resync();  // after the rows changed under the cursor
    void ResetCursor();
    // True when ResetCursor would change nothing.
    bool CursorAtRest() const;

    std::vector<UndoEntry>& UndoLog() { return undo_; }

    // Orders of descendants (sort orders). `less` compares two records; equal records keep their
    // places. The current record stays current.
    using TRecordLess = std::function<bool(const TRecord& a, const TRecord& b)>;
    void OrderRecords(const TRecordLess& less);
    // The current record moved among the others to its place by `less`; the cursor follows it.
    void PlaceCurrentRecord(const TRecordLess& less);
    // A record was posted and is current (descendants that keep an order put it in its place).
    virtual void RecordPosted() {}

private:
    friend class TField;
    friend class TDataSource;
    void Insert(bool append);
    bool FetchOne();
    void DoScroll(const std::function<void()>& move);
    void CheckActive() const;
    void CheckRequiredFields();
    void AddPending(qint64 id);
    void CachePost();
    void CacheDelete();
    bool CancelCacheAtOnce();
    bool MatchRow(int row, const std::vector<TField*>& keys, const QVariantList& values,
                  TLocateOptions options) const;
    int FindRow(const QString& keyFields, const QVariant& keyValues, TLocateOptions options);
    // Position of a visible record; -1 when it is not visible.
    int PositionOf(qint64 id);
    void IndexPositions();
    void RecordsMovedFrom(int position) { indexedTo_ = std::min(indexedTo_, position); }
    void RemovePending(qint64 id);
    void ResetRecordIndex();

    QVariant GetFieldValue(const TField& field) const;
    void SetFieldValue(TField& field, const QVariant& value);
    QVariant GetOldValue(const TField& field) const;
    QVariant GetNewValue(const TField& field) const;
    void SetNewFieldValue(TField& field, const QVariant& value);
    int ReadRow() const;  // store row the fields read in browse state; -1 none
    void CalcEditBuffer();
    void RunCalc();
    void AddDataSource(TDataSource* source);
    void RemoveDataSource(TDataSource* source);
    bool FetchAccepted();       // FetchOne under a filter
    void FilterRecords();       // the rows read so far, filtered
    void CheckNotFiltered() const;

    std::vector<std::unique_ptr<TField>> fields_;
    mutable TFieldNameIndex names_;
    std::vector<std::unique_ptr<TField>> retired_;  // fields dropped by a new open, freed with the set
    TRecordStore store_;
    std::vector<TRecord> records_;
    // Where each visible record sits in records_, by id - idBase_ (-1: not indexed); entries
    // before indexedTo_ are right. Applying or cancelling changes looks records up here, so that
    // it costs in proportion to the changes, not to the rows.
    std::vector<int> positions_;
    qint64 idBase_ = 1;
    int indexedTo_ = 0;
    std::unordered_map<qint64, TRecord> deleted_;
    std::vector<qint64> pending_;  // may hold ids no longer pending until compacted
    std::unordered_set<qint64> pendingSet_;
    size_t stalePending_ = 0;
    std::vector<UndoEntry> undo_;
    std::vector<QVariant> editBuffer_;
    std::vector<TDataSource*> sources_;
    TDataSetState state_ = TDataSetState::dsInactive;
    std::vector<std::unique_ptr<TField>> defining_;
    int cur_ = -1;
    int insertIndex_ = 0;
    bool bof_ = true;
    bool eof_ = true;
    bool fetchedAll_ = true;
    bool modified_ = false;
    int disableCount_ = 0;
    bool pendingNotify_ = false;
    bool pendingActiveChange_ = false;
    qint64 lastId_ = 0;
    TRecord* applyRecord_ = nullptr;
    bool applyRowCopied_ = false;
    int calcRow_ = -1;          // store row being calculated; -1: the edit buffer
    int readRowOverride_ = -1;  // DisplayTextAt
    bool calculating_ = false;
    TRowFilter filter_;
    std::vector<TRecord> unfiltered_;  // while filtered: every row read, shown or not, in their order
};
