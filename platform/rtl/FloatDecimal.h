#pragma once

// Decimal digits of a floating-point value, rounded the way the run time rounds for display:
// the value is first written with 18 significant digits, then rounded half away from zero.
// Shared by Format, FormatFloat and FloatToStr; not part of the public run time.

#include <QChar>
#include <QString>
#include <string>

namespace rtl_detail {

struct TFloatRec {
    std::string Digits;  // significant digits, no trailing zeros; empty for zero
    int Exponent = 0;    // value = 0.Digits * 10^Exponent
    bool Negative = false;
    bool Nan = false;
    bool Infinite = false;
};

// At most `precision` significant digits (1..18) and at most `decimals` digits after the point.
TFloatRec FloatToDecimal(double value, int precision, int decimals);

// "1234,50" (or "1.234,50" with thousands): `decimals` digits after the separator, always shown.
QString FixedText(const TFloatRec& rec, int decimals, bool thousands);
// "1,23450000000000E+003": `precision` significant digits, signed exponent of at least `expDigits`.
QString ExponentText(const TFloatRec& rec, int precision, int expDigits);
// The shortest of fixed and scientific, as FloatToStr writes it.
QString GeneralText(double value, int precision, int expDigits);
// "NAN", "INF", "-INF" for the special values; empty otherwise.
QString SpecialText(const TFloatRec& rec);

}  // namespace rtl_detail
