/*
 * Holds rows in memory, read from a provider, taken from a packet or lent by a master data set,
 * and keeps their order and pending changes. Opening turns a packet into fields and rows. A nested
 * detail borrows the rows of its master's packet, shows those of the master's current row and
 * keeps the others in parked_, keyed by master record id. Work on the whole change log therefore
 * runs between ShowAllRows and ShowMasterRows, usually with KeepOrder after it. Borrowed rows must
 * be copied back before this set lets go of its store, or the master could not open the detail
 * again.
 */
#include "platform/data/ClientDataSet.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/data/DataSetProvider.h"
#include "platform/rtl/Exception.h"

// Keeps a nested detail on the rows of its master's current row.
class TClientDataSet::MasterLink : public TDataLink {
public:
    explicit MasterLink(TClientDataSet& detail) : detail_(detail) {}

protected:
    // All three events lead to one handler, which works out from the state of both sets whether to
    // open, close, change rows or do nothing.
    void ActiveChanged() override { detail_.MasterMoved(); }
    void DataSetChanged() override { detail_.MasterMoved(); }
    void DataSetScrolled() override { detail_.MasterMoved(); }

private:
    TClientDataSet& detail_;
};

TClientDataSet::TClientDataSet() = default;

TClientDataSet::~TClientDataSet()
{
    // The rows go back while master_ and the store still exist. Then the link is dropped, so no
    // event of the master reaches a half-destroyed detail, and both sides forget each other's
    // pointers.
    ReturnLentRows();
    masterLink_.reset();
    if (master_) {
        auto& details = master_->details_;
        details.erase(std::remove(details.begin(), details.end(), this), details.end());
    }
    for (TClientDataSet* detail : details_)
        detail->master_ = nullptr;
}

void TClientDataSet::SetCommandText(const QString& text)
{
    // Setting the same text again leaves the set open and its parameters as they are; a different
    // text closes it and parses the parameters anew.
    if (text == commandText_)
        return;
    Close();
    commandText_ = text;
    params_.ParseSQL(text);
}

int TClientDataSet::Execute()
{
    if (!provider_)
        throw EDatabaseError(QStringLiteral("%1: Provedor não atribuído").arg(Name));
    rowsAffected_ = provider_->Execute(commandText_, params_);
    if (AfterExecute)
        AfterExecute(*this);
    return rowsAffected_;
}

// ---------------------------------------------------------------- opening

// The data fields are the packet's columns, first and in order, as the last load defined them.
bool TClientDataSet::FieldsStand(const TDataPacket& packet) const
{
    const int columns = static_cast<int>(packet.Fields.size());
    if (FieldCount() < columns)
        return false;
    for (int i = 0; i < FieldCount(); ++i) {
        const TField& field = Field(i);
        // Data fields must fill exactly the first places. With three columns, three data fields
        // and a calculated fourth stand, but a fourth data field does not, and the fields are then
        // defined again.
        if ((field.FieldKind == TFieldKind::fkData) != (i < columns))
            return false;
        if (i >= columns)
            continue;
        const TFieldDef& def = packet.Fields[static_cast<size_t>(i)];
        // A field defined from this packet's column shares its name's text: no comparison then.
        if (field.DataType != def.DataType || field.Size != def.Size || field.FieldName.size() != def.Name.size()
            || (field.FieldName.constData() != def.Name.constData()
                && field.FieldName.compare(def.Name, Qt::CaseInsensitive) != 0))
            return false;
    }
    return true;
}

