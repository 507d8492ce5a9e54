#include "platform/data/RecordStore.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"

namespace {
constexpr qint64 kMsPerDay = 86400000;

// The length of the run of ASCII bytes data starts with, read eight bytes at a time.
size_t AsciiRun(const unsigned char* data, size_t size)
{
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, sizeof word);
        if (word & 0x8080808080808080ULL)
            break;
    }
    while (i < size && data[i] < 0x80)
        ++i;
    return i;
}

// A kept text as a QString. Texts read from the database (ISO8859-1) hold ASCII and two-byte
// sequences only: those are decoded here in one pass; any other UTF-8 goes to Qt's decoder.
QString DecodeKept(const char* text, size_t size)
{
    const auto* data = reinterpret_cast<const unsigned char*>(text);
    size_t i = AsciiRun(data, size);
    if (i == size)
        return QString::fromLatin1(text, static_cast<qsizetype>(size));
    // No more letters than bytes: the text is cut to the letters written.
    QString decoded(static_cast<qsizetype>(size), Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(decoded.data());
    char16_t* out = std::copy(data, data + i, begin);
    for (; i < size; ++i) {
        const unsigned char ch = data[i];
        if (ch < 0x80) {
            *out++ = ch;
            continue;
        }
        if (ch < 0xC2 || ch > 0xDF || i + 1 == size || (data[i + 1] & 0xC0) != 0x80)
            return QString::fromUtf8(text, static_cast<qsizetype>(size));
        *out++ = static_cast<char16_t>(((ch & 0x1F) << 6) | (data[i + 1] & 0x3F));
        ++i;
    }
    decoded.truncate(out - begin);
    return decoded;
}

}  // namespace

bool TRecordStore::Ascii(const TTextArena& arena, Slice text)
{
    if (text.size == 0)
        return true;
    return AsciiRun(reinterpret_cast<const unsigned char*>(arena.At(text.offset)), text.size) == text.size;
}

qint64 DateTimeToStamp(const QDateTime& value)
{
    return value.date().toJulianDay() * kMsPerDay + value.time().msecsSinceStartOfDay();
}

QDateTime StampToDateTime(qint64 stamp)
{
    qint64 day = stamp / kMsPerDay;
    int ms = static_cast<int>(stamp % kMsPerDay);
    return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(ms));
}

TRecordStore::TRecordStore(const TRecordStore& other)
    : columns_(other.columns_), data_(other.data_, static_cast<size_t>(other.rows_)), rows_(other.rows_)
{
}

TRecordStore& TRecordStore::operator=(const TRecordStore& other)
{
    if (this != &other)
        *this = TRecordStore(other);
    return *this;
}

void TRecordStore::Layout(const std::vector<TStoreKind>& kinds)
{
    columns_.clear();
    columns_.resize(kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i)
        columns_[i].kind = kinds[i];
    // Slots, then the Null bytes rounded up so that the next row's slots stay aligned.
    const size_t nullBytes = (kinds.size() + kSlotBytes - 1) / kSlotBytes * kSlotBytes;
    data_ = TRowBlocks(kSlotBytes * kinds.size() + nullBytes);
}

void TRecordStore::Reset(const std::vector<TStoreKind>& kinds)
{
    // A store without rows since its last layout holds nothing to give back: the same columns keep it.
    if (SameKinds(kinds)) {
        if (rows_ == 0)
            return;
        // The same columns (a look-up after a look-up) give their values back and keep their places.
        for (Column& column : columns_)
            column.arena.Clear();
        data_ = TRowBlocks(data_.RowBytes());
        rows_ = 0;
        return;
    }
    Layout(kinds);
    rows_ = 0;
}

bool TRecordStore::SameKinds(const std::vector<TStoreKind>& kinds) const
{
    if (kinds.size() != columns_.size())
        return false;
    for (size_t i = 0; i < kinds.size(); ++i)
        if (columns_[i].kind != kinds[i])
            return false;
    return true;
}

