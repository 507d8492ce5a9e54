/*
 * Runs a cursor over rows held in a column store: records_ lists the visible rows in order, and
 * each record names the store row with its present values and the one with the values as read.
 * Rows arrive through the virtual open and fetch methods; edits gather in editBuffer_ until Post
 * writes them to a store row of their own. Each cached change leaves an undo entry and, unless it
 * cancels an insert, a pending id, which CommitCache settles and CancelCache takes back. Code that
 * shifts records_ must call RecordsMovedFrom, because records are found by id through an index of
 * positions.
 */
#include "platform/data/DataSet.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <list>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/data/MemoryRelease.h"
#include "platform/data/Snapshot.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"

namespace {

// A data set that held this much gives the memory it freed back to the system when it closes. A
// smaller one leaves it to the chunk pool and the allocator, which serve the next rows from it
// without asking the system for fresh pages again.
constexpr qint64 kHeldBytesGivenBack = 64 * 1024 * 1024;

void Fire(const TDataSetNotifyEvent& event, TDataSet& dataSet)
{
    if (event)
        event(dataSet);
}

// Null and Unassigned are both clear but not the same: two clear values are equal only when both
// are Unassigned or neither is, and a clear value never equals a filled one.
bool SameValue(const QVariant& a, const QVariant& b)
{
    if (VarIsClear(a) || VarIsClear(b))
        return VarIsClear(a) && VarIsClear(b) && VarIsEmpty(a) == VarIsEmpty(b);
    return a == b;
}

// The room a result's row lists take with its first row.
constexpr size_t kFirstRows = 32;

// The per-row lists of a closed result: a large one gives its memory back, a small one (a look-up
// after a look-up) keeps its room for the next.
template <class T>
void ClearRows(std::vector<T>& rows)
{
    constexpr size_t kKeptRows = 4096;
    // clear() keeps the capacity, so a list with room for more than 4096 elements is swapped with
    // an empty one to let its memory go.
    if (rows.capacity() > kKeptRows)
        std::vector<T>().swap(rows);
    else
        rows.clear();
}

// Blanks around a name and a closing semicolon do no harm: "ID; NAME;" gives "ID" and "NAME".
QStringList SplitNames(const QString& names)
{
    QStringList list;
    for (const QString& part : names.split(u';', Qt::SkipEmptyParts))
        list << part.trimmed();
    return list;
}

}  // namespace

TDataSet::TDataSet() = default;

TDataSet::~TDataSet()
{
    // DataSetGone only clears the source's pointer and does not call RemoveDataSource, so sources_
    // stays unchanged while it is walked.
    for (TDataSource* source : sources_)
        source->DataSetGone();
}

// ---------------------------------------------------------------- fields

