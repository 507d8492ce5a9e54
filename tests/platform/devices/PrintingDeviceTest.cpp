/*
 * Checks the rules shared by printing devices and those of the file device, the spooler device and
 * PassThrough. A job runs through Open, one or more writes and Close, and a call out of that order
 * is refused with a message. A recording device keeps the writes in memory so that their number
 * and sizes can be compared, the file device is checked by reading the file back, and PassThrough
 * is watched through a replaceable sink.
 */
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "platform/devices/DeviceSeam.h"
#include "platform/devices/FilePrintingDevice.h"
#include "platform/devices/Passthru.h"
#include "platform/devices/SpoolerPrintingDevice.h"
#include "platform/rtl/Exception.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/RecordingPrintingDevice.h"

namespace {


// Refused calls must not reach the device itself: the second Open leaves Opens at 1, and the
// writes tried while closed leave Writes empty. After a Close the same object can be opened again.
TEST(PrintingDeviceTest, StatesAreGuarded)
{
    TRecordingPrintingDevice device;
    EXPECT_EQ(MessageOf([&] { device.Close(); }), QStringLiteral("Device is not active"));
    EXPECT_EQ(MessageOf([&] { device.Write("x"); }), QStringLiteral("Device is not active"));
    QBuffer stream;
    EXPECT_EQ(MessageOf([&] { device.WriteStream(stream); }), QStringLiteral("Device is not active"));
    device.Open();
    EXPECT_EQ(MessageOf([&] { device.Open(); }), QStringLiteral("Device is already active"));
    EXPECT_EQ(device.Opens, 1);
    device.Close();
    EXPECT_EQ(MessageOf([&] { device.Close(); }), QStringLiteral("Device is not active"));
    EXPECT_NO_THROW(device.Open());
    EXPECT_EQ(device.Opens, 2);
    EXPECT_EQ(device.Closes, 1);
    EXPECT_TRUE(device.Writes.isEmpty());
}

// A write shorter than 1000 bytes ends the stream. So 2000 bytes end with an empty write after two
// full ones, and an empty stream still makes one empty write.
TEST(PrintingDeviceTest, StreamsGoOutInWritesOfAThousandBytes)
{
    const struct {
        int size;
        QList<int> writes;
    } cases[] = {{2500, {1000, 1000, 500}}, {2000, {1000, 1000, 0}}, {0, {0}}, {999, {999}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        QByteArray bytes(c.size, '\0');
        // The pattern repeats every 251 bytes, which does not divide 1000: the second write starts
        // at value 247 and not 0, so blocks swapped or sent twice would show.
        for (int i = 0; i < c.size; ++i)
            bytes[i] = static_cast<char>(i % 251);
        QBuffer stream(&bytes);
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        stream.seek(c.size / 2);  // read from the beginning whatever the position
        TRecordingPrintingDevice device;
        device.Open();
        device.WriteStream(stream);
        QList<int> sizes;
        for (const QByteArray& write : device.Writes)
            sizes << static_cast<int>(write.size());
        EXPECT_EQ(sizes, c.writes);
        EXPECT_EQ(device.AllBytes(), bytes);
    }
}

TEST(PrintingDeviceTest, FileDeviceAppendsEachJob)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("bobina.prn"));
    // Each job has a device of its own, so the second Open must keep what the first job left in
    // the file.
    for (const QByteArray& job : {QByteArray("\x1B@primeiro\r\n"), QByteArray("\x1B@segundo\r\n")}) {
        TFilePrintingDevice device(name);
        device.Open();
        device.Write(job);
        device.Close();
    }
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\x1B@primeiro\r\n\x1B@segundo\r\n"));
}

// The file is held from Open to Close. The refused device stays inactive, so it can simply try
// again once the first has closed.
TEST(PrintingDeviceTest, FileDeviceTakesOneJobAtATime)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("bobina.prn"));
    TFilePrintingDevice first(name);
    TFilePrintingDevice second(name);
    first.Open();
    EXPECT_EQ(MessageOf([&] { second.Open(); }),
              QStringLiteral("O arquivo de impressão \"%1\" está em uso por outra impressão").arg(name));
    EXPECT_FALSE(second.Active());
    first.Close();
    EXPECT_NO_THROW(second.Open());
    second.Close();
}

// The folders in the path do not exist, and Open reports this instead of creating them.
TEST(PrintingDeviceTest, FileDeviceThatCannotOpenSaysSo)
{
    QTemporaryDir dir;
    TFilePrintingDevice device(dir.filePath(QStringLiteral("nao/existe/bobina.prn")));
    EXPECT_THROW(device.Open(), EPrinter);
    EXPECT_FALSE(device.Active());
}

// The parts run from year to second and are padded with zeros: 5 seconds become 05.
TEST(PrintingDeviceTest, SpoolerJobIsNamedAfterTheClock)
{
    EXPECT_EQ(TSpoolerPrintingDevice::DocumentName(QDateTime(QDate(2026, 12, 15), QTime(14, 30, 5))),
              QStringLiteral("doc20261215143005"));
}

TEST(PrintingDeviceTest, SpoolerRefusesAnEmptyOrUnknownPrinter)
{
    for (const QString& name : {QString(), QStringLiteral("Impressora que nao existe")}) {
        TSpoolerPrintingDevice device(name);
        EXPECT_EQ(MessageOf([&] { device.Open(); }), QStringLiteral("Impressora inválida"));
        EXPECT_FALSE(device.Active());
    }
}

// A block has 258 bytes whatever the text: a two-byte length with the low byte first, then 256
// bytes padded with zeros. 255 characters give FF 00, and two give 02 00. A text of 256 is refused
// before the sink is called, so two blocks are recorded.
TEST(PrintingDeviceTest, PassThroughKeepsItsLimit)
{
    QList<QByteArray> blocks;
    TPassThroughSink previous = SetPassThroughSink([&](const QByteArray& block) { blocks << block; });
    const QString longest(255, u'A');
    EXPECT_NO_THROW(PassThrough(longest));
    EXPECT_EQ(MessageOf([&] { PassThrough(QString(256, u'A')); }),
              QStringLiteral("A string passada é maior que o tamanho máximo permitido"));
    // The literal is split because E is a hexadecimal digit and would otherwise be taken into the
    // \x escape.
    PassThrough(QStringLiteral("\x1B" "E"));
    // Put back before the ASSERT, which may leave the test early; the sink refers to the local
    // list of blocks.
    SetPassThroughSink(previous);

    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[0].size(), 258);
    EXPECT_EQ(blocks[0].left(2), QByteArray::fromHex("FF00"));
    EXPECT_EQ(blocks[0].mid(2, 255), QByteArray(255, 'A'));
    EXPECT_EQ(blocks[1].left(4), QByteArray::fromHex("02001B45"));
    EXPECT_EQ(blocks[1].mid(4), QByteArray(254, '\0'));
}

} // namespace
