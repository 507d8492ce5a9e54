#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <memory>
#include <string_view>
#include <vector>

class TIBDatabase;
class TIBTransaction;
class TIBSQL;
struct TIBVarAccess;

// The column and parameter types of Firebird 3, as our layer reports them.
enum class TIBFieldType {
    Unknown, SmallInt, Integer, BigInt, Float, Double,
    Char, VarChar, Date, Time, TimeStamp, Blob, Boolean
};

// One parameter or result column. A column reads the current row of its statement's buffer,
// converting on access; a parameter writes the next execution's input buffer.
class TIBXSQLVAR {
public:
    QString Name() const;           // column alias or parameter name, upper case as Firebird gives it
    QString RelationName() const;   // table of a column ("" for expressions and parameters)
    QString FieldName() const;      // column name in its table
    TIBFieldType SQLType() const;
    int Scale() const;              // 0, or the negative scale of NUMERIC/DECIMAL
    int Size() const;               // characters of CHAR/VARCHAR, bytes otherwise
    int SubType() const;            // blob sub type: 1 text, 0 binary
    bool Nullable() const;

    bool IsNull() const;
    void SetIsNull(bool isNull);
    void Clear() { SetIsNull(true); }

    int AsInteger() const;
    qint64 AsInt64() const;
    double AsDouble() const;        // NUMERIC with scale is scaled
    double AsCurrency() const { return AsDouble(); }
    QString AsString() const;       // any type as text; CHAR keeps its blanks as Firebird sends them
    QString AsTrimString() const;
    QDate AsDate() const;
    QTime AsTime() const;
    QDateTime AsDateTime() const;   // milliseconds kept
    bool AsBoolean() const;
    QByteArray AsBytes() const;     // blob content, or the raw bytes of a text
    QVariant AsVariant() const;     // Null as VarNull(); NUMERIC with scale as double; BIGINT as qint64

    // CHAR/VARCHAR bytes read in place in the row buffer, for copying many rows without an
    // allocation per value; valid until the next fetch, empty for Null and other types.
    std::string_view RawText() const;

    void SetAsInteger(int value);
    void SetAsInt64(qint64 value);
    void SetAsDouble(double value);
    void SetAsCurrency(double value) { SetAsDouble(value); }
    void SetAsString(const QString& value);
    void SetAsDate(const QDate& value);
    void SetAsTime(const QTime& value);
    void SetAsDateTime(const QDateTime& value);
    void SetAsBoolean(bool value);
    void SetAsBytes(const QByteArray& value);  // binary blob or raw text bytes
    void SetAsVariant(const QVariant& value);  // Null/Unassigned set NULL

    struct Impl;  // defined by the layer only

private:
    friend struct TIBVarAccess;
    Impl* d = nullptr;
};

// The parameters or the columns of a statement.
class TIBXSQLDA {
public:
    // Inline: a row of many columns is read through them once per value.
    int Count() const { return vars ? static_cast<int>(vars->size()) : 0; }
    TIBXSQLVAR& operator[](int index)
    {
        if (index < 0 || index >= Count())
            ThrowIndex(index);
        return (*vars)[static_cast<size_t>(index)];
    }
    const TIBXSQLVAR& operator[](int index) const { return const_cast<TIBXSQLDA&>(*this)[index]; }
    TIBXSQLVAR* ByName(const QString& name);            // case-insensitive; nullptr when missing
    TIBXSQLVAR& ByNameRequired(const QString& name);    // raises EIBClientError when missing
    QStringList Names() const;

private:
    friend struct TIBVarAccess;
    [[noreturn]] static void ThrowIndex(int index);
    std::vector<TIBXSQLVAR>* vars = nullptr;
};

// A statement: prepared once, executed many times with new parameter values.
// ":name" parameters may repeat (every occurrence takes the value); names inside string
// literals, comments and quoted identifiers are left alone.
class TIBSQL {
public:
    enum class StatementType { Unknown, Select, Insert, Update, Delete, DDL, ExecProcedure,
                               SelectForUpdate, SetGenerator, Other };

    TIBSQL(TIBDatabase* database = nullptr, TIBTransaction* transaction = nullptr);
    ~TIBSQL();
    TIBSQL(const TIBSQL&) = delete;
    TIBSQL& operator=(const TIBSQL&) = delete;

    TIBDatabase* Database() const;
    void SetDatabase(TIBDatabase* database);
    TIBTransaction* Transaction() const;
    void SetTransaction(TIBTransaction* transaction);

    QString SQL() const;
    void SetSQL(const QString& sql);  // unprepares when the text changes

    void Prepare();
    bool Prepared() const;
    // The number of the compile this statement runs, 0 while unprepared: the same number means the
    // same compiled statement, with the same parameters and columns. A compile is kept by its connection
    // when the object lets it go, and the next object with the same text runs it again.
    quint64 PreparedSerial() const;
    void Unprepare();
    StatementType SQLStatementType() const;

    TIBXSQLDA& Params();
    TIBXSQLVAR& ParamByName(const QString& name);  // raises when missing
    TIBXSQLDA& Fields();
    TIBXSQLVAR& FieldByName(const QString& name);  // raises when missing
    int FieldIndex(const QString& name) const;     // -1 when missing

    // Runs the statement. A SELECT opens its cursor and fetches the first row (Eof when none);
    // an executable procedure fills Fields with its outputs.
    void ExecQuery();
    bool Next();           // fetches the following row; false (and Eof) past the last
    bool Eof() const;
    bool Bof() const;
    bool Open() const;     // a cursor is open
    void Close();          // closes the cursor, keeps the statement prepared

    int RowsAffected() const;  // rows inserted, updated or deleted by the last execution
    QString Plan() const;

private:
    void PrepareStatement();
    void Execute();

    struct Impl;
    std::unique_ptr<Impl> d;
};

// Helpers shared by the layer and the data sets.
namespace ib {
// Replaces ":name" parameters by "?" and returns the names in order of appearance.
QString ParseParams(const QString& sql, QStringList& names);
QByteArray ToLatin1(const QString& text);       // characters outside ISO8859_1 become '?'
void ToLatin1(const QString& text, QByteArray& bytes);  // the same into bytes, reusing their buffer
QString FromLatin1(const char* data, int size);
}
