#pragma once

#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "platform/data/DataPacket.h"
#include "platform/data/DataSet.h"
#include "platform/data/Params.h"
#include "platform/data/SortOrder.h"

class Exception;
class TDataSetProvider;
class TClientDataSet;

enum class TReconcileAction { raSkip, raAbort, raMerge, raCorrect, raCancel, raRefresh };
using TReconcileErrorEvent =
    std::function<void(TClientDataSet&, const Exception&, TUpdateKind, TReconcileAction&)>;

// A disconnected data set: its rows come from a provider (or from a data packet), its changes
// are kept in a change log until ApplyUpdates sends them back through the provider. A detail
// bound to a master's nested field shows the nested rows of the master's current row.
class TClientDataSet : public TDataSet {
public:
    TClientDataSet();
    ~TClientDataSet() override;

    TDataSetProvider* Provider() const { return provider_; }
    void SetProvider(TDataSetProvider* provider) { provider_ = provider; }

    QString CommandText() const { return commandText_; }
    void SetCommandText(const QString& text);  // closes the data set when the text changes
    TParams& Params() { return params_; }
    TParam& ParamByName(const QString& name) { return params_.ParamByName(name); }

    // Runs the command text through the provider without a result; answers the rows affected.
    int Execute();
    int RowsAffected() const { return rowsAffected_; }
    std::function<void(TClientDataSet&)> AfterExecute;

    // Sends the change log (details included) through the provider. With more failed rows than
    // maxErrors (-1: no limit) nothing is written and every change stays in the log; otherwise
    // the written rows leave the log. Answers the number of failed rows.
    int ApplyUpdates(int maxErrors);
    TReconcileErrorEvent OnReconcileError;
    void CancelUpdates();
    void UndoLastChange();
    void MergeChangeLog();
    int ChangeCount() const override;

    // Every row as a data packet, and loading one (which opens the data set).
    std::shared_ptr<TDataPacket> Data();
    void SetData(std::shared_ptr<TDataPacket> packet);

    // Nested details.
    void SetDataSetField(TField* field);
    TField* DataSetField() const { return dataSetField_; }
    TClientDataSet* Master() const { return master_; }
    std::vector<TClientDataSet*> NestedDetails() const { return details_; }
    TDataSet* SourceDataSet() const { return source_; }

    void Refresh() override;

    // Sort orders: named orders over fields; the current one keeps the rows in its order as they are
    // opened, posted, given back or shown for another master row. With none the rows stand in the
    // order they were read, new rows after them. A data set without a current order does no work
    // for them.
    void AddIndex(const QString& name, const QString& fields, TIndexOptions options = 0);  // replaces one of that name
    void ClearIndexes();  // every order gone, the rows back in the order they were read
    // In place of the orders defined: two per field, named after it in lower case (ascending) and
    // that name followed by "desc" (descending). The current order stays when its name does.
    void DefineFieldOrders();
    QStringList IndexNames() const;
    QString IndexName() const { return indexName_; }
    // Orders the rows by that index ("": as read); EDatabaseError for an index it does not have.
    void SetIndexName(const QString& name);

    // Used by the provider while it resolves this data set's changes.
    TRecord* FindRecord(qint64 id) override;
    std::vector<qint64> PendingRecords() { return Pending(); }
    void CommitApplied(const std::vector<qint64>& ids);
    void RevertRecord(qint64 id);

protected:
    void InternalOpen() override;
    void InternalClose() override;
    void InternalFirstAfterOpen() override;
    void BeforeChange() override;
    qint64 NewRecordMaster() const override;
    void RecordPosted() override;

private:
    class MasterLink;
    friend class MasterLink;
    // The packet's fields, with its rows (moved or copied by the caller).
    void LoadPacket(const TDataPacket& packet, TRecordStore&& store, std::vector<TRecord>&& records);
    bool FieldsStand(const TDataPacket& packet) const;
    void MasterMoved();
    qint64 MasterRecordId() const;
    void ShowAllRows();
    void ShowMasterRows();
    // The nested packet of fieldName with its rows in place (a detail that holds them lent gives
    // a copy back first).
    std::shared_ptr<TDataPacket> NestedPacket(const QString& fieldName);
    void ReturnLentRows();
    const TIndexDef* FindIndex(const QString& name) const;
    // The rows in the current order (after they changed place or value); nothing without one.
    void KeepOrder();
    TRecordLess CurrentOrder() const;

    TDataSetProvider* provider_ = nullptr;
    QString commandText_;
    TParams params_;
    int rowsAffected_ = 0;
    std::shared_ptr<TDataPacket> loaded_;
    std::map<QString, std::shared_ptr<TDataPacket>> nested_;
    TDataSet* source_ = nullptr;

    TField* dataSetField_ = nullptr;
    TClientDataSet* master_ = nullptr;
    std::vector<TClientDataSet*> details_;
    std::unique_ptr<TDataSource> masterSource_;
    std::unique_ptr<MasterLink> masterLink_;
    std::map<qint64, std::vector<TRecord>> parked_;  // rows of the other master rows
    // A nested detail takes the rows of its master's packet instead of copying them: the packet's
    // rows stand unchanged at the start of this set's store (rows are only appended; only
    // calculated columns are written in place), and are copied back only if the packet is still
    // held by another when this set lets them go.
    std::shared_ptr<TDataPacket> lent_;
    int lentRows_ = 0;
    int lentColumns_ = 0;
    qint64 shownMaster_ = 0;
    std::vector<TIndexDef> indexes_;
    QString indexName_;
    bool ordered_ = false;  // rows not in reading order: clearing the order puts them back
};
