// A 200-line thermal-roll receipt (56 columns, bold, condensed and centred lines, a cut) printed
// through PrintText to a raw queue of a private spooler, against bare libcups sending the same
// bytes, translated by its own loop in the same round, as one raw job. Both sides connect to the spooler for each job and
// wait for nothing; between rounds, untimed, the spooler finishes the job.

#include "bench/Alternating.h"
#include "bench/Conferencia.h"
#include "core/bundle/Configuration.h"
#include "platform/devices/DeviceSeam.h"
#include "platform/rtl/ProcessTimeZone.h"
#include "reports/posprinter/PrintText.h"
#include "tests/support/PrivateCups.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCoreApplication>
#include <QString>
#include <QStringView>
#include <cups/cups.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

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

// The bare side's translation: the printer's reset, then the text with the receipt's tags turned
// into their ESC/POS commands and every other character into its byte of the printer's code page.
QByteArray Traduzir(const QString& text)
{
    struct Comando {
        QStringView tag;
        QByteArrayView bytes;
    };
    static const Comando comandos[] = {{u"<ac>", "\x1b\x61\x31"}, {u"<ae>", "\x1b\x61\x30"}, {u"<n>", "\x1b\x45\x31"},
                                       {u"</n>", "\x1b\x45\x30"}, {u"<c>", "\x1b\x0f"},       {u"</c>", "\x12"},
                                       {u"<gui>", "\x1d\x56\x31"}};
    QByteArray out("\x1b\x40");
    out.reserve(text.size() + 64);
    const QStringView resto(text);
    for (qsizetype i = 0; i < resto.size();) {
        const QChar c = resto[i];
        if (c == u'<') {
            const Comando* achado = nullptr;
            for (const Comando& comando : comandos)
                if (resto.mid(i).startsWith(comando.tag)) {
                    achado = &comando;
                    break;
                }
            if (achado) {
                out += achado->bytes;
                i += achado->tag.size();
                continue;
            }
        }
        out += c.unicode() < 256 ? static_cast<char>(c.unicode()) : '?';
        ++i;
    }
    return out;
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
    PinProcessTimeZone();  // as the program does at start
    QCoreApplication app(argc, argv);
    TPrivateCups cups;
    if (!cups.Start()) {
        std::fprintf(stderr, "private spooler: %s\n", qPrintable(cups.Error()));
        return 1;
    }
    TPrintingDeviceSeamScope waitsOff({[](int) {}, nullptr});
    const QString text = Recibo();
    const QByteArray bytes = Traduzir(text);
    const QByteArray queue = cups.QueueName().toUtf8();

    IConfigurationPtr config = TConfiguration::Create();
    config->SetString(QStringLiteral("device.type"), QStringLiteral("SPOOLER"));
    config->SetString(QStringLiteral("device.spooler.printer"), cups.QueueName());
    config->SetString(QStringLiteral("printer.escpos.model"), QStringLiteral("ELGIN"));

    bool same = true;
    std::uint64_t somaNossa = 0, somaBare = 0;
    const bench::Sides sides = bench::Alternate(
        kRounds, [&] { PrintText(config, text); },
        [&] {
            if (!BarePrint(queue, Traduzir(text)))
                std::fprintf(stderr, "bare print failed\n");
        },
        [&](bool ours) {
            cups.WaitJobsDone();
            const QByteArray enviados = cups.QueueBytes();
            bench::Soma soma;
            soma.Texto(std::string_view(enviados.constData(), static_cast<std::size_t>(enviados.size())));
            (ours ? somaNossa : somaBare) = soma.Valor();
            if (!ours)  // each round's two jobs, once both printed
                same = same && somaNossa == somaBare;
        });
    std::printf("receipt: %d lines, %lld bytes\n", kLinhas, static_cast<long long>(bytes.size()));
    same = bench::ConferirSomas("roll-print", somaNossa, somaBare) && same;
    bench::PrintSpread("roll-print", sides);
    bench::PrintRatio("roll-print", sides);
    return same ? 0 : 1;
}
