/*
 * Runs one SQL statement through the Firebird client, from named parameters to decoded columns.
 * Prepare turns the names into "?" and compiles the text or takes a kept handle from the database.
 * Parameter setters only fill a ParamValue; Execute checks these values, BuildInput writes them
 * into a message, and the engine fills outBuffer, which the column getters decode on demand. The
 * statement and its variables share TIBSQLState, and the variables point into it without owning
 * it, so references to them end at Unprepare. Executing needs an active transaction, and an open
 * cursor is closed before the handle runs again or is given back.
 */
#include "platform/ib/IBSQL.h"

#include <atomic>

#include "platform/ib/IBClient.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBError.h"
#include "platform/ib/IBTransaction.h"
#include "platform/ib/PreparedCache.h"
#include "platform/rtl/Variants.h"

#include <ibase.h>

#include <QHash>
#include <QPointer>

#include <cmath>
#include <cstring>

namespace {

constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetLatin1 = 21;
constexpr qint64 kJulianDayOfDateZero = 2400001;  // ISC_DATE 0 is 17/11/1858
constexpr unsigned kBlobChunk = 32768;

bool IsTextType(unsigned type) { return type == SQL_TEXT || type == SQL_VARYING; }

// Exact in whole numbers up to exponent 18, the last power of ten a qint64 holds. An exponent of 0
// gives 1.
qint64 PowerOf10(int exponent)
{
    qint64 value = 1;
    for (int i = 0; i < exponent; ++i)
        value *= 10;
    return value;
}

// Powers of ten exact as doubles, for the scales a NUMERIC can have.
constexpr double kPowersOf10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9, 1e10,
                                  1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
constexpr int kMaxTabledScale = 18;

// The value times ten to the exponent, in the value's own precision. Dividing by the exact power
// gives the number nearest to the decimal (3 at scale -1 reads 0.3, where multiplying by 0.1 gives
// 0.30000000000000004).
template <class T>
T ScaledBy(T value, int exponent)
{
    // Scale -2 turns 1250 into 1250 / 100 = 12.5. Reading columns uses double; CheckFits uses long
    // double, to lose less near the limits of 64 bits.
    if (exponent < 0 && exponent >= -kMaxTabledScale)
        return value / static_cast<T>(kPowersOf10[-exponent]);
    if (exponent >= 0 && exponent <= kMaxTabledScale)
        return value * static_cast<T>(kPowersOf10[exponent]);
    // Exponents outside the table, above 18 or below -18, take the slower and less exact way.
    return value * std::pow(static_cast<T>(10), static_cast<T>(exponent));
}

// A scaled integer as double.
double ScaledToDouble(qint64 raw, int scale)
{
    return ScaledBy(static_cast<double>(raw), scale);
}

QString DecimalSeparated(QString text)
{
    return text.replace(u'.', u',');
}

// An exact decimal text of a scaled integer, without trailing zeros ("12,5" for 1250 scale -2).
QString ScaledToString(qint64 raw, int scale)
{
    if (scale >= 0)
        return QString::number(raw * PowerOf10(scale));
    // The sign is taken off the text, not by negating the number, which would overflow for the
    // smallest qint64. Without it the padding and the split below count digits alone.
    const bool negative = raw < 0;
    QString digits = QString::number(raw).remove(u'-');
    const int decimals = -scale;
    // Pads until one digit is left before the comma: 5 at scale -2 needs 2 - 1 + 1 = 2 zeros, and
    // "005" splits into "0" and "05", giving "0,05".
    if (digits.size() <= decimals)
        digits = QString(decimals - digits.size() + 1, u'0') + digits;
    QString integral = digits.left(digits.size() - decimals);
    QString fraction = digits.mid(digits.size() - decimals);
    // 1250 at scale -2 has the fraction "50", which becomes "5"; 300 has "00", which becomes
    // empty, and the text is "3" without a comma.
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    QString text = fraction.isEmpty() ? integral : integral + u',' + fraction;
    return negative ? u'-' + text : text;
}

QString DoubleToString(double value)
{
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 reads "0,3". Very
    // large or very small values come out in exponent form.
    return DecimalSeparated(QString::number(value, 'g', 15));
}

[[noreturn]] void RaiseConversion(const QString& what)
{
    throw EConvertError(QStringLiteral("Conversão inválida: %1").arg(what));
}

// Dates travel as days from kJulianDayOfDateZero and times as tenths of a millisecond: noon is
// 43200000 ms and travels as 432000000. Decoding divides by ten, so a fraction below one
// millisecond is dropped.
QDate DecodeDate(ISC_DATE value) { return QDate::fromJulianDay(kJulianDayOfDateZero + value); }
QTime DecodeTime(ISC_TIME value) { return QTime::fromMSecsSinceStartOfDay(static_cast<int>(value / 10)); }
ISC_DATE EncodeDate(const QDate& date) { return static_cast<ISC_DATE>(date.toJulianDay() - kJulianDayOfDateZero); }
ISC_TIME EncodeTime(const QTime& time) { return static_cast<ISC_TIME>(time.msecsSinceStartOfDay()) * 10; }

}  // namespace

// The shape of one input field as it goes to the engine (outside the anonymous namespace: the
// statement's state, which the variables share, holds it).
struct WireField {
    unsigned type = 0;
    int subType = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned charset = 0;
    // BuildInput compares whole lists of these; a difference in one member is enough to make it
    // lay out a new message.
    bool operator==(const WireField&) const = default;
};

// The value of a parameter until the next execution writes it into the input message.
struct ParamValue {
    enum Kind { Null, Int, Float, Text, Bytes, Date, Time, TimeStamp, Bool };
    // Tells which of the members below holds the value. WritableValue resets the others to their
    // defaults.
    Kind kind = Null;
    qint64 integer = 0;
    // The power of ten that goes with integer: 1250 with -2 stands for 12.5.
    int scale = 0;
    double real = 0;
    QByteArray bytes;  // Text in ISO8859_1, or raw bytes
    QDate date;
    QTime time;
    bool boolean = false;
};

struct TIBSQLState;

struct TIBXSQLVAR::Impl {
    // Not owned; the state holds this object in paramImpls or fieldImpls and so outlives it.
    TIBSQLState* owner = nullptr;
    bool isParam = false;
    QString name, relation, field;
    unsigned type = 0;
    int subType = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned charset = 0;
    bool nullable = true;
    // Where a column's value and null flag lie in outBuffer. They do not serve for parameters,
    // whose places in the input message are in wireOffsets and wireNullOffsets.
    unsigned offset = 0;
    unsigned nullOffset = 0;
    // For parameters; a column's value stays in the row buffer.
    ParamValue value;
};

// What TIBSQL keeps; shared with its variables so that a column can read the row buffer and
// fetch its blob.
struct TIBSQLState {
    // These pointers turn null by themselves when the object they name is destroyed, hence the
    // null tests before their use.
    QPointer<TIBDatabase> database;
    QPointer<TIBTransaction> transaction;
    // Where the handle was compiled. Kept apart from database because Database() may fall back to
    // the transaction's default, which can change, while Unprepare must give the handle back to
    // the right connection.
    QPointer<TIBDatabase> preparedOn;
    quint64 preparedGeneration = 0;  // of the connection it was prepared on
    // The transaction the open cursor is registered with, so that Close takes it out there.
    QPointer<TIBTransaction> cursorOn;
    QString sql;

    Firebird::IStatement* statement = nullptr;
    quint64 preparedSerial = 0;
    quint64 preparedMetadata = 0;  // ib::MetadataGeneration() before the compile
    QStringList paramNames;        // the parameter of each "?", in order
    unsigned rawType = 0;
    // Set when describing the statement or closing its cursor failed; Unprepare then frees the
    // handle and does not keep it for others.
    bool notReusable = false;
    Firebird::IMessageMetadata* inMeta = nullptr;
    Firebird::IMessageMetadata* outMeta = nullptr;
    Firebird::IResultSet* cursor = nullptr;
    TIBSQL::StatementType type = TIBSQL::StatementType::Unknown;
    bool hasCursor = false;

