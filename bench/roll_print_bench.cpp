// A 200-line thermal-roll receipt (56 columns, bold, condensed and centred lines, a cut) printed
// through PrintText to a raw queue of a private spooler, against bare libcups sending the same
// bytes, translated beforehand, as one raw job. Both sides connect to the spooler for each job and
// wait for nothing; between rounds, untimed, the spooler finishes the job.

#include "bench/Alternating.h"
#include "core/bundle/Configuration.h"
#include "platform/devices/DeviceSeam.h"
#include "reports/posprinter/PosPrinter.h"
#include "reports/posprinter/PrintText.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/RecordingPrintingDevice.h"

#include <QCoreApplication>
#include <cups/cups.h>

#include <cstdio>

namespace {

constexpr int kLinhas = 200;
constexpr int kRounds = 30;

QString Recibo()
{
    QString text = QStringLiteral("<ac><n>OFICINA MECÂNICA EXEMPLO LTDA</n>\r\n<ae><c>");
    for (int i = 0; i < kLinhas; ++i) {
        QString linha = QStringLiteral("%1 Serviço de manutenção preventiva item %2")
                            .arg(i + 1, 3, 10, QLatin1Char('0'))
                            .arg(i * 37 % 1000, 4);
        linha = linha.leftJustified(46) + QStringLiteral("R$ %1").arg(i * 13 % 997, 7);
        if (i % 20 == 0)
            linha = QStringLiteral("<n>") + linha + QStringLiteral("</n>");
        text += linha + QStringLiteral("\r\n");
    }
    return text + QStringLiteral("</c>\r\n\r\n\r\n<gui>");
}

// The bytes PrintText sends for the text: the start sequence and the translation.
QByteArray Traduzido(const QString& text)
{
    auto device = std::make_shared<TRecordingPrintingDevice>();
    device->Open();
    auto printer = CreatePosPrinter(TPosPrinterModel::Elgin, device);
    printer->Print(text);
    return device->AllBytes();
}

bool BarePrint(const QByteArray& queue, const QByteArray& bytes)
{
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
    if (!http)
        return false;
    const int job = cupsCreateJob(http, queue.constData(), "doc", 0, nullptr);
    bool ok = job > 0 && cupsStartDocument(http, queue.constData(), job, "doc", CUPS_FORMAT_RAW, 1) == HTTP_STATUS_CONTINUE
        && cupsWriteRequestData(http, bytes.constData(), static_cast<size_t>(bytes.size())) == HTTP_STATUS_CONTINUE;
    ok = cupsFinishDocument(http, queue.constData()) <= IPP_STATUS_OK_EVENTS_COMPLETE && ok;
    httpClose(http);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TPrivateCups cups;
    if (!cups.Start()) {
        std::fprintf(stderr, "private spooler: %s\n", qPrintable(cups.Error()));
        return 1;
    }
    TPrintingDeviceSeamScope waitsOff({[](int) {}, nullptr});
    const QString text = Recibo();
    const QByteArray bytes = Traduzido(text);
    const QByteArray queue = cups.QueueName().toUtf8();

    IConfigurationPtr config = TConfiguration::Create();
    config->SetString(QStringLiteral("device.type"), QStringLiteral("SPOOLER"));
    config->SetString(QStringLiteral("device.spooler.printer"), cups.QueueName());
    config->SetString(QStringLiteral("printer.escpos.model"), QStringLiteral("ELGIN"));

    bool same = true;
    const bench::Sides sides = bench::Alternate(
        kRounds, [&] { PrintText(config, text); },
        [&] {
            if (!BarePrint(queue, bytes))
                std::fprintf(stderr, "bare print failed\n");
        },
        [&](bool) {
            cups.WaitJobsDone();
            same = same && cups.QueueBytes() == bytes;
        });
    std::printf("receipt: %d lines, %lld bytes, both sides sent the same bytes: %s\n", kLinhas,
                static_cast<long long>(bytes.size()), same ? "yes" : "NO");
    bench::PrintSpread("roll-print", sides);
    bench::PrintRatio("roll-print", sides);
    return same ? 0 : 1;
}
