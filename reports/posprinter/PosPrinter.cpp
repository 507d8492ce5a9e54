/*
 * Turns printer operations into command bytes and writes them to the device, with tables that give
 * each model its own bytes. Styles, alignment, cuts and text are expressed as markup and pass
 * through Print, which has Translate replace the tags from tags_ and hands the result to
 * WriteBytes. Barcodes and code pages skip the markup and go to WriteBytes directly. Start has to
 * run before other output because tags_ is empty until then; CreatePosPrinter takes care of that.
 */
#include "reports/posprinter/PosPrinter.h"

#include <QRegularExpression>

#include "core/logger/Logger.h"
#include "platform/ini/Cp1252.h"
#include "platform/rtl/SysUtils.h"
#include "reports/posprinter/PosAttributes.h"

namespace {

// One row per tag, with a column of hexadecimal bytes for each command set. Name has no angle
// brackets, and a closing tag keeps its slash, which is how Translate looks it up.
struct TSwitchTag {
    const char* Name;
    const char* Base;  // ELGIN and NITERE
    const char* Daruma;
    const char* Bematech;
};

// Command bytes in hexadecimal; empty: the tag is removed without bytes.
constexpr TSwitchTag kSwitchTags[] = {
    {"ae", "1B6130", "1B6A30", "1B6130"},   {"ac", "1B6131", "1B6A31", "1B6131"},
    {"ad", "1B6132", "1B6A32", "1B6132"},   {"n", "1B4531", "1B45", "1B45"},
    {"/n", "1B4530", "1B46", "1B46"},       {"u", "1B2D31", "1B2D31", "1B2D01"},
    {"/u", "1B2D30", "1B2D30", "1B2D00"},   {"i", "", "1B3431", "1B34"},
    {"/i", "", "1B3430", "1B35"},           {"c", "1B0F", "1B0F", "1B0F"},
    {"/c", "12", "12", "1B48"},             {"e", "", "1B5731", "1B0E"},
    {"/e", "", "1B5730", "1B"},             {"s", "1B4731", "1B4731", ""},
    {"/s", "1B4730", "1B4730", ""},         {"fa", "1B4D30", "1B2101", "1B4D00"},
    {"fb", "1B4D31", "1B2100", "1B4D01"},   {"gui", "1D5631", "1B6D", "1B77"},
    {"bp", "07", "07", "07"},               {"nul", "00", "00", "00"},
    {"rs", "1B40", "1B40", "1B40"},         {"/bmp", "", "", ""},
};

enum class TColuna { Base, Daruma, Bematech };

QHash<QString, QByteArray> SwitchTags(TColuna coluna)
{
    QHash<QString, QByteArray> tags;
    for (const TSwitchTag& tag : kSwitchTags) {
        const char* hex = coluna == TColuna::Daruma ? tag.Daruma : coluna == TColuna::Bematech ? tag.Bematech : tag.Base;
        // A tag with an empty column is still inserted. Translate then finds it and drops it from
        // the text; without the entry it would be printed literally.
        tags.insert(QLatin1String(tag.Name), QByteArray::fromHex(hex));
    }
    return tags;
}

// Number serves the printers other than Bematech. A 0 is both the number of pc437 and the filler
// for a page that has none in that column.
struct TCodePage {
    const char* Name;
    int Number;
    int Bematech;
};

constexpr TCodePage kCodePages[] = {
    {"pc437", 0, 0},     {"katakana", 1, 0},   {"pc850", 2, 2},   {"pc860", 3, 3},   {"pc863", 4, 0},
    {"pc865", 5, 0},     {"pc851", 11, 0},     {"pc853", 12, 0},  {"pc857", 13, 0},  {"pc737", 14, 0},
    {"iso8859-7", 15, 0}, {"wpc1252", 16, 0},  {"pc866", 17, 17}, {"pc852", 18, 0},  {"pc858", 19, 19},
    {"ku42", 20, 0},     {"tis11", 21, 0},     {"tis18", 26, 0},  {"tcvn-3", 30, 0}, {"utf-8", 0, 8},
    {"pc864", 0, 22},
};

// Names match exactly, including case, and an unknown one gives 0, the same as pc437. For example
// "wpc1252" gives 16, or 0 in the Bematech column.
int CodePage(const QString& name, bool bematech)
{
    for (const TCodePage& page : kCodePages)
        if (name == QLatin1String(page.Name))
            return bematech ? page.Bematech : page.Number;
    return 0;
}

// The format as markup with each argument printed as data: "%s", "%d", "%.2f"... one argument each.
TPosText FormatAsData(const QString& format, const QVariantList& args)
{
    // A percent sign that does not fit the pattern, as in "50% off", stays in the surrounding
    // markup.
    static const QRegularExpression spec(QStringLiteral("%(%|-?\\d*(\\.\\d+)?[a-zA-Z])"));
    TPosText text;
    qsizetype last = 0;
    int next = 0;
    auto it = spec.globalMatch(format);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // Format text and arguments become separate segments: "<n>%s</n>" with the argument
        // "<gui>" gives markup, data, markup, so the argument is printed and does not cut.
        text.Markup(format.mid(last, match.capturedStart() - last));
        if (match.captured(1) == QLatin1String("%"))
            text.Markup(QStringLiteral("%"));
        else
            text.Data(Format(match.captured(0), {next < args.size() ? args.at(next) : QVariant()}));
        ++next;
        last = match.capturedEnd();
    }
    // Keeps what follows the last specifier, or the whole format when it has none.
    text.Markup(format.mid(last));
    return text;
}

} // namespace