    // Held through pointers so that the addresses stay the same while the vectors grow: the
    // entries of params and fields are copies of these addresses.
    std::vector<std::unique_ptr<TIBXSQLVAR::Impl>> paramImpls, fieldImpls;
    std::vector<TIBXSQLVAR> params, fields;
    // For "A = :X and B = :Y and C = :X" paramNames is X, Y, X, there are two parameters, and this
    // list is 0, 1, 0.
    std::vector<int> occurrences;  // the parameter of each "?" of the prepared text
    QHash<QString, int> fieldIndex;
    std::vector<unsigned char> outBuffer;

    std::vector<WireField> wire;
    std::vector<WireField> nextWire;  // scratch for the next execution's shapes
    Firebird::IMessageMetadata* wireMeta = nullptr;
    std::vector<unsigned> wireOffsets, wireNullOffsets;  // of wireMeta, read once per layout
    std::vector<unsigned char> inBuffer;

    bool eof = true;
    bool bof = false;
    int rowsAffected = 0;
    // One status for the statement's own calls: each call clears it, and a look-up per key then
    // makes no status object per open, fetch and close.
    ib::Status status;

    // The statement's own database goes first, then the default one of its transaction; null when
    // there is neither.
    TIBDatabase* Database() const
    {
        if (database)
            return database;
        return transaction ? transaction->DefaultDatabase() : nullptr;
    }

    Firebird::IAttachment* Attachment() const
    {
        TIBDatabase* db = Database();
        if (!db || !db->Connected())
            throw EIBClientError(QStringLiteral("O banco de dados não está conectado"));
        return db->Handle();
    }

    Firebird::ITransaction* ActiveTransaction() const
    {
        if (!transaction || !transaction->InTransaction())
            throw EIBClientError(QStringLiteral("A transação não está ativa"));
        return transaction->Handle();
    }

    QByteArray ReadBlob(ISC_QUAD id) const;
    ISC_QUAD WriteBlob(const QByteArray& data) const;
};

// Loads the whole blob into memory. It needs the transaction to be active at the moment of
// reading, so a blob column of a row already fetched raises an error once the transaction has
// ended. The status is a local one because a const method cannot write to the shared one.
QByteArray TIBSQLState::ReadBlob(ISC_QUAD id) const
{
    ib::Status status;
    Firebird::IBlob* blob = Attachment()->openBlob(&status, ActiveTransaction(), &id, 0, nullptr);
    status.Check();
    QByteArray data;
    std::vector<char> chunk(kBlobChunk);
    for (;;) {
        unsigned got = 0;
        const int result = blob->getSegment(&status, kBlobChunk, chunk.data(), &got);
        if (status.Failed()) {
            blob->release();
            status.Raise();
        }
        // A segment longer than the chunk arrives in several pieces, and these are appended like
        // whole ones; just the end of the blob leaves the loop.
        if (result == Firebird::IStatus::RESULT_NO_DATA)
            break;
        data.append(chunk.data(), static_cast<qsizetype>(got));
    }
    // A close that succeeds also releases the blob. After a failure the reference is still ours
    // and must be released before the error goes up.
    blob->close(&status);
    if (status.Failed()) {
        blob->release();
        status.Raise();
    }
    return data;
}

ISC_QUAD TIBSQLState::WriteBlob(const QByteArray& data) const
{
    ib::Status status;
    ISC_QUAD id{};
    Firebird::IBlob* blob = Attachment()->createBlob(&status, ActiveTransaction(), &id, 0, nullptr);
    status.Check();
    // 70000 bytes go out as segments of 32768, 32768 and 4464 bytes. Empty data writes no segment
    // and gives the id of an empty blob.
    for (qsizetype pos = 0; pos < data.size(); pos += kBlobChunk) {
        const unsigned size = static_cast<unsigned>(std::min<qsizetype>(kBlobChunk, data.size() - pos));
        blob->putSegment(&status, size, data.constData() + pos);
        if (status.Failed()) {
            blob->release();
            status.Raise();
        }
    }
    blob->close(&status);
    if (status.Failed()) {
        blob->release();
        status.Raise();
    }
    return id;
}

// Gives the layer's code access to the private parts of variables and descriptor areas.
struct TIBVarAccess {
    // Makes a light handle that does not own impl and is good for as long as the state keeps impl.
    static TIBXSQLVAR Make(TIBXSQLVAR::Impl* impl)
    {
        TIBXSQLVAR var;
        var.d = impl;
        return var;
    }
    static void Bind(TIBXSQLDA& area, std::vector<TIBXSQLVAR>* vars) { area.vars = vars; }
};

// ----------------------------------------------------------------------------------------------
// TIBXSQLVAR

QString TIBXSQLVAR::Name() const { return d->name; }
QString TIBXSQLVAR::RelationName() const { return d->relation; }
QString TIBXSQLVAR::FieldName() const { return d->field; }
int TIBXSQLVAR::Scale() const { return d->scale; }
int TIBXSQLVAR::Size() const { return static_cast<int>(d->length); }
int TIBXSQLVAR::SubType() const { return d->subType; }
bool TIBXSQLVAR::Nullable() const { return d->nullable; }

TIBFieldType TIBXSQLVAR::SQLType() const
{
    // Describe has cleared the nullable bit, so the plain type codes match here. The scale plays
    // no part: a NUMERIC(9,2) kept in 32 bits reports Integer, and the caller has to look at
    // Scale() too.
    switch (d->type) {
    case SQL_SHORT: return TIBFieldType::SmallInt;
    case SQL_LONG: return TIBFieldType::Integer;
    case SQL_INT64: return TIBFieldType::BigInt;
    case SQL_FLOAT: return TIBFieldType::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return TIBFieldType::Double;
    case SQL_TEXT: return TIBFieldType::Char;
    case SQL_VARYING: return TIBFieldType::VarChar;
    case SQL_TYPE_DATE: return TIBFieldType::Date;
    case SQL_TYPE_TIME: return TIBFieldType::Time;
    case SQL_TIMESTAMP: return TIBFieldType::TimeStamp;
    case SQL_BLOB: return TIBFieldType::Blob;
    case SQL_BOOLEAN: return TIBFieldType::Boolean;
    default: return TIBFieldType::Unknown;
    }
}

namespace {

// Reading a column of the current row.
struct ColumnReader {
    const TIBXSQLVAR::Impl* v;
    const unsigned char* data;

    // Points into the current row. Next overwrites that buffer in place, so a reader must not be
    // kept across a fetch.
    explicit ColumnReader(const TIBXSQLVAR::Impl* impl)
        : v(impl), data(impl->owner->outBuffer.data() + impl->offset) {}

    bool IsNull() const
    {
        // The flag is a 16-bit number, non-zero for Null. The getters ask it first, as the value
        // bytes mean nothing in a Null column.
        return *reinterpret_cast<const short*>(v->owner->outBuffer.data() + v->nullOffset) != 0;
    }

    template <class T> T Get() const
    {
        T value;
        // Copied byte by byte, so the read does not depend on how the value is aligned in the
        // buffer.
        std::memcpy(&value, data, sizeof(T));
        return value;
    }

    qint64 RawInteger() const
    {
        // The default stands for 64 bits; callers come here with one of the three integer types.
        switch (v->type) {
        case SQL_SHORT: return Get<qint16>();
        case SQL_LONG: return Get<qint32>();
        default: return Get<qint64>();
        }
    }

    QByteArray Bytes() const
    {
        switch (v->type) {
        case SQL_TEXT:
            // CHAR gives its full declared length, blanks included. VARCHAR starts with a 16-bit
            // length, so "AB" in a VARCHAR(10) is read as the two bytes after that length.
            return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(v->length));
        case SQL_VARYING:
            return QByteArray(reinterpret_cast<const char*>(data) + 2, Get<quint16>());
        case SQL_BLOB:
            return v->owner->ReadBlob(Get<ISC_QUAD>());
        default:
            return QByteArray();
        }
    }
};

bool IsIntegerType(unsigned type) { return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64; }

double ParseDouble(const QString& text)
{
    bool ok = false;
    QString normal = text.trimmed();
    // Both decimal signs are accepted: "12,5" and "12.5" give 12.5. Thousands separators are not,
    // since "1.234,5" becomes "1.234.5" and is refused.
    normal.replace(u',', u'.');
    const double value = normal.toDouble(&ok);
    if (!ok)
        RaiseConversion(text);
    return value;
}

}  // namespace