// Calculated fields are added before rows are read, or once when rows are adopted: the columns
// keep their texts where they are and only the rows are laid out again with the wider width.
void TRecordStore::AddColumn(TStoreKind kind)
{
    const int oldCount = ColumnCount();
    const size_t oldNulls = NullAt(0);
    TRowBlocks old = std::move(data_);
    columns_.emplace_back();
    columns_.back().kind = kind;
    const size_t nullBytes = (columns_.size() + kSlotBytes - 1) / kSlotBytes * kSlotBytes;
    data_ = TRowBlocks(kSlotBytes * columns_.size() + nullBytes);
    data_.Reserve(rows_);
    for (int row = 0; row < rows_; ++row) {
        const unsigned char* from = old.Row(row);
        unsigned char* to = data_.Row(row);
        std::memset(to, 0, data_.RowBytes());
        std::memcpy(to, from, kSlotBytes * oldCount);
        std::memcpy(to + NullAt(0), from + oldNulls, oldCount);
        to[NullAt(oldCount)] = 1;
    }
}

// Blocks are added ahead of the rows; a new row starts as Nulls with zero values.
int TRecordStore::AddRow()
{
    data_.Reserve(static_cast<size_t>(rows_) + 1);
    unsigned char* row = data_.Row(rows_);
    std::memset(row, 0, kSlotBytes * columns_.size());
    std::memset(row + NullAt(0), 1, data_.RowBytes() - NullAt(0));
    return rows_++;
}

int TRecordStore::CopyRow(int row)
{
    int to = AddRow();
    CopyValues(row, to);
    return to;
}

void TRecordStore::CopyValues(int fromRow, int toRow)
{
    // Text slots point into the arena, whose bytes are never rewritten.
    std::memcpy(data_.Row(toRow), data_.Row(fromRow), data_.RowBytes());
}

void TRecordStore::SetNull(int row, int col)
{
    data_.Row(row)[NullAt(col)] = 1;
}

void TRecordStore::SetInt(int row, int col, qint64 value)
{
    SetSlot(row, col, value);
}

void TRecordStore::SetReal(int row, int col, double value)
{
    SetSlot(row, col, value);
}

void TRecordStore::Append(int row, int col, const char* data, size_t size)
{
    SetSlot(row, col, Slice{columns_[col].arena.Add(data, size), static_cast<quint32>(size)});
}

void TRecordStore::SetLatin1(int row, int col, const char* data, int size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    const int ascii = static_cast<int>(AsciiRun(bytes, static_cast<size_t>(size)));
    if (ascii == size) {
        Append(row, col, data, size);
        return;
    }
    // Every ISO8859_1 character takes at most two UTF-8 bytes.
    char local[256];
    std::string heap;
    char* out = local;
    if (static_cast<size_t>(size) * 2 > sizeof(local)) {
        heap.resize(static_cast<size_t>(size) * 2);
        out = heap.data();
    }
    std::memcpy(out, data, ascii);
    size_t used = ascii;
    for (int i = ascii; i < size; ++i) {
        const unsigned char ch = static_cast<unsigned char>(data[i]);
        if (ch < 0x80) {
            out[used++] = static_cast<char>(ch);
        } else {
            out[used++] = static_cast<char>(0xC0 | (ch >> 6));
            out[used++] = static_cast<char>(0x80 | (ch & 0x3F));
        }
    }
    Append(row, col, out, used);
}

void TRecordStore::SetUtf8(int row, int col, const char* data, int size)
{
    Append(row, col, data, size);
}

void TRecordStore::SetBytes(int row, int col, const char* data, int size)
{
    Append(row, col, data, size);
}

QString TRecordStore::Text(int row, int col) const
{
    // The row is found once for its Null byte and its slot: a grid reads every cell of a page.
    const unsigned char* at = data_.Row(row);
    if (at[NullAt(col)] != 0)
        return QString();
    Slice s;
    std::memcpy(&s, at + kSlotBytes * col, sizeof s);
    return s.size ? DecodeKept(columns_[col].arena.At(s.offset), s.size) : QStringLiteral("");
}

