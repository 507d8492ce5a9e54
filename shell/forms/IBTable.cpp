/*
 * Opens a whole table as an editable query and writes each changed record through statements built
 * by TSQLResolver. SetTableName chooses the table, and the next open reads its primary key and
 * computed columns from the system tables. Those two lists then steer the field flags, the
 * statements and the way Refresh finds its record again.
 */
#include "shell/forms/IBTable.h"

#include "platform/data/IBUpdateSQL.h"
#include "platform/data/SQLResolver.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Variants.h"

namespace {

// The system tables hold ordinary names in upper case and padded with blanks, hence the toUpper on
// the parameter and the trim on the result.
QStringList ReadNames(TIBDatabase* database, TIBTransaction* transaction, const QString& sql, const QString& table)
{
    TIBSQL query(database, transaction);
    query.SetSQL(sql);
    query.ParamByName(QStringLiteral("t")).SetAsString(table.toUpper());
    query.ExecQuery();
    QStringList names;
    for (; !query.Eof(); query.Next())
        names << query.Fields()[0].AsTrimString();
    query.Close();
    return names;
}

}  // namespace

TIBTable::TIBTable(TIBDatabase* database, TIBTransaction* transaction)
    : TIBQuery(database, transaction), executor_(std::make_unique<TIBUpdateSQL>())
{
    executor_->SetDataSet(this);
    OnUpdateRecord = [this](TDataSet&, TUpdateKind kind, TUpdateAction& action) {
        TResolveRequest request;
        request.TableName = tableName_;
        request.KeyFields = keyFields_;
        // The changed columns as read join the key: a row another station changed meanwhile matches
        // nothing, and the save gets the lost-update message instead of overwriting it.
        request.UpdateMode = TUpdateMode::upWhereChanged;
        // The database works out computed columns itself and rejects an assignment to them.
        request.ExcludeFromSet = [this](const TField& field) {
            return computedFields_.contains(field.FieldName, Qt::CaseInsensitive);
        };
        TSQLResolver::Apply(*this, kind, request, *executor_);
        action = TUpdateAction::uaApplied;
    };
}

TIBTable::~TIBTable() = default;

void TIBTable::SetTableName(const QString& name)
{
    // The same name in another case changes nothing: the dataset stays open and keeps its
    // metadata.
    if (name.compare(tableName_, Qt::CaseInsensitive) == 0)
        return;
    Close();
    tableName_ = name;
    // Empty key fields are the sign for InternalOpen to read the metadata of the new table.
    keyFields_.clear();
    computedFields_.clear();
    SetSQL(QStringLiteral("select * from ") + name);
}

// The fields of a composite key are listed in the order of the key, by their position in the
// index.
void TIBTable::ReadMetadata()
{
    keyFields_ = ReadNames(Database(), Transaction(),
                           QStringLiteral("select s.rdb$field_name from rdb$relation_constraints c "
                                          "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name "
                                          "where c.rdb$relation_name = :t and c.rdb$constraint_type = 'PRIMARY KEY' "
                                          "order by s.rdb$field_position"),
                           tableName_);
    computedFields_ = ReadNames(Database(), Transaction(),
                                QStringLiteral("select rf.rdb$field_name from rdb$relation_fields rf "
                                               "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                                               "where rf.rdb$relation_name = :t and f.rdb$computed_blr is not null"),
                                tableName_);
}

void TIBTable::InternalOpen()
{
    TIBQuery::InternalOpen();
    // Read once per table name, as later opens find the list filled. A table without a primary key
    // is looked up again on each open.
    if (keyFields_.isEmpty())
        ReadMetadata();
    for (int i = 0; i < FieldCount(); ++i) {
        TField& field = Field(i);
        if (field.IsCalculated())
            continue;
        if (keyFields_.contains(field.FieldName, Qt::CaseInsensitive))
            field.ProviderFlags |= pfInKey;
        if (computedFields_.contains(field.FieldName, Qt::CaseInsensitive)) {
            field.ReadOnly = true;
            field.Required = false;
            // Taken out of the where part as well, so a computed value is never compared when a
            // row is searched for.
            field.ProviderFlags &= ~(pfInUpdate | pfInWhere);
        }
    }
}

void TIBTable::Refresh()
{
    // Without an open dataset, a current row or a known key there is no record to return to, so
    // the inherited refresh does the work.
    if (!Active() || IsEmpty() || keyFields_.isEmpty()) {
        TIBQuery::Refresh();
        return;
    }
    // Settles a pending edit before the key is read, so the values saved below belong to a
    // finished record.
    CheckBrowseMode();
    QVariantList key;
    for (const QString& name : keyFields_)
        key << FieldByName(name).Value();
    const int recNo = RecNo();
    DisableControls();
    try {
        Close();
        Open();
        // A single key is passed as a plain value; a composite one as names joined by semicolons,
        // such as A;B, with a list of values in the same order.
        const bool located = key.size() == 1 ? Locate(keyFields_.first(), key.first())
                                             : Locate(keyFields_.join(u';'), QVariant(key));
        // The record may have been deleted meanwhile; the old row number then keeps the clerk near
        // the same place.
        if (!located)
            SetRecNo(recNo);
    } catch (...) {
        // Controls are enabled again on failure too, otherwise the screen would stay frozen after
        // an error.
        EnableControls();
        throw;
    }
    EnableControls();
}