bool TIBXSQLVAR::IsNull() const
{
    if (d->isParam)
        return d->value.kind == ParamValue::Null;
    return ColumnReader(d).IsNull();
}

void TIBXSQLVAR::SetIsNull(bool isNull)
{
    if (!d->isParam)
        throw EIBClientError(QStringLiteral("A coluna %1 é somente leitura").arg(d->name));
    // Setting Null drops the value. Clearing Null turns a Null parameter into an empty text and
    // leaves one that has a value alone.
    if (isNull)
        d->value = ParamValue();
    else if (d->value.kind == ParamValue::Null)
        SetAsString(QString());
}

qint64 TIBXSQLVAR::AsInt64() const
{
    if (d->isParam) {
        const QVariant value = AsVariant();
        if (VarIsNull(value))
            return 0;
        // Cuts towards zero, as the column branch does: 2.7 gives 2 and -2.7 gives -2.
        if (value.metaType().id() == QMetaType::Double)
            return static_cast<qint64>(std::trunc(value.toDouble()));
        if (value.metaType().id() == QMetaType::QString) {
            bool ok = false;
            // A text parameter must be a whole number here: " 12 " gives 12, while "12,5" or an
            // empty text raises a conversion error.
            const qint64 result = value.toString().trimmed().toLongLong(&ok);
            if (!ok)
                RaiseConversion(value.toString());
            return result;
        }
        return value.toLongLong();
    }
    const ColumnReader column(d);
    if (column.IsNull())
        return 0;
    switch (d->type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const qint64 raw = column.RawInteger();
        // Whole division drops the decimals without rounding: 1299 at scale -2 gives 12, and -1299
        // gives -12.
        if (d->scale < 0)
            return raw / PowerOf10(-d->scale);
        return raw * PowerOf10(d->scale);
    }
    case SQL_FLOAT: return static_cast<qint64>(std::trunc(column.Get<float>()));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return static_cast<qint64>(std::trunc(column.Get<double>()));
    case SQL_BOOLEAN: return column.Get<unsigned char>() ? 1 : 0;
    // Types without a case of their own go through their text. Trimming takes off the blanks of a
    // CHAR; a date column ends in the conversion error, because its text is not a number.
    default: {
        const QString text = AsTrimString();
        bool ok = false;
        const qint64 result = text.toLongLong(&ok);
        if (!ok)
            RaiseConversion(text);
        return result;
    }
    }
}

int TIBXSQLVAR::AsInteger() const { return static_cast<int>(AsInt64()); }

// Null reads as 0, as in AsInt64, so a caller who must tell the two apart asks IsNull first.
double TIBXSQLVAR::AsDouble() const
{
    if (d->isParam) {
        const QVariant value = AsVariant();
        if (VarIsNull(value))
            return 0;
        if (value.metaType().id() == QMetaType::QString)
            return ParseDouble(value.toString());
        return value.toDouble();
    }
    const ColumnReader column(d);
    if (column.IsNull())
        return 0;
    switch (d->type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return ScaledToDouble(column.RawInteger(), d->scale);
    case SQL_FLOAT: return column.Get<float>();
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return column.Get<double>();
    case SQL_BOOLEAN: return column.Get<unsigned char>() ? 1 : 0;
    default: return ParseDouble(AsString());
    }
}

