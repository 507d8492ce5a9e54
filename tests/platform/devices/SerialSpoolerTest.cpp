/*
 * Checks the serial and spooler devices against a pseudo terminal and a private CUPS server
 * instead of real printers. Bytes written by a device are read back at the other end and must
 * arrive unchanged. The seam scope replaces the pause and the clock, so tests need not wait and
 * can foresee the job's title. The failure tests check both the message and whether the device is
 * left inactive.
 */
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <cups/cups.h>
#include <gtest/gtest.h>

#include "platform/devices/DeviceSeam.h"
#include "platform/devices/SerialPrintingDevice.h"
#include "platform/devices/SpoolerPrintingDevice.h"
#include "platform/rtl/Exception.h"
#include "tests/support/ErrorMessage.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/PseudoTerminal.h"

namespace {

TEST(SerialPrintingDeviceTest, APortReceivesTheExactBytes)
{
    TPseudoTerminal pty;
    ASSERT_FALSE(pty.SlaveName().isEmpty());
    QList<int> pauses;
    // Records the pauses instead of waiting; the test expects exactly one, the pause after
    // opening.
    TPrintingDeviceSeamScope seam({[&](int ms) { pauses << ms; }, nullptr});
    TSerialSettings settings;
    settings.Port = pty.SlaveName();
    settings.Baud = 19200;
    settings.StopBits = 2;
    TSerialPrintingDevice device(settings);
    device.Open();
    // The job mixes in 00, 0A and 0D: a C string would stop at the first, and a terminal that
    // processes its output could change the line ends.
    QByteArray job = QByteArray::fromHex("1B40") + "Total\r\n" + QByteArray::fromHex("00FF0A0D1D5631");
    device.Write(job);
    device.Close();
    EXPECT_EQ(pty.Read(job.size()), job);
    EXPECT_EQ(pauses, QList<int>({TSerialPrintingDevice::kPausaAposAbrirMs}));
}

// StopBits is a code and not a count: 1 means one and a half stop bits, which Open refuses. The
// second device gets a port that exists, so its error can come only from that setting.
TEST(SerialPrintingDeviceTest, OneAndAHalfStopBitsAndMissingPortsAreRefused)
{
    TSerialSettings settings;
    settings.Port = QStringLiteral("/dev/ttyNaoExiste9");
    TSerialPrintingDevice missing(settings);
    const QString message = MessageOf([&] { missing.Open(); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Não foi possível abrir a porta serial \"/dev/ttyNaoExiste9\"")))
        << message.toStdString();
    EXPECT_FALSE(missing.Active());

    TPseudoTerminal pty;
    settings.Port = pty.SlaveName();
    settings.StopBits = 1;
    TSerialPrintingDevice oneAndHalf(settings);
    EXPECT_TRUE(MessageOf([&] { oneAndHalf.Open(); }).contains(QStringLiteral("1,5 bit de parada")));
    EXPECT_FALSE(oneAndHalf.Active());
}

// Four megabytes are far more than the terminal holds, so the write cannot finish and must end in
// an error instead of waiting for ever. Close has to work after it.
TEST(SerialPrintingDeviceTest, AWriteThePortDoesNotTakeIsAnError)
{
    TPseudoTerminal pty;  // nobody reads the master, so the terminal's buffer fills up
    TPrintingDeviceSeamScope seam({[](int) {}, nullptr});
    TSerialSettings settings;
    settings.Port = pty.SlaveName();
    settings.FlowControl = 0;
    TSerialPrintingDevice device(settings);
    device.Open();
    const QString message = MessageOf([&] { device.Write(QByteArray(4 * 1024 * 1024, 'x')); });
    EXPECT_TRUE(message.contains(QStringLiteral("não recebeu os dados"))) << message.toStdString();
    EXPECT_NO_THROW(device.Close());
}

// One CUPS server serves the whole suite: it is started before the first test and deleted after
// the last, so a test here must leave it running.
class SpoolerPrintingDeviceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        cups_ = new TPrivateCups;
        if (!cups_->Start())
            FAIL() << cups_->Error().toStdString();
    }
    static void TearDownTestSuite()
    {
        delete cups_;
        cups_ = nullptr;
    }
    static TPrivateCups* cups_;
};

TPrivateCups* SpoolerPrintingDeviceTest::cups_ = nullptr;

TEST_F(SpoolerPrintingDeviceTest, TheRawQueueReceivesTheJob)
{
    EXPECT_TRUE(InstalledPrinters().contains(cups_->QueueName()));
    TPrintingDeviceSeamScope seam({nullptr, [] { return QDateTime(QDate(2026, 12, 15), QTime(14, 30, 5)); }});
    TSpoolerPrintingDevice device(cups_->QueueName());
    device.Open();
    // The job number is taken while the device is open and serves to find the job in the list
    // after Close.
    const int job = device.JobId();
    device.Write(QByteArray::fromHex("1B40"));
    // E3 is "ã" in Latin-1 and not valid UTF-8 here, so it shows that the queue passes text
    // through without converting it.
    device.Write(QByteArray("Cliente: Jo\xE3o\r\n"));
    // An empty write must add nothing and must not end the job.
    device.Write(QByteArray());
    device.Write(QByteArray::fromHex("1D5631"));
    device.Close();
    // The spooler works on after Close returns, so the bytes can be compared only once the jobs
    // are done.
    ASSERT_TRUE(cups_->WaitJobsDone());
    EXPECT_EQ(cups_->QueueBytes(), QByteArray::fromHex("1B40") + "Cliente: Jo\xE3o\r\n" + QByteArray::fromHex("1D5631"));

    cups_job_t* jobs = nullptr;
    // Finished jobs must be asked for too, because this one has already left the queue. The title
    // is copied before cupsFreeJobs releases the list.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, cups_->QueueName().toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    QString title;
    for (int i = 0; i < count; ++i)
        if (jobs[i].id == job)
            title = QString::fromUtf8(jobs[i].title);
    cupsFreeJobs(count, jobs);
    EXPECT_EQ(title, QStringLiteral("doc20261215143005"));
}

} // namespace

namespace {

// Uses a server of its own because it stops it in the middle of a job.
TEST(SpoolerFailureTest, AJobTheSpoolerDoesNotFinishIsAnError)
{
    TPrivateCups cups;
    ASSERT_TRUE(cups.Start()) << cups.Error().toStdString();
    TSpoolerPrintingDevice device(cups.QueueName());
    device.Open();
    device.Write(QByteArray::fromHex("1B40"));
    cups.Stop();
    // The lost server may be noticed in Write, in Close or in both, depending on when the data is
    // really sent. The test therefore gathers the errors, wants at least one and accepts either
    // message.
    QStringList errors;
    try {
        device.Write(QByteArray(256 * 1024, 'x'));
    } catch (const EPrinter& error) {
        errors << error.Message();
    }
    try {
        device.Close();
    } catch (const EPrinter& error) {
        errors << error.Message();
    }
    ASSERT_FALSE(errors.isEmpty());
    for (const QString& error : errors)
        EXPECT_TRUE(error == QStringLiteral("Erro enviando dados para a impressora \"Bobina\"")
                    || error == QStringLiteral("A impressora \"Bobina\" não aceitou o trabalho de impressão"))
            << error.toStdString();
    // A Close that fails must still leave the device inactive.
    EXPECT_FALSE(device.Active());
}

} // namespace