TCustomPosPrinter::TCustomPosPrinter(IPrintingDevicePtr device) : device_(std::move(device))
{
}

TCustomPosPrinter::~TCustomPosPrinter() = default;

void TCustomPosPrinter::InitTags()
{
    tags_ = SwitchTags(TColuna::Base);
}

void TCustomPosPrinter::Start()
{
    // The table must be filled first, since the reset below is itself a tag; with tags_ empty, its
    // characters would be printed as text.
    InitTags();
    Print(QStringLiteral("<rs>"));
}

void TDarumaPosPrinter::Start()
{
    // The base start sends the reset from the Base column, which has the same bytes for it as
    // Daruma. The assignment that follows replaces the whole table.
    TCustomPosPrinter::Start();
    tags_ = SwitchTags(TColuna::Daruma);
}

void TBematechPosPrinter::InitTags()
{
    // Written during InitTags, so these bytes reach the device ahead of the reset that Start
    // prints next.
    WriteBytes(QByteArray::fromHex("1DF92000"));
    tags_ = SwitchTags(TColuna::Bematech);
}

void TCustomPosPrinter::WriteBytes(const QByteArray& bytes)
{
    device_->Write(bytes);
}

void TCustomPosPrinter::Print(const TPosText& text)
{
    // The whole text is translated before anything is written, so an exception from a tag leaves
    // the device without a partial text.
    const QByteArray bytes = Translate(text);
    ILoggerPtr logger = GetLogger();
    // The test avoids building the hexadecimal dump of every text when debug logging is off.
    if (logger->GetLevel() >= TLogLevel::Debug)
        logger->Debug(QStringLiteral("Texto enviado p/ impressora: %s"), {QString::fromLatin1(bytes.toHex(' '))});
    WriteBytes(bytes);
}

void TCustomPosPrinter::Print(const TPosText& text, int styles)
{
    // The styles go out in an earlier write of their own and stay in force after the text; nothing
    // here restores the previous ones.
    SetFontStyle(styles);
    Print(text);
}

void TCustomPosPrinter::PrintFmt(const QString& format, const QVariantList& args)
{
    Print(FormatAsData(format, args));
}

void TCustomPosPrinter::PrintFmt(const QString& format, const QVariantList& args, int styles)
{
    SetFontStyle(styles);
    PrintFmt(format, args);
}

void TCustomPosPrinter::PrintLn(const TPosText& text)
{
    // The copy is needed because Markup changes the object it is called on. Adding the line end to
    // it keeps text and line end in one device write.
    TPosText line = text;
    Print(line.Markup(QStringLiteral("\r\n")));
}

void TCustomPosPrinter::PrintLn(const TPosText& text, int styles)
{
    SetFontStyle(styles);
    PrintLn(text);
}

void TCustomPosPrinter::PrintLn(const QString& format, const QVariantList& args)
{
    PrintFmt(format + QStringLiteral("\r\n"), args);
}

void TCustomPosPrinter::PrintLn(const QString& format, const QVariantList& args, int styles)
{
    SetFontStyle(styles);
    PrintLn(format, args);
}

void TCustomPosPrinter::Reset()
{
    Print(QStringLiteral("<rs>"));
}

void TCustomPosPrinter::PrintBarcode(TBarcodeKind kind, const QString& data)
{
    PrintBarcodeEx(kind, 50, 2, 0, 1, data);
}