QString TIBXSQLVAR::AsString() const
{
    if (d->isParam) {
        const ParamValue& value = d->value;
        switch (value.kind) {
        case ParamValue::Null: return QString();
        case ParamValue::Int: return ScaledToString(value.integer, value.scale);
        case ParamValue::Float: return DoubleToString(value.real);
        case ParamValue::Text:
        case ParamValue::Bytes: return QString::fromLatin1(value.bytes);
        case ParamValue::Date: return value.date.toString(QStringLiteral("dd/MM/yyyy"));
        case ParamValue::Time: return value.time.toString(QStringLiteral("hh:mm:ss"));
        case ParamValue::TimeStamp:
            return value.time == QTime(0, 0) ? value.date.toString(QStringLiteral("dd/MM/yyyy"))
                                             : QDateTime(value.date, value.time).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        case ParamValue::Bool: return value.boolean ? QStringLiteral("True") : QStringLiteral("False");
        }
        return QString();
    }
    const ColumnReader column(d);
    if (column.IsNull())
        return QString();
    switch (d->type) {
    // A CHAR keeps the blanks that fill it up to its length; AsTrimString is there for callers who
    // do not want them.
    case SQL_TEXT:
        return QString::fromLatin1(reinterpret_cast<const char*>(column.data), static_cast<qsizetype>(d->length));
    case SQL_VARYING:
        return QString::fromLatin1(reinterpret_cast<const char*>(column.data) + 2, column.Get<quint16>());
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: return ScaledToString(column.RawInteger(), d->scale);
    case SQL_FLOAT: return DoubleToString(column.Get<float>());
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return DoubleToString(column.Get<double>());
    case SQL_TYPE_DATE: return AsDate().toString(QStringLiteral("dd/MM/yyyy"));
    case SQL_TYPE_TIME: return AsTime().toString(QStringLiteral("hh:mm:ss"));
    case SQL_TIMESTAMP: {
        const QDateTime value = AsDateTime();
        // As the shop's date-time text: the time is left out at midnight.
        return value.time() == QTime(0, 0) ? value.date().toString(QStringLiteral("dd/MM/yyyy"))
                                           : value.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    // The blob is fetched from the server again on each call, so a caller who needs the text more
    // than once should keep it.
    case SQL_BLOB: return QString::fromLatin1(column.Bytes());
    case SQL_BOOLEAN: return column.Get<unsigned char>() ? QStringLiteral("True") : QStringLiteral("False");
    default: return QString();
    }
}

QString TIBXSQLVAR::AsTrimString() const { return AsString().trimmed(); }

QDate TIBXSQLVAR::AsDate() const
{
    // A parameter of another kind gives an invalid date, while a column of another type raises the
    // conversion error below.
    if (d->isParam)
        return (d->value.kind == ParamValue::Date || d->value.kind == ParamValue::TimeStamp) ? d->value.date : QDate();
    const ColumnReader column(d);
    if (column.IsNull())
        return QDate();
    switch (d->type) {
    case SQL_TYPE_DATE: return DecodeDate(column.Get<ISC_DATE>());
    case SQL_TIMESTAMP: return DecodeDate(column.Get<ISC_TIMESTAMP>().timestamp_date);
    // RaiseConversion does not return, so this branch needs no value.
    default: RaiseConversion(d->name);
    }
}

QTime TIBXSQLVAR::AsTime() const
{
    if (d->isParam)
        return (d->value.kind == ParamValue::Time || d->value.kind == ParamValue::TimeStamp) ? d->value.time : QTime();
    const ColumnReader column(d);
    if (column.IsNull())
        return QTime();
    switch (d->type) {
    case SQL_TYPE_TIME: return DecodeTime(column.Get<ISC_TIME>());
    case SQL_TIMESTAMP: return DecodeTime(column.Get<ISC_TIMESTAMP>().timestamp_time);
    default: RaiseConversion(d->name);
    }
}

QDateTime TIBXSQLVAR::AsDateTime() const
{
    if (d->isParam) {
        const ParamValue& value = d->value;
        if (value.kind == ParamValue::Date || value.kind == ParamValue::TimeStamp)
            return QDateTime(value.date, value.kind == ParamValue::TimeStamp ? value.time : QTime(0, 0));
        return QDateTime();
    }
    const ColumnReader column(d);
    if (column.IsNull())
        return QDateTime();
    switch (d->type) {
    case SQL_TYPE_DATE: return QDateTime(DecodeDate(column.Get<ISC_DATE>()), QTime(0, 0));
    case SQL_TIMESTAMP: {
        const auto stamp = column.Get<ISC_TIMESTAMP>();
        return QDateTime(DecodeDate(stamp.timestamp_date), DecodeTime(stamp.timestamp_time));
    }
    // A time alone has no day, so it is put on 30/12/1899, day zero of OLE date-times.
    case SQL_TYPE_TIME: return QDateTime(QDate(1899, 12, 30), DecodeTime(column.Get<ISC_TIME>()));
    default: RaiseConversion(d->name);
    }
}

bool TIBXSQLVAR::AsBoolean() const
{
    // Other kinds count as true when their whole part is not zero: the text "1" is true, 0.5 is
    // false, and a text that is no whole number raises the conversion error.
    if (d->isParam)
        return d->value.kind == ParamValue::Bool ? d->value.boolean : AsInt64() != 0;
    const ColumnReader column(d);
    if (column.IsNull())
        return false;
    if (d->type == SQL_BOOLEAN)
        return column.Get<unsigned char>() != 0;
    // Tests the stored number before its scale is applied: 0.50 at scale -2 is stored as 50 and
    // counts as true.
    if (IsIntegerType(d->type))
        return column.RawInteger() != 0;
    RaiseConversion(d->name);
}

QByteArray TIBXSQLVAR::AsBytes() const
{
    if (d->isParam)
        return (d->value.kind == ParamValue::Text || d->value.kind == ParamValue::Bytes) ? d->value.bytes
                                                                                         : AsString().toLatin1();
    const ColumnReader column(d);
    if (column.IsNull())
        return QByteArray();
    // Text and blobs are returned as the bytes the engine sent; the remaining types give the bytes
    // of their text form, so the number 5 gives "5".
    if (IsTextType(d->type) || d->type == SQL_BLOB)
        return column.Bytes();
    return AsString().toLatin1();
}

QVariant TIBXSQLVAR::AsVariant() const
{
    if (d->isParam) {
        const ParamValue& value = d->value;
        switch (value.kind) {
        case ParamValue::Null: return VarNull();
        case ParamValue::Int:
            // AsInt64 and AsDouble read parameters through this method, so the choice of type here
            // decides their branch: a scaled integer arrives there as a double.
            return value.scale == 0 ? QVariant(value.integer) : QVariant(ScaledToDouble(value.integer, value.scale));
        case ParamValue::Float: return value.real;
        case ParamValue::Text: return QString::fromLatin1(value.bytes);
        case ParamValue::Bytes: return value.bytes;
        case ParamValue::Date: return value.date;
        case ParamValue::Time: return value.time;
        case ParamValue::TimeStamp: return QDateTime(value.date, value.time);
        case ParamValue::Bool: return value.boolean;
        }
        return VarNull();
    }
    const ColumnReader column(d);
    if (column.IsNull())
        return VarNull();
    switch (d->type) {
    case SQL_SHORT:
    case SQL_LONG:
        // Unscaled columns stay whole, int for 16 and 32 bits and qint64 for 64. A scaled one
        // becomes a double: 1250 at scale -2 gives 12.5.
        if (d->scale == 0)
            return static_cast<int>(column.RawInteger());
        return AsDouble();
    case SQL_INT64:
        if (d->scale == 0)
            return column.RawInteger();
        return AsDouble();
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return AsDouble();
    case SQL_TEXT:
    case SQL_VARYING: return AsString();
    case SQL_TYPE_DATE: return AsDate();
    case SQL_TYPE_TIME: return AsTime();
    case SQL_TIMESTAMP: return AsDateTime();
    case SQL_BLOB:
        // Sub type 1 is a text blob and becomes a QString; the others stay bytes.
        if (d->subType == 1)
            return QString::fromLatin1(column.Bytes());
        return column.Bytes();
    case SQL_BOOLEAN: return column.Get<unsigned char>() != 0;
    default: return VarNull();
    }
}

std::string_view TIBXSQLVAR::RawText() const
{
    // The result is a view into the row buffer, without a copy, and holds until the next fetch,
    // execution or Unprepare. It is empty for a Null, for a parameter and for a column that is not
    // text, so emptiness alone does not prove an empty text.
    if (d->isParam || !IsTextType(d->type))
        return {};
    const ColumnReader column(d);
    if (column.IsNull())
        return {};
    const char* data = reinterpret_cast<const char*>(column.data);
    if (d->type == SQL_TEXT)
        return {data, d->length};
    return {data + 2, column.Get<quint16>()};
}

namespace {

// Clears a parameter to Null, then gives it `kind`; the caller stores the value of that kind.
ParamValue& WritableValue(TIBXSQLVAR::Impl* d, ParamValue::Kind kind = ParamValue::Null)
{
    if (!d->isParam)
        throw EIBClientError(QStringLiteral("A coluna %1 é somente leitura").arg(d->name));
    // The whole struct is reset, so that the scale or bytes of the former value do not stay behind
    // when the kind changes.
    d->value = ParamValue();
    d->value.kind = kind;
    return d->value;
}

}  // namespace

void TIBXSQLVAR::SetAsInteger(int value) { SetAsInt64(value); }

void TIBXSQLVAR::SetAsInt64(qint64 value) { WritableValue(d, ParamValue::Int).integer = value; }

// The engine would store a NaN or an infinity in a NUMERIC column as a huge negative number.
void TIBXSQLVAR::SetAsDouble(double value)
{
    if (!std::isfinite(value))
        throw EIBClientError(QStringLiteral("Valor numérico inválido para %1: o número não é finito").arg(d->name));
    WritableValue(d, ParamValue::Float).real = value;
}

void TIBXSQLVAR::SetAsString(const QString& value)
{
    // The text goes over the last one's bytes: a parameter given a new text per look-up keeps its buffer.
    QByteArray bytes = std::move(d->value.bytes);
    // The reset in this call would throw the old buffer away, which is why it is moved out before.
    // An empty string is stored as a text of length 0, not as Null, and characters beyond Latin-1
    // become "?".
    ParamValue& v = WritableValue(d, ParamValue::Text);
    ib::ToLatin1(value, bytes);
    v.bytes = std::move(bytes);
}

// An invalid date or time is stored as Null.
void TIBXSQLVAR::SetAsDate(const QDate& value)
{
    WritableValue(d, value.isValid() ? ParamValue::Date : ParamValue::Null).date = value;
}

void TIBXSQLVAR::SetAsTime(const QTime& value)
{
    WritableValue(d, value.isValid() ? ParamValue::Time : ParamValue::Null).time = value;
}

void TIBXSQLVAR::SetAsDateTime(const QDateTime& value)
{
    ParamValue& v = WritableValue(d, value.isValid() ? ParamValue::TimeStamp : ParamValue::Null);
    if (v.kind != ParamValue::Null) {
        v.date = value.date();
        v.time = value.time();
    }
}

void TIBXSQLVAR::SetAsBoolean(bool value) { WritableValue(d, ParamValue::Bool).boolean = value; }

void TIBXSQLVAR::SetAsBytes(const QByteArray& value) { WritableValue(d, ParamValue::Bytes).bytes = value; }

void TIBXSQLVAR::SetAsVariant(const QVariant& value)
{
    // A clear variant becomes Null before the type is looked at, so it does not fall to the
    // default branch and end as an empty text.
    if (VarIsClear(value)) {
        WritableValue(d);
        return;
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool: SetAsBoolean(value.toBool()); break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: SetAsInt64(value.toLongLong()); break;
    case QMetaType::Double:
    case QMetaType::Float: SetAsDouble(value.toDouble()); break;
    case QMetaType::QByteArray: SetAsBytes(value.toByteArray()); break;
    case QMetaType::QDate: SetAsDate(value.toDate()); break;
    case QMetaType::QTime: SetAsTime(value.toTime()); break;
    case QMetaType::QDateTime: SetAsDateTime(value.toDateTime()); break;
    // Types without a setter of their own are sent as text, and the engine converts it to the
    // parameter's type.
    default: SetAsString(value.toString()); break;
    }
}

// ----------------------------------------------------------------------------------------------
// TIBXSQLDA

void TIBXSQLDA::ThrowIndex(int index)
{
    throw EIBClientError(QStringLiteral("Índice de coluna fora dos limites: %1").arg(index));
}

TIBXSQLVAR* TIBXSQLDA::ByName(const QString& name)
{
    if (!vars)
        return nullptr;
    // Goes through the list in order and ignores case, so among columns of the same name the first
    // one is found. The pointer refers to an element of the vector and ends with Unprepare.
    for (TIBXSQLVAR& var : *vars) {
        if (var.Name().compare(name, Qt::CaseInsensitive) == 0)
            return &var;
    }
    return nullptr;
}

TIBXSQLVAR& TIBXSQLDA::ByNameRequired(const QString& name)
{
    TIBXSQLVAR* var = ByName(name);
    if (!var)
        throw EIBClientError(QStringLiteral("Campo ou parâmetro não encontrado: %1").arg(name));
    return *var;
}

QStringList TIBXSQLDA::Names() const
{
    QStringList names;
    if (vars) {
        for (const TIBXSQLVAR& var : *vars)
            names << var.Name();
    }
    return names;
}

// ----------------------------------------------------------------------------------------------
// TIBSQL

struct TIBSQL::Impl : TIBSQLState {
    TIBXSQLDA paramArea, fieldArea;
};

TIBSQL::TIBSQL(TIBDatabase* database, TIBTransaction* transaction) : d(std::make_unique<Impl>())
{
    d->database = database;
    d->transaction = transaction;
    // The areas point at vectors that live inside Impl, whose address does not change; clearing
    // and filling the vectors again does not require a new Bind.
    TIBVarAccess::Bind(d->paramArea, &d->params);
    TIBVarAccess::Bind(d->fieldArea, &d->fields);
}

TIBSQL::~TIBSQL()
{
    try {
        Unprepare();
    } catch (const std::exception&) {
        // Handles of a lost connection are released by Unprepare before it reports.
    }
}

TIBDatabase* TIBSQL::Database() const { return d->Database(); }

void TIBSQL::SetDatabase(TIBDatabase* database)
{
    if (database == d->database)
        return;
    // Runs while the old pointer is still set, since the handle belongs to that connection and the
    // parameters go with it.
    Unprepare();
    d->database = database;
}

TIBTransaction* TIBSQL::Transaction() const { return d->transaction; }

void TIBSQL::SetTransaction(TIBTransaction* transaction)
{
    if (transaction == d->transaction)
        return;
    // Closing the cursor is enough: a compiled statement belongs to the connection and not to a
    // transaction, so the handle and the parameter values stay.
    Close();
    d->transaction = transaction;
}

QString TIBSQL::SQL() const { return d->sql; }

void TIBSQL::SetSQL(const QString& sql)
{
    if (sql == d->sql)
        return;
    // Must come before the new text is stored, because Unprepare files the handle under d->sql.
    // With the old order reversed, a later object would get a handle compiled from another text.
    // Setting the same text again returns above and keeps handle, values and cursor.
    Unprepare();
    d->sql = sql;
}

namespace {

void ReleaseMeta(Firebird::IMessageMetadata*& meta)
{
    if (meta) {
        meta->release();
        meta = nullptr;
    }
}

TIBSQL::StatementType ToStatementType(unsigned type)
{
    using T = TIBSQL::StatementType;
    switch (type) {
    case isc_info_sql_stmt_select: return T::Select;
    case isc_info_sql_stmt_insert: return T::Insert;
    case isc_info_sql_stmt_update: return T::Update;
    case isc_info_sql_stmt_delete: return T::Delete;
    case isc_info_sql_stmt_ddl: return T::DDL;
    case isc_info_sql_stmt_exec_procedure: return T::ExecProcedure;
    case isc_info_sql_stmt_select_for_upd: return T::SelectForUpdate;
    case isc_info_sql_stmt_set_generator: return T::SetGenerator;
    default: return T::Other;
    }
}

std::unique_ptr<TIBXSQLVAR::Impl> Describe(TIBSQLState* owner, Firebird::IMessageMetadata* meta, unsigned index,
                                           ib::Status& status)
{
    auto var = std::make_unique<TIBXSQLVAR::Impl>();
    var->owner = owner;
    // The lowest bit of the type says that the item may be Null and is masked out, so 449 becomes
    // 448, SQL_VARYING. The rest of this file can then compare types directly.
    var->type = meta->getType(&status, index) & ~1u;
    var->subType = meta->getSubType(&status, index);
    var->scale = meta->getScale(&status, index);
    var->length = meta->getLength(&status, index);
    var->charset = meta->getCharSet(&status, index);
    var->nullable = meta->isNullable(&status, index);
    var->offset = meta->getOffset(&status, index);
    var->nullOffset = meta->getNullOffset(&status, index);
    var->name = QString::fromUtf8(meta->getAlias(&status, index));
    var->relation = QString::fromUtf8(meta->getRelation(&status, index));
    var->field = QString::fromUtf8(meta->getField(&status, index));
    status.Check();
    return var;
}

}  // namespace

void TIBSQL::Prepare()
{
    // Done before the handle is examined: reconnecting raises the generation, and that is what
    // marks the handle as out of date below. It throws while a transaction still has unfinished
    // writes.
    if (TIBDatabase* database = Database(); database && database->Lost())
        database->RestoreIfLost();
    if (d->statement) {
        // Equal numbers mean that the handle belongs to the present attachment. A handle prepared
        // under 1 while the database is at 2 is prepared again.
        if (!d->preparedOn || d->preparedGeneration == d->preparedOn->Generation())
            return;
        // Prepared on a connection that is gone: prepared again on the new one, with the values set.
        std::vector<std::pair<QString, ParamValue>> values;
        for (const auto& var : d->paramImpls)
            values.emplace_back(var->name, var->value);
        // This destroys the variables, so their values were copied under their names before.
        // References that a caller got earlier from ParamByName are no longer good after this.
        Unprepare();
        ib::Watched(Database(), [&] { PrepareStatement(); });
        // Values find their variables by name, which is enough because a name has one variable
        // however often it occurs.
        for (auto& [name, value] : values)
            for (const auto& var : d->paramImpls)
                if (var->name == name)
                    var->value = std::move(value);
        return;
    }
    ib::Watched(Database(), [&] { PrepareStatement(); });
}

void TIBSQL::PrepareStatement()
{
    if (d->sql.trimmed().isEmpty())
        throw EIBClientError(QStringLiteral("O comando SQL está vazio"));
    Firebird::IAttachment* attachment = d->Attachment();
    TIBDatabase* database = Database();
    ib::Status& status = d->status;
    ib::PreparedStatement prepared;
    if (!database->TakePrepared(d->sql, prepared)) {
        // Unlike executing, preparing works without an active transaction; null is then passed in
        // its place.
        Firebird::ITransaction* transaction =
            (d->transaction && d->transaction->InTransaction()) ? d->transaction->Handle() : nullptr;
        // Read before the compile starts, so when the number moves during the compile the
        // statement carries the older one.
        prepared.metadata = ib::MetadataGeneration();
        const QByteArray text = ib::ToLatin1(ib::ParseParams(d->sql, prepared.names));
        prepared.statement =
            attachment->prepare(&status, transaction, static_cast<unsigned>(text.size()), text.constData(),
                                static_cast<unsigned>(database->SQLDialect),
                                Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        status.Check();
        static std::atomic<quint64> preparations{0};
        // Numbers the compiles of the whole process from 1, and the atomic counter keeps them
        // distinct between threads. A handle taken from the cache keeps the number it got when it
        // was compiled.
        prepared.serial = ++preparations;
    }
    // From here on the state owns the handle, so the catch block below can leave the clean-up to
    // Unprepare.
    d->statement = prepared.statement;
    d->preparedSerial = prepared.serial;
    d->preparedMetadata = prepared.metadata;
    d->paramNames = std::move(prepared.names);
    d->preparedOn = database;
    d->preparedGeneration = database->Generation();
    d->preparedOn->AddSQLObject(this);

    try {
        // A handle from the cache brings its type, flags and metadata with it, which saves asking
        // for them again.
        if (prepared.inMeta) {
            d->rawType = prepared.type;
            d->hasCursor = prepared.hasCursor;
            d->inMeta = prepared.inMeta;
            d->outMeta = prepared.outMeta;
        } else {
            d->rawType = d->statement->getType(&status);
            d->hasCursor = (d->statement->getFlags(&status) & Firebird::IStatement::FLAG_HAS_CURSOR) != 0;
            status.Check();
            d->inMeta = d->statement->getInputMetadata(&status);
            status.Check();
            d->outMeta = d->statement->getOutputMetadata(&status);
            status.Check();
        }
        d->type = ToStatementType(d->rawType);
        const QStringList& names = d->paramNames;

        // Parameters: one variable per distinct name, in order of first appearance.
        const unsigned inCount = d->inMeta->getCount(&status);
        status.Check();
        // The engine counts each "?", ParseParams lists just the named ones. "A = ? and B = :X"
        // gives 2 against 1 and is refused, as the names could not be matched to their places.
        if (inCount != static_cast<unsigned>(names.size()))
            throw EIBClientError(QStringLiteral("Os parâmetros do comando não conferem com o texto SQL"));
        QHash<QString, int> paramIndex;
        for (unsigned i = 0; i < inCount; ++i) {
            const QString& name = names[static_cast<int>(i)];
            auto found = paramIndex.constFind(name);
            // A repeated name adds an occurrence and no variable; the variable keeps the type and
            // length of its first "?".
            if (found != paramIndex.constEnd()) {
                d->occurrences.push_back(*found);
                continue;
            }
            auto var = Describe(d.get(), d->inMeta, i, status);
            var->isParam = true;
            var->name = name;
            var->relation.clear();
            var->field.clear();
            const int index = static_cast<int>(d->paramImpls.size());
            paramIndex.insert(name, index);
            d->occurrences.push_back(index);
            // Takes the raw address before the next line moves the ownership into paramImpls;
            // after the move var is empty.
            d->params.push_back(TIBVarAccess::Make(var.get()));
            d->paramImpls.push_back(std::move(var));
        }

        const unsigned outCount = d->outMeta->getCount(&status);
        status.Check();
        for (unsigned i = 0; i < outCount; ++i) {
            auto var = Describe(d.get(), d->outMeta, i, status);
            // Names are looked up in upper case, and the first column of a name keeps it. A second
            // one with the same name can still be reached by its position.
            const QString key = var->name.toUpper();
            if (!d->fieldIndex.contains(key))
                d->fieldIndex.insert(key, static_cast<int>(i));
            d->fields.push_back(TIBVarAccess::Make(var.get()));
            d->fieldImpls.push_back(std::move(var));
        }
        d->outBuffer.assign(d->outMeta->getMessageLength(&status), 0);
        status.Check();
    } catch (...) {
        // Set before Unprepare, which reads it: a handle that could not be described must not be
        // kept for another object.
        d->notReusable = true;
        Unprepare();
        throw;
    }
}

bool TIBSQL::Prepared() const { return d->statement != nullptr; }
quint64 TIBSQL::PreparedSerial() const { return d->statement ? d->preparedSerial : 0; }

void TIBSQL::Unprepare()
{
    // Goes first, since the cursor depends on the statement, and a failed close sets notReusable,
    // which decides below what happens to the handle.
    Close();
    ReleaseMeta(d->wireMeta);
    d->wire.clear();
    // The handles go before the objects they point to.
    d->params.clear();
    d->fields.clear();
    d->paramImpls.clear();
    d->fieldImpls.clear();
    d->occurrences.clear();
    d->fieldIndex.clear();
    d->outBuffer.clear();
    d->eof = true;
    TIBDatabase* database = d->preparedOn;
    if (database)
        database->RemoveSQLObject(this);
    d->preparedOn = nullptr;
    if (d->statement) {
        // Moves the statement and its metadata into one value; the members are set to null right
        // after, so there is one owner and nothing is released twice.
        ib::PreparedStatement prepared{d->statement, d->inMeta, d->outMeta, std::move(d->paramNames),
                                       d->rawType, d->hasCursor, d->preparedSerial, d->preparedMetadata};
        d->statement = nullptr;
        d->inMeta = d->outMeta = nullptr;
        // The handle stays compiled for the next object with the same text while its connection stands.
        const bool reusable = database && database->Connected() && !database->Lost() &&
                              d->preparedGeneration == database->Generation() && !d->notReusable &&
                              d->type != StatementType::DDL;
        // Kept under its text for the next statement. One from an earlier or lost connection, one
        // that failed, or a DDL statement is freed here.
        if (reusable)
            database->KeepPrepared(d->sql, std::move(prepared));
        else
            ib::PreparedCache::Free(prepared);
    }
    d->paramNames.clear();
    // Reset after the decision above, so the next text starts without the failure of this one.
    d->notReusable = false;
    d->type = StatementType::Unknown;
    d->hasCursor = false;
}

TIBSQL::StatementType TIBSQL::SQLStatementType() const { return d->type; }

TIBXSQLDA& TIBSQL::Params()
{
    // Asking for parameters is enough to prepare the statement, so the SQL text and the connection
    // must be in place before the first ParamByName.
    Prepare();
    return d->paramArea;
}

TIBXSQLVAR& TIBSQL::ParamByName(const QString& name) { return Params().ByNameRequired(name); }

TIBXSQLDA& TIBSQL::Fields()
{
    Prepare();
    return d->fieldArea;
}

TIBXSQLVAR& TIBSQL::FieldByName(const QString& name)
{
    const int index = FieldIndex(name);
    if (index < 0)
        throw EIBClientError(QStringLiteral("Campo não encontrado: %1").arg(name));
    return d->fields[static_cast<size_t>(index)];
}

int TIBSQL::FieldIndex(const QString& name) const
{
    // Const for the caller, yet the index is filled by preparing. The search ignores case and
    // returns -1 for an unknown name.
    const_cast<TIBSQL*>(this)->Prepare();
    return d->fieldIndex.value(name.toUpper(), -1);
}

namespace {

// The shape in which a parameter's value travels; the engine converts it to the parameter's type.
WireField WireOf(const TIBXSQLVAR::Impl& var)
{
    WireField wire{var.type, var.subType, var.scale, var.length, var.charset};
    const ParamValue& value = var.value;
    // A Null keeps the declared shape, since just its flag matters. A blob parameter keeps it too,
    // because what travels in the message is the blob's id, whatever the value was.
    if (value.kind == ParamValue::Null || var.type == SQL_BLOB)
        return wire;
    // The value goes in its own type from here on, so the declared sub type, scale and character
    // set no longer apply unless a case sets them.
    wire.subType = 0;
    wire.scale = 0;
    wire.charset = 0;
    switch (value.kind) {
    case ParamValue::Int:
        // Integers travel in 64 bits even to a SMALLINT, so values of different size share one
        // layout.
        wire.type = SQL_INT64;
        wire.scale = value.scale;
        wire.length = sizeof(qint64);
        break;
    case ParamValue::Float:
        wire.type = SQL_DOUBLE;
        wire.length = sizeof(double);
        break;
    case ParamValue::Text:
    case ParamValue::Bytes: {
        wire.type = SQL_VARYING;
        // For a VARCHAR(10), texts of 3 and 7 bytes both travel with length 10 and share the
        // layout. The size wins when it is greater, which happens with trailing blanks that
        // CheckFits does not count. A text for another type takes its own length, at least 1, so
        // "123" and then "1234" make a new layout.
        const unsigned size = static_cast<unsigned>(value.bytes.size());
        // Keeping the declared length while the value fits lets the same shape serve many runs.
        wire.length = IsTextType(var.type) ? std::max(var.length, size) : std::max(size, 1u);
        if (IsTextType(var.type))
            wire.charset = var.charset;
        else
            wire.charset = value.kind == ParamValue::Text ? kCharsetLatin1 : kCharsetOctets;
        break;
    }
    case ParamValue::Date:
        wire.type = SQL_TYPE_DATE;
        wire.length = sizeof(ISC_DATE);
        break;
    case ParamValue::Time:
        wire.type = SQL_TYPE_TIME;
        wire.length = sizeof(ISC_TIME);
        break;
    case ParamValue::TimeStamp:
        wire.type = SQL_TIMESTAMP;
        wire.length = sizeof(ISC_TIMESTAMP);
        break;
    case ParamValue::Bool:
        wire.type = SQL_BOOLEAN;
        wire.length = 1;
        break;
    case ParamValue::Null: break;
    }
    return wire;
}

template <class T> void Put(unsigned char* data, const T& value) { std::memcpy(data, &value, sizeof(T)); }

}  // namespace

// Writes the parameters into the input message, rebuilding its layout when a value's shape changed.
static void BuildInput(TIBSQLState& s)
{
    const size_t count = s.occurrences.size();
    // Without parameters there is no message, and Execute passes null for both layout and buffer.
    if (count == 0)
        return;
    std::vector<WireField>& wire = s.nextWire;
    wire.resize(count);
    for (size_t i = 0; i < count; ++i)
        wire[i] = WireOf(*s.paramImpls[static_cast<size_t>(s.occurrences[i])]);

    ib::Status& status = s.status;
    // An INTEGER parameter set to Null and then to 5 changes from 32 to 64 bits, and the layout is
    // built again; 5 followed by 7 keeps it and just rewrites the buffer.
    if (!s.wireMeta || wire != s.wire) {
        ReleaseMeta(s.wireMeta);
        Firebird::IMetadataBuilder* builder = s.inMeta->getBuilder(&status);
        status.Check();
        for (size_t i = 0; i < count; ++i) {
            const unsigned index = static_cast<unsigned>(i);
            // The lowest bit marks the item as nullable, so the same layout has a null flag for
            // each value.
            builder->setType(&status, index, wire[i].type | 1u);
            builder->setSubType(&status, index, wire[i].subType);
            builder->setLength(&status, index, wire[i].length);
            builder->setCharSet(&status, index, wire[i].charset);
            builder->setScale(&status, index, wire[i].scale);
        }
        Firebird::IMessageMetadata* meta = status.Failed() ? nullptr : builder->getMetadata(&status);
        // Released before the check, which may throw and would otherwise leave the builder behind.
        builder->release();
        status.Check();
        s.wireMeta = meta;
        s.wire = wire;
        s.inBuffer.assign(meta->getMessageLength(&status), 0);
        // The places are kept, so a run with unchanged shapes writes the values without asking the
        // metadata again.
        s.wireOffsets.resize(count);
        s.wireNullOffsets.resize(count);
        for (size_t i = 0; i < count; ++i) {
            s.wireOffsets[i] = meta->getOffset(&status, static_cast<unsigned>(i));
            s.wireNullOffsets[i] = meta->getNullOffset(&status, static_cast<unsigned>(i));
        }
        if (status.Failed())
            ReleaseMeta(s.wireMeta);  // the next run builds the layout again
        status.Check();
    }

    unsigned char* buffer = s.inBuffer.data();
    for (size_t i = 0; i < count; ++i) {
        const TIBXSQLVAR::Impl& var = *s.paramImpls[static_cast<size_t>(s.occurrences[i])];
        const ParamValue& value = var.value;
        unsigned char* data = buffer + s.wireOffsets[i];
        // Written on each run, because the buffer still holds the last one's flags and values. For
        // a Null the old value bytes stay in place and the engine does not look at them.
        short* nullFlag = reinterpret_cast<short*>(buffer + s.wireNullOffsets[i]);
        *nullFlag = value.kind == ParamValue::Null ? -1 : 0;
        if (value.kind == ParamValue::Null)
            continue;
        // The content is sent to the server now and the message gets the id. A number or date is
        // stored as its text, so 5 becomes "5". A name used twice writes two blobs, one per "?".
        if (wire[i].type == SQL_BLOB) {
            const QByteArray bytes = (value.kind == ParamValue::Text || value.kind == ParamValue::Bytes)
                ? value.bytes
                : ib::ToLatin1(TIBVarAccess::Make(const_cast<TIBXSQLVAR::Impl*>(&var)).AsString());
            Put(data, s.WriteBlob(bytes));
            continue;
        }
        switch (value.kind) {
        case ParamValue::Int: Put(data, value.integer); break;
        case ParamValue::Float: Put(data, value.real); break;
        case ParamValue::Text:
        case ParamValue::Bytes: {
            // A VARCHAR starts with its length in 16 bits. Execute runs CheckFits first, which
            // refuses more than 65533 bytes, so the cast does not cut the length.
            const quint16 size = static_cast<quint16>(value.bytes.size());
            Put(data, size);
            std::memcpy(data + 2, value.bytes.constData(), size);
            break;
        }
        case ParamValue::Date: Put(data, EncodeDate(value.date)); break;
        case ParamValue::Time: Put(data, EncodeTime(value.time)); break;
        case ParamValue::TimeStamp: {
            ISC_TIMESTAMP stamp;
            stamp.timestamp_date = EncodeDate(value.date);
            stamp.timestamp_time = EncodeTime(value.time);
            Put(data, stamp);
            break;
        }
        case ParamValue::Bool: Put(data, static_cast<unsigned char>(value.boolean ? 1 : 0)); break;
        case ParamValue::Null: break;
        }
    }
}

namespace {

unsigned BytesPerCharacter(unsigned charset)
{
    switch (charset) {
    case 3: return 3;  // UNICODE_FSS
    case 4: return 4;  // UTF8
    default: return 1;
    }
}

// The engine would refuse the value with its own English text, or a NUMERIC column keep a wrapped
// number: the value is checked against the parameter's type before anything runs.
void CheckFits(const TIBXSQLVAR::Impl& var)
{
    const ParamValue& value = var.value;
    if (value.kind == ParamValue::Text || value.kind == ParamValue::Bytes) {
        // Beyond what the message can carry, whatever the type (a blob takes any length).
        if (value.bytes.size() > 65533 && var.type != SQL_BLOB)
            throw EIBClientError(QStringLiteral("Valor longo demais para o parâmetro %1").arg(var.name));
        // A text meant for a number or a date is not judged here; converting it is left to the
        // engine.
        if (!IsTextType(var.type))
            return;
        // Blanks at the end are dropped by the engine without complaint.
        qsizetype size = value.bytes.size();
        // "AB   " counts as 2, so it fits a VARCHAR(2). Leading and inner blanks do count.
        while (size > 0 && value.bytes[size - 1] == ' ')
            --size;
        // The declared length is in bytes, the value has one byte per character: a VARCHAR(10) in
        // UTF8 has length 40, and 40 / 4 gives the 10 characters to compare with and to show in
        // the message.
        const qsizetype maximum = var.length / BytesPerCharacter(var.charset);
        if (size > maximum)
            throw EIBValueOutOfRange(QStringLiteral("O valor informado para %1 é longo demais: cabem no máximo %2 caracteres.")
                                         .arg(var.name)
                                         .arg(maximum));
        return;
    }
    if (value.kind != ParamValue::Int && value.kind != ParamValue::Float)
        return;
    long double limit = 0;
    switch (var.type) {
    case SQL_SHORT: limit = 32767.0L; break;
    case SQL_LONG: limit = 2147483647.0L; break;
    case SQL_INT64: limit = 9223372036854775807.0L; break;
    // Floating-point, text and other parameters have no whole-number limit to pass.
    default: return;
    }
    // Brings both kinds to the plain number first, so 1250 at scale -2 and the double 12.5 are
    // judged alike.
    const long double number = value.kind == ParamValue::Int ? ScaledBy(static_cast<long double>(value.integer), value.scale)
                                                             : static_cast<long double>(value.real);
    // The column keeps the number scaled to its decimals, rounded to the last one; the negative
    // side holds one unit more.
    const long double scaled = ScaledBy(number, -var.scale);
    // For SQL_SHORT at scale -2, 327.67 becomes 32767 and fits, 327.68 becomes 32768 and is
    // refused above 32767.5, and -327.68 becomes -32768, which still lies above -32768.5 and fits.
    // The halves leave room for the rounding.
    if (scaled >= limit + 0.5L || scaled <= -limit - 1.5L)
        throw EIBValueOutOfRange(QStringLiteral("O valor informado para %1 é grande demais para ser gravado.").arg(var.name));
}

}  // namespace

void TIBSQL::ExecQuery()
{
    // A connection found broken when the statement starts, with no work of the transaction to
    // lose, is connected again and the statement runs there: the clerk does not meet a break that
    // happened while the station stood idle.
    const bool semTrabalho = !d->transaction || !d->transaction->Written();
    try {
        Execute();
    } catch (const EIBError& error) {
        TIBDatabase* database = Database();
        // The run is repeated just when the transaction had written nothing before it, the error
        // is a broken connection and the database has noted it; without that note Prepare would
        // not connect again.
        if (!semTrabalho || !error.IsConnectionLost() || !database || !database->Lost())
            throw;
        // Execute prepares first, and that connects again, restarts the active transactions and
        // restores the parameter values. There is one repeat: a second failure goes to the caller.
        Close();
        Execute();
    }
}

void TIBSQL::Execute()
{
    Prepare();
    Close();
    // Asked for after Prepare, because a reconnect in there starts the transaction anew with
    // another handle.
    Firebird::ITransaction* transaction = d->ActiveTransaction();
    // The values are checked together before BuildInput, which may already write blobs to the
    // server.
    for (const auto& var : d->paramImpls)
        CheckFits(*var);
    // Watched because writing a blob talks to the server, and a break found there must be noted
    // like one in the statement itself.
    ib::Watched(Database(), [&] { BuildInput(*d); });
    Firebird::IMessageMetadata* inMeta = d->occurrences.empty() ? nullptr : d->wireMeta;
    void* inBuffer = d->occurrences.empty() ? nullptr : d->inBuffer.data();
    const bool hasOutput = !d->fields.empty();

    ib::Status& status = d->status;
    d->rowsAffected = 0;
    if (d->type == StatementType::DDL)
        Database()->FreeKeptPrepared();
    // A statement that writes or locks leaves work the transaction must end.
    const bool escreve = d->type != StatementType::Select && d->transaction;
    // Statements with a cursor deliver rows through Next and return inside this branch; the others
    // run once and put their single output row, when they have one, straight into outBuffer.
    if (d->hasCursor) {
        Firebird::IResultSet* cursor = d->statement->openCursor(&status, transaction, inMeta, inBuffer, d->outMeta, 0);
        ib::Watched(Database(), [&] { status.Check(); });
        if (escreve)
            d->transaction->MarkWritten();
        d->cursor = cursor;
        d->cursorOn = d->transaction;
        // Registered with the transaction while the cursor is open; Close takes it out again.
        d->cursorOn->AddSQLObject(this);
        d->bof = true;
        // Must be false before Next, which otherwise returns without fetching. The first row is
        // read at once, so Eof() tells right after the run whether there are rows. Next clears
        // bof, so it is set again afterwards.
        d->eof = false;
        Next();
        d->bof = true;
        return;
    }
    d->statement->execute(&status, transaction, inMeta, inBuffer, hasOutput ? d->outMeta : nullptr,
                          hasOutput ? d->outBuffer.data() : nullptr);
    ib::Watched(Database(), [&] { status.Check(); });
    if (escreve)
        d->transaction->MarkWritten();
    if (d->type == StatementType::DDL)
        d->transaction->MarkMetadataChanged();
    // The statement has already run, so a failure to read the count does not count as its failure:
    // the number becomes 0 and the status is cleared.
    const ISC_UINT64 affected = d->statement->getAffectedRecords(&status);
    d->rowsAffected = status.Failed() ? 0 : static_cast<int>(affected);
    status.Clear();
    // An executable procedure's outputs stay readable as the one current row.
    d->eof = !hasOutput;
    d->bof = true;
}

bool TIBSQL::Next()
{
    // Past the last row, or without a cursor, this returns false and does not call the engine
    // again.
    if (!d->cursor || d->eof)
        return false;
    ib::Status& status = d->status;
    const int result = d->cursor->fetchNext(&status, d->outBuffer.data());
    ib::Watched(Database(), [&] { status.Check(); });
    d->bof = false;
    // The end of the rows is a result and not an error; errors have been raised above. From here
    // on outBuffer no longer stands for a current row.
    if (result != Firebird::IStatus::RESULT_OK) {
        d->eof = true;
        return false;
    }
    return true;
}

bool TIBSQL::Eof() const { return d->eof; }
bool TIBSQL::Bof() const { return d->bof; }
bool TIBSQL::Open() const { return d->cursor != nullptr; }

void TIBSQL::Close()
{
    // Uses the transaction remembered when the cursor was opened; it is null when none was opened
    // or that transaction is gone.
    if (d->cursorOn)
        d->cursorOn->RemoveSQLObject(this);
    d->cursorOn = nullptr;
    if (d->cursor) {
        ib::Status& status = d->status;
        d->cursor->close(&status);
        // A close that succeeds releases the cursor, a failed one leaves that to us. The failure
        // is not raised, so Unprepare can go on; it just keeps the handle out of the cache.
        if (status.Failed()) {
            d->cursor->release();
            d->notReusable = true;
        }
        d->cursor = nullptr;
    }
    d->eof = true;
    d->bof = false;
}

int TIBSQL::RowsAffected() const { return d->rowsAffected; }

QString TIBSQL::Plan() const
{
    // Does not prepare, unlike Params and Fields: before the first Prepare the plan is empty.
    if (!d->statement)
        return QString();
    ib::Status& status = d->status;
    const char* plan = d->statement->getPlan(&status, false);
    status.Check();
    return plan ? QString::fromUtf8(plan).trimmed() : QString();
}

// ----------------------------------------------------------------------------------------------

namespace ib {

QString ParseParams(const QString& sql, QStringList& names)
{
    // Replaces the named parameters by "?" and lists the names in order, repeats included: "A =
    // :id and B = ':x'" becomes "A = ? and B = ':x'" with the one name ID, because the text inside
    // quotes is left alone.
    names.clear();
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
    // Plain text is copied a run at a time, up to the next quote, comment or parameter.
    qsizetype plain = 0;
    const auto copyPlain = [&](qsizetype upTo) {
        if (upTo > plain)
            out += QStringView(sql).mid(plain, upTo - plain);
    };
    const QChar* const text = sql.constData();
    for (qsizetype i = 0; i < n; ++i) {
        // Letters and everything else above ':' start nothing: quotes, comments and parameters
        // all start at or below it.
        if (text[i].unicode() > u':')
            continue;
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            // A literal or quoted identifier runs to its closing quote; doubled quotes stay inside.
            qsizetype j = i + 1;
            while (j < n) {
                // In 'D''agua' the two quotes in the middle are skipped as a pair, and the literal
                // ends at the last one.
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unclosed literal takes the rest of the text. The limit keeps i on the last
            // character, so the loop's own step ends it.
            i = std::min(j, n - 1);
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0)
                j = n - 1;
            i = j;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = j < 0 ? n - 1 : j + 1;
            continue;
        }
        // A colon followed by something else, such as a blank, is no parameter and stays in the
        // text.
        if (c == u':' && i + 1 < n && (isNameChar(sql[i + 1]) || sql[i + 1] == u'"')) {
            qsizetype j = i + 1;
            QString name;
            if (sql[j] == u'"') {
                const qsizetype close = sql.indexOf(u'"', j + 1);
                const qsizetype end = close < 0 ? n : close;
                // A quoted name keeps its case and may contain blanks; an unquoted one is turned
                // to upper case, so :nome and :NOME are the same parameter while :"nome" is
                // another.
                name = sql.mid(j + 1, end - j - 1);
                j = end + 1;
            } else {
                while (j < n && isNameChar(sql[j]))
                    ++j;
                name = sql.mid(i + 1, j - i - 1).toUpper();
            }
            names << name;
            // Copies what stands before the colon, from the end of the last parameter on. The next
            // run starts at j, and i goes one back because the loop adds one.
            copyPlain(i);
            out += u'?';
            plain = j;
            i = j - 1;
            continue;
        }
    }
    // Copies the tail. When the text ends in a parameter, plain is already at the end, or one past
    // it after an unclosed quoted name, and nothing is added.
    copyPlain(n);
    return out;
}

QByteArray ToLatin1(const QString& text)
{
    QByteArray bytes;
    ToLatin1(text, bytes);
    return bytes;
}

void ToLatin1(const QString& text, QByteArray& bytes)
{
    // One byte per UTF-16 unit, so the size is known beforehand and the caller's buffer can be
    // used again. Units from 256 up become "?": the euro sign gives one, a character made of two
    // units gives two.
    bytes.resize(text.size());
    char* out = bytes.data();
    const QChar* in = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = in[i].unicode();
        out[i] = u < 256 ? static_cast<char>(u) : '?';
    }
}

QString FromLatin1(const char* data, int size) { return QString::fromLatin1(data, size); }

}  // namespace ib
