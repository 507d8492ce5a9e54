// FormatFloat's picture language: "0" digit, "#" optional digit, "." decimal point, "," thousands,
// "E+"/"E-" scientific, quoted literals, up to three sections "positive;negative;zero".

#include "platform/rtl/FloatDecimal.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace rtl_detail;

namespace {

QStringList SplitSections(const QString& format)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

// What a section asks for, read once before the digits are laid out.
struct Picture {
    int integerPlaces = 0;     // "0" and "#" before the point
    int minIntegerDigits = 0;  // from the first "0" before the point
    int decimalPlaces = 0;     // "0" and "#" after the point
    int minDecimals = 0;       // up to the last "0" after the point
    bool thousands = false;
    bool scientific = false;
};

Picture ReadPicture(const QString& section)
{
    Picture p;
    bool afterPoint = false;
    int firstZero = -1;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if ((c == u'E' || c == u'e') && i + 1 < section.size()
                   && (section[i + 1] == u'+' || section[i + 1] == u'-')) {
            p.scientific = true;
            break;
        } else if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            if (!afterPoint)
                p.thousands = true;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                ++p.decimalPlaces;
                if (c == u'0')
                    p.minDecimals = p.decimalPlaces;
            } else {
                if (c == u'0' && firstZero < 0)
                    firstZero = p.integerPlaces;
                ++p.integerPlaces;
            }
        }
    }
    p.minIntegerDigits = firstZero < 0 ? 0 : p.integerPlaces - firstZero;
    return p;
}

bool OnlyZeros(const QString& format)
{
    if (format.isEmpty())
        return false;
    for (const QChar c : format)
        if (c != u'0')
            return false;
    return true;
}

class PictureWriter {
public:
    PictureWriter(const QString& section, const Picture& picture) : section_(section), picture_(picture) {}

    // `rec` is already rounded to the picture's decimals (or significant digits when scientific).
    QString Write(const TFloatRec& rec)
    {
        int exponent = 0;
        if (picture_.scientific && !rec.Digits.empty())
            exponent = rec.Exponent - std::max(picture_.integerPlaces, 1);
        const int pointAt = rec.Exponent - exponent;  // digits of rec before the decimal point

        for (int i = 0; i < pointAt; ++i)
            integerDigits_ += i < static_cast<int>(rec.Digits.size()) ? QChar::fromLatin1(rec.Digits[i]) : u'0';
        while (integerDigits_.size() < picture_.minIntegerDigits)
            integerDigits_.prepend(u'0');
        for (int i = 0; i < picture_.decimalPlaces; ++i) {
            const int at = pointAt + i;
            decimalDigits_ += (at >= 0 && at < static_cast<int>(rec.Digits.size()))
                                  ? QChar::fromLatin1(rec.Digits[at]) : u'0';
        }
        while (decimalDigits_.size() > picture_.minDecimals && decimalDigits_.endsWith(u'0'))
            decimalDigits_.chop(1);

        return Layout(exponent);
    }

private:
    QString Layout(int exponent)
    {
        QString out;
        int integerPlace = 0;  // how many integer placeholders were met
        int decimalPlace = 0;
        bool afterPoint = false;
        QChar quote;
        for (int i = 0; i < section_.size(); ++i) {
            const QChar c = section_[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                else
                    out += c;
                continue;
            }
            if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (c == u'0' || c == u'#') {
                if (afterPoint) {
                    if (decimalPlace < decimalDigits_.size())
                        out += decimalDigits_[decimalPlace];
                    ++decimalPlace;
                } else {
                    PutIntegerDigits(out, integerPlace);
                    ++integerPlace;
                }
            } else if (c == u'.') {
                if (!afterPoint) {
                    afterPoint = true;
                    if (!decimalDigits_.isEmpty())
                        out += FormatSettings().DecimalSeparator;
                }
            } else if (c == u',') {
                // a flag, not a literal
            } else if ((c == u'E' || c == u'e') && picture_.scientific && i + 1 < section_.size()
                       && (section_[i + 1] == u'+' || section_[i + 1] == u'-')) {
                const bool alwaysSign = section_[i + 1] == u'+';
                int zeros = 0;
                int j = i + 2;
                while (j < section_.size() && section_[j] == u'0' && zeros < 4) {
                    ++zeros;
                    ++j;
                }
                out += c;
                if (exponent < 0)
                    out += u'-';
                else if (alwaysSign)
                    out += u'+';
                QString number = QString::number(std::abs(exponent));
                while (number.size() < zeros)
                    number.prepend(u'0');
                out += number;
                i = j - 1;
                afterPoint = true;  // whatever follows the exponent is literal or ignored digits
                decimalPlace = picture_.decimalPlaces;
            } else {
                out += c;
            }
        }
        return out;
    }

