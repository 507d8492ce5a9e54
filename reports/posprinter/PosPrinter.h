#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

#include "platform/devices/PrintingDevice.h"
#include "reports/posprinter/PosNames.h"
#include "reports/posprinter/PosText.h"

class QImage;
class TCustomPosPrinter;
class TPosAttributes;

// Font styles of SetFontStyle, one bit each.
enum TPosFontStyle : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsDoubleStrike = 8 };

// A receipt printer on an opened device. Text goes through the markup translator; the barcode
// operations write their command bytes directly.
class IPosPrinter {
public:
    virtual ~IPosPrinter() = default;
    // Height 50, module width 2, no human-readable text, font B.
    virtual void PrintBarcode(TBarcodeKind kind, const QString& data) = 0;
    virtual void PrintBarcodeEx(TBarcodeKind kind, int height, int width, int hriPosition, int font, const QString& data) = 0;
    virtual void PrintQRCode(const QString& text) = 0;
    // 0 left, 1 centre, 2 right; any other value prints nothing.
    virtual void SetAlignment(int alignment) = 0;
    // The TPosFontStyle bits: underline, bold, double strike and italic switched on or off.
    virtual void SetFontStyle(int styles) = 0;
    // 0 font A, 1 font B; any other value prints nothing.
    virtual void SetFont(int font) = 0;
    // Line spacing in dots (the lowest byte).
    virtual void SetLineSpacing(int dots) = 0;
    // A code page by name ("pc850", "wpc1252"...).
    virtual void SetCodePage(const QString& name) = 0;
    // The printers cut with one command; full and partial cuts are the same.
    virtual void Cut(bool full) = 0;
    virtual TCustomPosPrinter& GetObject() = 0;
    // Translates and writes the text in one device write.
    virtual void Print(const TPosText& text) = 0;
    virtual void Print(const TPosText& text, int styles) = 0;
    // The format is markup; each argument is printed as data.
    virtual void PrintFmt(const QString& format, const QVariantList& args) = 0;
    virtual void PrintFmt(const QString& format, const QVariantList& args, int styles) = 0;
    virtual void PrintLn(const TPosText& text) = 0;
    virtual void PrintLn(const TPosText& text, int styles) = 0;
    virtual void PrintLn(const QString& format, const QVariantList& args) = 0;
    virtual void PrintLn(const QString& format, const QVariantList& args, int styles) = 0;
    virtual void Reset() = 0;
};

using IPosPrinterPtr = std::shared_ptr<IPosPrinter>;

// A picture as dark and light dots, row by row from the top.
struct TBitmapData {
    std::vector<bool> Dots;
    int Height = 0;
    int Width = 0;
};

// The base printer: ESC/POS commands as the ELGIN model takes them.
class TCustomPosPrinter : public IPosPrinter {
public:
    explicit TCustomPosPrinter(IPrintingDevicePtr device);
    ~TCustomPosPrinter() override;

    // Fills the tag texts and writes the start sequence (the reset command in a write of its own).
    virtual void Start();

    void PrintBarcode(TBarcodeKind kind, const QString& data) override;
    void PrintBarcodeEx(TBarcodeKind kind, int height, int width, int hriPosition, int font, const QString& data) override;
    void PrintQRCode(const QString& text) override;
    void SetAlignment(int alignment) override;
    void SetFontStyle(int styles) override;
    void SetFont(int font) override;
    void SetLineSpacing(int dots) override;
    void SetCodePage(const QString& name) override;
    void Cut(bool full) override;
    TCustomPosPrinter& GetObject() override { return *this; }
    void Print(const TPosText& text) override;
    void Print(const TPosText& text, int styles) override;
    void PrintFmt(const QString& format, const QVariantList& args) override;
    void PrintFmt(const QString& format, const QVariantList& args, int styles) override;
    void PrintLn(const TPosText& text) override;
    void PrintLn(const TPosText& text, int styles) override;
    void PrintLn(const QString& format, const QVariantList& args) override;
    void PrintLn(const QString& format, const QVariantList& args, int styles) override;
    void Reset() override;

    // The command bytes of the text; errors of content tags end the translation, nothing is written.
    virtual QByteArray Translate(const TPosText& text);
    virtual int CodePageNumber(const QString& name) const;
    // Validates the data for the kind (EValidationError) and gives the print command.
    virtual QByteArray BarcodeBytes(TBarcodeKind kind, int height, int width, int hriPosition, int font, const QByteArray& data);
    // data in UTF-8; level 0 to 3 (L, M, Q, H).
    virtual QByteArray QRCodeBytes(const QByteArray& data, int level, int moduleSize, int model);
    // A bitmap file as 24-dot bands.
    QByteArray ImageBytes(const QString& fileName);

    const TBitmapData& DotMatrix() const { return dotMatrix_; }
    static constexpr int kDarkThreshold = 127;

protected:
    virtual void InitTags();
    virtual QByteArray CodePageCommand(const TPosAttributes& attributes) const;
    // The function byte m of the print command.
    virtual std::uint8_t BarcodeFunction(TBarcodeKind kind) const;
    void WriteBytes(const QByteArray& bytes);

    // The switch tags by name ("n", "/n", "gui"...).
    QHash<QString, QByteArray> tags_;
    IPrintingDevicePtr device_;

private:
    bool ExecuteTag(const QString& name, const TPosAttributes& attributes, QByteArray& out);
    bool ExecuteContent(const QString& name, bool hasAttributes, const TPosAttributes& attributes,
                        const QString& content, QByteArray& out);
    QByteArray SetBytes(const TPosAttributes& attributes) const;
    QByteArray BarcodeElement(const QString& name, const TPosAttributes& attributes, const QString& content);
    QByteArray QRCodeElement(const TPosAttributes& attributes, const QString& content);
    void ConvertToDots(const QImage& picture);

    TBitmapData dotMatrix_;
};

class TDarumaPosPrinter : public TCustomPosPrinter {
public:
    using TCustomPosPrinter::TCustomPosPrinter;
    void Start() override;
    QByteArray QRCodeBytes(const QByteArray& data, int level, int moduleSize, int model) override;
};

class TEpsonPosPrinter : public TCustomPosPrinter {
public:
    using TCustomPosPrinter::TCustomPosPrinter;
};

class TBematechPosPrinter : public TCustomPosPrinter {
public:
    using TCustomPosPrinter::TCustomPosPrinter;
    int CodePageNumber(const QString& name) const override;
    QByteArray BarcodeBytes(TBarcodeKind kind, int height, int width, int hriPosition, int font, const QByteArray& data) override;
    QByteArray QRCodeBytes(const QByteArray& data, int level, int moduleSize, int model) override;
    // The smallest QR version (1 to 40) whose alphanumeric capacity at the level holds length
    // characters; EArgumentoInvalido when none does.
    static int QRCodeVersion(int length, int level);

protected:
    void InitTags() override;
    std::uint8_t BarcodeFunction(TBarcodeKind kind) const override;
};

class TNiterePosPrinter : public TCustomPosPrinter {
public:
    using TCustomPosPrinter::TCustomPosPrinter;
    QByteArray QRCodeBytes(const QByteArray& data, int level, int moduleSize, int model) override;

protected:
    QByteArray CodePageCommand(const TPosAttributes& attributes) const override;
};

// The content test of the barcode kinds (digits of EAN-13, letters of Code 39...).
bool IsValidBarcodeData(TBarcodeKind kind, const QByteArray& data);

// The printer of the model on the opened device, its start sequence written.
std::shared_ptr<TCustomPosPrinter> CreatePosPrinter(TPosPrinterModel model, const IPrintingDevicePtr& device);
