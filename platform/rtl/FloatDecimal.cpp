/*
 * Turns doubles into decimal text in two steps. FloatToDecimal reduces a value to sign, rounded
 * digits and exponent; FixedText and ExponentText lay out such a record, while GeneralText does
 * both steps itself. The digits are read as a fraction after "0.", scaled by ten to the Exponent:
 * 123.45 is "12345" with Exponent 3. Trailing zeros are not stored, and zero has no digits at all.
 */
#include "platform/rtl/FloatDecimal.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace rtl_detail {

namespace {

constexpr int kMaxDigits = 18;

// The sign is cleared too, so a negative value that rounds away prints as "0" and not "-0".
void SetZero(TFloatRec& rec)
{
    rec.Digits.clear();
    rec.Exponent = 0;
    rec.Negative = false;
}

}  // namespace

TFloatRec FloatToDecimal(double value, int precision, int decimals)
{
    TFloatRec rec;
    rec.Negative = std::signbit(value);
    if (std::isnan(value)) {
        rec.Nan = true;
        rec.Negative = false;
        return rec;
    }
    if (std::isinf(value)) {
        rec.Infinite = true;
        return rec;
    }
    if (value == 0) {
        SetZero(rec);
        return rec;
    }
    // Exactly rounded like "%.17e", without the locale: "d.ddddddddddddddddde+XX".
    char buffer[64];
    // to_chars writes no terminator; one byte is held back for the one added below, which the
    // digit loop and atoi need.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(value),
                                       std::chars_format::scientific, kMaxDigits - 1);
    *written.ptr = '\0';
    std::string digits;
    digits.push_back(buffer[0]);
    const char* p = buffer + 1;
    while (*p && *p != 'e') {
        if (*p >= '0' && *p <= '9')
            digits.push_back(*p);
        ++p;
    }
    // The text has its point after the first digit and the record before it, hence the 1:
    // 1.2345e+02 gives Exponent 3.
    rec.Exponent = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;

    precision = std::clamp(precision, 1, kMaxDigits);
    // The tighter of the two limits wins. 123.456 with 2 decimals keeps 3 + 2 digits and becomes
    // "12346". 0.0004 with 2 decimals has Exponent -3 and keeps -1, so it is zero. A result of 0
    // goes on, because the first digit may still round up: 0.006 becomes 0.01.
    const long long keep = std::min<long long>(precision, static_cast<long long>(rec.Exponent) + decimals);
    if (keep < 0) {
        SetZero(rec);
        return rec;
    }
    const auto n = static_cast<size_t>(keep);
    if (n < digits.size()) {
        const bool roundUp = digits[n] >= '5';
        digits.resize(n);
        if (roundUp) {
            // The carry runs left over the nines. 9.99 with 1 decimal keeps "99", which turns into
            // "00", gains a leading 1 and raises the Exponent to 2; the zeros are then cut and "1"
            // is left, meaning 10.
            int i = static_cast<int>(n) - 1;
            while (i >= 0 && digits[i] == '9') {
                digits[i] = '0';
                --i;
            }
            if (i >= 0) {
                ++digits[i];
            } else {
                digits.insert(digits.begin(), '1');
                ++rec.Exponent;
            }
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    if (digits.empty()) {
        SetZero(rec);
        return rec;
    }
    rec.Digits = digits;
    return rec;
}

QString SpecialText(const TFloatRec& rec)
{
    if (rec.Nan)
        return QStringLiteral("NAN");
    if (rec.Infinite)
        return rec.Negative ? QStringLiteral("-INF") : QStringLiteral("INF");
    return {};
}

namespace {

// Positions outside the stored digits read as zero, which supplies both the zeros after the point
// in 0.01 and the trailing ones the record leaves out.
char DigitAt(const TFloatRec& rec, int position)  // position 0 is the first digit after "0."
{
    if (position < 0 || position >= static_cast<int>(rec.Digits.size()))
        return '0';
    return rec.Digits[static_cast<size_t>(position)];
}

QString GroupThousands(const QString& integerDigits)
{
    const QChar separator = FormatSettings().ThousandSeparator;
    QString out;
    const int n = integerDigits.size();
    for (int i = 0; i < n; ++i) {
        out += integerDigits[i];
        // A separator follows a digit when a multiple of three digits remains: in 1234567 after
        // the 1 and after the 4.
        const int remaining = n - 1 - i;
        if (remaining > 0 && remaining % 3 == 0)
            out += separator;
    }
    return out;
}

QString ExponentPart(int exponent, int minDigits, bool alwaysSign)
{
    QString out = QStringLiteral("E");
    if (exponent < 0)
        out += u'-';
    else if (alwaysSign)
        out += u'+';
    QString number = QString::number(std::abs(exponent));
    while (number.size() < minDigits)
        number.prepend(u'0');
    return out + number;
}

}  // namespace

QString FixedText(const TFloatRec& rec, int decimals, bool thousands)
{
    if (rec.Nan || rec.Infinite)
        return SpecialText(rec);
    QString integerDigits;
    // An Exponent of 0 or less yields no integer digits, and a single "0" takes their place.
    for (int i = 0; i < rec.Exponent; ++i)
        integerDigits += QChar::fromLatin1(DigitAt(rec, i));
    if (integerDigits.isEmpty())
        integerDigits = QStringLiteral("0");
    QString out = rec.Negative ? QStringLiteral("-") : QString();
    out += thousands ? GroupThousands(integerDigits) : integerDigits;
    if (decimals > 0) {
        out += FormatSettings().DecimalSeparator;
        for (int i = 0; i < decimals; ++i)
            out += QChar::fromLatin1(DigitAt(rec, rec.Exponent + i));
    }
    return out;
}

QString ExponentText(const TFloatRec& rec, int precision, int expDigits)
{
    if (rec.Nan || rec.Infinite)
        return SpecialText(rec);
    QString out = rec.Negative ? QStringLiteral("-") : QString();
    out += QChar::fromLatin1(DigitAt(rec, 0));
    if (precision > 1) {
        out += FormatSettings().DecimalSeparator;
        for (int i = 1; i < precision; ++i)
            out += QChar::fromLatin1(DigitAt(rec, i));
    }
    // Zero has Exponent 0, and subtracting 1 would show it as E-1.
    const int exponent = rec.Digits.empty() ? 0 : rec.Exponent - 1;
    return out + ExponentPart(exponent, expDigits, true);
}

QString GeneralText(double value, int precision, int expDigits)
{
    precision = std::clamp(precision, 1, kMaxDigits);
    // So many decimals never limit a double, which leaves precision as the only bound.
    const TFloatRec rec = FloatToDecimal(value, precision, 9999);
    if (rec.Nan || rec.Infinite)
        return SpecialText(rec);
    if (rec.Digits.empty())
        return QStringLiteral("0");
    QString out = rec.Negative ? QStringLiteral("-") : QString();
    const int count = static_cast<int>(rec.Digits.size());
    // Plain notation holds down to 0.0001, whose Exponent is -3. 0.00001 and values with more
    // integer digits than precision get an exponent.
    if (rec.Exponent > precision || rec.Exponent < -3) {
        out += QChar::fromLatin1(rec.Digits[0]);
        if (count > 1) {
            out += FormatSettings().DecimalSeparator;
            out += QString::fromLatin1(rec.Digits.data() + 1, count - 1);
        }
        return out + ExponentPart(rec.Exponent - 1, expDigits, false);
    }
    // 0.0012 is "12" with Exponent -2: "0", the separator, two zeros, then the digits.
    if (rec.Exponent <= 0) {
        out += u'0';
        out += FormatSettings().DecimalSeparator;
        out += QString(-rec.Exponent, u'0');
        return out + QString::fromLatin1(rec.Digits.data(), count);
    }
    // Integer places beyond the stored digits are filled with zeros: 1200 is "12" with Exponent 4.
    for (int i = 0; i < rec.Exponent; ++i)
        out += QChar::fromLatin1(DigitAt(rec, i));
    if (count > rec.Exponent) {
        out += FormatSettings().DecimalSeparator;
        out += QString::fromLatin1(rec.Digits.data() + rec.Exponent, count - rec.Exponent);
    }
    return out;
}

}  // namespace rtl_detail
