#include "platform/rtl/SysUtils.h"

#include "platform/rtl/Variants.h"

#include <QTime>

#include <limits>

const TFormatSettings& FormatSettings()
{
    static const TFormatSettings settings;
    return settings;
}

// ---- numbers -------------------------------------------------------------------------------

bool TryStrToFloat(const QString& text, double& value)
{
    // Sign, digits with the decimal comma, optional exponent; no thousands separators.
    const QString s = Trim(text);
    const QChar decimal = FormatSettings().DecimalSeparator;
    QString plain;
    int i = 0;
    const int n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        plain += s[i++];
    int digits = 0;
    while (i < n && s[i] >= u'0' && s[i] <= u'9') {
        plain += s[i++];
        ++digits;
    }
    if (i < n && s[i] == decimal) {
        plain += u'.';
        ++i;
        while (i < n && s[i] >= u'0' && s[i] <= u'9') {
            plain += s[i++];
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        plain += u'e';
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            plain += s[i++];
        int exponentDigits = 0;
        while (i < n && s[i] >= u'0' && s[i] <= u'9') {
            plain += s[i++];
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    bool ok = false;
    const double result = plain.toDouble(&ok);  // QString::toDouble reads the C form whatever the locale
    if (!ok)
        return false;
    value = result;
    return true;
}

double StrToFloat(const QString& text)
{
    double value = 0;
    if (!TryStrToFloat(text, value))
        throw EConvertError(QStringLiteral("'%1' não é um número válido").arg(text));
    return value;
}

double StrToFloatDef(const QString& text, double defaultValue)
{
    double value = 0;
    return TryStrToFloat(text, value) ? value : defaultValue;
}

QString IntToStr(qint64 value)
{
    return QString::number(value);
}

QString IntToHex(qint64 value, int digits)
{
    QString text = QString::number(static_cast<quint64>(value), 16).toUpper();
    while (text.size() < digits)
        text.prepend(u'0');
    return text;
}

namespace {

// Reads an integer the way the run time's Val does: leading blanks, a sign, then decimal digits or
// hexadecimal after "$", "0x" or "x". Hexadecimal may fill all `bits` and then reads as negative.
bool ReadInteger(const QString& text, int bits, qint64& value)
{
    int i = 0;
    const int n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    bool hex = false;
    if (i < n && text[i] == u'$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    } else if (i < n && (text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    }
    if (i >= n)
        return false;
    const quint64 signedMax = bits == 64 ? static_cast<quint64>(std::numeric_limits<qint64>::max())
                                         : static_cast<quint64>(std::numeric_limits<qint32>::max());
    const quint64 hexMax = bits == 64 ? std::numeric_limits<quint64>::max()
                                      : static_cast<quint64>(std::numeric_limits<quint32>::max());
    quint64 magnitude = 0;
    for (; i < n; ++i) {
        const int digit = hex ? QString("0123456789ABCDEF").indexOf(text[i].toUpper()) : text[i].digitValue();
        if (digit < 0 || digit > (hex ? 15 : 9))
            return false;
        const quint64 base = hex ? 16 : 10;
        const quint64 limit = hex ? hexMax : signedMax + (negative ? 1 : 0);
        if (magnitude > (limit - static_cast<quint64>(digit)) / base)
            return false;
        magnitude = magnitude * base + static_cast<quint64>(digit);
    }
    if (hex && bits == 32)
        magnitude = static_cast<quint64>(static_cast<qint64>(static_cast<qint32>(static_cast<quint32>(magnitude))));
    value = negative ? static_cast<qint64>(0 - magnitude) : static_cast<qint64>(magnitude);
    return true;
}

}  // namespace

bool TryStrToInt(const QString& text, int& value)
{
    qint64 v = 0;
    if (!ReadInteger(text, 32, v))
        return false;
    value = static_cast<int>(v);
    return true;
}

int StrToInt(const QString& text)
{
    int value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError(QStringLiteral("'%1' não é um número inteiro válido").arg(text));
    return value;
}

int StrToIntDef(const QString& text, int defaultValue)
{
    int value = 0;
    return TryStrToInt(text, value) ? value : defaultValue;
}

qint64 StrToInt64(const QString& text)
{
    qint64 value = 0;
    if (!ReadInteger(text, 64, value))
        throw EConvertError(QStringLiteral("'%1' não é um número inteiro válido").arg(text));
    return value;
}

qint64 StrToInt64Def(const QString& text, qint64 defaultValue)
{
    qint64 value = 0;
    return ReadInteger(text, 64, value) ? value : defaultValue;
}

// ---- booleans ------------------------------------------------------------------------------

bool TryStrToBool(const QString& text, bool& value)
{
    double number = 0;
    if (TryStrToFloat(text, number)) {
        value = number != 0;
        return true;
    }
    static const QStringList trueTexts = {QStringLiteral("True"), QStringLiteral("T"), QStringLiteral("Y"),
                                          QStringLiteral("Yes")};
    static const QStringList falseTexts = {QStringLiteral("False"), QStringLiteral("F"), QStringLiteral("N"),
                                           QStringLiteral("No")};
    if (trueTexts.contains(text, Qt::CaseInsensitive)) {
        value = true;
        return true;
    }
    if (falseTexts.contains(text, Qt::CaseInsensitive)) {
        value = false;
        return true;
    }
    return false;
}

bool StrToBool(const QString& text)
{
    bool value = false;
    if (!TryStrToBool(text, value))
        throw EConvertError(QStringLiteral("'%1' não é um valor lógico válido").arg(text));
    return value;
}

bool StrToBoolDef(const QString& text, bool defaultValue)
{
    bool value = false;
    return TryStrToBool(text, value) ? value : defaultValue;
}

QString BoolToStr(bool value, bool useBoolStrs)
{
    if (useBoolStrs)
        return value ? QStringLiteral("True") : QStringLiteral("False");
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

// ---- strings -------------------------------------------------------------------------------

QString Trim(const QString& s)
{
    int first = 0;
    int last = s.size() - 1;
    while (first <= last && s[first] <= u' ')
        ++first;
    while (last >= first && s[last] <= u' ')
        --last;
    return s.mid(first, last - first + 1);
}

QString TrimLeft(const QString& s)
{
    int first = 0;
    while (first < s.size() && s[first] <= u' ')
        ++first;
    return s.mid(first);
}

QString TrimRight(const QString& s)
{
    int last = s.size() - 1;
    while (last >= 0 && s[last] <= u' ')
        --last;
    return s.left(last + 1);
}

QString QuotedStr(const QString& s)
{
    QString doubled = s;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

// ---- variants ------------------------------------------------------------------------------

QString VarToStrDef(const QVariant& v, const QString& defaultValue)
{
    if (VarIsClear(v))
        return defaultValue;
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return BoolToStr(v.toBool(), true);
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(v.toDouble());
    case QMetaType::QDate:
        return DateToStr(v.toDate());
    case QMetaType::QDateTime:
        return DateTimeToStr(v.toDateTime());
    case QMetaType::QTime:
        return TimeToStr(QDateTime(QDate(1899, 12, 30), v.toTime()));
    default:
        return v.toString();
    }
}

QString VarToStr(const QVariant& v)
{
    return VarToStrDef(v, QString());
}
