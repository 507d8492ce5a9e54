#pragma once

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/data/DataPacket.h"
#include "platform/data/IBUpdateSQL.h"
#include "platform/data/SQLResolver.h"

class TClientDataSet;
class TIBQuery;
class TIBTransaction;
class TParams;

enum TProviderOption { poIncFieldProps = 1, poCascadeDeletes = 2, poPropogateChanges = 4, poAllowCommandText = 8 };

// Reads a query (and the detail queries linked to it) into data packets, and writes a client
// data set's change log back with statements built per row (TSQLResolver), inside the query's
// transaction.
class TDataSetProvider {
public:
    explicit TDataSetProvider(TIBQuery* dataSet = nullptr) : dataSet_(dataSet) {}

    TIBQuery* DataSet() const { return dataSet_; }
    void SetDataSet(TIBQuery* dataSet) { dataSet_ = dataSet; }
    int Options = 0;
    TUpdateMode UpdateMode = TUpdateMode::upWhereAll;
    // Where the changes are written: the module's transaction when the rows are read through a
    // session of their own; none: the query's transaction.
    TIBTransaction* UpdateTransaction = nullptr;

    // Per row: source is the query the rows came from, delta the client data set whose record is
    // being written (fields give OldValue, NewValue; SetNewValue changes what is written).
    // Setting applied skips the statement.
    std::function<void(TDataSetProvider&, TDataSet& source, TClientDataSet& delta, TUpdateKind, bool& applied)>
        BeforeUpdateRecord;
    // Per row, after BeforeUpdateRecord and right before the statement is built (a row digest, a
    // generated key): values set with SetNewValue are written and stay in the client's row.
    std::function<void(TDataSetProvider&, TDataSet& source, TClientDataSet& delta, TUpdateKind)>
        OnUpdateRecord;
    std::function<void(TDataSetProvider&, TDataSet& source, TClientDataSet& delta, TUpdateKind)>
        AfterUpdateRecord;
    std::function<void(TDataSetProvider&)> BeforeApplyUpdates;
    std::function<void(TDataSetProvider&)> AfterApplyUpdates;
    std::function<void(TDataSetProvider&, TDataSet& source, QString& tableName)> OnGetTableName;
    std::function<void(TDataSetProvider&, TClientDataSet& data)> OnUpdateData;
    std::function<void(TDataSetProvider&)> AfterExecute;

    std::shared_ptr<TDataPacket> GetRecords(const QString& commandText, const TParams& params);
    // What a client data set no longer needs once it loaded a packet of query, kept for the next
    // read of that query: the packet's field list (checked against the fields then, not copied
    // again) and the set's emptied store (laid out already for the same columns).
    void GiveBack(const TDataSet* query, std::vector<TFieldDef>&& fields);
    void GiveBack(const TDataSet* query, TRecordStore&& store);
    int Execute(const QString& commandText, const TParams& params);
    int ApplyUpdates(TClientDataSet& delta, int maxErrors);

private:
    void PrepareQuery(const QString& commandText, const TParams& params);
    // The query's field list (room kept for the nested fields of its details), and its store laid
    // out when the rows are to be copied in.
    std::shared_ptr<TDataPacket> ReadPacket(TIBQuery& query, bool withRows, size_t nestedFields = 0);
    void ApplyRow(TClientDataSet& delta, TRecord& record, TUpdateKind kind);

    TIBQuery* dataSet_;
    TIBUpdateSQL executor_;
    struct Spare {
        std::vector<TFieldDef> fields;
        TRecordStore store;
    };
    std::map<const TDataSet*, Spare> spares_;  // by the query read
};
