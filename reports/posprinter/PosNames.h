#pragma once

#include <QString>
#include <cstdint>

// Receipt-printer models and their names in a device configuration ("printer.escpos.model").
enum class TPosPrinterModel : std::uint8_t { Daruma = 0, Elgin = 1, Bematech = 2, Nitere = 3 };

// 0 "DARUMA", 1 "ELGIN", 2 "BEMATECH", 3 "NITERE"; any other number leaves name as it was.
void PosPrinterModelToStr(std::uint8_t model, QString& name);
// Without regard to case; any other name raises EArgumentoInvalido "Modelo de impressora inválido".
TPosPrinterModel PosPrinterModelFromStr(const QString& name);

// 0 "SERIAL", 1 "SPOOLER", 2 "FILE" ("device.type"); any other number leaves name as it was.
void PrintingDeviceTypeToStr(std::uint8_t type, QString& name);

// "N" 0, "E" 1, "O" 2, "M" 3, "S" 4, exactly; else EArgumentoInvalido "Paridade inválida".
std::uint8_t ParityFromStr(const QString& text);
// "1" 0, "1.5" 1, "2" 2, exactly; else EArgumentoInvalido "StopBit inválido".
std::uint8_t StopBitsFromStr(const QString& text);

// Barcode kinds, numbered as the printers' interface takes them.
enum class TBarcodeKind : std::uint8_t { UPCA = 0, UPCE = 1, EAN13 = 2, EAN8 = 3, Code39 = 4, Codabar = 5, Code93 = 6, Code128 = 7 };

// A tag name ("code128", "EAN13", "codabar"...) without regard to case; else EValidationError
// "Tipo de código de barras inválido".
TBarcodeKind BarcodeKindFromStr(const QString& name);
// Human-readable text position: "A" 1 (above), "B" 2 (below), "AB" 3 (both), anything else 0.
int HriPositionFromStr(const QString& text);
// Font of the human-readable text: "A" 0, anything else 1.
int BarcodeFontFromStr(const QString& text);
