#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <string>
#include <vector>

// How one column keeps its values: numbers and dates in 64-bit slots, texts and blobs in one byte
// arena per column. Rows are only appended; a changed row is written as a new row.
enum class TStoreKind { None, Int, Bool, Real, Text, Bytes, Date, Time, DateTime };

// The rows of a data set in typed columns. Reading from the database fills it without building a
// QVariant per value; values become QVariants only when a field asks for one.
class TRecordStore {
public:
    void Reset(const std::vector<TStoreKind>& kinds);
    void AddColumn(TStoreKind kind);  // an existing store gains a column of Nulls (calculated fields)
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    int RowCount() const { return rows_; }
    TStoreKind Kind(int col) const { return columns_[col].kind; }

    int AddRow();                      // a row of Nulls
    int CopyRow(int row);              // a new row with the values of row
    void CopyValues(int fromRow, int toRow);

    bool IsNull(int row, int col) const { return columns_[col].nulls[row] != 0; }
    void SetNull(int row, int col);
    void SetInt(int row, int col, qint64 value);
    void SetReal(int row, int col, double value);
    void SetLatin1(int row, int col, const char* data, int size);  // database text
    void SetUtf8(int row, int col, const char* data, int size);
    void SetBytes(int row, int col, const char* data, int size);

    qint64 Int(int row, int col) const { return columns_[col].ints[row]; }
    double Real(int row, int col) const { return columns_[col].reals[row]; }
    QString Text(int row, int col) const;

    QVariant Get(int row, int col) const;              // Null as VarNull()
    void Set(int row, int col, const QVariant& value);  // converts to the column's kind

    // Bytes held by values (numbers, dates and text bytes), for memory checks.
    qint64 ValueBytes() const;

private:
    struct Slice { quint32 offset; quint32 size; };
    struct Column {
        TStoreKind kind = TStoreKind::None;
        std::vector<qint64> ints;      // Int, Bool, Date (julian day), Time (ms), DateTime (ms)
        std::vector<double> reals;
        std::vector<Slice> slices;     // Text (UTF-8), Bytes
        std::string arena;
        std::vector<quint8> nulls;
    };
    void Append(Column& c, const char* data, size_t size, int row);
    static void Size(Column& c, int capacity);

    std::vector<Column> columns_;
    int rows_ = 0;
    int capacity_ = 0;
};

// Time stamps are kept as milliseconds counted from the julian day 0, in local time.
qint64 DateTimeToStamp(const QDateTime& value);
QDateTime StampToDateTime(qint64 stamp);