void TClientDataSet::LoadPacket(const TDataPacket& packet, TRecordStore&& store, std::vector<TRecord>&& records)
{
    // A data set opened again on the same columns (the next client, the next plate) keeps its
    // fields as they stand: defining them again would find each in its place anyway.
    const bool stand = FieldsStand(packet);
    if (!stand)
        BeginFieldDefs();
    for (size_t i = 0; i < packet.Fields.size(); ++i) {
        const TFieldDef& def = packet.Fields[i];
        TField& field = stand ? Field(static_cast<int>(i)) : DefineField(def.Name, def.DataType, def.Size);
        field.ProviderFlags = def.ProviderFlags;
        TakeText(field.Origin, def.Origin);
        field.Required = def.Required;
        field.ReadOnly = def.ReadOnly;
        field.Visible = def.Visible;
        // Display settings are replaced just where the packet brings one, so a label or mask
        // already set on the field survives a packet that leaves it blank.
        if (!def.DisplayLabel.isEmpty()) TakeText(field.DisplayLabel, def.DisplayLabel);
        if (def.DisplayWidth) field.DisplayWidth = def.DisplayWidth;
        if (!def.DisplayFormat.isEmpty()) TakeText(field.DisplayFormat, def.DisplayFormat);
        if (!def.EditFormat.isEmpty()) TakeText(field.EditFormat, def.EditFormat);
        if (!def.EditMask.isEmpty()) TakeText(field.EditMask, def.EditMask);
    }
    if (!stand)
        EndFieldDefs();
    nested_ = packet.Nested;
    source_ = packet.Source;
    // The rows come last: by now the fields match the packet's columns, and nested_ already holds
    // the packets the details will ask for.
    AdoptRows(std::move(store), std::move(records));
}

void TClientDataSet::InternalOpen()
{
    if (dataSetField_) {
        if (!master_ || !master_->Active())
            throw EDatabaseError(QStringLiteral("%1: O conjunto de dados mestre está fechado").arg(Name));
        // NestedPacket first calls back rows lent to a detail, so the packet is whole here. Where
        // the master has none for this field, an empty packet stands in.
        std::shared_ptr<TDataPacket> packet = master_->NestedPacket(dataSetField_->FieldName);
        if (!packet)
            packet = std::make_shared<TDataPacket>();
        TRecordStore emptied = std::move(MutableStore());
        // The master keeps its packet for reopening: its rows are lent to this set (see lent_).
        TRecordStore rows = std::move(packet->Store);
        // A moved-from store has no dependable content, so the packet gets a fresh empty one for
        // as long as its rows are lent.
        packet->Store = TRecordStore();
        // The loan and its size are noted before loading, because ReturnLentRows needs them if
        // loading fails halfway. The size also tells the lent rows from those this set adds to the
        // store later.
        lent_ = packet;
        lentRows_ = rows.RowCount();
        lentColumns_ = rows.ColumnCount();
        try {
            // The record list is copied, not moved: the packet needs its own list, with the same
            // row numbers, when the detail is opened from it again.
            LoadPacket(*packet, std::move(rows), std::vector<TRecord>(packet->Records));
        } catch (...) {
            // If `rows` still has columns, the load failed before taking them, so they move
            // straight back and the loan is cancelled. Otherwise they are already in this set's
            // store and must be copied from there.
            if (rows.ColumnCount() > 0) {  // not taken yet
                packet->Store = std::move(rows);
                lent_.reset();
            } else {
                ReturnLentRows();
            }
            throw;
        }
        if (master_->provider_)
            master_->provider_->GiveBack(packet->Source, std::move(emptied));
        parked_.clear();
        // The rows of one master opened alone (a client with its addresses) are all shown as they are.
        const qint64 shown = MasterRecordId();
        // An empty list passes this test too, so a detail without rows ends here with nothing
        // parked.
        if (std::all_of(Records().begin(), Records().end(), [shown](const TRecord& r) { return r.master == shown; })) {
            shownMaster_ = shown;
            return;
        }
        // Rows of several masters are first all parked, then the current master's are fetched.
        // With masters 1, 2, 1 and the master on 1, the first and third rows show and the second
        // waits under 2.
        for (TRecord& record : Records())
            parked_[record.master].push_back(record);
        Records().clear();
        shownMaster_ = 0;
        ShowMasterRows();
        return;
    }
    std::shared_ptr<TDataPacket> packet = loaded_;
    // A packet given through SetData serves one opening; the next one reads from the provider.
    loaded_.reset();
    TDataSetProvider* reader = nullptr;
    if (!packet) {
        if (!provider_)
            throw EDatabaseError(QStringLiteral("%1: Provedor não atribuído").arg(Name));
        packet = provider_->GetRecords(commandText_, params_);
        // Set just for a packet read here: one handed in by SetData belongs to its giver, so its
        // field list is not passed on below.
        reader = provider_;
    }
    // The old store is taken out before loading replaces it, so that it can be given back for
    // reuse.
    TRecordStore emptied = std::move(MutableStore());
    LoadPacket(*packet, std::move(packet->Store), std::move(packet->Records));
    // A packet read here that nobody else holds gives its field list and this set's emptied store
    // back to the provider for the next read (the next client, the next plate).
    if (reader && packet.use_count() == 1) {
        reader->GiveBack(packet->Source, std::move(packet->Fields));
        reader->GiveBack(packet->Source, std::move(emptied));
    }
}

