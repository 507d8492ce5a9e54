/*
 * Converts between the words used for printer settings and their numbers. Going from number to
 * word writes through a reference, so a caller can preset a default that an unknown number leaves
 * in place. Going from word to number, an unknown model, parity, stop bit or barcode kind raises
 * an exception, while text position and font fall back to a number.
 */
#include "reports/posprinter/PosNames.h"

#include "core/errors/Errors.h"
#include "core/settings/ImpressoraConfig.h"

void PosPrinterModelToStr(std::uint8_t model, QString& name)
{
    const QString known = PosPrinterModelName(model);
    if (!known.isEmpty())
        name = known;
}

TPosPrinterModel PosPrinterModelFromStr(const QString& name)
{
    // The bound is the last model number, so a new enumerator needs it raised too.
    for (std::uint8_t model = 0; model <= 3; ++model)
        if (name.compare(PosPrinterModelName(model), Qt::CaseInsensitive) == 0)
            return static_cast<TPosPrinterModel>(model);
    throw EArgumentoInvalido(QStringLiteral("Modelo de impressora inválido"));
}

void PrintingDeviceTypeToStr(std::uint8_t type, QString& name)
{
    const QString known = PrintingDeviceTypeName(type);
    if (!known.isEmpty())
        name = known;
}

std::uint8_t ParityFromStr(const QString& text)
{
    static const QString letters = QStringLiteral("NEOMS");
    // The position in letters is the result, so "O" gives 2; the length test keeps empty or longer
    // text out of the lookup.
    const qsizetype index = text.size() == 1 ? letters.indexOf(text.at(0)) : -1;
    if (index < 0)
        throw EArgumentoInvalido(QStringLiteral("Paridade inválida"));
    return static_cast<std::uint8_t>(index);
}

std::uint8_t StopBitsFromStr(const QString& text)
{
    if (text == QLatin1String("1"))
        return 0;
    if (text == QLatin1String("1.5"))
        return 1;
    if (text == QLatin1String("2"))
        return 2;
    throw EArgumentoInvalido(QStringLiteral("StopBit inválido"));
}

TBarcodeKind BarcodeKindFromStr(const QString& name)
{
    // The index is cast to TBarcodeKind, so the order must match it: "ean8" stops at 3, which is
    // EAN8.
    static const char* const names[] = {"UPCA", "UPCE", "EAN13", "EAN8", "code39", "codabar", "code93", "code128"};
    for (int kind = 0; kind < 8; ++kind)
        if (name.compare(QLatin1String(names[kind]), Qt::CaseInsensitive) == 0)
            return static_cast<TBarcodeKind>(kind);
    throw EValidationError(QStringLiteral("Tipo de código de barras inválido"));
}

int HriPositionFromStr(const QString& text)
{
    if (text == QLatin1String("A"))
        return 1;
    if (text == QLatin1String("B"))
        return 2;
    if (text == QLatin1String("AB"))
        return 3;
    return 0;
}

int BarcodeFontFromStr(const QString& text)
{
    return text == QLatin1String("A") ? 0 : 1;
}
