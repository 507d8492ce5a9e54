#include "platform/data/RecordStore.h"

#include <cstring>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"

namespace {
constexpr qint64 kMsPerDay = 86400000;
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

void TRecordStore::Reset(const std::vector<TStoreKind>& kinds)
{
    columns_.clear();
    columns_.resize(kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i)
        columns_[i].kind = kinds[i];
    rows_ = 0;
    capacity_ = 0;
}

void TRecordStore::Size(Column& c, int capacity)
{
    c.nulls.resize(capacity, 1);
    switch (c.kind) {
    case TStoreKind::Real: c.reals.resize(capacity); break;
    case TStoreKind::Text:
    case TStoreKind::Bytes: c.slices.resize(capacity); break;
    case TStoreKind::None: break;
    default: c.ints.resize(capacity); break;
    }
}

void TRecordStore::AddColumn(TStoreKind kind)
{
    Column c;
    c.kind = kind;
    Size(c, capacity_);
    columns_.push_back(std::move(c));
}

// Columns grow together, ahead of the rows, so adding a row is only a count (new slots are Null).
int TRecordStore::AddRow()
{
    if (rows_ == capacity_) {
        capacity_ = capacity_ < 64 ? 64 : capacity_ * 2;
        for (Column& c : columns_)
            Size(c, capacity_);
    }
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
    for (Column& c : columns_) {
        c.nulls[toRow] = c.nulls[fromRow];
        switch (c.kind) {
        case TStoreKind::Real: c.reals[toRow] = c.reals[fromRow]; break;
        case TStoreKind::Text:
        case TStoreKind::Bytes: c.slices[toRow] = c.slices[fromRow]; break;  // arena bytes are never rewritten
        case TStoreKind::None: break;
        default: c.ints[toRow] = c.ints[fromRow]; break;
        }
    }
}

void TRecordStore::SetNull(int row, int col)
{
    columns_[col].nulls[row] = 1;
}

void TRecordStore::SetInt(int row, int col, qint64 value)
{
    Column& c = columns_[col];
    c.ints[row] = value;
    c.nulls[row] = 0;
}

void TRecordStore::SetReal(int row, int col, double value)
{
    Column& c = columns_[col];
    c.reals[row] = value;
    c.nulls[row] = 0;
}

void TRecordStore::Append(Column& c, const char* data, size_t size, int row)
{
    if (c.arena.size() + size > 0xFFFFFFFFu)
        throw EDatabaseError(QStringLiteral("Conjunto de dados excede o limite de memória de uma coluna"));
    c.slices[row] = {static_cast<quint32>(c.arena.size()), static_cast<quint32>(size)};
    c.arena.append(data, size);
    c.nulls[row] = 0;
}

void TRecordStore::SetLatin1(int row, int col, const char* data, int size)
{
    Column& c = columns_[col];
    bool ascii = true;
    for (int i = 0; i < size && ascii; ++i)
        ascii = static_cast<unsigned char>(data[i]) < 0x80;
    if (ascii) {
        Append(c, data, size, row);
        return;
    }
    std::string utf8;
    utf8.reserve(size * 2);
    for (int i = 0; i < size; ++i) {
        unsigned char ch = static_cast<unsigned char>(data[i]);
        if (ch < 0x80) {
            utf8.push_back(static_cast<char>(ch));
        } else {
            utf8.push_back(static_cast<char>(0xC0 | (ch >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
        }
    }
    Append(c, utf8.data(), utf8.size(), row);
}

void TRecordStore::SetUtf8(int row, int col, const char* data, int size)
{
    Append(columns_[col], data, size, row);
}

void TRecordStore::SetBytes(int row, int col, const char* data, int size)
{
    Append(columns_[col], data, size, row);
}

QString TRecordStore::Text(int row, int col) const
{
    const Column& c = columns_[col];
    if (c.nulls[row])
        return QString();
    const Slice& s = c.slices[row];
    return QString::fromUtf8(c.arena.data() + s.offset, s.size);
}

QVariant TRecordStore::Get(int row, int col) const
{
    const Column& c = columns_[col];
    if (c.kind == TStoreKind::None)
        return QVariant();
    if (c.nulls[row])
        return VarNull();
    switch (c.kind) {
    case TStoreKind::Int: return QVariant(c.ints[row]);
    case TStoreKind::Bool: return QVariant(c.ints[row] != 0);
    case TStoreKind::Real: return QVariant(c.reals[row]);
    case TStoreKind::Text: return QVariant(Text(row, col));
    case TStoreKind::Bytes: {
        const Slice& s = c.slices[row];
        return QVariant(QByteArray(c.arena.data() + s.offset, s.size));
    }
    case TStoreKind::Date: return QVariant(QDate::fromJulianDay(c.ints[row]));
    case TStoreKind::Time: return QVariant(QTime::fromMSecsSinceStartOfDay(static_cast<int>(c.ints[row])));
    case TStoreKind::DateTime: return QVariant(StampToDateTime(c.ints[row]));
    case TStoreKind::None: break;
    }
    return QVariant();
}

void TRecordStore::Set(int row, int col, const QVariant& value)
{
    Column& c = columns_[col];
    if (VarIsClear(value)) {
        c.nulls[row] = 1;
        return;
    }
    switch (c.kind) {
    case TStoreKind::None: return;
    case TStoreKind::Int: SetInt(row, col, value.toLongLong()); return;
    case TStoreKind::Bool: SetInt(row, col, value.toBool() ? 1 : 0); return;
    case TStoreKind::Real: SetReal(row, col, value.toDouble()); return;
    case TStoreKind::Text: {
        QByteArray utf8 = value.toString().toUtf8();
        Append(c, utf8.constData(), utf8.size(), row);
        return;
    }
    case TStoreKind::Bytes: {
        QByteArray bytes = value.typeId() == QMetaType::QByteArray ? value.toByteArray()
                                                                   : value.toString().toUtf8();
        Append(c, bytes.constData(), bytes.size(), row);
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
    qint64 total = 0;
    for (const Column& c : columns_) {
        total += static_cast<qint64>(c.nulls.capacity());
        total += static_cast<qint64>(c.ints.capacity() * sizeof(qint64));
        total += static_cast<qint64>(c.reals.capacity() * sizeof(double));
        total += static_cast<qint64>(c.slices.capacity() * sizeof(Slice));
        total += static_cast<qint64>(c.arena.capacity());
    }
    return total;
}
