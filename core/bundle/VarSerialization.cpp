/*
 * Turns a QVariant into little-endian bytes and back. Writing runs through WriteVariant, which
 * emits a type code and a scalar value or passes lists to PutArray; a QVariantList leads back to
 * WriteVariant for its elements. Reading mirrors this with ReadVariant, GetArray and
 * GetScalarValue, which share one Reader whose position moves forward as bytes are taken. Packed
 * arrays carry no code per element, so PutScalarValue, GetScalarValue and FixedSize must agree on
 * the width of each fixed-size type. Problems are raised as exceptions, so no partial result is
 * returned.
 */
#include "core/bundle/VarSerialization.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QtEndian>
#include <cmath>
#include <cstring>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"

namespace {

// These numbers are part of the stored form; changing one makes bytes already written unreadable.
// vtArray is a flag combined with an element code: an array of vtInteger is 0x2000 | 3 = 0x2003.
enum : quint16 {
    vtSmallint = 2,
    vtInteger = 3,
    vtSingle = 4,
    vtDouble = 5,
    vtCurrency = 6,
    vtDate = 7,
    vtOleStr = 8,
    vtError = 10,
    vtBoolean = 11,
    vtVariant = 12,
    vtShortInt = 16,
    vtByte = 17,
    vtWord = 18,
    vtLongWord = 19,
    vtInt64 = 20,
    vtString = 256,
    vtArray = 0x2000,
};

// Crafted input could nest arrays deep enough to exhaust the stack.
constexpr int kMaxNesting = 32;
constexpr double kMsecsPerDay = 86400000.0;

[[noreturn]] void InvalidType()
{
    throw Exception(QStringLiteral("Invalid streamed variant type"));
}

[[noreturn]] void ReadError()
{
    throw Exception(QStringLiteral("Erro de leitura do fluxo de dados"));
}

// Day 0 of date-time numbers as the family's programs store them (30/12/1899).
const QDate& DayZero()
{
    static const QDate epoch(1899, 12, 30);
    return epoch;
}

double DateTimeToDays(const QDateTime& value)
{
    // An invalid date has no day number. For valid ones the date and time are taken as displayed,
    // and the time zone is not stored.
    if (!value.isValid())
        InvalidType();
    const double days = double(DayZero().daysTo(value.date()));
    // For example, 31/12/1899 06:00 gives 1 + 0.25 = 1.25, and 29/12/1899 06:00 gives -1 - 0.25 =
    // -1.25. DaysToDateTime undoes this by using the size of the fraction without its sign.
    const double fraction = value.time().msecsSinceStartOfDay() / kMsecsPerDay;
    // Before the epoch the whole part counts back and the fraction still moves forward in the day.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime DaysToDateTime(double days)
{
    // NaN and infinity would have no meaningful conversion to an integer; the limit also keeps the
    // day count well inside the range of qint64.
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        ReadError();
    const double whole = std::trunc(days);
    qint64 msecs = std::llround(std::fabs(days - whole) * kMsecsPerDay);
    QDate date = DayZero().addDays(qint64(whole));
    // Rounding can reach a full day: a fraction of 0.999999999999 becomes 86400000 ms, which QTime
    // cannot represent. It is carried over to midnight of the next day.
    if (msecs >= qint64(kMsecsPerDay)) {
        date = date.addDays(1);
        msecs = 0;
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

// Size of the value of a fixed-size scalar code, or 0 for the others.
int FixedSize(quint16 code)
{
    // GetArray uses these sizes to check a count against the bytes left, and takes 0 to mean that
    // the elements must be read one by one or that the code is unknown. A new fixed-size type
    // needs an entry here too.
    switch (code) {
    case vtBoolean: case vtShortInt: case vtByte: return 1;
    case vtSmallint: case vtWord: return 2;
    case vtInteger: case vtSingle: case vtError: case vtLongWord: return 4;
    case vtDouble: case vtCurrency: case vtDate: case vtInt64: return 8;
    default: return 0;
    }
}

template <class T>
void Put(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

void PutDouble(QByteArray& out, double value)
{
    // Copying the bit pattern into an integer of the same width lets Put fix the byte order
    // without altering the value, NaN included.
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    Put<quint64>(out, bits);
}

void PutSingle(QByteArray& out, float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    Put<quint32>(out, bits);
}

// The code of a scalar value, or 0 when it has none.
quint16 ScalarCode(const QVariant& value)
{
    const QMetaType type = value.metaType();
    switch (type.id()) {
    case QMetaType::Short: return vtSmallint;
    case QMetaType::Int: return vtInteger;
    case QMetaType::Float: return vtSingle;
    case QMetaType::Double: return vtDouble;
    case QMetaType::QDateTime: case QMetaType::QDate: return vtDate;
    case QMetaType::Bool: return vtBoolean;
    case QMetaType::Char: case QMetaType::SChar: return vtShortInt;
    case QMetaType::UChar: return vtByte;
    case QMetaType::UShort: return vtWord;
    case QMetaType::UInt: return vtLongWord;
    case QMetaType::Long: case QMetaType::LongLong: return vtInt64;
    case QMetaType::QString: return vtString;
    default: break;
    }
    // Types declared with Q_DECLARE_METATYPE get their ids at run time, so they cannot be case
    // labels and are compared here.
    if (type == QMetaType::fromType<TVarCurrency>())
        return vtCurrency;
    if (type == QMetaType::fromType<TVarError>())
        return vtError;
    return 0;
}

// Writes the value of a scalar, without its code.
void PutScalarValue(QByteArray& out, quint16 code, const QVariant& value)
{
    switch (code) {
    case vtSmallint: Put<qint16>(out, value.value<qint16>()); break;
    case vtInteger: Put<qint32>(out, value.value<qint32>()); break;
    case vtSingle: PutSingle(out, value.value<float>()); break;
    case vtDouble: PutDouble(out, value.value<double>()); break;
    case vtCurrency: Put<qint64>(out, value.value<TVarCurrency>().Scaled); break;
    case vtDate:
        // A QDate is written as the start of its day and shares the code of QDateTime, so it comes
        // back as a QDateTime.
        PutDouble(out, DateTimeToDays(value.metaType().id() == QMetaType::QDate
                                          ? value.toDate().startOfDay()
                                          : value.toDateTime()));
        break;
    case vtError: Put<qint32>(out, value.value<TVarError>().Code); break;
    case vtBoolean: Put<quint8>(out, value.toBool() ? 1 : 0); break;
    case vtShortInt: Put<qint8>(out, value.value<qint8>()); break;
    case vtByte: Put<quint8>(out, value.value<quint8>()); break;
    case vtWord: Put<quint16>(out, value.value<quint16>()); break;
    case vtLongWord: Put<quint32>(out, value.value<quint32>()); break;
    case vtInt64: Put<qint64>(out, value.value<qint64>()); break;
    case vtString: case vtOleStr: {
        // The length is taken after conversion because it counts the bytes that follow, not the
        // characters of the QString.
        const QByteArray text = value.toString().toLatin1();
        Put<quint32>(out, quint32(text.size()));
        out.append(text);
        break;
    }
    default: InvalidType();
    }
}

void WriteVariant(QByteArray& out, const QVariant& value, int depth);

template <class T>
bool PutPackedList(QByteArray& out, const QVariant& value, quint16 code)
{
    // The list type must match exactly; returning false before writing a byte lets PutArray try
    // the next type on the same buffer. The code appears once in front and the values follow bare:
    // QList<qint16>{1, 2} becomes 02 20, 02 00 00 00, 01 00, 02 00.
    if (value.metaType() != QMetaType::fromType<QList<T>>())
        return false;
    const QList<T> list = value.value<QList<T>>();
    Put<quint16>(out, quint16(vtArray | code));
    Put<qint32>(out, qint32(list.size()));
    for (const T& element : list)
        PutScalarValue(out, code, QVariant::fromValue(element));
    return true;
}

bool PutArray(QByteArray& out, const QVariant& value, int depth)
{
    if (value.metaType() == QMetaType::fromType<QVariantList>()) {
        const QVariantList list = value.toList();
        Put<quint16>(out, vtArray | vtVariant);
        Put<qint32>(out, qint32(list.size()));
        for (const QVariant& element : list)
            WriteVariant(out, element, depth + 1);
        return true;
    }
    if (value.metaType() == QMetaType::fromType<QStringList>()) {
        const QStringList list = value.toStringList();
        Put<quint16>(out, vtArray | vtString);
        Put<qint32>(out, qint32(list.size()));
        // Strings vary in length, so each element repeats its own code. A list holding just "ab"
        // becomes 00 21, 01 00 00 00, then 00 01, 02 00 00 00, 61 62.
        for (const QString& element : list) {
            Put<quint16>(out, vtString);
            PutScalarValue(out, vtString, element);
        }
        return true;
    }
    return PutPackedList<qint16>(out, value, vtSmallint) || PutPackedList<qint32>(out, value, vtInteger)
           || PutPackedList<float>(out, value, vtSingle) || PutPackedList<double>(out, value, vtDouble)
           || PutPackedList<TVarCurrency>(out, value, vtCurrency)
           || PutPackedList<QDateTime>(out, value, vtDate) || PutPackedList<TVarError>(out, value, vtError)
           || PutPackedList<bool>(out, value, vtBoolean) || PutPackedList<qint8>(out, value, vtShortInt)
           || PutPackedList<quint8>(out, value, vtByte) || PutPackedList<quint16>(out, value, vtWord)
           || PutPackedList<quint32>(out, value, vtLongWord) || PutPackedList<qint64>(out, value, vtInt64);
}

void WriteVariant(QByteArray& out, const QVariant& value, int depth)
{
    if (VarIsEmpty(value))
        throw Exception(QStringLiteral("Variant não atribuída. Impossível serializar"));
    // The outermost value has depth 0 and each QVariantList adds one. GetArray applies the same
    // limit to arrays, so nesting accepted here is also accepted when reading.
    if (depth > kMaxNesting)
        InvalidType();
    // A Null inside an array would leave no bytes to tell it from the next element.
    if (VarIsNull(value))
        InvalidType();
    // No type code is 0, so 0 can mean "not a scalar" and sends the value on to PutArray.
    if (const quint16 code = ScalarCode(value)) {
        Put<quint16>(out, code);
        PutScalarValue(out, code, value);
        return;
    }
    if (!PutArray(out, value, depth))
        InvalidType();
}

// A cursor over bytes it does not own: the QByteArray must outlive it and stay unmodified. Every
// read goes through Take, the one place that checks bounds and advances the position.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : data_(bytes.constData()), size_(bytes.size()) {}

    template <class T>
    T Get()
    {
        const char* p = Take(sizeof(T));
        return qFromLittleEndian<T>(p);
    }

    double GetDouble()
    {
        const quint64 bits = Get<quint64>();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    float GetSingle()
    {
        const quint32 bits = Get<quint32>();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    const char* Take(qsizetype count)
    {
        // Comparing with what remains, rather than adding count to the position, cannot overflow.
        // The negative test matters where a 32-bit length does not fit qsizetype.
        if (count < 0 || count > Remaining())
            ReadError();
        const char* p = data_ + pos_;
        pos_ += count;
        return p;
    }

    qsizetype Remaining() const { return size_ - pos_; }

private:
    const char* data_;
    qsizetype size_;
    qsizetype pos_ = 0;
};

QVariant GetScalarValue(Reader& in, quint16 code)
{
    switch (code) {
    case vtSmallint: return QVariant::fromValue(in.Get<qint16>());
    case vtInteger: return QVariant::fromValue(in.Get<qint32>());
    case vtSingle: return QVariant::fromValue(in.GetSingle());
    case vtDouble: return QVariant::fromValue(in.GetDouble());
    case vtCurrency: return QVariant::fromValue(TVarCurrency{in.Get<qint64>()});
    case vtDate: return QVariant::fromValue(DaysToDateTime(in.GetDouble()));
    case vtError: return QVariant::fromValue(TVarError{in.Get<qint32>()});
    // Any nonzero byte reads as true, although writing produces only 0 and 1.
    case vtBoolean: return QVariant::fromValue(in.Get<quint8>() != 0);
    case vtShortInt: return QVariant::fromValue(in.Get<qint8>());
    case vtByte: return QVariant::fromValue(in.Get<quint8>());
    case vtWord: return QVariant::fromValue(in.Get<quint16>());
    case vtLongWord: return QVariant::fromValue(in.Get<quint32>());
    case vtInt64: return QVariant::fromValue(in.Get<qint64>());
    case vtString: case vtOleStr: {
        const quint32 length = in.Get<quint32>();
        const char* p = in.Take(qsizetype(length));  // checked against what is left before any copy
        return QString::fromLatin1(p, qsizetype(length));
    }
    default: InvalidType();
    }
}

template <class T>
QVariant GetPackedList(Reader& in, quint16 code, qint32 count)
{
    QList<T> list;
    // The count must already be checked against the remaining bytes, as GetArray does before
    // calling; otherwise this could reserve far too much memory.
    list.reserve(count);
    for (qint32 i = 0; i < count; ++i)
        list.append(GetScalarValue(in, code).value<T>());
    return QVariant::fromValue(list);
}

QVariant ReadVariant(Reader& in, int depth);

QVariant GetArray(Reader& in, quint16 code, int depth)
{
    if (depth > kMaxNesting)
        InvalidType();
    // Only the array flag is removed. Any other unexpected bit stays in the code, which then
    // matches no known element type and is refused before the count is read.
    const quint16 elementCode = code & ~vtArray;
    const int size = FixedSize(elementCode);
    const bool oneByOne = elementCode == vtVariant || elementCode == vtString || elementCode == vtOleStr;
    if (size == 0 && !oneByOne)
        InvalidType();
    // For instance, a count of 1000 for vtDouble needs 8000 bytes to be left. The product is
    // computed in 64 bits because a large count times 8 would overflow an int.
    const qint32 count = in.Get<qint32>();
    // A lying count must not make us reserve memory the bytes cannot fill: each element takes at
    // least its size, or its 2-byte code.
    if (count < 0 || qint64(count) * (size ? size : 2) > in.Remaining())
        ReadError();

    switch (elementCode) {
    case vtSmallint: return GetPackedList<qint16>(in, elementCode, count);
    case vtInteger: return GetPackedList<qint32>(in, elementCode, count);
    case vtSingle: return GetPackedList<float>(in, elementCode, count);
    case vtDouble: return GetPackedList<double>(in, elementCode, count);
    case vtCurrency: return GetPackedList<TVarCurrency>(in, elementCode, count);
    case vtDate: return GetPackedList<QDateTime>(in, elementCode, count);
    case vtError: return GetPackedList<TVarError>(in, elementCode, count);
    case vtBoolean: return GetPackedList<bool>(in, elementCode, count);
    case vtShortInt: return GetPackedList<qint8>(in, elementCode, count);
    case vtByte: return GetPackedList<quint8>(in, elementCode, count);
    case vtWord: return GetPackedList<quint16>(in, elementCode, count);
    case vtLongWord: return GetPackedList<quint32>(in, elementCode, count);
    case vtInt64: return GetPackedList<qint64>(in, elementCode, count);
    default: break;
    }

    // Only the codes read one by one get this far, as each fixed-size code has returned from the
    // switch. Each element brings its own code, so a QVariantList may mix types and hold further
    // arrays.
    QVariantList elements;
    elements.reserve(count);
    for (qint32 i = 0; i < count; ++i)
        elements.append(ReadVariant(in, depth + 1));
    if (elementCode == vtVariant)
        return elements;
    QStringList texts;
    texts.reserve(count);
    for (const QVariant& element : elements) {
        // The element codes come from the input and need not agree with the array's, so a number
        // inside a string array is refused instead of being converted to text.
        if (element.metaType().id() != QMetaType::QString)
            InvalidType();
        texts.append(element.toString());
    }
    return texts;
}

QVariant ReadVariant(Reader& in, int depth)
{
    const quint16 code = in.Get<quint16>();
    if (code & vtArray)
        return GetArray(in, code, depth);
    return GetScalarValue(in, code);
}

}  // namespace

QByteArray TVarSerialization::VariantToBinary(const QVariant& value)
{
    // Null has to be settled here, because WriteVariant raises on a Null at whatever depth it
    // meets one.
    if (VarIsNull(value))
        return {};
    QByteArray out;
    WriteVariant(out, value, 0);
    return out;
}

QVariant TVarSerialization::BinaryToVariant(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return VarNull();
    // The reader points into the caller's bytes, which stay alive for this call; the returned
    // value holds its own copies.
    Reader in(bytes);
    return ReadVariant(in, 0);
}
