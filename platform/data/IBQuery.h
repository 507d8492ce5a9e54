#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/Params.h"

class Exception;
class TIBDatabase;
class TIBSQL;
class TIBTransaction;
class TIBUpdateSQL;
class TTransactionAutoStop;

enum class TUpdateAction { uaFail, uaAbort, uaSkip, uaRetry, uaApplied };

using TUpdateRecordEvent = std::function<void(TDataSet&, TUpdateKind, TUpdateAction&)>;
using TUpdateErrorEvent = std::function<void(TDataSet&, const Exception&, TUpdateKind, TUpdateAction&)>;

// A query on a Firebird database. Rows are read from the cursor as navigation or a grid needs
// them. Changes are written through the update object: at once, or kept in the cache until
// ApplyUpdates when CachedUpdates is on. With a master data source, the parameters named after
// the master's fields take the master row's values and the query reopens when the master moves.
class TIBQuery : public TDataSet {
public:
    explicit TIBQuery(TIBDatabase* database = nullptr, TIBTransaction* transaction = nullptr);
    ~TIBQuery() override;

    TIBDatabase* Database() const { return database_; }
    void SetDatabase(TIBDatabase* database);
    TIBTransaction* Transaction() const { return transaction_; }
    void SetTransaction(TIBTransaction* transaction);

    QString SQL() const { return sql_; }
    void SetSQL(const QString& sql);  // closes the query when the text changes
    TParams& Params() { return params_; }
    TParam& ParamByName(const QString& name) { return params_.ParamByName(name); }

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* master);

    bool CachedUpdates = false;
    TIBUpdateSQL* UpdateObject() const { return updateObject_; }
    void SetUpdateObject(TIBUpdateSQL* updateObject);
    TUpdateRecordEvent OnUpdateRecord;
    TUpdateErrorEvent OnUpdateError;
    // The handlers write each record with one statement and nothing else. An apply of a lone record
    // then needs no savepoint: the engine undoes a failed statement by itself.
    bool OneStatementPerRecord = false;

    // Writes every cached change in one savepoint of the transaction: on failure the database is
    // as before the call and every change stays cached.
    void ApplyUpdates();
    void CommitUpdates() { CommitCache(); }
    void CancelUpdates() { CancelCache(); }

    void Prepare();
    void ExecSQL();
    int RowsAffected() const { return rowsAffected_; }
    // The table of the first column that comes from a table.
    QString TableName() const { return tableName_; }

    // Re-reads the current row through the update object's refresh statement when there is
    // one; otherwise reopens the query and returns to the same row number.
    void Refresh() override;
    void RefreshRecord();

protected:
    void InternalOpen() override;
    bool InternalFetch() override;
    void InternalClose() override;
    void AfterCacheChange(TRecord& record, TUpdateKind kind) override;

private:
    class MasterLink;
    friend class MasterLink;
    void MasterChanged();
    void EnsureTransaction();
    void PullMasterParams();
    void BindParams(TIBSQL& statement);
    TUpdateAction ApplyRecord(TRecord& record, TUpdateKind kind);
    TIBSQL& Statement();
    bool DataFieldsStand(int columns) const;

    TIBDatabase* database_ = nullptr;
    TIBTransaction* transaction_ = nullptr;
    QPointer<TIBTransaction> countedOn_;  // the transaction this open was reported to
    QPointer<TTransactionAutoStop> stop_;  // the counter of the transaction last reported to
    QString sql_;
    TParams params_;
    std::unique_ptr<TIBSQL> statement_;
    // The open statement stands on a row already copied into the store: the next one is read only
    // when a row is asked for.
    bool rowTaken_ = false;
    std::unique_ptr<MasterLink> masterLink_;
    TIBUpdateSQL* updateObject_ = nullptr;
    std::vector<TStoreKind> fetchKinds_;
    std::vector<TFieldType> fetchTypes_;  // the data fields' types when they were defined
    std::vector<char> fetchRaw_;          // the column is CHAR or VARCHAR: its text is read in place
    // Our parameter each of the prepared statement's parameters takes its value from, by position in
    // params_ and name; -1: none of that name.
    struct BoundParam {
        int index = -1;
        QString name;
    };
    std::vector<BoundParam> bound_;
    quint64 boundOf_ = 0;  // the prepared statement bound_ was matched for
    quint64 fieldsOf_ = 0;  // the prepared statement whose columns the data fields are
    QString tableName_;
    QVariantList masterValues_;
    int rowsAffected_ = 0;
};
