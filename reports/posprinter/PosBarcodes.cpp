/*
 * Turns barcode, QR code and image elements into the byte commands of receipt printers.
 * BarcodeElement and QRCodeElement read the tag attributes, fill in defaults and hand plain values
 * to BarcodeBytes and QRCodeBytes, which have other forms for printers whose commands differ.
 * Barcode data is checked before a command is built, and bad content throws. Pictures go from
 * ImageBytes through ConvertToDots into dotMatrix_ and are sent in strips of 24 rows.
 */
#include <QImage>
#include <algorithm>
#include <cerrno>
#include <qrencode.h>

#include "core/errors/Errors.h"
#include "platform/ini/Cp1252.h"
#include "platform/rtl/Exception.h"
#include "reports/posprinter/PosAttributes.h"
#include "reports/posprinter/PosPrinter.h"

namespace {

// The length goes out as a single byte, so 255 is the largest that fits.
constexpr int kMaxBarcodeBytes = 255;

bool AllDigits(const QByteArray& data)
{
    return std::all_of(data.begin(), data.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool AllSevenBit(const QByteArray& data, qsizetype from)
{
    // Without the cast, accented bytes would be negative where char is signed and would pass the
    // test.
    return std::all_of(data.begin() + from, data.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsCode39Char(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || QByteArray(" $%+-./").contains(c);
}

bool IsCodabarStop(char c)
{
    return (c >= 'A' && c <= 'D') || (c >= 'a' && c <= 'd');
}

[[noreturn]] void InvalidContent()
{
    throw EValidationError(QStringLiteral("Conteúdo inválido para geração do código de barras"));
}

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v & 0xFF));
    return out;
}

// The length field counts 0x31, function and parameter as well as the data, low byte first. For
// 300 bytes of data the size is 303 (0x012F), sent as 2F 01.
QByteArray QRStoreCommand(const QByteArray& data, int function, int parameter)
{
    const int size = static_cast<int>(data.size()) + 3;
    return Bytes({0x1D, 0x28, 0x6B, size & 0xFF, (size >> 8) & 0xFF, 0x31, function, parameter}) + data;
}

} // namespace

// Checks length and characters only; a check digit may be present or left out, as in 13 or 12
// digits for EAN-13, and is not verified.
bool IsValidBarcodeData(TBarcodeKind kind, const QByteArray& data)
{
    const qsizetype n = data.size();
    switch (kind) {
    case TBarcodeKind::UPCA: return AllDigits(data) && (n == 11 || n == 12);
    case TBarcodeKind::UPCE: return AllDigits(data) && ((n >= 6 && n <= 8) || n == 11 || n == 12);
    case TBarcodeKind::EAN13: return AllDigits(data) && (n == 12 || n == 13);
    case TBarcodeKind::EAN8: return AllDigits(data) && (n == 7 || n == 8);
    case TBarcodeKind::Code39: {
        // An asterisk at either end is a start or stop sign and comes off before the test, as
        // IsCode39Char refuses it. *ABC* is tested as ABC; a lone * leaves nothing and is refused.
        QByteArray core = data;
        if (core.startsWith('*'))
            core.remove(0, 1);
        if (core.endsWith('*'))
            core.chop(1);
        return !core.isEmpty() && std::all_of(core.begin(), core.end(), IsCode39Char);
    }
    case TBarcodeKind::Codabar:
        // The length test must come first: front and back need data, and three characters leave at
        // least one between the stop letters.
        return n >= 3 && IsCodabarStop(data.front()) && IsCodabarStop(data.back())
            && std::all_of(data.begin() + 1, data.end() - 1,
                           [](char c) { return (c >= '0' && c <= '9') || QByteArray("$+-./:").contains(c); });
    case TBarcodeKind::Code93: return n >= 1 && AllSevenBit(data, 0);
    case TBarcodeKind::Code128:
        return n >= 3 && (data.startsWith("{A") || data.startsWith("{B") || data.startsWith("{C")) && AllSevenBit(data, 2);
    }
    return false;
}

// The kind is the index, so the table must follow the order of TBarcodeKind. The value also picks
// the command form in BarcodeBytes: 0x34 is below 0x41 and takes the form closed by a zero.
std::uint8_t TCustomPosPrinter::BarcodeFunction(TBarcodeKind kind) const
{
    static const std::uint8_t functions[] = {0x41, 0x42, 0x43, 0x44, 0x34, 0x47, 0x48, 0x49};
    return functions[static_cast<int>(kind)];
}

std::uint8_t TBematechPosPrinter::BarcodeFunction(TBarcodeKind kind) const
{
    return kind == TBarcodeKind::EAN13 ? 0x02 : TCustomPosPrinter::BarcodeFunction(kind);
}

QByteArray TCustomPosPrinter::BarcodeBytes(TBarcodeKind kind, int height, int width, int hriPosition, int font,
                                           const QByteArray& data)
{
    if (!IsValidBarcodeData(kind, data))
        InvalidContent();
    QByteArray content = data;
    if (kind == TBarcodeKind::Code128 && data.startsWith("{C")) {
        // Code set C carries two digits per symbol.
        content = "{C";
        // {C1234 becomes {C followed by the bytes 12 and 34 (0x0C 0x22). The digits are tested
        // here because the earlier check lets any seven-bit character through.
        for (qsizetype i = 2; i < data.size(); i += 2) {
            const QByteArray pair = data.mid(i, 2);
            if (!AllDigits(pair))
                throw EConvertError(QStringLiteral("\"%1\" não é um número válido para o código de barras")
                                        .arg(QString::fromLatin1(pair)));
            content.append(static_cast<char>(pair.toInt()));
        }
    }
    // Tested after packing, because the limit is on the bytes sent: {C with 400 digits is 202
    // bytes and passes.
    if (content.size() > kMaxBarcodeBytes)
        InvalidContent();
    const int m = BarcodeFunction(kind);
    QByteArray out = Bytes({0x1D, 0x68, height, 0x1D, 0x77, width, 0x1D, 0x66, font, 0x1D, 0x48});
    out += QByteArray::number(hriPosition);
    // From 0x41 up the command carries the content length; below that a zero byte marks the end.
    if (m >= 0x41)
        out += Bytes({0x1D, 0x6B, m, static_cast<int>(content.size())}) + content;
    else
        out += Bytes({0x1D, 0x6B, m}) + content + Bytes({0x00});
    return out;
}

QByteArray TBematechPosPrinter::BarcodeBytes(TBarcodeKind kind, int height, int width, int hriPosition, int font,
                                             const QByteArray& data)
{
    if (!IsValidBarcodeData(kind, data))
        InvalidContent();
    // Code 128 in set C loses its prefix here and is not packed: {C1234 is sent as the characters
    // 1234.
    QByteArray content = data;
    if (kind == TBarcodeKind::Code39)
        content = '*' + data + '*';
    else if (kind == TBarcodeKind::Code128 && data.startsWith("{C"))
        content = data.mid(2);
    if (content.size() > kMaxBarcodeBytes)
        InvalidContent();
    const int m = BarcodeFunction(kind);
    QByteArray out = Bytes({0x1D, 0x68, height, 0x1D, 0x77, width, 0x1D, 0x48, hriPosition, 0x1D, 0x66, font,
                            0x1D, 0x6B, 0x84, 0x00, 0x00, 0x1D, 0x48, hriPosition});
    // Both forms end in a zero on this printer; the length byte does not count it.
    if (m >= 0x41)
        out += Bytes({0x1D, 0x6B, m, static_cast<int>(content.size())}) + content + Bytes({0x00});
    else
        out += Bytes({0x1D, 0x6B, m}) + content + Bytes({0x00});
    return out;
}

QByteArray TCustomPosPrinter::BarcodeElement(const QString& name, const TPosAttributes& attributes, const QString& content)
{
    // The short name wins, then the long one, then the default. A short name with an empty value
    // still counts as given.
    auto text = [&](const char* shortName, const char* longName, const char* defaultValue) {
        return attributes.String(QLatin1String(shortName),
                                 attributes.String(QLatin1String(longName), QLatin1String(defaultValue)));
    };
    auto number = [&](const char* shortName, const char* longName, int defaultValue) {
        return attributes.Integer(QLatin1String(shortName), attributes.Integer(QLatin1String(longName), defaultValue));
    };
    const TBarcodeKind kind = BarcodeKindFromStr(name);
    QString data = content;
    // BarcodeBytes expects the code set in front of the content: 1234 becomes {C1234, or {B1234
    // with cs=B.
    if (kind == TBarcodeKind::Code128) {
        const bool codeSetGiven = attributes.Contains(QStringLiteral("cs")) || attributes.Contains(QStringLiteral("charset"));
        data = QLatin1Char('{') + (codeSetGiven ? text("cs", "charset", "C") : QStringLiteral("C")) + content;
    }
    return BarcodeBytes(kind, number("h", "height", 50) & 0xFF, number("mw", "module_width", 2) & 0xFF,
                        HriPositionFromStr(text("tp", "text_position", "N")),
                        BarcodeFontFromStr(text("ff", "font_family", "B")), StringToCp1252(data));
}

// The content becomes UTF-8, so the lengths further down count bytes, not characters.
QByteArray TCustomPosPrinter::QRCodeElement(const TPosAttributes& attributes, const QString& content)
{
    auto number = [&](const char* shortName, const char* longName, int defaultValue) {
        return attributes.Integer(QLatin1String(shortName), attributes.Integer(QLatin1String(longName), defaultValue));
    };
    int level = number("ecl", "error_correction_level", 0);
    // Only the four levels exist (L, M, Q, H); any other number reads as the default.
    if (level < 0 || level > 3)
        level = 0;
    return QRCodeBytes(content.toUtf8(), level, number("ms", "module_size", 4), number("m", "model", 2));
}

// Order matters: model, module size and level are set first, then the data is stored, and the last
// command prints it. Model and level go out as digits, so model 2 is 0x32.
QByteArray TCustomPosPrinter::QRCodeBytes(const QByteArray& data, int level, int moduleSize, int model)
{
    return Bytes({0x1D, 0x28, 0x6B, 0x04, 0x00, 0x31, 0x41, 0x30 + model, 0x00})
        + Bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x43, moduleSize})
        + Bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x45, 0x30 + level}) + QRStoreCommand(data, 0x50, 0x30)
        + Bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x51, 0x30, 0x0C});
}

