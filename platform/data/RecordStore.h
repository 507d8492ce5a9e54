#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/data/RowBlocks.h"
#include "platform/data/TextArena.h"

// How one column keeps its values: numbers and dates in 64-bit slots, texts and blobs in one byte
// arena per column. Rows are only appended; a changed row is written as a new row.
enum class TStoreKind { None, Int, Bool, Real, Text, Bytes, Date, Time, DateTime };

// The rows of a data set in typed columns. Reading from the database fills it without building a
// QVariant per value; values become QVariants only when a field asks for one.
class TRecordStore {
public:
    TRecordStore() = default;
    // A copy holds the rows in use, not the room kept for more.
    TRecordStore(const TRecordStore& other);
    TRecordStore& operator=(const TRecordStore& other);
    TRecordStore(TRecordStore&&) noexcept = default;
    TRecordStore& operator=(TRecordStore&&) noexcept = default;

    void Reset(const std::vector<TStoreKind>& kinds);
    void AddColumn(TStoreKind kind);  // an existing store gains a column of Nulls (calculated fields)
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    int RowCount() const { return rows_; }
    TStoreKind Kind(int col) const { return columns_[col].kind; }

    int AddRow();                      // a row of Nulls
    int CopyRow(int row);              // a new row with the values of row
    void CopyValues(int fromRow, int toRow);

    bool IsNull(int row, int col) const { return data_.Row(row)[NullAt(col)] != 0; }
    void SetNull(int row, int col);
    void SetInt(int row, int col, qint64 value);
    void SetReal(int row, int col, double value);
    void SetLatin1(int row, int col, const char* data, int size);  // database text
    void SetUtf8(int row, int col, const char* data, int size);
    void SetBytes(int row, int col, const char* data, int size);

    qint64 Int(int row, int col) const { return Slot<qint64>(row, col); }
    double Real(int row, int col) const { return Slot<double>(row, col); }
    QString Text(int row, int col) const;
    // The bytes of a text (UTF-8) or blob as kept, valid until the column takes another value;
    // empty for Null.
    std::string_view TextBytes(int row, int col) const;

    QVariant Get(int row, int col) const;              // Null as VarNull()
    // True when two rows certainly hold the same value in col (both Null, or the same bits kept),
    // without building QVariants; false means "compare the values".
    bool SameKept(int rowA, int rowB, int col) const;
    // For every column, whether two rows hold different values, as their QVariants would compare
    // (a Null equals only a Null); the cells are compared as kept, values are built only for texts
    // and time stamps whose kept bytes differ.
    void DifferingColumns(int rowA, int rowB, std::vector<char>& differ) const;
    // Another store's value as it is kept (no QVariant, no local-time round trip); converted when
    // the kinds differ.
    void CopyCell(int row, int col, const TRecordStore& from, int fromRow, int fromCol);
    void Set(int row, int col, const QVariant& value);  // converts to the column's kind

    // Bytes held by values (numbers, dates and text bytes), for memory checks.
    qint64 ValueBytes() const;

private:
    // A row is one 8-byte slot per column followed by one Null byte per column, so that reading a
    // row from the database writes one run of memory.
    struct Slice { quint32 offset; quint32 size; };  // Text (UTF-8), Bytes: bytes in the arena
    struct Column {
        TStoreKind kind = TStoreKind::None;
        TTextArena arena;
    };
    static constexpr size_t kSlotBytes = 8;  // qint64 (Int, Bool, Date, Time, DateTime), double or Slice
    static_assert(sizeof(Slice) == kSlotBytes);

    size_t NullAt(int col) const { return kSlotBytes * columns_.size() + static_cast<size_t>(col); }
    template <class T> T Slot(int row, int col) const
    {
        T value;
        std::memcpy(&value, data_.Row(row) + kSlotBytes * col, sizeof(T));
        return value;
    }
    template <class T> void SetSlot(int row, int col, const T& value)
    {
        unsigned char* at = data_.Row(row);
        std::memcpy(at + kSlotBytes * col, &value, sizeof(T));
        at[NullAt(col)] = 0;
    }
    static bool Ascii(const TTextArena& arena, Slice text);
    void Layout(const std::vector<TStoreKind>& kinds);
    bool SameKinds(const std::vector<TStoreKind>& kinds) const;
    void Append(int row, int col, const char* data, size_t size);

    std::vector<Column> columns_;
    TRowBlocks data_;
    int rows_ = 0;
};

// Time stamps are kept as milliseconds counted from the julian day 0, in local time.
qint64 DateTimeToStamp(const QDateTime& value);
QDateTime StampToDateTime(qint64 stamp);
// The wall-clock day (Julian) and milliseconds since its midnight of a kept time stamp, read
// without placing the moment in the local zone.
inline qint64 StampDay(qint64 stamp) { return stamp / 86400000; }
inline int StampMsOfDay(qint64 stamp) { return static_cast<int>(stamp % 86400000); }