std::string_view TRecordStore::TextBytes(int row, int col) const
{
    if (IsNull(row, col))
        return {};
    const Slice s = Slot<Slice>(row, col);
    return s.size ? std::string_view(columns_[col].arena.At(s.offset), s.size) : std::string_view();
}

QVariant TRecordStore::Get(int row, int col) const
{
    const Column& c = columns_[col];
    if (c.kind == TStoreKind::None)
        return QVariant();
    if (IsNull(row, col))
        return VarNull();
    switch (c.kind) {
    case TStoreKind::Int: return QVariant(Int(row, col));
    case TStoreKind::Bool: return QVariant(Int(row, col) != 0);
    case TStoreKind::Real: return QVariant(Real(row, col));
    case TStoreKind::Text: return QVariant(Text(row, col));
    case TStoreKind::Bytes: {
        const Slice s = Slot<Slice>(row, col);
        return QVariant(s.size ? QByteArray(c.arena.At(s.offset), s.size) : QByteArray(""));
    }
    case TStoreKind::Date: return QVariant(QDate::fromJulianDay(Int(row, col)));
    case TStoreKind::Time: return QVariant(QTime::fromMSecsSinceStartOfDay(static_cast<int>(Int(row, col))));
    case TStoreKind::DateTime: return QVariant(StampToDateTime(Int(row, col)));
    case TStoreKind::None: break;
    }
    return QVariant();
}

bool TRecordStore::SameKept(int rowA, int rowB, int col) const
{
    if (rowA == rowB)
        return true;
    // Each row is found once: a digest asks this for several columns of every row it writes.
    const unsigned char* a = data_.Row(rowA);
    const unsigned char* b = data_.Row(rowB);
    const bool nullA = a[NullAt(col)] != 0;
    if (nullA != (b[NullAt(col)] != 0))
        return false;
    if (nullA)
        return true;
    const unsigned char* slotA = a + kSlotBytes * col;
    const unsigned char* slotB = b + kSlotBytes * col;
    const Column& c = columns_[col];
    switch (c.kind) {
    case TStoreKind::None: return true;
    case TStoreKind::Text:
    case TStoreKind::Bytes: {
        Slice x, y;
        std::memcpy(&x, slotA, sizeof x);
        std::memcpy(&y, slotB, sizeof y);
        if (x.size != y.size)
            return false;
        return x.size == 0 || std::memcmp(c.arena.At(x.offset), c.arena.At(y.offset), x.size) == 0;
    }
    case TStoreKind::Real: {
        // NaN equals nothing, itself included.
        double x;
        std::memcpy(&x, slotA, sizeof x);
        return x == x && std::memcmp(slotA, slotB, sizeof x) == 0;
    }
    default: return std::memcmp(slotA, slotB, kSlotBytes) == 0;
    }
}