    // The integer placeholder number `place` (from the left) stands for the power of ten
    // integerPlaces - 1 - place; the first one also takes any digits the picture has no room for.
    void PutIntegerDigits(QString& out, int place)
    {
        const int power = picture_.integerPlaces - 1 - place;
        const int count = integerDigits_.size();
        auto put = [&](int digitIndex) {
            out += integerDigits_[digitIndex];
            const int digitPower = count - 1 - digitIndex;
            if (picture_.thousands && digitPower > 0 && digitPower % 3 == 0)
                out += FormatSettings().ThousandSeparator;
        };
        if (place == 0) {
            for (int k = 0; k < count - picture_.integerPlaces; ++k)
                put(k);
        }
        if (power < count)
            put(count - 1 - power);
    }

    const QString& section_;
    const Picture& picture_;
    QString integerDigits_;
    QString decimalDigits_;
};

}  // namespace

QString FloatToStr(double value)
{
    return GeneralText(value, 15, 0);
}

QString CurrToStr(double value)
{
    // Currency keeps four decimals and shows the ones that are not zero.
    const TFloatRec rec = FloatToDecimal(value, 18, 4);
    if (rec.Nan || rec.Infinite || rec.Exponent > 15)
        return FloatToStr(value);
    const int decimals = std::max(0, static_cast<int>(rec.Digits.size()) - rec.Exponent);
    return FixedText(rec, decimals, false);
}

QString FormatFloat(const QString& format, double value)
{
    // The row digests format every number with a picture of zeros only: a whole value needs no
    // rounding, only its digits padded on the left.
    if (std::fabs(value) < 9007199254740992.0 && value == std::trunc(value) && OnlyZeros(format)) {
        const QString digits = QString::number(static_cast<qint64>(std::fabs(value))).rightJustified(format.size(), u'0');
        return value < 0 ? u'-' + digits : digits;
    }
    if (std::isnan(value) || std::isinf(value))
        return SpecialText(FloatToDecimal(value, 18, 9999));
    // Too large for the picture: the run time falls back to the general form.
    if (format.isEmpty() || std::fabs(value) >= 1e18)
        return FloatToStr(value);

    const QStringList sections = SplitSections(format);
    auto sectionAt = [&](int index) -> QString {
        return index < sections.size() ? sections[index] : QString();
    };
    int index = 0;
    if (value == 0 && !sectionAt(2).isEmpty())
        index = 2;
    else if (value < 0 && !sectionAt(1).isEmpty())
        index = 1;

    auto round = [&](const Picture& picture) {
        if (picture.scientific)
            return FloatToDecimal(value, std::max(picture.integerPlaces + picture.decimalPlaces, 1), 9999);
        return FloatToDecimal(value, 18, picture.decimalPlaces);
    };
    QString section = sectionAt(index);
    Picture picture = ReadPicture(section);
    TFloatRec rec = round(picture);
    // A value that rounds to zero takes the zero section when there is one.
    if (rec.Digits.empty() && index != 2 && !sectionAt(2).isEmpty()) {
        index = 2;
        section = sectionAt(2);
        picture = ReadPicture(section);
        rec = round(picture);
    }
    const bool sign = rec.Negative && index == 0 && !rec.Digits.empty();
    rec.Negative = false;
    const QString text = PictureWriter(section, picture).Write(rec);
    return sign ? u'-' + text : text;
}

QString FormatCurr(const QString& format, double value)
{
    return FormatFloat(format, value);
}