QByteArray TDarumaPosPrinter::QRCodeBytes(const QByteArray& data, int level, int moduleSize, int)
{
    static const int levels[] = {0x30, 0x4D, 0x51, 0x48};
    // Counts the module size and level bytes too: 100 bytes of data give 102.
    const int size = static_cast<int>(data.size()) + 2;
    return Bytes({0x1B, 0x81, size & 0xFF, (size >> 8) & 0xFF, moduleSize, levels[level & 3]}) + data;
}

// Numbers the same settings differently: model 2 is sent as 0 and any other as 1, levels 0 to 3 as
// 1 to 4, and a module size under 2 is raised to 2.
QByteArray TNiterePosPrinter::QRCodeBytes(const QByteArray& data, int level, int moduleSize, int model)
{
    return Bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x41, model == 2 ? 0x00 : 0x01})
        + Bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x42, std::max(moduleSize, 2)})
        + Bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x43, 0x00})
        + Bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x45, level + 1}) + QRStoreCommand(data, 0x50, 0x31)
        + Bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x51, 0x31});
}

// Finds the symbol version by letting libqrencode encode a dummy text, so only length and level
// count. At level 0, 25 characters fit version 1 and 26 need version 2.
int TBematechPosPrinter::QRCodeVersion(int length, int level)
{
    if (length <= 0)
        return 1;
    // The smallest symbol that holds as many alphanumeric characters, as the encoder chooses it.
    const QByteArray sample(length, 'A');
    QRinput* input = QRinput_new2(0, static_cast<QRecLevel>(level));
    QRcode* code = nullptr;
    if (input && QRinput_append(input, QR_MODE_AN, length, reinterpret_cast<const unsigned char*>(sample.constData())) == 0)
        code = QRcode_encodeInput(input);
    // Freed before the failure test, so the throw leaves nothing allocated. A null code covers
    // each failed step above.
    if (input)
        QRinput_free(input);
    if (!code)
        throw EArgumentoInvalido(QStringLiteral("A quantidade de caracteres é maior que a capacidade do QRCode"));
    const int version = code->version;
    QRcode_free(code);
    return version;
}

