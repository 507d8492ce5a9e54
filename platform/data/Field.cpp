/*
 * Turns a data set's record values into typed results and text, and text back into values. A field
 * keeps no value of its own: Value and SetValue go through the owning data set, and the As methods
 * convert what Value gives. For speed some reads, and the writing of calculated texts, go straight
 * to the record store when KeptRow or the calculating state shows which row applies. Grids and
 * editors use DisplayText, Text and SetText, where a handler set on the field comes before its
 * masks and formats.
 */
#include "platform/data/Field.h"

#include <cmath>
#include <limits>

#include "platform/data/DataSet.h"
#include "platform/data/MaskText.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"

// A field that is not plain data, such as a calculated one, starts with no provider flags.
TField::TField(TDataSet* dataSet, const QString& fieldName, TFieldType dataType, int size, TFieldKind kind)
    : FieldName(fieldName), DataType(dataType), Size(size), FieldKind(kind), dataSet_(dataSet)
{
    if (kind != TFieldKind::fkData)
        ProviderFlags = 0;
}

QVariant TField::VarNullValue()
{
    return VarNull();
}

// A width set on the field wins. Otherwise it follows the type, in characters: a string of Size 40
// gives 40, one without a size gives 20.
int TField::GetDisplayWidth() const
{
    if (DisplayWidth > 0)
        return DisplayWidth;
    switch (DataType) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar: return Size > 0 ? Size : 20;
    case TFieldType::ftDate: return 10;
    case TFieldType::ftDateTime: return 18;
    case TFieldType::ftBoolean: return 5;
    default: return 10;
    }
}

bool TField::IsNumeric() const
{
    switch (DataType) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD: return true;
    default: return false;
    }
}

// Brings a value to the type this field holds. A null stays null, and blank text becomes null for
// numbers, booleans, dates and times, while text fields keep it as text. Other text goes through
// the StrTo functions, so whatever they raise on bad input reaches the caller.
QVariant TField::Convert(const QVariant& value) const
{
    if (VarIsClear(value))
        return VarNull();
    bool isText = value.typeId() == QMetaType::QString;
    QString text = isText ? value.toString() : QString();
    switch (DataType) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftMemo:
        // These types take VarToStr because QVariant's own conversion would write dates in ISO
        // form.
        if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime
            || value.typeId() == QMetaType::Double)
            return VarToStr(value);
        return value.toString();
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint: {
        if (isText) {
            if (Trim(text).isEmpty())
                return VarNull();
            qint64 n = DataType == TFieldType::ftLargeint ? StrToInt64(Trim(text)) : StrToInt(Trim(text));
            return DataType == TFieldType::ftLargeint ? QVariant(n) : QVariant(static_cast<int>(n));
        }
        // Rounded to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives
        // -3.
        if (value.typeId() == QMetaType::Double)
            return DataType == TFieldType::ftLargeint ? QVariant(static_cast<qint64>(std::llround(value.toDouble())))
                                                      : QVariant(static_cast<int>(std::lround(value.toDouble())));
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() ? 1 : 0;
        return DataType == TFieldType::ftLargeint ? QVariant(value.toLongLong()) : QVariant(value.toInt());
    }
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        if (isText)
            return Trim(text).isEmpty() ? VarNull() : QVariant(StrToFloat(Trim(text)));
        return value.toDouble();
    case TFieldType::ftBoolean:
        if (isText)
            return Trim(text).isEmpty() ? VarNull() : QVariant(StrToBool(Trim(text)));
        return value.toBool();
    case TFieldType::ftDate:
        if (isText)
            return Trim(text).isEmpty() ? VarNull() : QVariant(StrToDate(Trim(text)));
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().date();
        return value.toDate();
    case TFieldType::ftTime:
        // A time typed alone is given a date so that the date-time parser accepts it: "08:30" is
        // read as "30/12/1899 08:30" and the date is then dropped.
        if (isText)
            return Trim(text).isEmpty() ? VarNull() : QVariant(StrToDateTime(QStringLiteral("30/12/1899 ") + Trim(text)).time());
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().time();
        return value.toTime();
    case TFieldType::ftDateTime:
        if (isText)
            return Trim(text).isEmpty() ? VarNull() : QVariant(StrToDateTime(Trim(text)));
        // A date alone becomes midnight of that day.
        if (value.typeId() == QMetaType::QDate)
            return QDateTime(value.toDate(), QTime(0, 0));
        return value.toDateTime();
    case TFieldType::ftBlob:
        return value.typeId() == QMetaType::QByteArray ? value : QVariant(value.toString().toUtf8());
    default:
        return value;
    }
}

