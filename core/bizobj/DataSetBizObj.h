#pragma once

#include <QString>
#include <QVariant>
#include <memory>

#include "core/bizobj/BizObj.h"
#include "core/connection/kwIBQuery.h"
#include "core/criteria/Criteria.h"
#include "platform/data/DataPacket.h"
#include "platform/data/DataSetProvider.h"
#include "platform/data/IBUpdateSQL.h"

class TIBTransaction;

// A business module over one query, qryDados, with cached updates that are written through
// IBUpdateSQL1 right after every post and delete. Nothing is committed here: the caller commits or
// rolls back its transaction.
class TDataSetBizObj : public TBizObj {
    Q_OBJECT
public:
    explicit TDataSetBizObj(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                            TIBTransaction* transaction = nullptr);
    ~TDataSetBizObj() override;

    // The module data set every row operation works on: qryDados unless a descendant keeps its rows
    // in a client data set of its own.
    virtual TDataSet& GetDataSet();
    // Called after qryDados opens; descendants set field formats, masks and validators.
    virtual void qryDadosAfterOpen(TDataSet& dataSet);
    // True when a row came. A Null key opens the data set empty.
    virtual bool OpenByKey(const QVariant& key) = 0;
    // orderBy: ORDER BY text; filter: the descendant's bit set, -1 for none. True when not empty.
    virtual bool OpenAll(const QString& orderBy, int filter) = 0;
    virtual bool Exists(const QVariant& key) = 0;
    virtual void First();
    virtual void Prior();
    virtual void Next();
    virtual void Last();

    // Open first with a Null key when qryDados is closed.
    void Append();
    void Insert();
    void Edit();
    void Cancel();
    // Posts a row being edited, then applies what is still cached.
    void Save();
    void Delete();
    void Refresh();
    void Open();
    void Close();
    bool IsEmpty();
    bool Eof();
    TField& FieldByName(const QString& name);
    TParam& ParamByName(const QString& name);
    std::shared_ptr<TDataPacket> GetData();
    bool HasPendingChanges();
    bool UsesCachedUpdates();
    // 0 for qryDados (errors raise); for a client data set the number of rows that failed.
    int ApplyUpdates();
    void CancelUpdates();
    // Opens the base statement with the criteria's WHERE and ORDER BY; true when a row came.
    bool FindByCriteria();
    ICriteriaPtr GetCriteria() const { return criteria_; }

    TkwIBQuery qryDados;
    TIBUpdateSQL IBUpdateSQL1;
    TIBQuery qryFind;
    TDataSetProvider dspDados;
    // A reading transaction on the module's database for the descendants' look-ups.
    std::unique_ptr<TIBTransaction> trsConsulta;

protected:
    virtual void qryDadosAfterPost(TDataSet& dataSet);
    virtual void qryDadosAfterDelete(TDataSet& dataSet);
    virtual void qryDadosAfterCancel(TDataSet& dataSet);
    // Provider handlers for descendants that apply a client data set through dspDados.
    virtual void dspDadosBeforeUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind,
                                            bool& applied);
    virtual void dspDadosBeforeApplyUpdates();
    virtual void dspDadosAfterApplyUpdates();

private:
    ICriteriaPtr criteria_;
};