TField* TDataSet::FindField(const QString& name) const
{
    if (defining_.empty())
        return names_.Find(fields_, name);
    // While fields are being defined some have left the list: a plain search.
    for (const auto& field : fields_)
        if (field && field->FieldName.size() == name.size() && field->FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

TField& TDataSet::FieldByName(const QString& name) const
{
    TField* field = FindField(name);
    if (!field)
        throw EDatabaseError(QStringLiteral("%1: Campo '%2' não encontrado").arg(Name, name));
    return *field;
}

QStringList TDataSet::FieldNames() const
{
    QStringList names;
    for (const auto& field : fields_)
        names << field->FieldName;
    return names;
}

// The store is not laid out here. The next Open finds in CursorAtRest that the columns no longer
// match the fields and has ResetCursor lay them out.
TField& TDataSet::AddField(const QString& name, TFieldType type, int size, TFieldKind kind)
{
    if (Active())
        throw EDatabaseError(QStringLiteral("Não é possível criar campos com o conjunto de dados aberto"));
    fields_.push_back(std::make_unique<TField>(this, name, type, size, kind));
    fields_.back()->index_ = FieldCount() - 1;
    names_.Invalidate();
    return *fields_.back();
}

void TDataSet::BeginFieldDefs()
{
    // A definition runs as BeginFieldDefs, one DefineField per column in result order, then
    // EndFieldDefs. Between the first DefineField and the end, fields_ has gaps where fields were
    // moved to defining_.
    defining_.clear();
    names_.Invalidate();
}

TField& TDataSet::DefineField(const QString& name, TFieldType type, int size)
{
    // The same columns defined again in the same order (a data set opened again): the field in the
    // same place is the one of that name, and no field defined before can hold its name, since a
    // name defined earlier took its field out of the old list. Spares a look-up over every field
    // for every field.
    const size_t place = defining_.size();
    if (place < fields_.size()) {
        std::unique_ptr<TField>& same = fields_[place];
        if (same && same->FieldKind == TFieldKind::fkData && same->FieldName.compare(name, Qt::CaseInsensitive) == 0) {
            same->DataType = type;
            same->Size = size;
            defining_.push_back(std::move(same));
            return *defining_.back();
        }
    }
    QString unique = name;
    auto taken = [this](const QString& n) {
        for (const auto& f : defining_)
            if (f->FieldName.compare(n, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // Column names are made unique without regard to case: a second "ID" becomes "ID_1" and a
    // third, finding both taken, "ID_2".
    for (int i = 1; taken(unique); ++i)
        unique = name + QStringLiteral("_%1").arg(i);

    // A data field of that name left over from the last definition is moved, not made anew.
    // Pointers to it stay good, and handlers, labels and formats set on it survive, as only type
    // and size are overwritten.
    for (auto& field : fields_) {
        if (field && field->FieldKind == TFieldKind::fkData
            && field->FieldName.compare(unique, Qt::CaseInsensitive) == 0) {
            field->DataType = type;
            field->Size = size;
            defining_.push_back(std::move(field));
            return *defining_.back();
        }
    }
    defining_.push_back(std::make_unique<TField>(this, unique, type, size, TFieldKind::fkData));
    return *defining_.back();
}

void TDataSet::EndFieldDefs()
{
    for (auto& field : fields_) {
        if (!field)
            continue;
        // Data fields that the new definition lacks are kept in retired_ instead of being
        // destroyed, so a pointer still held to one does not dangle. Calculated and lookup fields
        // stay in use and follow the data columns.
        if (field->FieldKind == TFieldKind::fkData)
            retired_.push_back(std::move(field));
        else
            defining_.push_back(std::move(field));
    }
    fields_ = std::move(defining_);
    // FindField takes its slow search as long as defining_ has entries, so it must be empty from
    // here on, whatever the move left in it.
    defining_.clear();
    names_.Invalidate();
    std::vector<TStoreKind> kinds;
    for (size_t i = 0; i < fields_.size(); ++i) {
        // index_ serves as the column number in the store as well, so the kinds have to be
        // collected in exactly this order.
        fields_[i]->index_ = static_cast<int>(i);
        kinds.push_back(fields_[i]->StoreKind());
    }
    store_.Reset(kinds);
}

bool TDataSet::HasCalcFields() const
{
    for (const auto& field : fields_)
        if (field->IsCalculated())
            return true;
    return false;
}

// ---------------------------------------------------------------- values

int TDataSet::ReadRow() const
{
    // The order of the tests is the order of precedence: a row being displayed goes before a
    // record being applied, and that before the current record. -1 means there is no row to read.
    if (readRowOverride_ >= 0)
        return readRowOverride_;
    if (applyRecord_)
        return applyRecord_->cur;
    if (cur_ >= 0 && cur_ < static_cast<int>(records_.size()))
        return records_[cur_].cur;
    return -1;
}

QVariant TDataSet::GetFieldValue(const TField& field) const
{
    int index = field.index_;
    // While a stored row is calculated its own cells are read, whatever the cursor or the edit
    // buffer holds. The other sources are tried after this: the edit buffer, then the row ReadRow
    // names.
    if (calculating_ && calcRow_ >= 0)
        return store_.Get(calcRow_, index);
    bool editing = state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert;
    // An override or a record being applied turns reading away from the edit buffer, so another
    // row can be shown or written in the middle of an edit.
    if ((calculating_ || editing) && readRowOverride_ < 0 && !applyRecord_) {
        if (index >= static_cast<int>(editBuffer_.size()))
            return VarNull();
        if (editBuffer_[index].isValid())
            return editBuffer_[index];
        // A field not set since Edit reads the row being edited.
    }
    int row = ReadRow();
    if (row < 0)
        return VarNull();
    return store_.Get(row, index);
}

QVariant TDataSet::ValueAt(int row, const TField& field) const
{
    return store_.Get(records_.at(row).cur, field.index_);
}

QString TDataSet::DisplayTextAt(int row, const TField& field)
{
    // An inserted record is not among the rows yet: only an edited one shows its edit buffer.
    if (state_ == TDataSetState::dsEdit && row == cur_)
        return field.DisplayText();
    // Plain texts and whole numbers, the most of a grid's cells, are read from the store as kept,
    // without a QVariant in between.
    const int kept = records_.at(row).cur;
    if (!calculating_ && !field.OnGetText && field.index_ >= 0 && field.index_ < store_.ColumnCount()) {
        const int index = field.index_;
        switch (field.DataType) {
        case TFieldType::ftString:
        case TFieldType::ftFixedChar:
        case TFieldType::ftMemo:
            if (store_.Kind(index) == TStoreKind::Text
                && (field.EditMask.isEmpty() || field.DataType == TFieldType::ftMemo))
                return store_.Text(kept, index);
            break;
        case TFieldType::ftSmallint:
        case TFieldType::ftInteger:
        case TFieldType::ftLargeint:
            if (store_.Kind(index) == TStoreKind::Int && field.DisplayFormat.isEmpty()) {
                if (store_.IsNull(kept, index))
                    return QString();
                // The digits as QString::number writes them, without its locale-aware path.
                char digits[24];
                // A 64-bit number takes at most 20 characters with its sign, so the buffer is
                // large enough. to_chars writes no terminator; the length comes from the end
                // pointer it returns.
                const auto written = std::to_chars(digits, digits + sizeof digits, store_.Int(kept, index));
                return QString::fromLatin1(digits, written.ptr - digits);
            }
            break;
        default: break;
        }
    }
    // Other cells go through the field's own DisplayText, which reads by way of ReadRow; the
    // override points it at this row for that time. The former value comes back on both ways out,
    // so a text handler that asks for another row's text does not lose the outer row.
    int saved = readRowOverride_;
    readRowOverride_ = kept;
    QString text;
    try {
        text = field.DisplayText();
    } catch (...) {
        readRowOverride_ = saved;
        throw;
    }
    readRowOverride_ = saved;
    return text;
}

void TDataSet::SetFieldValue(TField& field, const QVariant& value)
{
    int index = field.index_;
    // During calculation a value goes straight to its cell, past the checks on state and read-only
    // fields below. Without this, calculated fields could not be filled, nor rows calculated in
    // browse state.
    if (calculating_) {
        QVariant converted = field.Convert(value);
        if (calcRow_ >= 0)
            store_.Set(calcRow_, index, converted);
        else
            editBuffer_[index] = converted;
        return;
    }
    // A record being written takes the value in its own store row, so no edit state is needed and
    // neither OnValidate nor OnChange runs.
    if (applyRecord_) {
        SetNewFieldValue(field, value);
        return;
    }
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        throw EDatabaseError(QStringLiteral("%1: Conjunto de dados não está em modo de edição ou inclusão").arg(Name));
    if (field.ReadOnly || field.IsCalculated())
        throw EDatabaseError(QStringLiteral("O campo '%1' não pode ser modificado").arg(field.DisplayName()));
    QVariant converted = field.Convert(value);
    // OnValidate reads the field and must see the new value, so that is stored first. If the
    // handler throws, the former content returns, which may be Unassigned, meaning that the row's
    // own cell is read again.
    QVariant previous = editBuffer_[index];
    editBuffer_[index] = converted;
    if (field.OnValidate) {
        try {
            field.OnValidate(field);
        } catch (...) {
            editBuffer_[index] = previous;
            throw;
        }
    }
    // CheckBrowseMode posts an edit with this flag and cancels one without it, so it is set only
    // once the value has passed validation.
    modified_ = true;
    if (field.OnChange)
        field.OnChange(field);
    // Calculated fields are brought up to date before the observers hear of the change, so what
    // they read then already fits the new value.
    CalcEditBuffer();
    DataEvent(TDataEvent::deRecordChange, &field);
}

QVariant TDataSet::GetOldValue(const TField& field) const
{
    const TRecord* record = applyRecord_;
    if (!record) {
        // A row being inserted was never read and has no old values. Unassigned says so, which
        // keeps it apart from an old value that was Null.
        if (state_ == TDataSetState::dsInsert || cur_ < 0)
            return Unassigned();
        record = &records_[cur_];
    }
    if (record->base < 0)
        return Unassigned();
    return store_.Get(record->base, field.index_);
}

QVariant TDataSet::GetNewValue(const TField& field) const
{
    bool editing = state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert;
    // In an edit, Unassigned stands for "not changed": a field read as 5 and set to 7 gives 7, and
    // set back to 5 it gives Unassigned. In an insert each value counts as new, Null included.
    if (!applyRecord_ && editing) {
        QVariant value = GetFieldValue(field);
        if (state_ == TDataSetState::dsInsert)
            return value;
        return SameValue(value, GetOldValue(field)) ? Unassigned() : value;
    }
    const TRecord* record = applyRecord_;
    if (!record) {
        if (cur_ < 0)
            return Unassigned();
        record = &records_[cur_];
    }
    switch (record->status) {
    case TUpdateStatus::usInserted: return store_.Get(record->cur, field.index_);
    case TUpdateStatus::usModified: {
        // Most columns of a changed row are as read: no value is built for them.
        if (record->base >= 0 && store_.SameKept(record->cur, record->base, field.index_))
            return Unassigned();
        QVariant value = store_.Get(record->cur, field.index_);
        return SameValue(value, store_.Get(record->base, field.index_)) ? Unassigned() : value;
    }
    default: return Unassigned();
    }
}

bool TDataSet::ChangedFields(std::vector<char>& changed) const
{
    const TRecord* record = applyRecord_;
    if (!record) {
        // The values of an edit under way are in the buffer, not in a store row, so comparing rows
        // cannot tell what changed. The false result says that changed was not filled in.
        if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert)
            return false;
        if (cur_ < 0 || cur_ >= static_cast<int>(records_.size())) {
            changed.assign(fields_.size(), 0);
            return true;
        }
        record = &records_[cur_];
    }
    switch (record->status) {
    case TUpdateStatus::usModified:
    case TUpdateStatus::usInserted:
        if (record->base >= 0) {
            store_.DifferingColumns(record->cur, record->base, changed);
        } else {
            // Nothing was read: every value the record holds is new.
            changed.assign(fields_.size(), 0);
            if (record->status == TUpdateStatus::usInserted)
                for (size_t i = 0; i < fields_.size(); ++i)
                    changed[i] = store_.Kind(static_cast<int>(i)) != TStoreKind::None
                                 && !store_.IsNull(record->cur, static_cast<int>(i));
        }
        return true;
    default:
        changed.assign(fields_.size(), 0);
        return true;
    }
}

bool TDataSet::ApplyRows(int& cur, int& base) const
{
    // Reading is turned elsewhere while calculating or under an override, and then the applied
    // record's rows are not the ones the fields read.
    if (!applyRecord_ || calculating_ || readRowOverride_ >= 0)
        return false;
    cur = applyRecord_->cur;
    base = applyRecord_->base;
    return true;
}

int TDataSet::ChangeValueRow(const TField& field) const
{
    int cur = -1, base = -1;
    const int col = field.index_;
    // Finds the store row whose cell holds the value to write for this field: the present row when
    // the cell changed, the row as read when it did not. -1 means the rows alone do not settle it,
    // either because no record is being applied, because there is no such cell, or because the
    // values themselves must be compared.
    if (!ApplyRows(cur, base) || cur < 0 || col < 0 || col >= store_.ColumnCount()
        || store_.Kind(col) == TStoreKind::None)
        return -1;
    switch (applyRecord_->status) {
    case TUpdateStatus::usInserted: return cur;
    case TUpdateStatus::usModified:
        if (base < 0)
            return -1;
        if (store_.SameKept(cur, base, col))
            return base;
        switch (store_.Kind(col)) {
        case TStoreKind::Int:
        case TStoreKind::Bool:
        case TStoreKind::Date:
        case TStoreKind::Time:
            return cur;  // other bits, another value
        case TStoreKind::Real:
            // Equal values kept in other bits (0 and -0) read as read.
            return !store_.IsNull(cur, col) && !store_.IsNull(base, col) && store_.Real(cur, col) == store_.Real(base, col)
                       ? base
                       : cur;
        default: return -1;  // texts and time stamps compare as values
        }
    default: return base >= 0 ? base : cur;
    }
}

void TDataSet::SetNewFieldValue(TField& field, const QVariant& value)
{
    if (!applyRecord_) {
        field.SetValue(value);
        return;
    }
    // The first value set while a record is written goes to a copy of its row, so that the
    // row as it was stays whole for a writer that has to put the record back.
    TRecord& record = *applyRecord_;
    // Further values for the same record go into the copy already made, which the flag remembers.
    // Where cur equals base a copy is needed in any case, because writing in place would change
    // the values as read as well.
    if (!applyRowCopied_ || record.cur < 0 || record.cur == record.base) {
        const int from = record.cur >= 0 ? record.cur : record.base;
        record.cur = from >= 0 ? store_.CopyRow(from) : store_.AddRow();
        applyRowCopied_ = true;
    }
    store_.Set(record.cur, field.index_, field.Convert(value));
}

TDataSet::ApplyScope::ApplyScope(TDataSet& dataSet, TRecord& record)
    : dataSet_(dataSet), previous_(dataSet.applyRecord_), previousCopied_(dataSet.applyRowCopied_)
{
    // While the scope lives, field reads, writes and status refer to this record instead of the
    // cursor's. The former record and its copy flag are kept so that scopes can nest, and the
    // destructor restores them even when an exception passes through.
    dataSet_.applyRecord_ = &record;
    dataSet_.applyRowCopied_ = false;
}

TDataSet::ApplyScope::~ApplyScope()
{
    dataSet_.applyRecord_ = previous_;
    dataSet_.applyRowCopied_ = previousCopied_;
}

// ---------------------------------------------------------------- calculated fields

void TDataSet::RunCalc()
{
    // Lookup fields are filled first and OnCalcFields fires afterwards, so the handler can build
    // on their results. Key values are read from the row being calculated, because calculating_ is
    // set by then.
    for (const auto& field : fields_) {
        if (field->FieldKind != TFieldKind::fkLookup || !field->LookupDataSet)
            continue;
        QStringList keys = SplitNames(field->KeyFields);
        QVariantList values;
        bool anyNull = false;
        for (const QString& key : keys) {
            QVariant v = FieldByName(key).Value();
            anyNull = anyNull || VarIsClear(v);
            values << v;
        }
        QVariant result = VarNull();
        // A key with a clear part is not searched for, and a closed lookup data set is left
        // closed; the result is Null in both cases. A single key is passed as it is and several as
        // a list, the form FindRow expects.
        if (!anyNull && field->LookupDataSet->Active())
            result = field->LookupDataSet->Lookup(field->LookupKeyFields,
                                                  values.size() == 1 ? values.first() : QVariant(values),
                                                  field->LookupResultField);
        SetFieldValue(*field, result);
    }
    Fire(OnCalcFields, *this);
}

void TDataSet::CalcRecord(int storeRow)
{
    if (!HasCalcFields())
        return;
    // The flag and the row together lead both reads and writes of fields to this store row. They
    // are also taken back when a handler throws; otherwise later assignments would slip past the
    // edit checks and land in this row.
    calculating_ = true;
    calcRow_ = storeRow;
    try {
        RunCalc();
    } catch (...) {
        calculating_ = false;
        calcRow_ = -1;
        throw;
    }
    calculating_ = false;
    calcRow_ = -1;
}

void TDataSet::CalcEditBuffer()
{
    if (!HasCalcFields())
        return;
    // Each calculated field starts at Null, so one that the handler leaves alone this time does
    // not keep a result worked out from earlier values.
    for (const auto& field : fields_)
        if (field->IsCalculated())
            editBuffer_[field->index_] = VarNull();
    calculating_ = true;
    calcRow_ = -1;
    try {
        RunCalc();
    } catch (...) {
        calculating_ = false;
        throw;
    }
    calculating_ = false;
}

// ---------------------------------------------------------------- open and close

void TDataSet::CheckActive() const
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("%1: Operação não permitida com o conjunto de dados fechado").arg(Name));
}

void TDataSet::ExtractRows(TRecordStore& store, std::vector<TRecord>& records)
{
    // The caller's store comes in by the swap and is laid out afresh further down, which leaves
    // this data set with an empty store that fits its fields.
    std::swap(store, store_);
    // Under a filter records_ holds only the rows shown; the full list is handed over so that the
    // hidden ones go along.
    records = std::move(filter_ && !unfiltered_.empty() ? unfiltered_ : records_);
    ClearRows(unfiltered_);
    std::vector<TStoreKind> kinds;
    kinds.reserve(fields_.size());
    for (const auto& field : fields_)
        kinds.push_back(field->StoreKind());
    store_.Reset(kinds);
    records_.clear();
    ResetRecordIndex();
    cur_ = -1;
    bof_ = eof_ = true;
}

void TDataSet::AdoptRows(TRecordStore&& store, std::vector<TRecord>&& records)
{
    store_ = std::move(store);
    // The store taken over may have fewer columns than there are fields, for instance none for
    // calculated ones. The missing columns are added at the end, in field order, so that index_
    // remains the column number.
    for (int i = store_.ColumnCount(); i < FieldCount(); ++i)
        store_.AddColumn(fields_[i]->StoreKind());
    records_ = std::move(records);
    ResetRecordIndex();
    // The records bring their own ids. lastId_ is raised to the highest of them, and the index is
    // based on the lowest so that none falls before its first slot: with lastId_ at 10 and records
    // 4 to 6, idBase_ becomes 4 and record 4 gets slot 0.
    qint64 lowest = lastId_ + 1;
    for (const TRecord& record : records_) {
        lastId_ = std::max(lastId_, record.id);
        lowest = std::min(lowest, record.id);
    }
    idBase_ = lowest;
    if (HasCalcFields())
        for (const TRecord& record : records_)
            CalcRecord(record.cur);
}

bool TDataSet::CursorAtRest() const
{
    // This mirrors ResetCursor: whatever that clears has to be found clear here, or Open would
    // skip the reset and start on leftovers. State added to the one belongs in the other.
    if (!records_.empty() || !unfiltered_.empty() || store_.RowCount() != 0 || !deleted_.empty() || !pending_.empty()
        || !pendingSet_.empty()
        || !undo_.empty() || !bof_ || !eof_
        || !editBuffer_.empty() || !positions_.empty() || stalePending_ != 0 || modified_ || cur_ != -1
        || idBase_ != lastId_ + 1 || indexedTo_ != 0)
        return false;
    // Fields defined while closed need the store laid out for them.
    if (fields_.empty())
        return true;
    if (store_.ColumnCount() != static_cast<int>(fields_.size()))
        return false;
    for (size_t i = 0; i < fields_.size(); ++i)
        if (store_.Kind(static_cast<int>(i)) != fields_[i]->StoreKind())
            return false;
    return true;
}

void TDataSet::ResetCursor()
{
    // The record count starts over but lastId_ does not, so ResetRecordIndex below sets the index
    // base just past the ids used so far.
    if (!fields_.empty()) {
        std::vector<TStoreKind> kinds;
        kinds.reserve(fields_.size());
        for (const auto& field : fields_)
            kinds.push_back(field->StoreKind());
        store_.Reset(kinds);
    }
    ClearRows(records_);
    ClearRows(unfiltered_);
    deleted_.clear();
    pending_.clear();
    pendingSet_.clear();
    stalePending_ = 0;
    undo_.clear();
    ResetRecordIndex();
    editBuffer_.clear();
    cur_ = -1;
    bof_ = eof_ = true;
    modified_ = false;
}

void TDataSet::Open()
{
    if (Active())
        return;
    Fire(BeforeOpen, *this);
    // A look-up closes and opens at once: what the close cleared need not be cleared again.
    if (!CursorAtRest())
        ResetCursor();
    fetchedAll_ = false;
    try {
        InternalOpen();
        // FetchOne refuses to work on an inactive data set, so the state has to change before the
        // first row is sought. Rows that InternalOpen has already brought in are filtered before
        // that too.
        state_ = TDataSetState::dsBrowse;
        if (filter_)
            FilterRecords();
        InternalFirstAfterOpen();
    } catch (...) {
        // A failed open ends closed and empty. InternalClose releases what InternalOpen had begun,
        // and an error of its own is dropped so that the caller gets the one that caused the
        // failure.
        state_ = TDataSetState::dsInactive;
        ResetCursor();
        fetchedAll_ = true;
        try { InternalClose(); } catch (...) {}
        throw;
    }
    DataEvent(TDataEvent::deActiveChanged);
    Fire(AfterOpen, *this);
    Fire(AfterScroll, *this);
}

void TDataSet::Close()
{
    if (!Active())
        return;
    Fire(BeforeClose, *this);
    // The size is taken before anything is released, since ResetCursor leaves nothing to measure.
    // An edit under way is not posted by closing; its buffer is cleared with the rest.
    const qint64 held = HeldBytes();
    state_ = TDataSetState::dsInactive;
    InternalClose();
    ResetCursor();
    // A closed result of a million rows keeps no bookkeeping for them: the next open grows it again.
    std::vector<TRecord>().swap(records_);
    std::vector<TRecord>().swap(unfiltered_);
    std::vector<int>().swap(positions_);
    if (held >= kHeldBytesGivenBack)
        GiveBackFreedMemory();
    fetchedAll_ = true;
    DataEvent(TDataEvent::deActiveChanged);
    Fire(AfterClose, *this);
}

qint64 TDataSet::HeldBytes() const
{
    return store_.ValueBytes() + static_cast<qint64>((records_.capacity() + unfiltered_.capacity()) * sizeof(TRecord)) +
           static_cast<qint64>(positions_.capacity() * sizeof(int));
}

void TDataSet::Refresh()
{
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeRefresh, *this);
    // The place is kept by row number, not by record, because the rows read again are new records.
    // An edit under way has been posted or cancelled by now, and changes still in the cache are
    // dropped by ResetCursor.
    int position = cur_;
    InternalClose();
    ResetCursor();
    fetchedAll_ = false;
    try {
        InternalOpen();
    } catch (...) {
        state_ = TDataSetState::dsInactive;
        ResetCursor();
        fetchedAll_ = true;
        DataEvent(TDataEvent::deActiveChanged);
        throw;
    }
    if (filter_)
        FilterRecords();
    while (static_cast<int>(records_.size()) <= position && FetchOne()) {}
    if (records_.empty() && !fetchedAll_)
        FetchOne();
    // The old place is held within the rows that came back: position 7 with only 5 rows gives row
    // 4, and a data set that had no current row gets row 0.
    cur_ = records_.empty() ? -1 : std::min(std::max(position, 0), static_cast<int>(records_.size()) - 1);
    bof_ = cur_ <= 0;
    eof_ = records_.empty();
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterRefresh, *this);
}