QVariant TField::Value() const
{
    return dataSet_->GetFieldValue(*this);
}

void TField::SetValue(const QVariant& value)
{
    dataSet_->SetFieldValue(*this, value);
}

// The store row this field can be read from directly, or -1 when the caller must go through Value.
// The calculating test comes before the state test, so a calculation run during an edit still
// reads the row being calculated.
int TField::KeptRow() const
{
    const TDataSet& d = *dataSet_;
    if (index_ < 0 || index_ >= d.store_.ColumnCount())
        return -1;
    if (d.calculating_)
        return d.calcRow_;
    if (d.state_ == TDataSetState::dsEdit || d.state_ == TDataSetState::dsInsert)
        return -1;  // the edit buffer may stand in for the row
    return d.ReadRow();
}

// Both the declared type and the store's column kind must be text before its bytes may be read or
// written as such.
bool TField::TextKept() const
{
    switch (DataType) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftMemo: return dataSet_->store_.Kind(index_) == TStoreKind::Text;
    default: return false;
    }
}

// Asks the store directly so that no QVariant is built for a null test; a column kept as kind None
// has nothing there to ask, and goes through Value.
bool TField::IsNull() const
{
    if (const int row = KeptRow(); row >= 0 && dataSet_->store_.Kind(index_) != TStoreKind::None)
        return dataSet_->store_.IsNull(row, index_);
    return VarIsClear(Value());
}

// KeptRow is tested before TextKept because it answers -1 for a field without a store column. A
// null gives an empty string. Numbers, dates and times come through FormatValue(false), so the
// field's formats shape this text too, whereas the edit mask of a string field does not.
QString TField::AsString() const
{
    // A text read in browse or while calculating comes from its kept bytes, without a QVariant.
    if (const int row = KeptRow(); row >= 0 && TextKept())
        return dataSet_->store_.Text(row, index_);
    QVariant v = Value();
    if (VarIsClear(v))
        return QString();
    switch (DataType) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftMemo: return v.toString();
    case TFieldType::ftBlob: return QString::fromLatin1(v.toByteArray());
    case TFieldType::ftBoolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return FormatValue(false);
    }
}

void TField::SetAsString(const QString& value)
{
    // A calculated text goes into its row's kept bytes as the general path would put it.
    if (dataSet_->calculating_ && dataSet_->calcRow_ >= 0 && TextKept()) {
        // A short plain-ASCII text (most calculated ones: a type's name, a country) is its own
        // UTF-8: copied as it is, without building a byte array for every row.
        char ascii[128];
        const qsizetype size = value.size();
        // A longer text skips the stack buffer and takes the byte array below.
        if (size <= qsizetype(sizeof ascii)) {
            const QChar* text = value.constData();
            qsizetype i = 0;
            for (; i < size && text[i].unicode() < 0x80; ++i)
                ascii[i] = static_cast<char>(text[i].unicode());
            // The copy counts only if no character stopped it: "São" stops at its second character
            // and is encoded below, where 3 characters become 4 bytes.
            if (i == size) {
                dataSet_->store_.SetUtf8(dataSet_->calcRow_, index_, ascii, static_cast<int>(size));
                return;
            }
        }
        // The length passed on is that of the encoded bytes, not of the characters.
        const QByteArray utf8 = value.toUtf8();
        dataSet_->store_.SetUtf8(dataSet_->calcRow_, index_, utf8.constData(), static_cast<int>(utf8.size()));
        return;
    }
    SetValue(value);
}

// Null reads as 0, so a caller that must tell the two apart asks IsNull.
int TField::AsInteger() const
{
    if (const int row = KeptRow(); row >= 0 && dataSet_->store_.Kind(index_) == TStoreKind::Int) {
        const TRecordStore& store = dataSet_->store_;
        if (store.IsNull(row, index_))
            return 0;
        const qint64 value = store.Int(row, index_);
        // A stored integer is 64 bits wide: 3000000000 is above the int limit of 2147483647 and is
        // left to the general path below.
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            return static_cast<int>(value);
    }
    QVariant v = Value();
    if (VarIsClear(v))
        return 0;
    if (v.typeId() == QMetaType::QString)
        return StrToInt(Trim(v.toString()));
    // Rounds as Convert does, so 2.5 reads as 3.
    if (v.typeId() == QMetaType::Double)
        return static_cast<int>(std::lround(v.toDouble()));
    return v.toInt();
}

// Reads through Value each time, with null as 0 and text parsed after trimming.
qint64 TField::AsLargeInt() const
{
    QVariant v = Value();
    if (VarIsClear(v))
        return 0;
    if (v.typeId() == QMetaType::QString)
        return StrToInt64(Trim(v.toString()));
    return v.toLongLong();
}