void TClientDataSet::InternalFirstAfterOpen()
{
    // Sorting comes before moving to the first row, so the set opens on the first row of the
    // current index and not on the first one read.
    KeepOrder();
    try {
        TDataSet::InternalFirstAfterOpen();
    } catch (...) {
        ReturnLentRows();  // the failed open clears this set's rows next: the master's go back first
        throw;
    }
}

void TClientDataSet::InternalClose()
{
    // Must run while the store still holds the rows, and before the parked records are dropped.
    ReturnLentRows();
    parked_.clear();
    // The details let their rows go (this set no longer holds them); the field lists of the
    // nested packets nobody else holds go back to the provider for the next read.
    std::map<QString, std::shared_ptr<TDataPacket>> nested;
    // Taking the packets out of nested_ first spares useless copying: when a detail closes,
    // ReturnLentRows no longer finds its packet in the master and just drops it. That also
    // releases the detail's hold, so use_count can fall to 1 below.
    nested.swap(nested_);
    for (TClientDataSet* detail : details_)
        detail->Close();
    if (provider_)
        for (auto& [name, packet] : nested)
            if (packet && packet.use_count() == 1)
                provider_->GiveBack(packet->Source, std::move(packet->Fields));
}

std::shared_ptr<TDataPacket> TClientDataSet::NestedPacket(const QString& fieldName)
{
    auto it = nested_.find(fieldName);
    if (it == nested_.end())
        return nullptr;
    // A packet whose rows are lent has an empty store, so whichever detail holds them copies them
    // back before the packet is handed out.
    for (TClientDataSet* detail : details_)
        if (detail->lent_ == it->second)
            detail->ReturnLentRows();
    return it->second;
}

void TClientDataSet::ReturnLentRows()
{
    // Taking lent_ out first makes a loan end once: a second call finds no packet and returns.
    std::shared_ptr<TDataPacket> packet = std::move(lent_);
    lent_.reset();
    // No longer held by the master (it closed or read other rows): nobody reads them again.
    if (!packet || !master_
        || std::none_of(master_->nested_.begin(), master_->nested_.end(),
                        [&packet](const auto& nested) { return nested.second == packet; }))
        return;
    const TRecordStore& from = Store();
    TRecordStore& to = packet->Store;
    // A store smaller than the loan cannot be the one that was lent. The records are cleared along
    // with the rows, since they would point at row numbers that no longer exist.
    if (from.RowCount() < lentRows_ || from.ColumnCount() < lentColumns_) {
        // Not this set's rows any more: the packet shows none rather than rows it no longer has.
        to = TRecordStore();
        packet->Records.clear();
        return;
    }
    std::vector<TStoreKind> kinds;
    kinds.reserve(static_cast<size_t>(lentColumns_));
    for (int c = 0; c < lentColumns_; ++c)
        kinds.push_back(from.Kind(c));
    // Cells are copied because this set may stay open on its own store, as when Data is called on
    // the master. Just the first lentRows_ rows and lentColumns_ columns go back, in the same
    // order, so the row numbers in the packet's records still fit.
    to.Reset(kinds);
    for (int row = 0; row < lentRows_; ++row) {
        const int at = to.AddRow();
        for (int c = 0; c < lentColumns_; ++c)
            to.CopyCell(at, c, from, row, c);
    }
}