// The command carries the symbol version, so it is worked out first, and data beyond the capacity
// throws there. The module size is doubled: the default 4 goes out as 8.
QByteArray TBematechPosPrinter::QRCodeBytes(const QByteArray& data, int level, int moduleSize, int)
{
    const int length = static_cast<int>(data.size());
    const int version = QRCodeVersion(length, level);
    return Bytes({0x1D, 0x6B, 0x51, level, moduleSize * 2, version, 0x01, length % 255, length / 255}) + data;
}

// Needs three bytes per pixel, which ImageBytes provides by converting to RGB888. It replaces the
// earlier picture in dotMatrix_; the dot at x, y has index y * width + x.
void TCustomPosPrinter::ConvertToDots(const QImage& picture)
{
    dotMatrix_.Width = picture.width();
    dotMatrix_.Height = picture.height();
    dotMatrix_.Dots.assign(static_cast<size_t>(picture.width()) * static_cast<size_t>(picture.height()), false);
    size_t index = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* line = picture.constScanLine(y);
        for (int x = 0; x < picture.width(); ++x, ++index) {
            // Weighted grey value: pure red (255, 0, 0) gives 76.
            const int brightness = static_cast<int>(0.3 * line[3 * x] + 0.59 * line[3 * x + 1] + 0.11 * line[3 * x + 2]);
            dotMatrix_.Dots[index] = brightness < kDarkThreshold;
        }
    }
}