// ---------------------------------------------------------------- fetching

int TDataSet::AddFetchedRow()
{
    // A result's first rows take one block of room instead of doubling from one row.
    if (records_.capacity() == 0)
        records_.reserve(kFirstRows);
    int row = store_.AddRow();
    TRecord record;
    record.id = NewRecordId();
    // A fetched record uses one store row for both its present values and those as read. They part
    // only when a change gives the record a row of its own.
    record.base = record.cur = row;
    records_.push_back(record);
    // The index is carried along only if it covered all rows before this one. Otherwise it is left
    // as it is, and PositionOf catches up when an id is next looked for.
    if (indexedTo_ == static_cast<int>(records_.size()) - 1)
        IndexPositions();  // the one new row
    return row;
}

bool TDataSet::FetchOne()
{
    if (filter_) [[unlikely]]
        return FetchAccepted();
    if (fetchedAll_ || !Active())
        return false;
    // The end is remembered, so a finished source is not asked again. A successful InternalFetch
    // must have added its record at the end of records_, as the next step calculates the last one.
    if (!InternalFetch()) {
        fetchedAll_ = true;
        return false;
    }
    CalcRecord(records_.back().cur);
    return true;
}

int TDataSet::FetchRows(int count)
{
    int fetched = 0;
    while (fetched < count && FetchOne())
        ++fetched;
    return fetched;
}