void TClientDataSet::Refresh()
{
    // ChangeCount includes the details, so a pending change in a nested row also blocks the
    // refresh.
    if (ChangeCount() > 0)
        throw EDatabaseError(QStringLiteral("%1: Grave ou cancele as alterações antes de atualizar os dados").arg(Name));
    TDataSet::Refresh();
    KeepOrder();
}

std::shared_ptr<TDataPacket> TClientDataSet::Data()
{
    CheckBrowseMode();
    auto packet = std::make_shared<TDataPacket>();
    packet->Source = source_;
    for (int i = 0; i < FieldCount(); ++i) {
        const TField& field = Field(i);
        if (field.IsCalculated())
            continue;
        TFieldDef def;
        def.Name = field.FieldName;
        def.DataType = field.DataType;
        def.Size = field.Size;
        def.Required = field.Required;
        def.ReadOnly = field.ReadOnly;
        def.Visible = field.Visible;
        def.DisplayLabel = field.DisplayLabel;
        def.DisplayWidth = field.DisplayWidth;
        def.DisplayFormat = field.DisplayFormat;
        def.EditFormat = field.EditFormat;
        def.EditMask = field.EditMask;
        def.ProviderFlags = field.ProviderFlags;
        def.Origin = field.Origin;
        packet->Fields.push_back(def);
    }
    std::vector<TStoreKind> kinds;
    for (const TFieldDef& def : packet->Fields)
        kinds.push_back(TField(nullptr, def.Name, def.DataType, def.Size).StoreKind());
    packet->Store.Reset(kinds);
    qint64 id = 0;
    for (int row = 0; row < RecordCount(); ++row) {
        int to = packet->Store.AddRow();
        int c = 0;
        for (int i = 0; i < FieldCount(); ++i)
            if (!Field(i).IsCalculated())
                packet->Store.Set(to, c++, ValueAt(row, Field(i)));
        TRecord record;
        record.id = ++id;
        // Both point at the one row written, so the packet carries current values and no pending
        // changes. Ids are numbered anew from 1.
        record.base = record.cur = to;
        packet->Records.push_back(record);
    }
    // The nested packets are shared with the new packet, not copied, so they need their rows back
    // first.
    for (TClientDataSet* detail : details_)
        detail->ReturnLentRows();
    packet->Nested = nested_;
    return packet;
}

void TClientDataSet::SetData(std::shared_ptr<TDataPacket> packet)
{
    Close();
    // Stored after Close and consumed by InternalOpen. A null packet makes the opening read from
    // the provider instead.
    loaded_ = std::move(packet);
    Open();
}

// ---------------------------------------------------------------- the change log

int TClientDataSet::ApplyUpdates(int maxErrors)
{
    CheckBrowseMode();
    for (TClientDataSet* detail : details_)
        if (detail->Active())
            detail->CheckBrowseMode();
    if (!provider_)
        throw EDatabaseError(QStringLiteral("%1: Provedor não atribuído").arg(Name));
    // Changes that exist just in a detail count as well, so the provider is called even when this
    // set's own rows are untouched.
    if (ChangeCount() == 0)
        return 0;
    int errors = provider_->ApplyUpdates(*this, maxErrors);
    Resync();
    KeepOrder();
    return errors;
}

int TClientDataSet::ChangeCount() const
{
    // Each detail adds its own details in turn, so the sum covers the whole tree below this set.
    int count = TDataSet::ChangeCount();
    for (TClientDataSet* detail : details_)
        count += detail->ChangeCount();
    return count;
}

void TClientDataSet::CancelUpdates()
{
    Cancel();
    for (TClientDataSet* detail : details_)
        detail->CancelUpdates();
    // Parked rows are outside Records(), so they are brought back before the cache is cancelled
    // and sorted out by master again afterwards.
    ShowAllRows();
    CancelCache();
    ShowMasterRows();
    KeepOrder();
}