void TCustomPosPrinter::PrintBarcodeEx(TBarcodeKind kind, int height, int width, int hriPosition, int font,
                                       const QString& data)
{
    // BarcodeBytes validates before WriteBytes is called, so rejected data writes nothing. This
    // path bypasses Print, so the bytes do not appear in its debug log.
    WriteBytes(BarcodeBytes(kind, height, width, hriPosition, font, StringToCp1252(data)));
}

void TCustomPosPrinter::PrintQRCode(const QString& text)
{
    // The content is added as data, so a closing tag inside the text cannot end the element early.
    Print(TPosText(QStringLiteral("<qrcode>")).Data(text).Markup(QStringLiteral("</qrcode>")));
}

void TCustomPosPrinter::SetAlignment(int alignment)
{
    static const char* const tags[] = {"<ae>", "<ac>", "<ad>"};
    if (alignment >= 0 && alignment <= 2)
        Print(QString::fromLatin1(tags[alignment]));
}

void TCustomPosPrinter::SetFontStyle(int styles)
{
    // Each style is sent as either on or off, so a call sets the complete state. A value of 5,
    // bold and underline, gives "<u><n></s></i>".
    QString markup;
    markup += (styles & fsUnderline) ? QStringLiteral("<u>") : QStringLiteral("</u>");
    markup += (styles & fsBold) ? QStringLiteral("<n>") : QStringLiteral("</n>");
    markup += (styles & fsDoubleStrike) ? QStringLiteral("<s>") : QStringLiteral("</s>");
    markup += (styles & fsItalic) ? QStringLiteral("<i>") : QStringLiteral("</i>");
    Print(markup);
}

void TCustomPosPrinter::SetFont(int font)
{
    if (font == 0)
        Print(QStringLiteral("<fa>"));
    else if (font == 1)
        Print(QStringLiteral("<fb>"));
}

void TCustomPosPrinter::SetLineSpacing(int dots)
{
    // The mask also keeps the number free of a minus sign, which the tag parser does not accept
    // after "=". So 300 becomes 44 and -1 becomes 255.
    Print(QStringLiteral("<set ls=%1>").arg(dots & 0xFF));
}

void TCustomPosPrinter::SetCodePage(const QString& name)
{
    // Wrapping the name as an attribute lets this call and the set tag share the virtual
    // CodePageCommand, and so each model's own command.
    TPosAttributes attributes;
    attributes.Add(QStringLiteral("cp"), name);
    WriteBytes(CodePageCommand(attributes));
}

void TCustomPosPrinter::Cut(bool)
{
    Print(QStringLiteral("<gui>"));
}

int TCustomPosPrinter::CodePageNumber(const QString& name) const
{
    return CodePage(name, false);
}

int TBematechPosPrinter::CodePageNumber(const QString& name) const
{
    return CodePage(name, true);
}

QByteArray TCustomPosPrinter::CodePageCommand(const TPosAttributes& attributes) const
{
    // The short name wins when both are given; the long one is only its default. With "wpc1252"
    // the base printer's command is 1D F9 07 10.
    const QString name = attributes.String(QStringLiteral("cp"), attributes.String(QStringLiteral("code_page")));
    QByteArray out = QByteArray::fromHex("1DF907");
    out.append(static_cast<char>(CodePageNumber(name) & 0xFF));
    return out;
}

QByteArray TNiterePosPrinter::CodePageCommand(const TPosAttributes& attributes) const
{
    // The lookup is the base one and only the prefix differs: "wpc1252" gives 1B 74 10.
    const QString name = attributes.String(QStringLiteral("cp"), attributes.String(QStringLiteral("code_page")));
    QByteArray out = QByteArray::fromHex("1B74");
    out.append(static_cast<char>(CodePageNumber(name) & 0xFF));
    return out;
}

std::shared_ptr<TCustomPosPrinter> CreatePosPrinter(TPosPrinterModel model, const IPrintingDevicePtr& device)
{
    std::shared_ptr<TCustomPosPrinter> printer;
    switch (model) {
    case TPosPrinterModel::Daruma: printer = std::make_shared<TDarumaPosPrinter>(device); break;
    case TPosPrinterModel::Elgin: printer = std::make_shared<TEpsonPosPrinter>(device); break;
    case TPosPrinterModel::Bematech: printer = std::make_shared<TBematechPosPrinter>(device); break;
    case TPosPrinterModel::Nitere: printer = std::make_shared<TNiterePosPrinter>(device); break;
    }
    // Start is virtual and relies on the model's overrides, which a call from the base constructor
    // would not reach, so it runs once the object is complete.
    printer->Start();
    return printer;
}
