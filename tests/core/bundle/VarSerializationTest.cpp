/*
 * Pins the binary form of variants and the Base64 text that carries it inside a bundle. A value
 * becomes a two-byte type code, low byte first, followed by its data; an array adds the 0x2000
 * flag to the code and puts an element count before the elements. The tests fix exact bytes first,
 * then round trips, then the errors for values that cannot be written and for damaged input. The
 * bundle's SetVariant and GetVariant run the same bytes through Base64.
 */
#include <QDateTime>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

#include "core/bundle/Base64.h"
#include "core/bundle/Bundle.h"
#include "core/bundle/VarSerialization.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"

namespace {

// Turns the outcome of a call into text, so a table can compare messages. A call that raises
// nothing gives "no error", which matches none of the expected messages; exceptions of other types
// pass through and fail the test.
QString MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "no error";
}

TEST(VarSerialization, KnownLayouts)
{
    struct Case {
        QVariant value;
        QByteArray bytes;
    };
    // For 7 the code is 03 00 and the value 07 00 00 00. Text has code 0x0100, a four-byte length
    // and one byte per character, so "ã" is the single byte e3. Dates are days counted from
    // 1899-12-30 as a double: noon on 1899-12-31 is 1.5. Text elements of an array repeat their
    // own code and length, while the 16-bit integers follow each other bare. Null has no bytes at
    // all.
    const Case cases[] = {
        {7, QByteArray::fromHex("030007000000")},
        {QString("ab"), QByteArray::fromHex("00010200000061 62")},
        {QString("ã"), QByteArray::fromHex("000101000000e3")},
        {true, QByteArray::fromHex("0b0001")},
        {QDateTime(QDate(1899, 12, 31), QTime(12, 0)), QByteArray::fromHex("0700000000000000f83f")},
        {QVariant::fromValue(QList<qint16>{1, 2}), QByteArray::fromHex("02200200000001000200")},
        {QStringList{"a"}, QByteArray::fromHex("002101000000000101000000 61")},
        {VarNull(), QByteArray()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TVarSerialization::VariantToBinary(c.value).toHex(), c.bytes.toHex()) << c.value.typeName();
    }

    auto bundle = TBundle::Create();
    bundle->SetVariant("k", 7);
    // Read as a string, the variant shows its Base64 form.
    EXPECT_EQ(bundle->GetString("k"), QString::fromLatin1(QByteArray::fromHex("030007000000").toBase64()));
}

TEST(VarSerialization, EveryTypeCodeRoundTrips)
{
    struct Case {
        QVariant value;
        quint16 code;
        int size;
    };
    // The size leaves out the two code bytes. The text counts 4 length bytes plus 16 characters,
    // which holds only with one byte per accented letter. The date of 1899-12-29 lies before day
    // zero of the count.
    const Case cases[] = {
        {QVariant::fromValue<qint16>(-300), 2, 2},
        {QVariant::fromValue<qint32>(-70000), 3, 4},
        {QVariant::fromValue<float>(1.25f), 4, 4},
        {QVariant::fromValue<double>(-1234.5678), 5, 8},
        {QVariant::fromValue(TVarCurrency{123456789}), 6, 8},
        {QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 500)), 7, 8},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), 7, 8},
        {QVariant::fromValue(TVarError{-2147352572}), 10, 4},
        {false, 11, 1},
        {QVariant::fromValue<qint8>(-5), 16, 1},
        {QVariant::fromValue<quint8>(250), 17, 1},
        {QVariant::fromValue<quint16>(65000), 18, 2},
        {QVariant::fromValue<quint32>(4000000000u), 19, 4},
        {QVariant::fromValue<qint64>(-9000000000000LL), 20, 8},
        {QString("Peças & Serviços"), 256, 4 + 16},
    };
    auto bundle = TBundle::Create();
    for (const Case& c : cases) {
        const QByteArray bytes = TVarSerialization::VariantToBinary(c.value);
        // Stops the test on a wrong size, before the two code bytes are indexed.
        ASSERT_EQ(bytes.size(), 2 + c.size) << c.code;
        EXPECT_EQ(quint8(bytes[0]) | quint8(bytes[1]) << 8, c.code);
        const QVariant back = TVarSerialization::BinaryToVariant(bytes);
        // QVariant equality converts between numeric types, so a 16-bit value returned as 32-bit
        // would still compare equal; the type needs its own check.
        EXPECT_EQ(back.metaType(), c.value.metaType()) << c.code;
        EXPECT_EQ(back, c.value) << c.code;

        bundle->SetVariant("v", c.value);
        EXPECT_EQ(bundle->GetVariant("v"), c.value) << c.code;
    }

    // Wide text (8) reads as a text; a date alone comes back as midnight.
    EXPECT_EQ(TVarSerialization::BinaryToVariant(QByteArray::fromHex("08000200000061 62")), QVariant("ab"));
    EXPECT_EQ(TVarSerialization::BinaryToVariant(TVarSerialization::VariantToBinary(QDate(2020, 5, 1))),
              QVariant(QDateTime(QDate(2020, 5, 1), QTime(0, 0))));
    // Empty input is a valid form and reads as null.
    EXPECT_TRUE(VarIsNull(TVarSerialization::BinaryToVariant(QByteArray())));
    // A boolean byte other than 0 or 1 is accepted as true.
    EXPECT_TRUE(TVarSerialization::BinaryToVariant(QByteArray::fromHex("0b0002")).toBool());
}