void TClientDataSet::UndoLastChange()
{
    CheckBrowseMode();
    ShowAllRows();
    UndoLast();
    ShowMasterRows();
    Resync();
    KeepOrder();
}

void TClientDataSet::MergeChangeLog()
{
    for (TClientDataSet* detail : details_)
        detail->MergeChangeLog();
    CommitCache();
}

void TClientDataSet::CommitApplied(const std::vector<qint64>& ids)
{
    ShowAllRows();
    CommitCache(ids);
    ShowMasterRows();
    KeepOrder();
}

void TClientDataSet::RevertRecord(qint64 id)
{
    ShowAllRows();
    RevertRecordChange(id);
    ShowMasterRows();
    Resync();
    KeepOrder();
}

TRecord* TClientDataSet::FindRecord(qint64 id)
{
    if (TRecord* record = TDataSet::FindRecord(id))
        return record;
    // A row of another master is found among the parked ones. The pointer holds until ShowAllRows
    // or ShowMasterRows next regroups the rows.
    for (auto& [master, records] : parked_)
        for (TRecord& record : records)
            if (record.id == id)
                return &record;
    return nullptr;
}

// ---------------------------------------------------------------- nested details

void TClientDataSet::SetDataSetField(TField* field)
{
    // Closing comes before master_ changes, because lent rows can go back just to the master they
    // came from.
    Close();
    masterLink_.reset();
    masterSource_.reset();
    if (master_) {
        auto& details = master_->details_;
        details.erase(std::remove(details.begin(), details.end(), this), details.end());
    }
    dataSetField_ = field;
    // A field owned by another kind of data set gives null here, and this set is then left without
    // a master.
    master_ = field ? dynamic_cast<TClientDataSet*>(field->DataSet()) : nullptr;
    if (!master_)
        return;
    master_->details_.push_back(this);
    masterSource_ = std::make_unique<TDataSource>(master_);
    masterLink_ = std::make_unique<MasterLink>(*this);
    masterLink_->SetDataSource(masterSource_.get());
    if (master_->Active())
        Open();
}

qint64 TClientDataSet::MasterRecordId() const
{
    // 0 stands for no open master.
    return master_ && master_->Active() ? master_->GetBookmark() : 0;
}

qint64 TClientDataSet::NewRecordMaster() const
{
    return MasterRecordId();
}

void TClientDataSet::BeforeChange()
{
    // A detail row needs its master row in the data set first.
    if (master_ && (master_->State() == TDataSetState::dsInsert || master_->State() == TDataSetState::dsEdit))
        master_->Post();
}

void TClientDataSet::ShowAllRows()
{
    if (!dataSetField_)
        return;
    auto& visible = Records();
    for (auto& [master, records] : parked_)
        visible.insert(visible.end(), records.begin(), records.end());
    parked_.clear();
    // -1 marks that no single master's rows are on show. The parked rows were added behind the
    // visible ones, so the list is not in index order until KeepOrder runs.
    shownMaster_ = -1;
}

void TClientDataSet::ShowMasterRows()
{
    if (!dataSetField_)
        return;
    auto& visible = Records();
    // The visible rows are filed first, whether they belong to one master or to several. The
    // current master's group then moves out of parked_ and its entry is erased, so no record
    // stands in both places. A master without rows leaves the list empty.
    for (TRecord& record : visible)
        parked_[record.master].push_back(record);
    visible.clear();
    shownMaster_ = MasterRecordId();
    auto it = parked_.find(shownMaster_);
    if (it != parked_.end()) {
        visible = std::move(it->second);
        parked_.erase(it);
    }
}