void TDataSet::FetchAll()
{
    while (FetchOne()) {}
}

// ---------------------------------------------------------------- navigation

bool TDataSet::IsEmpty() const
{
    return records_.empty() && state_ != TDataSetState::dsInsert;
}

void TDataSet::DoScroll(const std::function<void()>& move)
{
    // A pending edit is posted or cancelled before the move, while its row is still the current
    // one. Observers and AfterScroll come last and see the new position.
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll, *this);
    move();
    DataEvent(TDataEvent::deDataSetScroll);
    Fire(AfterScroll, *this);
}

void TDataSet::First()
{
    DoScroll([this] {
        if (records_.empty())
            FetchOne();
        cur_ = records_.empty() ? -1 : 0;
        bof_ = true;
        eof_ = records_.empty();
    });
}

void TDataSet::Last()
{
    DoScroll([this] {
        // The last row is known only when all rows have been read, so this can take long on a
        // large result.
        FetchAll();
        cur_ = static_cast<int>(records_.size()) - 1;
        eof_ = true;
        bof_ = records_.empty();
    });
}

void TDataSet::Next()
{
    DoScroll([this] {
        // A row is fetched only when the next one is not loaded yet. At the end the cursor stays
        // on the last row and only eof_ tells that it could not go on.
        if (cur_ + 1 < static_cast<int>(records_.size()) || FetchOne()) {
            ++cur_;
            bof_ = eof_ = false;
        } else {
            eof_ = true;
            bof_ = records_.empty();
        }
    });
}

void TDataSet::Prior()
{
    DoScroll([this] {
        if (cur_ > 0) {
            --cur_;
            bof_ = eof_ = false;
        } else {
            bof_ = true;
            eof_ = records_.empty();
        }
    });
}

int TDataSet::MoveBy(int distance)
{
    int moved = 0;
    DoScroll([this, distance, &moved] {
        // At most one of the two loops runs, depending on the sign of distance, and observers get
        // a single scroll event. From row 1 of 4 rows, MoveBy(5) goes to row 3, sets eof_ and
        // answers 2, the steps really taken.
        while (moved < distance) {
            if (cur_ + 1 < static_cast<int>(records_.size()) || FetchOne()) {
                ++cur_;
                ++moved;
                bof_ = eof_ = false;
            } else {
                eof_ = true;
                break;
            }
        }
        while (moved > distance) {
            if (cur_ > 0) {
                --cur_;
                --moved;
                bof_ = eof_ = false;
            } else {
                bof_ = true;
                break;
            }
        }
    });
    return moved;
}

void TDataSet::SetRecNo(int recNo)
{
    // A number beyond either end stops at the first or last row, as MoveBy does, instead of
    // raising an error.
    MoveBy(recNo - RecNo());
}

// ---------------------------------------------------------------- editing

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) {
        // Controls hand in what they still hold before modified_ is looked at, because that may be
        // the first change of the edit. An edit in which nothing was set is cancelled, so it
        // leaves no pending change.
        UpdateRecord();
        if (modified_)
            Post();
        else
            Cancel();
    }
}