TEST(VarSerialization, ArraysRoundTrip)
{
    // The empty list must keep its element type, which only the type code can tell. The last case
    // nests a text list inside a variant list inside another.
    const QVariant cases[] = {
        QVariant::fromValue(QList<qint32>{1, -2, 3}),
        QVariant::fromValue(QList<double>{0.5, -1e300}),
        QVariant::fromValue(QList<bool>{true, false}),
        QVariant::fromValue(QList<quint8>{}),
        QVariant::fromValue(QList<QDateTime>{QDateTime(QDate(2001, 1, 1), QTime(8, 30))}),
        QStringList{"um", "", "três"},
        QVariantList{1, QString("dois"), QVariantList{3.5, QStringList{"x"}}, true},
    };
    for (const QVariant& value : cases) {
        const QVariant back = TVarSerialization::BinaryToVariant(TVarSerialization::VariantToBinary(value));
        EXPECT_EQ(back.metaType(), value.metaType()) << value.typeName();
        EXPECT_EQ(back, value) << value.typeName();
    }
}

TEST(VarSerialization, RefusesWhatItCannotWriteOrRead)
{
    const QString invalidType = "Invalid streamed variant type";
    const QString readError = "Erro de leitura do fluxo de dados";
    struct Case {
        std::function<void()> action;
        QString message;
    };
    // A null is written as no bytes on its own but is refused inside an array. Lengths and counts
    // larger than the data that follows, such as 0x7fffffff elements with four bytes left, must
    // give the read error.
    const Case cases[] = {
        {[] { TVarSerialization::VariantToBinary(QVariant()); }, "Variant não atribuída. Impossível serializar"},
        {[] { TVarSerialization::VariantToBinary(QVariantList{1, QVariant()}); },
         "Variant não atribuída. Impossível serializar"},
        {[] { TVarSerialization::VariantToBinary(QUrl("http://x")); }, invalidType},
        {[] { TVarSerialization::VariantToBinary(QVariantList{VarNull()}); }, invalidType},
        {[] { TVarSerialization::BinaryToVariant(QByteArray::fromHex("0900")); }, invalidType},
        {[] { TVarSerialization::BinaryToVariant(QByteArray::fromHex("0e2001000000")); }, invalidType},
        {[] { TVarSerialization::BinaryToVariant(QByteArray::fromHex("03")); }, readError},
        {[] { TVarSerialization::BinaryToVariant(QByteArray::fromHex("0001ffffffff6162")); }, readError},
        {[] { TVarSerialization::BinaryToVariant(QByteArray::fromHex("0320ffffff7f01000000")); }, readError},
        {[] { TVarSerialization::BinaryToVariant(QByteArray::fromHex("0c20ffffff7f0300")); }, readError},
        {[] { TVarSerialization::BinaryToVariant(QByteArray::fromHex("0320ffffffff")); }, readError},
        {[] { TVarSerialization::BinaryToVariant(QByteArray::fromHex("0020010000000300")); }, invalidType},
        {[] {
             // One hundred headers, each a variant array of one element, with nothing inside the
             // last. The expected message is the invalid type and not the read error, so the
             // nesting is refused before the data runs out.
             QByteArray nested;
             for (int i = 0; i < 100; ++i)
                 nested += QByteArray::fromHex("0c2001000000");
             TVarSerialization::BinaryToVariant(nested);
         },
         invalidType},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageOf(c.action), c.message);

    // Every cut of a valid form is refused, never read as something else.
    const QByteArray whole = TVarSerialization::VariantToBinary(
        QVariantList{QString("abc"), QVariant::fromValue(QList<qint64>{1, 2}), 4.5});
    // Starts at 1 because zero bytes would read as null, and stops one byte short of the whole
    // form.
    for (int size = 1; size < whole.size(); ++size)
        EXPECT_EQ(MessageOf([&] { TVarSerialization::BinaryToVariant(whole.left(size)); }), readError) << size;
}

TEST(Base64, LinesOf76AndStrictDecoding)
{
    // 200 bytes give 268 characters: three lines of 76 and one of 40, with no line break after the
    // last. The two bytes left over after 66 groups of three need one "=".
    const QByteArray bytes(200, '\x5a');
    const QString text = EncodeBase64(bytes);
    const QStringList lines = text.split("\r\n");
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].size(), 76);
    EXPECT_EQ(lines[2].size(), 76);
    EXPECT_TRUE(lines[3].endsWith("="));
    EXPECT_EQ(DecodeBase64(text), bytes);
    // Spaces and line breaks are skipped, even inside a group of four.
    EXPECT_EQ(DecodeBase64(" YW\r\nJj "), "abc");
    EXPECT_EQ(EncodeBase64("ab"), "YWI=");

    // In order: a foreign character, missing padding, padding too early, data after the padding,
    // and letters outside ASCII.
    for (const char* bad : {"YW*j", "YWJ", "Y===", "YQ==YQ==", "ção="})
        EXPECT_THROW(DecodeBase64(bad), EConvertError) << bad;

    auto bundle = TBundle::Create();
    // SetString takes any text; the bad Base64 surfaces only when it is read as a variant.
    bundle->SetString("v", "AwAHAA*A");
    EXPECT_THROW(bundle->GetVariant("v"), EConvertError);
    // With code and length this is 306 bytes, or 408 Base64 characters, well past one line of 76.
    bundle->SetVariant("longo", QString(300, u'é'));
    EXPECT_EQ(bundle->GetVariant("longo").toString(), QString(300, u'é'));
}

}  // namespace
