/*
 * Checks how barcode, QR code and picture tags become printer bytes, and which content is refused.
 * Markup is printed on a recording device, so the tests compare the bytes a model would receive.
 * Limits and refusals are checked by message or by error type, partly by calling the printer's
 * functions directly, without markup.
 */
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/errors/Errors.h"
#include "tests/reports/posprinter/PosPrinterTestSupport.h"

namespace {

using M = TPosPrinterModel;

TEST(ContentTagsTest, Barcodes)
{
    // Without a charset, digits are packed in pairs: 12345678 ends as 0C 22 38 4E, that is 12, 34,
    // 56, 78, and the count 06 before them includes the two bytes of {C. Bematech gets the same
    // digits as text, ended by a zero byte. When an attribute comes under both its names the short
    // one wins: h=60 beside height=90 gives 3C. Literals split in the middle of a byte are joined
    // before Hex reads them.
    ExpectBytes({
        {M::Elgin, "<code128>12345678</code128>", Hex("1D68321D77021D66011D48301D6B49067B430C22384E")},
        {M::Daruma, "<code128>12345678</code128>", Hex("1D68321D77021D66011D48301D6B49067B430C22384E")},
        {M::Bematech, "<code128>12345678</code128>",
         Hex("1D68321D77021D48001D66011D6B84000" "01D48001D6B4908") + "12345678" + Hex("00")},
        {M::Elgin, "<code128 cs=\"A\" h=70>DAV0000000123</code128>",
         Hex("1D68461D77021D66011D48301D6B490F") + "{ADAV0000000123"},
        {M::Elgin, "<code128 charset=\"B\" cs=\"A\">x</code128>", Hex("1D68321D77021D66011D48301D6B4903") + "{Ax"},
        {M::Elgin, "<code128 h=60 height=90 tp=\"AB\" ff=\"A\" mw=3>1</code128>",
         Hex("1D683C1D77031D66001D48331D6B4903") + "{C" + Hex("01")},
        {M::Elgin, "<EAN13>789123456789</EAN13>", Hex("1D68321D77021D66011D48301D6B430C") + "789123456789"},
        {M::Bematech, "<EAN13>789123456789</EAN13>",
         Hex("1D68321D77021D48001D66011D6B840000" "1D48001D6B02") + "789123456789" + Hex("00")},
        {M::Elgin, "<code39>ABC-1</code39>", Hex("1D68321D77021D66011D48301D6B34") + "ABC-1" + Hex("00")},
        {M::Bematech, "<code39>ABC-1</code39>",
         Hex("1D68321D77021D48001D66011D6B840000" "1D48001D6B34") + "*ABC-1*" + Hex("00")},
        {M::Elgin, "a<code93>x y</code93>b", "a" + Hex("1D68321D77021D66011D48301D6B4803") + "x yb"},
    });
}

TEST(ContentTagsTest, BarcodeContentIsChecked)
{
    const struct {
        const char* markup;
        bool valid;
    } cases[] = {
        {"<EAN13>12345</EAN13>", false},   {"<EAN13>123456789012</EAN13>", true},
        {"<EAN13>12345678901a</EAN13>", false}, {"<code39>abc</code39>", false},
        {"<code39>*AB C$%+-./*</code39>", true}, {"<EAN8>1234567</EAN8>", true},
        {"<UPCA>12345678901</UPCA>", true}, {"<UPCE>12345</UPCE>", false},
        {"<UPCE>123456</UPCE>", true},     {"<code128></code128>", false},
        {"<code93>Ação</code93>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        TPrinterOnRecorder p(M::Elgin);
        // Valid content gives an empty message, so one comparison covers both outcomes. A new
        // printer per case keeps a refusal from affecting the next one.
        const QString message = MessageOf([&] { p.Printer->Print(QString::fromUtf8(c.markup)); });
        EXPECT_EQ(message, c.valid ? QString() : QStringLiteral("Conteúdo inválido para geração do código de barras"));
    }
    EXPECT_TRUE(IsValidBarcodeData(TBarcodeKind::Codabar, "A123$B"));
    EXPECT_FALSE(IsValidBarcodeData(TBarcodeKind::Codabar, "A123E"));
    // The print command counts the data in one byte.
    TPrinterOnRecorder p(M::Elgin);
    EXPECT_THROW(p.Printer->PrintBarcode(TBarcodeKind::Code93, QString(256, u'x')), EValidationError);
    EXPECT_NO_THROW(p.Printer->PrintBarcode(TBarcodeKind::Code93, QString(255, u'x')));
    // The letter passes the content check but not the packing of digit pairs into numbers, so the
    // error expected here is a conversion error.
    EXPECT_THROW(p.Printer->Print(QStringLiteral("<code128>12a4</code128>")), EConvertError);
}

TEST(ContentTagsTest, QRCodes)
{
    const QByteArray abc = "abc";
    // The length counts encoded bytes plus three, not characters: abc gives 06, while the single ã
    // takes two bytes in UTF-8, C3 A3, and gives 05.
    ExpectBytes({
        {M::Elgin, "<qrcode>abc</qrcode>",
         Hex("1D286B0400314132001D286B03003143041D286B03003145301D286B0600315030") + abc + Hex("1D286B030031513" "00C")},
        {M::Elgin, "<qrcode>ã</qrcode>",
         Hex("1D286B0400314132001D286B03003143041D286B03003145301D286B0500315030C3A31D286B03003151300C")},
        {M::Daruma, "<qrcode ecl=2 ms=5>abc</qrcode>", Hex("1B810500055" "1") + abc},
        {M::Nitere, "<qrcode m=1 ms=1 ecl=3>abc</qrcode>",
         Hex("1D286B03003141011D286B03003142021D286B03003143001D286B03003145041D286B0600315031") + abc
             + Hex("1D286B0300315131")},
        {M::Bematech, "<qrcode>abc</qrcode>", Hex("1D6B5100080101030" "0") + abc},
    });
}

TEST(ContentTagsTest, BematechQRVersionFollowsTheCapacity)
{
    TPrinterOnRecorder p(M::Bematech);
    const QString thirty(30, u'7');
    const QByteArray bytes = p.Print(QStringLiteral("<qrcode>%1</qrcode>").arg(thirty));
    // Version 1 holds at most 25 characters at level 0, so 30 need version 2: the byte 02, and at
    // the end the length 1E 00.
    EXPECT_EQ(bytes.left(9).toHex(' '), Hex("1D6B510008020" "11E00").toHex(' '));
    EXPECT_EQ(TBematechPosPrinter::QRCodeVersion(25, 0), 1);
    EXPECT_EQ(TBematechPosPrinter::QRCodeVersion(26, 0), 2);
    EXPECT_EQ(TBematechPosPrinter::QRCodeVersion(77, 0), 3);
    // The second argument lowers the capacity: version 40, the last one, holds 4296 characters at
    // 0 but 1852 at 3. One character more fits no version and raises the error below.
    EXPECT_EQ(TBematechPosPrinter::QRCodeVersion(1852, 3), 40);
    EXPECT_EQ(TBematechPosPrinter::QRCodeVersion(4296, 0), 40);
    // 300 bytes: the length goes as 300 mod 255 and 300 div 255.
    EXPECT_EQ(p.Print(QStringLiteral("<qrcode>%1</qrcode>").arg(QString(300, u'x'))).mid(7, 2), Hex("2D01"));
    EXPECT_EQ(MessageOf([&] { p.Printer->Print(QStringLiteral("<qrcode>%1</qrcode>").arg(QString(4297, u'x'))); }),
              QStringLiteral("A quantidade de caracteres é maior que a capacidade do QRCode"));
    EXPECT_EQ(MessageOf([&] { TBematechPosPrinter::QRCodeVersion(1853, 3); }),
              QStringLiteral("A quantidade de caracteres é maior que a capacidade do QRCode"));
}

TEST(ContentTagsTest, PictureInBandsOf24Rows)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("logo.bmp"));
    QImage picture(10, 30, QImage::Format_RGB888);
    picture.fill(Qt::white);
    picture.setPixelColor(0, 0, Qt::black);         // band 1, column 0, top bit of the first byte
    picture.setPixelColor(9, 23, QColor(120, 130, 140));  // brightness 128: light
    picture.setPixelColor(9, 22, QColor(120, 120, 140));  // brightness 122: dark
    picture.setPixelColor(3, 29, Qt::black);        // band 2, row 5 of the band
    // BMP keeps the pixel values exactly; a lossy format could move the two grey pixels across the
    // limit between light and dark.
    ASSERT_TRUE(picture.save(file, "BMP"));