void TClientDataSet::MasterMoved()
{
    if (!master_ || !master_->Active()) {
        Close();
        return;
    }
    if (!Active()) {
        // Opens just when the master has a packet for this field; without one the detail stays
        // closed.
        if (dataSetField_ && master_->nested_.count(dataSetField_->FieldName))
            Open();
        return;
    }
    // Events that leave the master on the same row stop here, so the detail keeps its position.
    if (MasterRecordId() == shownMaster_)
        return;
    // The detail must leave edit state before its rows are exchanged, as the row being edited may
    // be among those parked.
    CheckBrowseMode();
    ShowAllRows();
    ShowMasterRows();
    KeepOrder();
    Resync();
    First();
}

// ---------------------------------------------------------------- sort orders

const TIndexDef* TClientDataSet::FindIndex(const QString& name) const
{
    for (const TIndexDef& index : indexes_)
        if (index.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &index;
    return nullptr;
}

void TClientDataSet::AddIndex(const QString& name, const QString& fields, TIndexOptions options)
{
    for (TIndexDef& index : indexes_)
        if (index.Name.compare(name, Qt::CaseInsensitive) == 0) {
            // A known name, compared without regard to case, is redefined in place, and the rows
            // are sorted again at once if that index is in use.
            index.Fields = fields;
            index.Options = options;
            if (indexName_.compare(name, Qt::CaseInsensitive) == 0)
                KeepOrder();
            return;
        }
    indexes_.push_back({name, fields, options});
}

void TClientDataSet::ClearIndexes()
{
    SetIndexName(QString());
    indexes_.clear();
}

void TClientDataSet::DefineFieldOrders()
{
    std::vector<TIndexDef> orders;
    for (int i = 0; i < FieldCount(); ++i) {
        const TField& field = Field(i);
        if (field.DataType == TFieldType::ftDataSet || field.DataType == TFieldType::ftBlob)
            continue;
        const QString name = field.FieldName.toLower();
        // A field "Nome" gives the orders "nome" and "nomedesc". Nested sets and blobs get none.
        orders.push_back({name, field.FieldName, 0});
        orders.push_back({name + QStringLiteral("desc"), field.FieldName, ixDescending});
    }
    indexes_ = std::move(orders);
    // The new list replaces the old one, so a current index that is not in it is given up and the
    // rows return to reading order.
    if (!indexName_.isEmpty() && !FindIndex(indexName_))
        SetIndexName(QString());
}

QStringList TClientDataSet::IndexNames() const
{
    QStringList names;
    for (const TIndexDef& index : indexes_)
        names << index.Name;
    return names;
}

void TClientDataSet::SetIndexName(const QString& name)
{
    if (!name.isEmpty() && !FindIndex(name))
        throw EDatabaseError(QStringLiteral("%1: Índice '%2' não encontrado").arg(Name, name));
    if (Active())
        CheckBrowseMode();
    const QString previous = std::exchange(indexName_, name);
    try {
        // On a closed set this does nothing: the name is kept and takes effect at the next
        // opening.
        KeepOrder();
    } catch (...) {
        indexName_ = previous;  // a field the index names is missing
        throw;
    }
}

TDataSet::TRecordLess TClientDataSet::CurrentOrder() const
{
    const TIndexDef* index = FindIndex(indexName_);
    // Without an index the record ids decide, which is the order of reading.
    if (!index)
        return [](const TRecord& a, const TRecord& b) { return a.id < b.id; };
    // Rows the index finds equal stand in the order they were read.
    auto order = std::make_shared<TRowOrder>(*this, *index);
    return [order](const TRecord& a, const TRecord& b) {
        const int compared = order->Compare(a.cur, b.cur);
        return compared != 0 ? compared < 0 : a.id < b.id;
    };
}

void TClientDataSet::KeepOrder()
{
    // ordered_ remembers that an index has sorted the rows. Clearing the index thus causes one
    // more sort, back to id order, and later calls return here without work.
    if ((indexName_.isEmpty() && !ordered_) || !Active())
        return;
    OrderRecords(CurrentOrder());
    ordered_ = !indexName_.isEmpty();
}

void TClientDataSet::RecordPosted()
{
    // Just the posted row is moved to its place, which presumes the other rows already stand in
    // index order.
    if (!indexName_.isEmpty())
        PlaceCurrentRecord(CurrentOrder());
}