void TDataSet::UpdateRecord()
{
    // The sources are called directly and not through DataEvent, so controls write back even while
    // notifications are held off.
    for (TDataSource* source : sources_)
        source->Notify(TDataEvent::deUpdateData, nullptr);
}

void TDataSet::Insert(bool append)
{
    CheckActive();
    CheckNotFiltered();
    CheckBrowseMode();
    BeforeChange();
    Fire(BeforeInsert, *this);
    Fire(BeforeScroll, *this);
    // An appended record goes after the last row, so the remaining rows have to be read before its
    // place is known.
    if (append)
        FetchAll();
    // Only the place is noted here; the record joins records_ in CachePost. Without append it goes
    // before the current row, or to place 0 when there is none.
    insertIndex_ = append ? static_cast<int>(records_.size()) : std::max(cur_, 0);
    // The buffer is filled with Null, not Unassigned, because an Unassigned entry would let the
    // field read the current row's value into the new record.
    editBuffer_.assign(fields_.size(), VarNull());
    SetState(TDataSetState::dsInsert);
    bof_ = eof_ = false;
    try {
        Fire(OnNewRecord, *this);
        CalcEditBuffer();
    } catch (...) {
        editBuffer_.clear();
        SetState(TDataSetState::dsBrowse);
        Resync();
        throw;
    }
    // Defaults set in OnNewRecord do not count as changes by the user: an insert left without
    // further input is cancelled and not posted.
    modified_ = false;
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterInsert, *this);
    Fire(AfterScroll, *this);
}

void TDataSet::Edit()
{
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert)
        return;
    CheckActive();
    CheckNotFiltered();
    // With no row to edit, the call turns into an insert, so the state afterwards is dsInsert and
    // the insert events fire in place of the edit ones.
    if (records_.empty()) {
        Insert(false);
        return;
    }
    BeforeChange();
    Fire(BeforeEdit, *this);
    // Fields are converted only when set: the rest keep the row's cells (Unassigned in the buffer)
    // and are copied as kept when the row is posted.
    editBuffer_.clear();
    editBuffer_.resize(fields_.size());  // Unassigned, made in place
    modified_ = false;
    SetState(TDataSetState::dsEdit);
    Fire(AfterEdit, *this);
}

void TDataSet::CheckRequiredFields()
{
    // GetFieldValue falls back to the row's cell for fields not set in this edit, so a required
    // field that was already filled passes without being set again.
    for (const auto& field : fields_)
        if (field->FieldKind == TFieldKind::fkData && field->Required && VarIsClear(GetFieldValue(*field)))
            throw EDatabaseError(QStringLiteral("O campo '%1' é obrigatório.").arg(field->DisplayName()));
}

void TDataSet::AddPending(qint64 id)
{
    // The set decides whether an id is pending, while the list keeps the order in which records
    // were first changed. A second change to a record keeps its first place.
    if (pendingSet_.insert(id).second)
        pending_.push_back(id);
}

void TDataSet::RemovePending(qint64 id)
{
    // The id leaves only the set here, and the list is cleaned up in Pending. Settling many
    // records this way does not search the list once for each.
    if (pendingSet_.erase(id))
        ++stalePending_;
}

const std::vector<qint64>& TDataSet::Pending()
{
    if (stalePending_ > 0 && pendingSet_.empty()) {
        // Every change written or dropped (a save of one row after another): nothing to keep.
        pending_.clear();
        stalePending_ = 0;
    }
    if (stalePending_ > 0) {
        // An id removed and added again may sit twice: keep its first place.
        std::unordered_set<qint64> seen;
        // Ids no longer in the set are dropped along with repeats: a list of 5, 6, 5 with both ids
        // pending becomes 5, 6.
        std::erase_if(pending_, [&](qint64 id) { return !pendingSet_.count(id) || !seen.insert(id).second; });
        stalePending_ = 0;
    }
    return pending_;
}

void TDataSet::ResetRecordIndex()
{
    ClearRows(positions_);
    // Slot 0 belongs to the next id to be given out, so the table grows with the rows of this
    // result and not with all ids ever used.
    idBase_ = lastId_ + 1;
    indexedTo_ = 0;
}

void TDataSet::IndexPositions()
{
    const int count = static_cast<int>(records_.size());
    for (int i = indexedTo_; i < count; ++i) {
        const qint64 slot = records_[i].id - idBase_;
        if (slot < 0)
            continue;  // looked up by a scan
        if (slot >= static_cast<qint64>(positions_.size())) {
            if (positions_.capacity() == 0)
                positions_.reserve(kFirstRows);
            // The table grows by half its size beyond the slot needed, so ids coming one by one do
            // not resize it each time: with 100 slots, slot 100 makes it 151. New slots hold -1,
            // meaning no position.
            positions_.resize(static_cast<size_t>(slot) + 1 + positions_.size() / 2, -1);
        }
        positions_[static_cast<size_t>(slot)] = i;
    }
    indexedTo_ = count;
}

int TDataSet::PositionOf(qint64 id)
{
    auto indexed = [this, id]() -> int {
        const qint64 slot = id - idBase_;
        if (slot < 0 || slot >= static_cast<qint64>(positions_.size()))
            return -1;
        const int at = positions_[static_cast<size_t>(slot)];
        // A slot may be out of date after rows were removed or moved, so its position counts only
        // if the record found there really has this id.
        return at >= 0 && at < static_cast<int>(records_.size()) && records_[at].id == id ? at : -1;
    };
    int at = indexed();
    if (at >= 0)
        return at;
    // Rows not indexed yet are taken in now and the look-up is tried again. This puts the work off
    // until an id is asked for, instead of repeating it after each insert or delete.
    if (indexedTo_ < static_cast<int>(records_.size())) {
        IndexPositions();
        at = indexed();
        if (at >= 0)
            return at;
    }
    // Ids below the base have no slot, and only a scan finds them. An id at or above it that is
    // still not found belongs to no visible row.
    if (id < idBase_) {
        auto it = std::find_if(records_.begin(), records_.end(), [id](const TRecord& r) { return r.id == id; });
        return it == records_.end() ? -1 : static_cast<int>(it - records_.begin());
    }
    return -1;
}

void TDataSet::CachePost()
{
    const int from = state_ == TDataSetState::dsEdit ? records_[cur_].cur : -1;
    // An edited row starts as the row it edits, in one copy (its texts stay where they are kept);
    // only the fields set are converted into it.
    const int row = from >= 0 ? store_.CopyRow(from) : store_.AddRow();
    // An insert writes all its fields, Null included. For an edit only entries that were set are
    // written, and one set to Null is written too, since just Unassigned means untouched.
    for (size_t i = 0; i < fields_.size(); ++i)
        if (editBuffer_[i].isValid() || from < 0)
            store_.Set(row, static_cast<int>(i), editBuffer_[i]);
    UndoEntry entry;
    if (state_ == TDataSetState::dsInsert) {
        TRecord record;
        record.id = NewRecordId();
        record.cur = row;
        record.status = TUpdateStatus::usInserted;
        record.master = NewRecordMaster();
        // The place was noted when the insert began; it is cut to the present number of rows in
        // case the list has become shorter since.
        insertIndex_ = std::min(insertIndex_, static_cast<int>(records_.size()));
        records_.insert(records_.begin() + insertIndex_, record);
        RecordsMovedFrom(insertIndex_);
        cur_ = insertIndex_;
        entry.kind = TUpdateKind::ukInsert;
        entry.id = record.id;
    } else {
        TRecord& record = records_[cur_];
        entry.kind = TUpdateKind::ukModify;
        // The record is saved before it is pointed at the new row, and the old store row is left
        // as it was, so undoing needs only this small record. base is not touched: after several
        // posts the record is still compared with the values first read.
        entry.before = record;
        entry.id = record.id;
        record.cur = row;
        // An inserted record that is edited again stays an insert, as it has not been written yet.
        if (record.status == TUpdateStatus::usUnmodified)
            record.status = TUpdateStatus::usModified;
    }
    undo_.push_back(entry);
    AddPending(entry.id);
}