QByteArray TCustomPosPrinter::ImageBytes(const QString& fileName)
{
    QImage picture;
    if (!picture.load(fileName, "BMP"))
        throw EPrinter(QStringLiteral("Não foi possível carregar a imagem \"%1\" (arquivo bitmap)").arg(fileName));
    ConvertToDots(picture.convertToFormat(QImage::Format_RGB888));
    const int width = dotMatrix_.Width;
    const int height = dotMatrix_.Height;
    // Sets the line spacing to 24 dots, the height of one strip, so the strips join without gaps;
    // the command after the loop sets it to 30.
    QByteArray out = Bytes({0x1B, 0x33, 0x18});
    for (int top = 0; top < height; top += 24) {
        out += Bytes({0x1B, 0x2A, 0x21, width & 0xFF, (width >> 8) & 0xFF});
        for (int x = 0; x < width; ++x)
            for (int group = 0; group < 3; ++group) {
                int byte = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const int y = top + group * 8 + bit;
                    // The last strip can reach past the picture. With height 50 it starts at row
                    // 48, and rows 50 to 71 stay white instead of being read beyond the dots.
                    if (y < height && dotMatrix_.Dots[static_cast<size_t>(y) * width + x])
                        byte |= 0x80 >> bit;
                }
                out.append(static_cast<char>(byte));
            }
        out += Bytes({0x0D, 0x0A});
    }
    out += Bytes({0x1B, 0x33, 0x1E});
    return out;
}
