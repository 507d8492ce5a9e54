#pragma once

#include <QHash>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "platform/data/DataSet.h"
#include "platform/rtl/Exception.h"

class TIBDatabase;
class TIBSQL;
class TIBTransaction;

// The text raised when a modify or delete finds its row no longer as it was read.
QString RecordChangedByAnotherUserMessage();

// The lost update: a modify or delete found its row changed or deleted by another station.
OFICINEX_DECLARE_EXCEPTION(ELostUpdateError, Exception);

// The insert, modify, delete and refresh statements of one table. Parameters take their values
// from the data set's record being applied: ":x" the field's new value, ":OLD_x" its value as
// read (":NEW_x" is also the new value).
class TIBUpdateSQL {
public:
    TIBUpdateSQL();
    ~TIBUpdateSQL();
    TIBUpdateSQL(const TIBUpdateSQL&) = delete;
    TIBUpdateSQL& operator=(const TIBUpdateSQL&) = delete;

    QString InsertSQL;
    QString ModifySQL;
    QString DeleteSQL;
    QString RefreshSQL;

    // The data set whose record gives the values. Database and transaction are those of a
    // TIBQuery data set unless set here.
    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet) { dataSet_ = dataSet; }
    TIBDatabase* Database = nullptr;
    TIBTransaction* Transaction = nullptr;

    QString SQL(TUpdateKind kind) const;
    void SetSQL(TUpdateKind kind, const QString& text);

    TIBSQL& Query(TUpdateKind kind);  // prepared once per text
    TIBSQL& RefreshQuery();
    void SetParams(TUpdateKind kind);
    void SetParams(TIBSQL& statement);
    // Runs the statement. A modify or delete that changes no row raises ELostUpdateError: the row
    // was changed or deleted by another station since it was read.
    void ExecSQL(TUpdateKind kind);
    void Apply(TUpdateKind kind);

    // Statement texts built from rows, by the shape of the row that built them (see TSQLResolver):
    // kept with the prepared statements, so a save of many rows of one shape builds its text once.
    QHash<QString, QString>& BuiltTexts() { return builtTexts_; }

private:
    TIBSQL& Statement(const QString& text);
    TIBSQL& Statement(TIBSQL& slot);  // on the current database and transaction, prepared
    void Run(TIBSQL& statement, TUpdateKind kind);
    TIBDatabase* EffectiveDatabase() const;
    TIBTransaction* EffectiveTransaction() const;

    // Which field (and whether its value as read) each parameter of a statement took last time,
    // checked by name before use: a save of many rows finds them once.
    struct TParamBinding {
        QString param;
        QString field;
        int index = -1;
        bool old = false;
    };
    struct TParamBindings {
        const TDataSet* dataSet = nullptr;
        int fieldCount = 0;
        std::vector<TParamBinding> params;
    };

    TDataSet* dataSet_ = nullptr;
    std::map<QString, std::unique_ptr<TIBSQL>> statements_;
    std::map<const TIBSQL*, TParamBindings> bindings_;
    QHash<QString, QString> builtTexts_;
    // The text Query found last, shared with the property it came from, and its statement.
    QString lastText_;
    TIBSQL* lastStatement_ = nullptr;
};

// A savepoint of a transaction: the work after it is undone by Rollback or kept by Release.
// Destroyed while neither happened, it rolls back.
class TSavepoint {
public:
    TSavepoint(TIBDatabase* database, TIBTransaction* transaction);
    ~TSavepoint();
    TSavepoint(const TSavepoint&) = delete;
    TSavepoint& operator=(const TSavepoint&) = delete;
    void Rollback();
    void Release();

private:
    void Run(const QString& sql);
    TIBDatabase* database_;
    TIBTransaction* transaction_;
    QString name_;
    bool open_ = true;
};