void TDataSet::Post()
{
    UpdateRecord();
    // The state is tested after the controls have written back, because a handler called there may
    // already have ended the edit.
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        return;
    Fire(BeforePost, *this);
    // The check follows BeforePost, so that the handler can still fill in required fields.
    CheckRequiredFields();
    TUpdateKind kind = state_ == TDataSetState::dsInsert ? TUpdateKind::ukInsert : TUpdateKind::ukModify;
    int savedCur = cur_;
    CachePost();
    try {
        AfterCacheChange(records_[cur_], kind);
    } catch (...) {
        // CachePost has just added the newest undo entry, so UndoLast removes exactly this change.
        // The edit buffer is still whole, and the user can correct the values and post again.
        UndoLast();
        cur_ = savedCur;
        throw;  // the record stays in edit or insert state
    }
    editBuffer_.clear();
    modified_ = false;
    bof_ = eof_ = false;
    SetState(TDataSetState::dsBrowse);
    // RecordPosted runs in browse state and before the observers are told, so if it moves the row
    // they see it in its final place.
    RecordPosted();
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterPost, *this);
}

void TDataSet::Cancel()
{
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        return;
    Fire(BeforeCancel, *this);
    // The rows were never touched by the edit, so dropping the buffer is enough to undo it.
    editBuffer_.clear();
    modified_ = false;
    SetState(TDataSetState::dsBrowse);
    Resync();
    Fire(AfterCancel, *this);
}

void TDataSet::CacheDelete()
{
    TRecord record = records_[cur_];
    UndoEntry entry;
    entry.kind = TUpdateKind::ukDelete;
    entry.before = record;
    entry.id = record.id;
    entry.index = cur_;
    records_.erase(records_.begin() + cur_);
    RecordsMovedFrom(cur_);
    // The follower's id is noted next to the position, because CancelCacheAtOnce puts the record
    // back before that row. 0 means that no loaded row followed.
    entry.next = cur_ < static_cast<int>(records_.size()) ? records_[cur_].id : 0;
    // A record inserted and deleted again leaves nothing to write and is no longer pending. One
    // that was read moves to deleted_, where FindRecord can still reach it for the writer. Both
    // kinds get an undo entry.
    if (record.status == TUpdateStatus::usInserted) {
        RemovePending(record.id);
    } else {
        record.status = TUpdateStatus::usDeleted;
        deleted_[record.id] = record;
        AddPending(record.id);
    }
    undo_.push_back(entry);
}

void TDataSet::Delete()
{
    CheckActive();
    CheckNotFiltered();
    // A record being inserted is not in the list yet, so deleting it amounts to giving up the
    // insert.
    if (state_ == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (records_.empty())
        throw EDatabaseError(QStringLiteral("%1: Não é possível executar esta operação em um conjunto de dados vazio").arg(Name));
    CheckBrowseMode();
    BeforeChange();
    Fire(BeforeDelete, *this);
    Fire(BeforeScroll, *this);
    int position = cur_;
    TRecord record = records_[cur_];
    CacheDelete();
    try {
        // AfterCacheChange gets a copy, as the record has left records_. An inserted record keeps
        // its status, which lets the method tell a row that was never written from one that has to
        // be deleted.
        record.status = record.status == TUpdateStatus::usInserted ? TUpdateStatus::usInserted
                                                                    : TUpdateStatus::usDeleted;
        AfterCacheChange(record, TUpdateKind::ukDelete);
    } catch (...) {
        UndoLast();
        cur_ = position;
        throw;
    }
    // When the last loaded row was deleted, the next one is fetched to take its place. If there is
    // none, the row before becomes current: deleting row 4 of rows 0 to 4 leaves row 3, and
    // deleting the only row gives -1.
    if (cur_ >= static_cast<int>(records_.size()))
        FetchOne();
    cur_ = std::min(position, static_cast<int>(records_.size()) - 1);
    bof_ = eof_ = records_.empty();
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterDelete, *this);
    Fire(AfterScroll, *this);
}

// ---------------------------------------------------------------- the change cache

TRecord* TDataSet::CurrentRecord()
{
    if (applyRecord_)
        return applyRecord_;
    return cur_ >= 0 && cur_ < static_cast<int>(records_.size()) ? &records_[cur_] : nullptr;
}

TUpdateStatus TDataSet::UpdateStatus() const
{
    if (applyRecord_)
        return applyRecord_->status;
    if (state_ == TDataSetState::dsInsert)
        return TUpdateStatus::usInserted;
    return cur_ >= 0 && cur_ < static_cast<int>(records_.size()) ? records_[cur_].status
                                                                 : TUpdateStatus::usUnmodified;
}

TRecord* TDataSet::FindRecord(qint64 id)
{
    // Visible rows are tried before deleted ones. The pointer leads into the row list or into
    // deleted_, so it must not be kept across a change to either.
    const int at = PositionOf(id);
    if (at >= 0)
        return &records_[at];
    auto deleted = deleted_.find(id);
    return deleted == deleted_.end() ? nullptr : &deleted->second;
}

void TDataSet::RevertEntry(const UndoEntry& entry)
{
    const int visible = PositionOf(entry.id);
    switch (entry.kind) {
    case TUpdateKind::ukInsert:
        if (visible >= 0) {
            records_.erase(records_.begin() + visible);
            RecordsMovedFrom(visible);
        }
        break;
    case TUpdateKind::ukModify:
        if (visible >= 0)
            records_[visible] = entry.before;
        break;
    case TUpdateKind::ukDelete: {
        deleted_.erase(entry.id);
        // The noted position is held within the present list, which may be shorter than it was
        // when the record was deleted.
        int index = std::min(std::max(entry.index, 0), static_cast<int>(records_.size()));
        records_.insert(records_.begin() + index, entry.before);
        RecordsMovedFrom(index);
        break;
    }
    }
    // Whether the record is still pending follows from what is left of it. After two edits,
    // undoing the second brings back a modified record, which stays pending; undoing the first
    // brings back the unmodified one, and its id is removed.
    TRecord* record = FindRecord(entry.id);
    if (!record || record->status == TUpdateStatus::usUnmodified)
        RemovePending(entry.id);
    else
        AddPending(entry.id);
}

void TDataSet::UndoLast()
{
    if (undo_.empty())
        return;
    UndoEntry entry = undo_.back();
    undo_.pop_back();
    RevertEntry(entry);
}

void TDataSet::RevertRecordChange(qint64 id)
{
    // The record's changes are taken back from the newest to the oldest, each restoring the state
    // before it, and end at the record as read. Entries of other records keep their order.
    for (size_t i = undo_.size(); i-- > 0;) {
        if (undo_[i].id != id)
            continue;
        UndoEntry entry = undo_[i];
        undo_.erase(undo_.begin() + static_cast<std::ptrdiff_t>(i));
        RevertEntry(entry);
    }
}

void TDataSet::CommitCache(const std::vector<qint64>& applied)
{
    // Each applied record is found by id: the cost follows the changes, not the rows. An id given
    // twice is marked twice, to the same effect.
    for (qint64 id : applied) {
        // An id found in deleted_ was an applied delete and has no row left to mark. For any
        // other, the written values become the values as read, so later edits are compared with
        // them.
        if (deleted_.erase(id) == 0) {
            const int at = PositionOf(id);
            if (at >= 0) {
                records_[at].base = records_[at].cur;
                records_[at].status = TUpdateStatus::usUnmodified;
            }
        }
        RemovePending(id);
    }
    // With nothing pending, what is left are rows inserted and deleted again: nothing to undo.
    if (pendingSet_.empty()) {
        undo_.clear();
    } else {
        const std::unordered_set<qint64> ids(applied.begin(), applied.end());
        // Entries of written records are dropped, since undoing one would bring back a row that no
        // longer matches what was saved. Changes to other records can still be undone.
        std::erase_if(undo_, [&](const UndoEntry& e) { return ids.count(e.id) != 0; });
    }
}