    TPrinterOnRecorder p(M::Elgin);
    const QByteArray bytes = p.Print(QStringLiteral("<im>%1</im>").arg(file));
    // Five bytes of header, three for each of the 10 columns and two of line end make 37. The 30
    // rows need two bands, so the whole job is 3 + 74 + 3 = 80 bytes.
    const int band = 5 + 10 * 3 + 2;
    ASSERT_EQ(bytes.size(), 3 + 2 * band + 3);
    EXPECT_EQ(bytes.left(3), Hex("1B3318"));
    EXPECT_EQ(bytes.right(3), Hex("1B331E"));
    const QByteArray first = bytes.mid(3, band);
    const QByteArray second = bytes.mid(3 + band, band);
    EXPECT_EQ(first.left(5), Hex("1B2A210A00"));
    EXPECT_EQ(second.left(5), Hex("1B2A210A00"));
    EXPECT_EQ(first.right(2), Hex("0D0A"));
    EXPECT_EQ(first.mid(5, 3), Hex("800000"));
    // Row 22 is bit 6 from the top of the third byte, 80 shifted right by 6 = 02. Had the lighter
    // pixel in row 23 counted as dark, the byte would be 03.
    EXPECT_EQ(first.mid(5 + 9 * 3, 3), Hex("000002"));
    for (int x = 0; x < 10; ++x) {
        SCOPED_TRACE(x);
        // Row 5 of the band is 80 shifted right by 5 = 04 in the first byte. The rows past the end
        // of the picture are sent as blank.
        EXPECT_EQ(second.mid(5 + 3 * x, 3), x == 3 ? Hex("040000") : Hex("000000"));
    }
    // The size of the last picture can still be read from the printer after Print has returned.
    EXPECT_EQ(p.Printer->DotMatrix().Width, 10);
    EXPECT_EQ(p.Printer->DotMatrix().Height, 30);

    EXPECT_THROW(p.Printer->Print(QStringLiteral("<im>%1</im>").arg(dir.filePath(QStringLiteral("falta.bmp")))), EPrinter);
}

} // namespace
