/*
 * Checks the path from marked-up text to device bytes: the start sequence, the translation of tags
 * per model, the names used in settings, and PrintText, which builds device and printer from a
 * configuration. The first tests look at single writes on a recording device. The later ones
 * inspect the serial settings chosen, or print to a temporary file and read it back, with the
 * device pauses recorded instead of waited for.
 */
#include <QList>
#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

#include "core/bundle/Configuration.h"
#include "core/errors/Errors.h"
#include "platform/devices/DeviceSeam.h"
#include "platform/devices/SerialPrintingDevice.h"
#include "reports/posprinter/PosNames.h"
#include "reports/posprinter/PrintText.h"
#include "tests/reports/posprinter/PosPrinterTestSupport.h"

namespace {

using M = TPosPrinterModel;

TEST(PosMarkupTest, StartSequenceOfEachModel)
{
    const struct {
        M model;
        QList<QByteArray> writes;
    } cases[] = {
        {M::Daruma, {Hex("1B40")}},
        {M::Elgin, {Hex("1B40")}},
        {M::Bematech, {Hex("1DF92000"), Hex("1B40")}},
        {M::Nitere, {Hex("1B40")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.model));
        TPrinterOnRecorder p(c.model);
        // The whole list is compared, so the split into writes counts too: Bematech gets its two
        // commands as two writes, in this order.
        EXPECT_EQ(p.Device->Writes, c.writes);
        EXPECT_EQ(p.Print(QString()), QByteArray());  // an empty text is one empty write
    }
}

// A known tag becomes the command of the model, or nothing where the model has none: <e> vanishes
// on Elgin but gives bytes on Bematech. Anything not recognised stays as written. Names are
// case-sensitive, exactly one space goes before the attributes, and an unknown attribute leaves
// the whole tag as text. An element that needs a closing tag is text without it.
TEST(PosMarkupTest, ByteTable)
{
    const QByteArray total = "Total";
    // Attributes are sent in a fixed order, so lm=8 ls=30 and ls=30 lm=8 give the same bytes.
    // One-byte values keep the low byte: ls=300 gives 300 - 256 = 44 = 2C, while lm takes two
    // bytes, low first, 2C 01. In the bmp row with x=300 the final 01 is not part of x but the
    // default of y. The bmp index is sent as two digit characters, 7 as 30 37, so 100 is not
    // accepted and the tag stays text.
    ExpectBytes({
        {M::Elgin, "<n>Total</n>", Hex("1B4531") + total + Hex("1B4530")},
        {M::Daruma, "<n>Total</n>", Hex("1B45") + total + Hex("1B46")},
        {M::Bematech, "<n>Total</n>", Hex("1B45") + total + Hex("1B46")},
        {M::Nitere, "<n>Total</n>", Hex("1B4531") + total + Hex("1B4530")},
        {M::Elgin, "<e>x</e>", "x"},
        {M::Nitere, "<e>x</e>", "x"},
        {M::Bematech, "<s>x</s>", "x"},
        {M::Bematech, "<e>x</e>", Hex("1B0E") + "x" + Hex("1B")},
        {M::Daruma, "<fa><fb>", Hex("1B21011B2100")},
        {M::Elgin, "<ae><ac><ad><gui><bp><nul><rs>", Hex("1B61301B61311B61321D5631070" "01B40")},
        {M::Daruma, "<ae><gui>", Hex("1B6A301B6D")},
        {M::Bematech, "<c>a</c><gui>", Hex("1B0F") + "a" + Hex("1B481B77")},
        // What stays text.
        {M::Elgin, "<b>", "<b>"},
        {M::Elgin, "<N>", "<N>"},
        {M::Elgin, "<set>", "<set>"},
        {M::Elgin, "<n x=1>", "<n x=1>"},
        {M::Elgin, "<n\r\n>", "<n\r\n>"},
        {M::Elgin, "a<", "a<"},
        {M::Elgin, "<<n>", "<" + Hex("1B4531")},
        {M::Elgin, "<set foo=1>", "<set foo=1>"},
        {M::Elgin, "<set  ls=30>", "<set  ls=30>"},
        {M::Elgin, "<EAN>", "<EAN>"},
        {M::Elgin, "<qrcode>abc", "<qrcode>abc"},
        {M::Elgin, "</qrcode>", "</qrcode>"},
        {M::Elgin, "<im x=1>logo.bmp</im>", "<im x=1>logo.bmp</im>"},
        // set and bmp.
        {M::Elgin, "<set ls=30>", Hex("1B331E")},
        {M::Elgin, "<set ls=300>", Hex("1B332C")},
        {M::Elgin, "<set lm=8 ls=30>", Hex("1B331E1D4C0800")},
        {M::Elgin, "<set ls=30 lm=8>", Hex("1B331E1D4C0800")},
        {M::Elgin, "<set lm=300>", Hex("1D4C2C01")},
        {M::Elgin, "<set line_spacing=40>", Hex("1B3328")},
        {M::Elgin, "<set line_spacing=40 ls=30>", Hex("1B331E")},
        {M::Elgin, "<set ls=\"abc\">", Hex("1B331F")},
        {M::Elgin, "<set left_margin=8 code_page=\"pc850\">", Hex("1DF907021D4C0800")},
        {M::Elgin, "<set print_area_width=576>", Hex("1D574002")},
        {M::Elgin, "<bmp index=7 x=300>", Hex("1D284C060030453037" "2C01")},
        {M::Elgin, "<bmp z=1>", "<bmp z=1>"},
        {M::Elgin, "<set paw=512>", Hex("1D570002")},
        {M::Elgin, "<set cp=\"wpc1252\">", Hex("1DF90710")},
        {M::Nitere, "<set cp=\"wpc1252\">", Hex("1B7410")},
        {M::Bematech, "<set cp=\"wpc1252\">", Hex("1DF90700")},
        {M::Bematech, "<set cp=\"pc850\">", Hex("1DF90702")},
        {M::Elgin, "<set cp=\"tcvn-3\">", Hex("1DF9071E")},
        {M::Elgin, "<set gui=\"f\">", QByteArray()},
        {M::Elgin, "<set line=5>", QByteArray()},
        {M::Elgin, "<bmp i=1></bmp>", Hex("1D284C0600304530310101")},
        {M::Elgin, "<bmp i=12 x=2 y=3>", Hex("1D284C0600304531320203")},
        {M::Elgin, "<bmp i=100>", "<bmp i=100>"},
        // Bytes put in place of a tag are never read again: ls=60 is the byte "<".
        {M::Elgin, "<set ls=60>n>", Hex("1B333C") + "n>"},
        // Text passes in the single-byte code page.
        {M::Elgin, "Ação €\r\n", Hex("41E7E36F2080") + "\r\n"},
        {M::Elgin, "Łódź", "?" + Hex("F3") + "d?"},
    });
}

TEST(PosMarkupTest, DataIsPrintedAsWritten)
{
    TPrinterOnRecorder p(M::Elgin);
    TPosText text;
    // Tags inside Data reach the paper as characters, even a closing </n>, which would otherwise
    // end the bold early.
    text.Markup(QStringLiteral("<n>")).Data(QStringLiteral("<gui> </n> <code128>1</code128>")).Markup(QStringLiteral("</n>"));
    EXPECT_EQ(p.Print(text), Hex("1B4531") + "<gui> </n> <code128>1</code128>" + Hex("1B4530"));

    // A tag is never completed by data, and data between an element's tags is its content.
    TPosText split;
    // The two halves of <n> are not joined, because the second half is data. The 12 between the
    // barcode tags is packed as one pair, 0C.
    split.Markup(QStringLiteral("<n")).Data(QStringLiteral(">")).Markup(QStringLiteral("<code128>")).Data(QStringLiteral("12"))
        .Markup(QStringLiteral("</code128>"));
    EXPECT_EQ(p.Print(split), "<n>" + Hex("1D68321D77021D66011D48301D6B4903") + "{C" + Hex("0C"));

    // The content is not rebuilt into markup that is then parsed, so a closing tag inside it does
    // not cut it short.
    p.Printer->PrintQRCode(QStringLiteral("</qrcode><gui>"));
    EXPECT_TRUE(p.Device->Writes.back().contains("</qrcode><gui>"));
}

TEST(PosMarkupTest, BarcodeFragmentsAsAttributeTagsAreRefused)
{
    // Without attributes <EAN> stays text and <e> is a normal tag, as the byte table shows. With
    // an attribute these names are taken as barcode kinds and raise an error instead of staying
    // text.
    for (const char* markup : {"<EAN h=5>", "<e h=5>", "<UPC x=1>", "<code x=1>"}) {
        SCOPED_TRACE(markup);
        TPrinterOnRecorder p(M::Elgin);
        EXPECT_EQ(MessageOf([&] { p.Printer->Print(QString::fromUtf8(markup)); }),
                  QStringLiteral("Tipo de código de barras inválido"));
        EXPECT_EQ(p.Device->Writes.size(), p.StartWrites);  // nothing of the text is written
    }
}

TEST(PosMarkupTest, PrinterOperationsSpeakMarkup)
{
    TPrinterOnRecorder p(M::Elgin);
    // The style goes out as one write, and its bold part is the same 1B4531 that <n> gives on this
    // model.
    p.Printer->SetFontStyle(fsBold | fsUnderline);
    EXPECT_EQ(p.Device->Writes.back(), Hex("1B2D311B45311B4730"));
    p.Printer->SetAlignment(1);
    EXPECT_EQ(p.Device->Writes.back(), Hex("1B6131"));
    // The format itself is markup but its arguments are data: <gui> inside the name is printed,
    // while the <n> around %d takes effect.
    p.Printer->PrintLn(QStringLiteral("Cliente: %s <n>%d</n>"), {QStringLiteral("<gui>Ana"), 7});
    EXPECT_EQ(p.Device->Writes.back(), "Cliente: <gui>Ana " + Hex("1B4531") + "7" + Hex("1B4530") + "\r\n");
    p.Printer->SetLineSpacing(30);
    EXPECT_EQ(p.Device->Writes.back(), Hex("1B331E"));
    p.Printer->SetCodePage(QStringLiteral("pc850"));
    EXPECT_EQ(p.Device->Writes.back(), Hex("1DF90702"));
    p.Printer->Cut(true);
    EXPECT_EQ(p.Device->Writes.back(), Hex("1D5631"));
    // Expects the same bytes as the <EAN13> element gives on this model, so the method and the tag
    // must stay in step.
    p.Printer->PrintBarcode(TBarcodeKind::EAN13, QStringLiteral("789123456789"));
    EXPECT_EQ(p.Device->Writes.back(), Hex("1D68321D77021D66011D48301D6B430C") + "789123456789");
}

TEST(PosMarkupTest, NamesOfModelsDevicesAndSerialSettings)
{
    QString name = QStringLiteral("antes");
    PosPrinterModelToStr(2, name);
    EXPECT_EQ(name, QStringLiteral("BEMATECH"));
    // An unknown number leaves the variable as it was, which is why the name from the call before
    // is still expected. Callers must set a value beforehand.
    PosPrinterModelToStr(9, name);
    EXPECT_EQ(name, QStringLiteral("BEMATECH"));
    PrintingDeviceTypeToStr(2, name);
    EXPECT_EQ(name, QStringLiteral("FILE"));
    PrintingDeviceTypeToStr(3, name);
    EXPECT_EQ(name, QStringLiteral("FILE"));
    EXPECT_EQ(PosPrinterModelFromStr(QStringLiteral("elgin")), M::Elgin);
    EXPECT_EQ(PosPrinterModelFromStr(QStringLiteral("Nitere")), M::Nitere);
    EXPECT_EQ(MessageOf([] { PosPrinterModelFromStr(QString()); }), QStringLiteral("Modelo de impressora inválido"));

    // The result is a code, not the number of bits: 1.5 gives 1. The decimal sign must be a point,
    // whatever the locale.
    EXPECT_EQ(StopBitsFromStr(QStringLiteral("1.5")), 1);
    EXPECT_EQ(StopBitsFromStr(QStringLiteral("2")), 2);
    EXPECT_EQ(MessageOf([] { StopBitsFromStr(QStringLiteral("1,5")); }), QStringLiteral("StopBit inválido"));
    EXPECT_EQ(ParityFromStr(QStringLiteral("S")), 4);
    // Parity letters must be upper case, unlike the model names above, which match in either case.
    EXPECT_EQ(MessageOf([] { ParityFromStr(QStringLiteral("n")); }), QStringLiteral("Paridade inválida"));
}

TEST(PrintTextTest, DefaultsAreComOneAt9600EightNOne)
{
    // The cast gives null for another kind of device, so the assertion also proves that an empty
    // configuration selects the serial port.
    auto serial = std::dynamic_pointer_cast<TSerialPrintingDevice>(CreatePrintingDevice(TConfiguration::Create()));
    ASSERT_TRUE(serial);
    EXPECT_EQ(serial->Settings().Port, QStringLiteral("COM1"));
    EXPECT_EQ(serial->Settings().Baud, 9600);
    EXPECT_EQ(serial->Settings().DataBits, 8);
    EXPECT_EQ(serial->Settings().Parity, 0);
    EXPECT_EQ(serial->Settings().StopBits, 0);
    EXPECT_EQ(serial->Settings().FlowControl, 0);

    auto config = TConfiguration::Create();
    config->SetString(QStringLiteral("device.type"), QStringLiteral("serial"));
    config->SetString(QStringLiteral("device.serial.port"), QStringLiteral("/dev/ttyUSB0"));
    config->SetString(QStringLiteral("device.serial.baud"), QStringLiteral("115200"));
    // Parity and stop bits are read under another prefix than port and baud. Setting them under
    // device.serial would not be what this test covers.
    config->SetString(QStringLiteral("dispositivos.serial.parity"), QStringLiteral("E"));
    config->SetString(QStringLiteral("dispositivos.serial.stopbits"), QStringLiteral("2"));
    serial = std::dynamic_pointer_cast<TSerialPrintingDevice>(CreatePrintingDevice(config));
    ASSERT_TRUE(serial);
    EXPECT_EQ(serial->Settings().Port, QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(serial->Settings().Baud, 115200);
    EXPECT_EQ(serial->Settings().Parity, 1);
    EXPECT_EQ(serial->Settings().StopBits, 2);

    config->SetString(QStringLiteral("dispositivos.serial.stopbits"), QStringLiteral("1,5"));
    EXPECT_EQ(MessageOf([&] { CreatePrintingDevice(config); }), QStringLiteral("StopBit inválido"));
    // The wrong stop bits are still set, so this message also shows that the device type is
    // refused before the serial settings are read.
    config->SetString(QStringLiteral("device.type"), QStringLiteral("USB"));
    EXPECT_EQ(MessageOf([&] { PrintText(config, QStringLiteral("x")); }),
              QStringLiteral("O tipo de comunicação não foi informado corretamente"));
}

// Gives PrintText a configuration whose device is a file in a temporary directory. No model is
// set, so a test that needs one adds it. Pauses are recorded in pauses_, which lets tests see that
// the device was closed.
class PrintTextFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        config_ = TConfiguration::Create();
        config_->SetString(QStringLiteral("device.type"), QStringLiteral("file"));
        config_->SetString(QStringLiteral("device.file.filename"), FileName());
    }
    QString FileName() const { return dir_.filePath(QStringLiteral("bobina.prn")); }
    // The marker tells a file that was never created from one that was created and left empty.
    QByteArray FileBytes() const
    {
        QFile file(FileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }

    QTemporaryDir dir_;
    IConfigurationPtr config_;
    QList<int> pauses_;
    // Declared last so that it is destroyed first: the hook writes to pauses_ through this and
    // must not outlive the list.
    TPrintingDeviceSeamScope seam_{{[this](int ms) { pauses_ << ms; }, nullptr}};
};

TEST_F(PrintTextFileTest, WithoutAModelTheDarumaCommandsAreSent)
{
    // Bematech has the same bold commands, so it is the start sequence, 1B40 alone, that rules it
    // out here.
    PrintText(config_, QStringLiteral("<n>Total</n>\r\n"));
    EXPECT_EQ(FileBytes(), Hex("1B401B45") + "Total" + Hex("1B46") + "\r\n");
    EXPECT_EQ(pauses_, QList<int>({1000}));
}

TEST_F(PrintTextFileTest, AnEmptyModelIsRefusedAndTheDeviceClosed)
{
    // A key set to an empty value is not the same as a missing key: the missing one falls back to
    // Daruma, the empty one is an error.
    config_->SetString(QStringLiteral("printer.escpos.model"), QString());
    EXPECT_EQ(MessageOf([&] { PrintText(config_, QStringLiteral("x")); }), QStringLiteral("Modelo de impressora inválido"));
    // The file exists but is empty, so the device was opened before the model was checked. The
    // pause of 1000 shows it was also closed.
    EXPECT_EQ(FileBytes(), QByteArray());
    EXPECT_EQ(pauses_, QList<int>({1000}));
}

TEST_F(PrintTextFileTest, AnErrorInTheTextLeavesOnlyTheStartSequence)
{
    config_->SetString(QStringLiteral("printer.escpos.model"), QStringLiteral("bematech"));
    EXPECT_EQ(MessageOf([&] { PrintText(config_, QStringLiteral("antes <EAN13>12345</EAN13>")); }),
              QStringLiteral("Conteúdo inválido para geração do código de barras"));
    // The word before the bad barcode is missing too, because the whole text is translated before
    // its write. The start sequence has already gone out by then.
    EXPECT_EQ(FileBytes(), Hex("1DF920001B40"));
}

} // namespace