void TDataSet::CommitCache()
{
    std::vector<qint64> all = Pending();
    CommitCache(all);
}

// Undoes every change in one pass over the rows: the changes are undone newest first against the
// rows as they stand (an insert dropped, a modify given back its record, a delete put back before
// the record that followed it), then the rows are laid out again once.
bool TDataSet::CancelCacheAtOnce()
{
    constexpr int kTail = -1;
    // A record deleted at the end of a set still fetching has no known follower.
    if (!fetchedAll_ && std::any_of(undo_.begin(), undo_.end(), [](const UndoEntry& e) {
            return e.kind == TUpdateKind::ukDelete && e.next == 0;
        }))
        return false;
    // Records put back, by the visible row they go before (kTail: after the last).
    std::unordered_map<int, std::list<TRecord>> before;
    // For each record put back, this tells its chain and its place in it. A std::list is used
    // because its iterators stay good while other records are inserted or erased around them.
    std::unordered_map<qint64, std::pair<int, std::list<TRecord>::iterator>> putBack;
    // Rows are only marked during the pass and not removed, so the positions found by PositionOf
    // hold until the end.
    std::vector<bool> dropped(records_.size(), false);
    std::unordered_map<int, TRecord> givenBack;  // visible rows' records as they were read
    auto chainOf = [&](qint64 id, int& row) -> std::list<TRecord>* {
        auto found = putBack.find(id);
        if (found != putBack.end()) {
            row = found->second.first;
            return &before[row];
        }
        row = PositionOf(id);
        return nullptr;
    };
    for (size_t i = undo_.size(); i-- > 0;) {
        const UndoEntry& entry = undo_[i];
        int row = -1;
        std::list<TRecord>* chain = chainOf(entry.id, row);
        switch (entry.kind) {
        case TUpdateKind::ukInsert:
            if (chain) {
                chain->erase(putBack[entry.id].second);
                putBack.erase(entry.id);
            } else if (row >= 0) {
                dropped[static_cast<size_t>(row)] = true;
            }
            break;
        // Going from newest to oldest, an earlier change overwrites what a later one gave back, so
        // the record from before the first edit remains.
        case TUpdateKind::ukModify:
            if (chain)
                *putBack[entry.id].second = entry.before;
            else if (row >= 0)
                givenBack[row] = entry.before;
            break;
        // Take rows A, B, C where B was deleted first and then C. C is undone first and goes to
        // the tail chain; B's follower C is found there, so B is put in before it, and the rows
        // end as A, B, C.
        case TUpdateKind::ukDelete: {
            int nextRow = kTail;
            std::list<TRecord>* nextChain = entry.next ? chainOf(entry.next, nextRow) : nullptr;
            if (entry.next && !nextChain && nextRow < 0)
                return false;  // the follower is gone: cannot happen unless rows were moved around
            if (nextChain) {
                auto at = nextChain->insert(putBack[entry.next].second, entry.before);
                putBack[entry.id] = {nextRow, at};
            } else {
                std::list<TRecord>& target = before[nextRow];
                target.push_back(entry.before);
                putBack[entry.id] = {nextRow, std::prev(target.end())};
            }
            break;
        }
        }
    }
    // Up to here only local lists were filled and records_ and undo_ are unchanged, so a false
    // result above leaves the caller free to undo the changes one by one.
    std::vector<TRecord> rows;
    rows.reserve(records_.size() + putBack.size());
    for (size_t row = 0; row < records_.size(); ++row) {
        auto chain = before.find(static_cast<int>(row));
        // Records put back come out ahead of their row even when that row itself is dropped;
        // otherwise they would vanish along with an undone insert.
        if (chain != before.end())
            rows.insert(rows.end(), chain->second.begin(), chain->second.end());
        if (dropped[row])
            continue;
        auto given = givenBack.find(static_cast<int>(row));
        rows.push_back(given != givenBack.end() ? given->second : records_[row]);
    }
    auto tail = before.find(kTail);
    if (tail != before.end())
        rows.insert(rows.end(), tail->second.begin(), tail->second.end());
    records_ = std::move(rows);
    RecordsMovedFrom(0);
    undo_.clear();
    return true;
}

void TDataSet::CancelCache()
{
    // Undoing one at a time is the fallback, and it may shift the rows once for each insert or
    // delete. The lists below are cleared in either case, since the single pass does not touch
    // them.
    if (!CancelCacheAtOnce()) {
        while (!undo_.empty())
            UndoLast();
    }
    pending_.clear();
    pendingSet_.clear();
    stalePending_ = 0;
    deleted_.clear();
    Resync();
}

// ---------------------------------------------------------------- searching

bool TDataSet::MatchRow(int row, const std::vector<TField*>& keys, const QVariantList& values,
                        TLocateOptions options) const
{
    int storeRow = records_[row].cur;
    for (size_t i = 0; i < keys.size(); ++i) {
        const TField& field = *keys[i];
        QVariant stored = store_.Get(storeRow, field.index_);
        const QVariant& wanted = values[static_cast<int>(i)];
        // A clear value matches only another clear one, so searching for Null finds rows without a
        // value, and an empty cell never matches a filled key.
        if (VarIsClear(stored) || VarIsClear(wanted)) {
            if (VarIsClear(stored) != VarIsClear(wanted))
                return false;
            continue;
        }
        TStoreKind kind = store_.Kind(field.index_);
        if (kind == TStoreKind::Text) {
            Qt::CaseSensitivity cs = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
            QString have = stored.toString();
            QString want = wanted.toString();
            // With loPartialKey the wanted text need only begin the stored one: "Mar" finds
            // "Maria". Other kinds of columns ignore both options and compare whole values.
            bool ok = (options & loPartialKey) ? have.startsWith(want, cs) : have.compare(want, cs) == 0;
            if (!ok)
                return false;
            continue;
        }
        QVariant converted;
        try {
            // The wanted value is brought to the field's own type before comparing, so a number
            // given as text can match. One that cannot be converted counts as not found and raises
            // no error.
            converted = field.Convert(wanted);
        } catch (const Exception&) {
            return false;
        }
        switch (kind) {
        case TStoreKind::Int:
        case TStoreKind::Bool:
            if (stored.toLongLong() != converted.toLongLong()) return false;
            break;
        case TStoreKind::Real:
            if (stored.toDouble() != converted.toDouble()) return false;
            break;
        case TStoreKind::DateTime:
            if (DateTimeToStamp(stored.toDateTime()) != DateTimeToStamp(converted.toDateTime())) return false;
            break;
        default:
            if (!(stored == converted)) return false;
            break;
        }
    }
    return true;
}

int TDataSet::FindRow(const QString& keyFields, const QVariant& keyValues, TLocateOptions options)
{
    std::vector<TField*> keys;
    for (const QString& name : SplitNames(keyFields))
        keys.push_back(&FieldByName(name));
    QVariantList values;
    // One key field takes the value as given; several need a list with one value for each, in the
    // same order.
    if (keys.size() == 1)
        values << keyValues;
    else
        values = keyValues.toList();
    if (values.size() != static_cast<int>(keys.size()))
        throw EDatabaseError(QStringLiteral("Número de valores de busca diferente do número de campos"));
    // The search begins at the first row, wherever the cursor is, and fetches more as it goes, so
    // a miss reads the whole result. Fetched rows stay loaded, but the cursor does not move.
    for (int row = 0;; ++row) {
        if (row >= static_cast<int>(records_.size()) && !FetchOne())
            return -1;
        if (MatchRow(row, keys, values, options))
            return row;
    }
}

bool TDataSet::Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options)
{
    CheckActive();
    CheckBrowseMode();
    int row = FindRow(keyFields, keyValues, options);
    // On a miss the cursor stays where it was and no scroll events fire, though an edit under way
    // has already been posted or cancelled.
    if (row < 0)
        return false;
    DoScroll([this, row] {
        cur_ = row;
        bof_ = eof_ = false;
    });
    return true;
}