double TField::AsFloat() const
{
    QVariant v = Value();
    if (VarIsClear(v))
        return 0;
    if (v.typeId() == QMetaType::QString)
        return StrToFloat(Trim(v.toString()));
    return v.toDouble();
}

// Null gives midnight of 30/12/1899, a valid date, so test IsNull where an absent date matters. A
// time alone is put on that same day.
QDateTime TField::AsDateTime() const
{
    QVariant v = Value();
    if (VarIsClear(v))
        return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    switch (v.typeId()) {
    case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime: return QDateTime(QDate(1899, 12, 30), v.toTime());
    case QMetaType::QString: return StrToDateTime(v.toString());
    default: return v.toDateTime();
    }
}

bool TField::AsBoolean() const
{
    QVariant v = Value();
    if (VarIsClear(v))
        return false;
    if (v.typeId() == QMetaType::QString)
        return StrToBool(v.toString());
    return v.toBool();
}

// Bytes come back as they are, and any other type as the UTF-8 of its text; null gives an empty
// array.
QByteArray TField::AsBytes() const
{
    QVariant v = Value();
    if (VarIsClear(v))
        return QByteArray();
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
}

QVariant TField::OldValue() const
{
    return dataSet_->GetOldValue(*this);
}

QVariant TField::NewValue() const
{
    return dataSet_->GetNewValue(*this);
}

void TField::SetNewValue(const QVariant& value)
{
    dataSet_->SetNewFieldValue(*this, value);
}

// The text of the value when no handler supplies it; null is empty whatever the format. The
// display argument matters for numbers alone: dates and times use DisplayFormat in both cases.
QString TField::FormatValue(bool display) const
{
    QVariant v = Value();
    if (VarIsClear(v))
        return QString();
    switch (DataType) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
        return EditMask.isEmpty() ? v.toString() : TEditMask(EditMask).Format(v.toString());
    case TFieldType::ftMemo: return v.toString();
    case TFieldType::ftBlob: return QStringLiteral("(BLOB)");
    case TFieldType::ftBoolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD: {
        // Editing prefers EditFormat and falls back to DisplayFormat when that is empty; display
        // never looks at EditFormat.
        QString format = (display || EditFormat.isEmpty()) ? DisplayFormat : EditFormat;
        if (!format.isEmpty())
            return FormatFloat(format, v.toDouble());
        // Whole numbers avoid the double, which is exact only up to 2 to the 53rd:
        // 9007199254740993 would come out ending in 992.
        if (StoreKind() == TStoreKind::Int)
            return IntToStr(v.toLongLong());
        return FloatToStr(v.toDouble());
    }
    case TFieldType::ftDate:
        return DisplayFormat.isEmpty() ? DateToStr(v.toDate()) : FormatDateTime(DisplayFormat, v.toDate());
    case TFieldType::ftTime: {
        // The formatting calls here are given a date and time, so the time is put on a fixed day.
        QDateTime dt(QDate(1899, 12, 30), v.toTime());
        return DisplayFormat.isEmpty() ? TimeToStr(dt) : FormatDateTime(DisplayFormat, dt);
    }
    case TFieldType::ftDateTime:
        return DisplayFormat.isEmpty() ? DateTimeToStr(v.toDateTime()) : FormatDateTime(DisplayFormat, v.toDateTime());
    default: return v.toString();
    }
}

// The handler replaces the formatting entirely: text starts empty, and stays so if the handler
// leaves it alone. The cast is there because the handler takes a field it may change, while this
// method is const.
QString TField::DisplayText() const
{
    QString text;
    if (OnGetText) {
        OnGetText(const_cast<TField&>(*this), text, true);
        return text;
    }
    return FormatValue(true);
}

// The editing counterpart of DisplayText: the handler is passed false, which lets it give the text
// to type rather than the one to show.
QString TField::Text() const
{
    QString text;
    if (OnGetText) {
        OnGetText(const_cast<TField&>(*this), text, false);
        return text;
    }
    return FormatValue(false);
}

// The way in for typed text. A handler takes over completely and must store the value itself;
// nothing is set after it returns.
void TField::SetText(const QString& text)
{
    if (OnSetText) {
        OnSetText(*this, text);
        return;
    }
    // The mask is undone just for columns stored as text, since ToValue turns the masked text back
    // into the value to keep; other kinds get the text as typed.
    if (!EditMask.isEmpty() && StoreKind() == TStoreKind::Text) {
        SetValue(TEditMask(EditMask).ToValue(text));
        return;
    }
    SetValue(text);
}
