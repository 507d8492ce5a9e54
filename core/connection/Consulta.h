#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "core/connection/SQLLines.h"
#include "core/sql/SQLObj.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSetProvider.h"
#include "platform/data/IBQuery.h"

class TIBDatabase;
class TIBTransaction;

// An ad-hoc query: a statement whose rows come into a client data set, navigable and editable
// while disconnected. Reference counted: it lives as long as its last reference.
class IConsulta {
public:
    virtual ~IConsulta() = default;

    virtual bool Eof() const = 0;
    virtual bool Bof() const = 0;
    // The statement's lines; every change closes the result and becomes the command text.
    virtual TSQLLines& GetSQL() = 0;
    // Replaces the lines; the same text again changes nothing (an open result stays open).
    virtual void SetSQL(const QStringList& lines) = 0;
    virtual int FieldCount() const = 0;
    virtual TField& Fields(int index) const = 0;
    virtual TParams& Params() = 0;
    virtual TClientDataSet& DataSet() = 0;
    virtual bool IsEmpty() const = 0;
    virtual QVariant GetFieldValue(const QString& name) const = 0;
    virtual void SetFieldValue(const QString& name, const QVariant& value) = 0;
    // Rows changed by the last Execute; 0 before the first.
    virtual int RowsAffected() const = 0;
    virtual std::shared_ptr<TDataPacket> Data() = 0;
    virtual void Refresh() = 0;
    virtual void Close() = 0;
    // Runs a statement without a result set.
    virtual void Execute() = 0;
    virtual void First() = 0;
    virtual void Last() = 0;
    virtual void Next() = 0;
    virtual void Open() = 0;
    virtual void Prior() = 0;
    virtual void Edit() = 0;
    virtual void Insert() = 0;
    virtual void Delete() = 0;
    virtual void Cancel() = 0;
    virtual void Post() = 0;
    // Writes the client-side changes through the query; answers the number of rows that failed.
    virtual int ApplyUpdates() = 0;
    virtual void DisableControls() = 0;
    virtual void EnableControls() = 0;
    virtual TField& FieldByName(const QString& name) const = 0;  // EDatabaseError when missing
    virtual TField* FindField(const QString& name) const = 0;
    virtual TParam& ParamByName(const QString& name) = 0;        // EDatabaseError when missing
    // The select builder; its Build replaces the statement's lines.
    virtual ISQLObjPtr GetSQLObj() = 0;
};

using IConsultaPtr = std::shared_ptr<IConsulta>;

// The query made by the factories and sessions: qryDados feeds cdsDados through dspDados.
class TConsulta : public IConsulta {
public:
    // Without a database, on the global Connection's database and shared transaction.
    TConsulta();
    TConsulta(TIBDatabase* database, TIBTransaction* transaction);
    ~TConsulta() override;
    TConsulta(const TConsulta&) = delete;
    TConsulta& operator=(const TConsulta&) = delete;

    bool Eof() const override { return cdsDados.Eof(); }
    bool Bof() const override { return cdsDados.Bof(); }
    TSQLLines& GetSQL() override { return sql_; }
    void SetSQL(const QStringList& lines) override;
    int FieldCount() const override { return cdsDados.FieldCount(); }
    TField& Fields(int index) const override { return cdsDados.Field(index); }
    TParams& Params() override { return cdsDados.Params(); }
    TClientDataSet& DataSet() override { return cdsDados; }
    bool IsEmpty() const override { return cdsDados.IsEmpty(); }
    QVariant GetFieldValue(const QString& name) const override;
    void SetFieldValue(const QString& name, const QVariant& value) override;
    int RowsAffected() const override { return rowsAffected_; }
    std::shared_ptr<TDataPacket> Data() override { return cdsDados.Data(); }
    void Refresh() override { cdsDados.Refresh(); }
    void Close() override { cdsDados.Close(); }
    void Execute() override;
    void First() override { cdsDados.First(); }
    void Last() override { cdsDados.Last(); }
    void Next() override { cdsDados.Next(); }
    void Open() override { cdsDados.Open(); }
    void Prior() override { cdsDados.Prior(); }
    void Edit() override { cdsDados.Edit(); }
    void Insert() override { cdsDados.Insert(); }
    void Delete() override { cdsDados.Delete(); }
    void Cancel() override { cdsDados.Cancel(); }
    void Post() override { cdsDados.Post(); }
    int ApplyUpdates() override { return cdsDados.ApplyUpdates(0); }
    void DisableControls() override { cdsDados.DisableControls(); }
    void EnableControls() override { cdsDados.EnableControls(); }
    TField& FieldByName(const QString& name) const override { return cdsDados.FieldByName(name); }
    TField* FindField(const QString& name) const override { return cdsDados.FindField(name); }
    TParam& ParamByName(const QString& name) override { return cdsDados.ParamByName(name); }
    ISQLObjPtr GetSQLObj() override { return sqlObj_; }

    TIBQuery qryDados;
    TDataSetProvider dspDados;
    TClientDataSet cdsDados;

private:
    void DataModuleCreate();
    void SQLChanged();

    TSQLLines sql_;
    ISQLObjPtr sqlObj_;
    int rowsAffected_ = 0;
};