QVariant TDataSet::Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields)
{
    CheckActive();
    // Unlike Locate, this neither moves the cursor nor ends an edit. A miss answers a single Null
    // even when several result fields were asked for.
    int row = FindRow(keyFields, keyValues, 0);
    if (row < 0)
        return VarNull();
    QStringList names = SplitNames(resultFields);
    if (names.size() == 1)
        return ValueAt(row, FieldByName(names.first()));
    QVariantList result;
    for (const QString& name : names)
        result << ValueAt(row, FieldByName(name));
    return result;
}

TBookmark TDataSet::GetBookmark() const
{
    // A bookmark is the record's id, so it still finds the row after sorting or inserting. 0
    // stands for no record.
    return cur_ >= 0 && cur_ < static_cast<int>(records_.size()) ? records_[cur_].id : 0;
}

bool TDataSet::BookmarkValid(TBookmark bookmark) const
{
    // PositionOf may bring the index up to date, which is why the const has to be cast away; the
    // rows themselves do not change.
    return bookmark != 0 && const_cast<TDataSet*>(this)->PositionOf(bookmark) >= 0;
}

void TDataSet::GotoBookmark(TBookmark bookmark)
{
    const int row = bookmark != 0 ? PositionOf(bookmark) : -1;
    if (row < 0)
        throw EDatabaseError(QStringLiteral("Registro não encontrado"));
    DoScroll([this, row] {
        cur_ = row;
        bof_ = eof_ = false;
    });
}

// ---------------------------------------------------------------- observers

void TDataSet::SetState(TDataSetState state)
{
    if (state_ == state)
        return;
    state_ = state;
    DataEvent(TDataEvent::deEditingChanged);
}

void TDataSet::Resync()
{
    if (records_.empty()) {
        cur_ = -1;
        bof_ = eof_ = true;
    } else {
        cur_ = std::min(std::max(cur_, 0), static_cast<int>(records_.size()) - 1);
        bof_ = eof_ = false;
    }
    DataEvent(TDataEvent::deDataSetChange);
}

void TDataSet::DataEvent(TDataEvent event, TField* field)
{
    // Held-off events are not queued but only noted, so a long loop over the rows costs its
    // observers one update at the end. deUpdateData passes through, because it collects values
    // from the observers instead of informing them.
    if (disableCount_ > 0 && event != TDataEvent::deUpdateData) {
        pendingNotify_ = true;
        // Closed or reopened meanwhile: the links must bind their fields again when enabled.
        if (event == TDataEvent::deActiveChanged)
            pendingActiveChange_ = true;
        return;
    }
    for (TDataSource* source : TSnapshot<TDataSource>(sources_))
        source->Notify(event, field);
}

void TDataSet::EnableControls()
{
    if (disableCount_ == 0)
        return;
    if (--disableCount_ == 0) {
        // The flags are copied and cleared before any event goes out, since a handler may hold off
        // notifications again and set them anew. Opening or closing is reported first, so links
        // bind their fields before they are told that the rows changed.
        bool notify = pendingNotify_;
        bool activeChanged = pendingActiveChange_;
        pendingNotify_ = false;
        pendingActiveChange_ = false;
        if (activeChanged)
            DataEvent(TDataEvent::deActiveChanged);
        if (notify)
            DataEvent(TDataEvent::deDataSetChange);
    }
}

void TDataSet::AddDataSource(TDataSource* source)
{
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void TDataSet::RemoveDataSource(TDataSource* source)
{
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

std::vector<TDataSet*> TDataSet::DetailDataSets() const
{
    std::vector<TDataSet*> details;
    for (TDataSource* source : sources_)
        for (TDataLink* link : source->Links())
            if (TDataSet* detail = link->DetailDataSet())
                details.push_back(detail);
    return details;
}

// ---------------------------------------------------------------- filter and orders

void TDataSet::CheckNotFiltered() const
{
    if (filter_)
        throw EDatabaseError(
            QStringLiteral("%1: Não é possível alterar os registros enquanto estão filtrados").arg(Name));
}

void TDataSet::FilterRecords()
{
    // The full list is kept aside and records_ is cut down to the accepted rows. Both name the
    // same store rows, so no values are copied.
    unfiltered_ = records_;
    std::erase_if(records_, [this](const TRecord& record) { return !filter_(store_, record.cur); });
    RecordsMovedFrom(0);
}

bool TDataSet::FetchAccepted()
{
    while (!fetchedAll_ && Active()) {
        if (!InternalFetch()) {
            fetchedAll_ = true;
            return false;
        }
        const TRecord record = records_.back();
        // Calculated columns are filled before the test, so a filter can rely on them.
        CalcRecord(record.cur);
        unfiltered_.push_back(record);
        if (filter_(store_, record.cur))
            return true;
        // A refused row leaves the visible list but remains in unfiltered_, so lifting the filter
        // shows it without reading it again.
        records_.pop_back();
        RecordsMovedFrom(static_cast<int>(records_.size()));
    }
    return false;
}

void TDataSet::SetFilter(TRowFilter accept)
{
    if (!filter_ && !accept)
        return;
    if (Active()) {
        CheckBrowseMode();
        // Undo entries hold positions in the visible list, which this call is about to replace, so
        // no change may be waiting.
        if (UpdatesPending())
            throw EDatabaseError(
                QStringLiteral("%1: Grave ou cancele as alterações antes de filtrar os registros").arg(Name));
    }
    const TBookmark current = GetBookmark();
    if (filter_ && Active()) {
        // Going back to the full list first makes a new filter choose from all rows read, and not
        // only from those the old one let through.
        records_ = std::move(unfiltered_);  // every row read, in their order
        unfiltered_.clear();
    }
    filter_ = std::move(accept);
    if (!Active())
        return;
    if (filter_)
        FilterRecords();
    else
        RecordsMovedFrom(0);
    // The current record stays current while shown; otherwise the first row shown.
    const int row = current ? PositionOf(current) : -1;
    if (row < 0 && records_.empty())
        FetchOne();
    cur_ = row >= 0 ? row : records_.empty() ? -1 : 0;
    bof_ = cur_ <= 0;
    eof_ = records_.empty();
    DataEvent(TDataEvent::deDataSetChange);
    Fire(AfterScroll, *this);
}

void TDataSet::OrderRecords(const TRecordLess& less)
{
    // The hidden rows are ordered as well, so they come back in this order when the filter is
    // lifted. The sort is stable: rows with equal keys keep their order among themselves.
    if (!unfiltered_.empty())
        std::stable_sort(unfiltered_.begin(), unfiltered_.end(), less);
    // Rows already in order are left alone, and then no event is sent.
    if (std::is_sorted(records_.begin(), records_.end(), less))
        return;
    const TBookmark current = GetBookmark();
    std::stable_sort(records_.begin(), records_.end(), less);
    RecordsMovedFrom(0);
    // The cursor follows its record to the new position, which is looked up by id after the index
    // was told that the rows moved.
    if (current)
        cur_ = PositionOf(current);
    DataEvent(TDataEvent::deDataSetChange);
}

void TDataSet::PlaceCurrentRecord(const TRecordLess& less)
{
    const int count = static_cast<int>(records_.size());
    if (cur_ < 0 || cur_ >= count)
        return;
    const TRecord record = records_[cur_];
    // All other rows are taken to be in order already, so comparing with the two neighbours shows
    // whether the record has to move at all.
    const bool afterPrevious = cur_ == 0 || !less(record, records_[cur_ - 1]);
    const bool beforeNext = cur_ + 1 == count || !less(records_[cur_ + 1], record);
    if (afterPrevious && beforeNext)
        return;
    const int from = cur_;
    records_.erase(records_.begin() + from);
    // The record goes after those with an equal key. With keys 1, 3, 2, 7 and the third row
    // current, it is taken out and put in at 1, giving 1, 2, 3, 7, and the index is stale from
    // position 1 on. No event is sent from here; that is left to the caller.
    const auto at = std::upper_bound(records_.begin(), records_.end(), record, less);
    const int to = static_cast<int>(at - records_.begin());
    records_.insert(at, record);
    RecordsMovedFrom(std::min(from, to));
    cur_ = to;
}
