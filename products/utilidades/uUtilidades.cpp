#include "products/utilidades/uUtilidades.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/data/RecordStore.h"
#include "platform/rtl/PaddedNumber.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"

namespace {

// Text that is not a number counts as 0.
long double NumberOf(const QVariant& value)
{
    if (VarIsClear(value))
        return 0;
    if (value.typeId() == QMetaType::QString) {
        double number = 0;
        if (TryStrToFloat(value.toString(), number))
            return number;
        bool ok = false;
        number = value.toString().toDouble(&ok);
        return ok ? number : 0;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : 0;
}

// FormatFloat with eighteen zeros: a whole value is its digits padded on the left (written here
// without reading the picture); any other goes there.
void AppendEighteenDigits(double value, QString& text)
{
    if (!(std::fabs(value) < 9007199254740992.0 && value == std::trunc(value))) {
        text += FormatFloat(QStringLiteral("000000000000000000"), value);
        return;
    }
    if (value < 0)
        text += u'-';
    AppendPaddedNumber(text, static_cast<qint64>(std::fabs(value)), 18);
}

// FormatDateTime's "yyyymmddhhnnss" (an invalid moment is the run time's day zero), written here
// for the years of four digits.
void AppendStamp(const QDateTime& moment, QString& text)
{
    const QDate date = moment.isValid() ? moment.date() : QDate(1899, 12, 30);
    const QTime time = moment.isValid() ? moment.time() : QTime(0, 0);
    if (date.year() < 0 || date.year() > 9999) {
        text += FormatDateTime(QStringLiteral("yyyymmddhhnnss"), moment);
        return;
    }
    AppendPaddedNumber(text, date.year(), 4);
    AppendPaddedNumber(text, date.month(), 2);
    AppendPaddedNumber(text, date.day(), 2);
    AppendPaddedNumber(text, time.hour(), 2);
    AppendPaddedNumber(text, time.minute(), 2);
    AppendPaddedNumber(text, time.second(), 2);
}

// Whether every wall time of the day exists in the local zone: no clock change falls between noon
// of the day before and noon of the day after. Asked once per day and zone setting (TZ, which the
// run time's local-time routines also follow): the rows of a save mostly share their day.
bool DiaSemMudancaDeHora(qint64 julianDay)
{
    struct Lembrado {
        qint64 day = std::numeric_limits<qint64>::min();
        bool temZona = false;
        std::string zona;
        bool semMudanca = false;
    };
    thread_local Lembrado lembrado;
    const char* zona = std::getenv("TZ");
    if (lembrado.day == julianDay && lembrado.temZona == (zona != nullptr) && (!zona || lembrado.zona == zona))
        return lembrado.semMudanca;
    const QDate dia = QDate::fromJulianDay(julianDay);
    const QDateTime antes(dia.addDays(-1), QTime(12, 0));
    const QDateTime depois(dia.addDays(1), QTime(12, 0));
    lembrado.day = julianDay;
    lembrado.temZona = zona != nullptr;
    lembrado.zona = zona ? zona : "";
    lembrado.semMudanca = antes.isValid() && depois.isValid() && antes.offsetFromUtc() == depois.offsetFromUtc();
    return lembrado.semMudanca;
}

// A kept time stamp as AppendStamp writes it, read from its day and time without placing it in
// the local zone; false (nothing written) where the zone could move it (a wall time skipped by a
// clock change reads as the zone places it) or the year has not four digits.
bool AppendKeptStamp(qint64 stamp, QString& text)
{
    const qint64 julianDay = StampDay(stamp);
    const int ms = StampMsOfDay(stamp);
    if (ms < 0)
        return false;
    const QDate date = QDate::fromJulianDay(julianDay);
    if (!date.isValid() || date.year() < 1 || date.year() > 9999 || !DiaSemMudancaDeHora(julianDay))
        return false;
    AppendPaddedNumber(text, date.year(), 4);
    AppendPaddedNumber(text, date.month(), 2);
    AppendPaddedNumber(text, date.day(), 2);
    AppendPaddedNumber(text, ms / 3600000, 2);
    AppendPaddedNumber(text, ms / 60000 % 60, 2);
    AppendPaddedNumber(text, ms / 1000 % 60, 2);
    return true;
}

// The text of a value kept as a text or a number in a data set's store, when the field's type
// reads it so; false (nothing written) for the others.
bool AppendKept(const TField& field, const TRecordStore& store, int row, QString& text)
{
    const int col = field.Index();
    const bool isNull = store.IsNull(row, col);
    switch (field.DataType) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftMemo: {
        if (store.Kind(col) != TStoreKind::Text)
            return false;
        const std::string_view bytes = store.TextBytes(row, col);
        bool ascii = true;
        for (const char c : bytes)
            ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (ascii)
            text.append(QLatin1String(bytes.data(), static_cast<qsizetype>(bytes.size())));
        else
            text.append(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
        return true;
    }
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        if (store.Kind(col) != TStoreKind::Int)
            return false;
        AppendEighteenDigits(isNull ? 0.0 : static_cast<double>(store.Int(row, col)), text);
        return true;
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        if (store.Kind(col) != TStoreKind::Real)
            return false;
        AppendEighteenDigits(
            static_cast<double>((isNull ? 0.0L : static_cast<long double>(store.Real(row, col))) * 10000.0L), text);
        return true;
    case TFieldType::ftDateTime:
        if (store.Kind(col) != TStoreKind::DateTime || isNull)
            return false;
        return AppendKeptStamp(store.Int(row, col), text);
    default: return false;
    }
}

bool AppendValue(TFieldType type, const QVariant& value, QString& text)
{
    switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftMemo:
        if (!VarIsClear(value))
            text += value.toString();
        return true;
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        AppendEighteenDigits(static_cast<double>(static_cast<qint64>(NumberOf(value))), text);
        return true;
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime: {
        // A date-time value is written as kept; the others as the run time's day zero and midnight
        // make them.
        QDateTime moment;
        if (VarIsClear(value))
            moment = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
        else if (value.typeId() == QMetaType::QDate)
            moment = QDateTime(value.toDate(), QTime(0, 0));
        else if (value.typeId() == QMetaType::QTime)
            moment = QDateTime(QDate(1899, 12, 30), value.toTime());
        else
            moment = value.toDateTime();
        AppendStamp(moment, text);
        return true;
    }
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        AppendEighteenDigits(static_cast<double>(NumberOf(value) * 10000.0L), text);
        return true;
    default: return false;
    }
}

}  // namespace

bool TUtilidades::AppendFieldValueAsText(const TField& field, QString& text)
{
    // While a change is written the value is read where it is kept: a digest reads several
    // columns of every row it writes.
    const TDataSet* dataSet = field.DataSet();
    const int row = dataSet ? dataSet->ChangeValueRow(field) : -1;
    if (row >= 0) {
        if (AppendKept(field, dataSet->Store(), row, text))
            return true;
        return AppendValue(field.DataType, dataSet->Store().Get(row, field.Index()), text);
    }
    QVariant value = field.NewValue();
    if (VarIsEmpty(value))
        value = field.OldValue();
    if (VarIsEmpty(value))
        value = field.Value();
    return AppendValue(field.DataType, value, text);
}

bool TUtilidades::FieldValueAsText(const TField& field, QString& text)
{
    // The caller's buffer is kept: a digest may write one column after another into it.
    text.resize(0);
    return AppendFieldValueAsText(field, text);
}

bool TUtilidades::AppendValueAsText(TFieldType type, const QVariant& value, QString& text)
{
    return AppendValue(type, value, text);
}
