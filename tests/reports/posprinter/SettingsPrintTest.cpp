/*
 * Runs PrintText against real targets: a private print queue, a file and a pseudo-terminal. The
 * first test starts from the stored settings of the service order printer and converts them with
 * ToDeviceConfig; the second sets the configuration keys itself. Both compare what arrives, start
 * sequence included.
 */
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/bundle/Configuration.h"
#include "core/settings/ImpressoraConfig.h"
#include "core/settings/LocalConfig.h"
#include "platform/devices/DeviceSeam.h"
#include "reports/posprinter/PrintText.h"
#include "tests/reports/posprinter/PosPrinterTestSupport.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/PseudoTerminal.h"

namespace {

// The printer settings of a purpose drive PrintText: a spooler queue, then a file (type 2, Porta).
TEST(SettingsPrintTest, TheServiceOrderPrinterReachesItsQueueAndItsFile)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("vd_config.ini"));
    // Creates an empty settings file; the temporary QFile closes it at the end of the statement.
    QFile(ini).open(QIODevice::WriteOnly);
    TLocalConfig station(ini);
    TImpressoraServiceOSConfig& os = station.ImpressoraServiceOSConfig();
    TPrivateCups cups;
    ASSERT_TRUE(cups.Start()) << cups.Error().toStdString();
    TPrintingDeviceSeamScope waitsOff({[](int) {}, nullptr});

    os.SetTipoComunicacao(1);
    os.SetNomeImpPadrao(cups.QueueName());
    // Model 2 is Bematech, so the expected bytes begin with its two start commands.
    os.SetModelo(2);
    const QByteArray expected = Hex("1DF920001B40") + Hex("1B45") + "OS 123" + Hex("1B46") + "\r\n" + Hex("1B77");
    PrintText(os.ToDeviceConfig(), QStringLiteral("<n>OS 123</n>\r\n<gui>"));
    ASSERT_TRUE(cups.WaitJobsDone());
    EXPECT_EQ(cups.QueueBytes().toHex(' '), expected.toHex(' '));

    const QString file = dir.filePath(QStringLiteral("bobina.prn"));
    os.SetTipoComunicacao(2);
    os.SetPorta(file);
    PrintText(os.ToDeviceConfig(), QStringLiteral("<n>OS 123</n>\r\n<gui>"));
    // The second job must be added after the first, not replace it, hence expected + expected
    // below.
    PrintText(os.ToDeviceConfig(), QStringLiteral("<n>OS 123</n>\r\n<gui>"));
    QFile printed(file);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_EQ(printed.readAll().toHex(' '), (expected + expected).toHex(' '));

    os.SetModelo(-1);  // the generic driver has no receipt commands
    EXPECT_EQ(MessageOf([&] { PrintText(os.ToDeviceConfig(), QStringLiteral("x")); }),
              QStringLiteral("Modelo de impressora inválido"));
}

// A serial printer: the port receives the start sequence and the text; the port's pause and the
// pause after closing are asked for.
TEST(SettingsPrintTest, ASerialPrinterReceivesTheJob)
{
    TPseudoTerminal pty;
    ASSERT_FALSE(pty.SlaveName().isEmpty());
    QList<int> pauses;
    TPrintingDeviceSeamScope seam({[&](int ms) { pauses << ms; }, nullptr});
    auto config = TConfiguration::Create();
    config->SetString(QStringLiteral("device.serial.port"), pty.SlaveName());
    config->SetString(QStringLiteral("device.serial.baud"), QStringLiteral("38400"));
    config->SetString(QStringLiteral("printer.escpos.model"), QStringLiteral("nitere"));
    PrintText(config, TPosText(QStringLiteral("<ac>")).Data(QStringLiteral("Peça <gui>")).Markup(QStringLiteral("\r\n")));
    // The ç arrives as the single byte E7. The literal is split because the following a is a hex
    // digit and would be read as part of the escape.
    const QByteArray expected = Hex("1B40") + Hex("1B6131") + "Pe\xE7" "a <gui>\r\n";
    EXPECT_EQ(pty.Read(expected.size()).toHex(' '), expected.toHex(' '));
    // The order matters: 250 is the port's own pause, 1000 the one after closing.
    EXPECT_EQ(pauses, QList<int>({250, 1000}));
}

} // namespace
