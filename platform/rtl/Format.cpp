// Format: "%" [index ":"] ["-"] [width] ["." precision] type, as the run time reads it.

#include "platform/rtl/FloatDecimal.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"

#include <optional>

using namespace rtl_detail;

namespace {

[[noreturn]] void InvalidFormat(const QString& specifier)
{
    throw EConvertError(QStringLiteral("Formato '%1' inválido ou incompatível com o argumento").arg(specifier));
}

[[noreturn]] void MissingArgument(const QString& specifier)
{
    throw EConvertError(QStringLiteral("Falta o argumento do formato '%1'").arg(specifier));
}

struct IntegerArg {
    qint64 value = 0;
    bool wide = false;  // 64 bits; otherwise "%x" and "%u" see the 32-bit pattern
};

std::optional<IntegerArg> AsInteger(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::Long:
        return IntegerArg{v.toLongLong(), false};
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
        return IntegerArg{static_cast<qint64>(v.toULongLong()), false};
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return IntegerArg{v.toLongLong(), true};
    default:
        return std::nullopt;
    }
}

std::optional<double> AsFloat(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    default:
        // Integral numbers are accepted too: a literal 1 often stands for the amount 1.0.
        if (auto i = AsInteger(v))
            return static_cast<double>(i->value);
        return std::nullopt;
    }
}

std::optional<QString> AsString(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        return v.toString();
    default:
        if (VarIsClear(v))
            return QString();
        return std::nullopt;
    }
}

QString UnsignedText(const IntegerArg& arg)
{
    const quint64 bits = arg.wide ? static_cast<quint64>(arg.value)
                                  : static_cast<quint64>(static_cast<quint32>(arg.value));
    return QString::number(bits);
}

QString HexText(const IntegerArg& arg)
{
    const quint64 bits = arg.wide ? static_cast<quint64>(arg.value)
                                  : static_cast<quint64>(static_cast<quint32>(arg.value));
    return QString::number(bits, 16).toUpper();
}

// Pads a run of digits (after any sign) with zeros up to `precision` digits.
QString ZeroPad(const QString& number, int precision)
{
    const bool negative = number.startsWith(u'-');
    QString digits = negative ? number.mid(1) : number;
    while (digits.size() < precision)
        digits.prepend(u'0');
    return negative ? u'-' + digits : digits;
}

class FormatReader {
public:
    FormatReader(const QString& format, const QVariantList& args) : format_(format), args_(args) {}

    QString Run()
    {
        QString out;
        int i = 0;
        const int n = format_.size();
        while (i < n) {
            const QChar c = format_[i];
            if (c != u'%') {
                out += c;
                ++i;
                continue;
            }
            if (i + 1 < n && format_[i + 1] == u'%') {
                out += u'%';
                i += 2;
                continue;
            }
            out += Specifier(i);
        }
        return out;
    }

private:
    // Reads one specifier starting at format_[pos] == '%' and leaves pos after its type letter.
    QString Specifier(int& pos)
    {
        const int start = pos;
        const int n = format_.size();
        int i = pos + 1;
        auto specifierText = [&] { return format_.mid(start, std::min(i + 1, n) - start); };

        // A number or "*" may be the index (followed by ':') or the width.
        std::optional<int> number = ReadNumber(i, start);
        if (i < n && format_[i] == u':') {
            if (!number)
                InvalidFormat(specifierText());
            argIndex_ = *number;
            ++i;
            number.reset();
        }
        bool leftAlign = false;
        if (!number && i < n && format_[i] == u'-') {
            leftAlign = true;
            ++i;
        }
        if (!number)
            number = ReadNumber(i, start);
        const int width = number.value_or(0);
        std::optional<int> precision;
        if (i < n && format_[i] == u'.') {
            ++i;
            precision = ReadNumber(i, start).value_or(0);
        }
        if (i >= n)
            InvalidFormat(format_.mid(start));
        const QChar type = format_[i].toLower();
        const QString specifier = format_.mid(start, i + 1 - start);
        pos = i + 1;

        const QVariant& arg = NextArg(specifier);
        QString text = Convert(type, arg, precision, specifier);
        if (text.size() < width) {
            const QString blanks(width - text.size(), u' ');
            text = leftAlign ? text + blanks : blanks + text;
        }
        return text;
    }

    std::optional<int> ReadNumber(int& i, int start)
    {
        const int n = format_.size();
        if (i < n && format_[i] == u'*') {
            ++i;
            const QString specifier = format_.mid(start, i - start);
            const auto value = AsInteger(NextArg(specifier));
            if (!value)
                InvalidFormat(specifier);
            return static_cast<int>(value->value);
        }
        if (i >= n || !format_[i].isDigit())
            return std::nullopt;
        int value = 0;
        while (i < n && format_[i].isDigit()) {
            value = value * 10 + format_[i].digitValue();
            if (value > 1000000)
                InvalidFormat(format_.mid(start, i + 1 - start));
            ++i;
        }
        return value;
    }

    const QVariant& NextArg(const QString& specifier)
    {
        if (argIndex_ < 0 || argIndex_ >= args_.size())
            MissingArgument(specifier);
        return args_[argIndex_++];
    }

    static QString Convert(QChar type, const QVariant& arg, std::optional<int> precision, const QString& specifier)
    {
        switch (type.unicode()) {
        case 'd': {
            const auto value = AsInteger(arg);
            if (!value)
                InvalidFormat(specifier);
            return ZeroPad(QString::number(value->value), precision.value_or(0));
        }
        case 'u': {
            const auto value = AsInteger(arg);
            if (!value)
                InvalidFormat(specifier);
            return ZeroPad(UnsignedText(*value), precision.value_or(0));
        }
        case 'x': {
            const auto value = AsInteger(arg);
            if (!value)
                InvalidFormat(specifier);
            return ZeroPad(HexText(*value), precision.value_or(0));
        }
        case 'f':
        case 'n': {
            const auto value = AsFloat(arg);
            if (!value)
                InvalidFormat(specifier);
            const int decimals = std::clamp(precision.value_or(2), 0, 18);
            return FixedText(FloatToDecimal(*value, 18, decimals), decimals, type == u'n');
        }
        case 'e': {
            const auto value = AsFloat(arg);
            if (!value)
                InvalidFormat(specifier);
            const int digits = std::clamp(precision.value_or(15), 1, 18);
            return ExponentText(FloatToDecimal(*value, digits, 9999), digits, 3);
        }
        case 'g': {
            const auto value = AsFloat(arg);
            if (!value)
                InvalidFormat(specifier);
            return GeneralText(*value, precision.value_or(15), 3);
        }
        case 's': {
            const auto value = AsString(arg);
            if (!value)
                InvalidFormat(specifier);
            return precision ? value->left(*precision) : *value;
        }
        default:
            InvalidFormat(specifier);
        }
    }

    const QString& format_;
    const QVariantList& args_;
    int argIndex_ = 0;
};

}  // namespace

QString Format(const QString& format, const QVariantList& args)
{
    return FormatReader(format, args).Run();
}