void TRecordStore::DifferingColumns(int rowA, int rowB, std::vector<char>& differ) const
{
    const int count = ColumnCount();
    differ.assign(static_cast<size_t>(count), 0);
    if (rowA == rowB)
        return;
    const unsigned char* a = data_.Row(rowA);
    const unsigned char* b = data_.Row(rowB);
    const size_t nulls = NullAt(0);
    for (int col = 0; col < count; ++col) {
        const TStoreKind kind = columns_[col].kind;
        if (kind == TStoreKind::None)
            continue;  // no value on either side
        const bool nullA = a[nulls + col] != 0;
        const bool nullB = b[nulls + col] != 0;
        if (nullA || nullB) {
            differ[col] = nullA != nullB;
            continue;
        }
        const unsigned char* slotA = a + kSlotBytes * col;
        const unsigned char* slotB = b + kSlotBytes * col;
        switch (kind) {
        case TStoreKind::Real: {
            double x, y;
            std::memcpy(&x, slotA, sizeof x);
            std::memcpy(&y, slotB, sizeof y);
            differ[col] = !(x == y);
            break;
        }
        case TStoreKind::Text:
        case TStoreKind::Bytes: {
            Slice x, y;
            std::memcpy(&x, slotA, sizeof x);
            std::memcpy(&y, slotB, sizeof y);
            const TTextArena& arena = columns_[col].arena;
            if (x.size == y.size && (x.size == 0 || std::memcmp(arena.At(x.offset), arena.At(y.offset), x.size) == 0))
                break;
            // Texts are compared as texts: other bytes may still decode to the same text, unless
            // both are plain ASCII.
            differ[col] = kind == TStoreKind::Bytes || (Ascii(arena, x) && Ascii(arena, y))
                          || Text(rowA, col) != Text(rowB, col);
            break;
        }
        case TStoreKind::DateTime:
            // Two local stamps may name one moment (a clock set back).
            differ[col] = std::memcmp(slotA, slotB, kSlotBytes) != 0
                          && StampToDateTime(Int(rowA, col)) != StampToDateTime(Int(rowB, col));
            break;
        default: differ[col] = std::memcmp(slotA, slotB, kSlotBytes) != 0; break;
        }
    }
}

void TRecordStore::CopyCell(int row, int col, const TRecordStore& from, int fromRow, int fromCol)
{
    const TStoreKind kind = columns_[col].kind;
    if (kind != from.columns_[fromCol].kind || kind == TStoreKind::None) {
        Set(row, col, from.Get(fromRow, fromCol));
        return;
    }
    if (from.IsNull(fromRow, fromCol)) {
        SetNull(row, col);
        return;
    }
    if (kind == TStoreKind::Text || kind == TStoreKind::Bytes) {
        const Slice s = from.Slot<Slice>(fromRow, fromCol);
        const char* bytes = s.size ? from.columns_[fromCol].arena.At(s.offset) : "";
        if (&from == this) {  // the arena may move while it grows
            const std::string copy(bytes, s.size);
            Append(row, col, copy.data(), copy.size());
        } else {
            Append(row, col, bytes, s.size);
        }
        return;
    }
    SetSlot(row, col, from.Slot<qint64>(fromRow, fromCol));
}

void TRecordStore::Set(int row, int col, const QVariant& value)
{
    if (VarIsClear(value)) {
        SetNull(row, col);
        return;
    }
    switch (columns_[col].kind) {
    case TStoreKind::None: return;
    case TStoreKind::Int: SetInt(row, col, value.toLongLong()); return;
    case TStoreKind::Bool: SetInt(row, col, value.toBool() ? 1 : 0); return;
    case TStoreKind::Real: SetReal(row, col, value.toDouble()); return;
    case TStoreKind::Text: {
        QByteArray utf8 = value.toString().toUtf8();
        Append(row, col, utf8.constData(), utf8.size());
        return;
    }
    case TStoreKind::Bytes: {
        QByteArray bytes = value.typeId() == QMetaType::QByteArray ? value.toByteArray()
                                                                   : value.toString().toUtf8();
        Append(row, col, bytes.constData(), bytes.size());
        return;
    }
    case TStoreKind::Date: SetInt(row, col, value.toDate().toJulianDay()); return;
    case TStoreKind::Time: SetInt(row, col, value.toTime().msecsSinceStartOfDay()); return;
    case TStoreKind::DateTime: {
        QDateTime dt = value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0))
                                                          : value.toDateTime();
        SetInt(row, col, DateTimeToStamp(dt));
        return;
    }
    }
}

qint64 TRecordStore::ValueBytes() const
{
    qint64 total = static_cast<qint64>(data_.AllocatedBytes());
    for (const Column& c : columns_)
        total += static_cast<qint64>(c.arena.Capacity());
    return total;
}
