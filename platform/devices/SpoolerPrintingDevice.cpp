/*
 * Prints raw data as CUPS jobs and lists the queues. DoOpen connects, checks the queue, creates a
 * job and starts its single document; DoWrite sends data into that document and DoClose finishes
 * it. The connection and job number are kept between these calls, and a device destroyed before
 * DoClose cancels its job.
 */
#include "platform/devices/SpoolerPrintingDevice.h"

#include <QDateTime>
#include <cups/cups.h>

#include "platform/devices/DeviceSeam.h"
#include "platform/rtl/Exception.h"

namespace {

constexpr int kConnectTimeoutMs = 30000;

// Returns null on failure or after 30 seconds; otherwise the caller owns the connection and must
// close it.
http_t* ConnectToSpooler()
{
    return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectTimeoutMs, nullptr);
}

} // namespace

QStringList InstalledPrinters()
{
    QStringList names;
    http_t* http = ConnectToSpooler();
    if (!http)
        return names;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http, &dests);
    for (int i = 0; i < count; ++i)
        if (!dests[i].instance)
            names << QString::fromUtf8(dests[i].name);
    cupsFreeDests(count, dests);
    httpClose(http);
    names.removeDuplicates();
    return names;
}

TSpoolerPrintingDevice::TSpoolerPrintingDevice(const QString& printerName) : printerName_(printerName)
{
}

TSpoolerPrintingDevice::~TSpoolerPrintingDevice()
{
    // A job left open is cancelled rather than printed in part.
    if (http_ && jobId_ > 0)
        cupsCancelJob2(http_, printerName_.toUtf8().constData(), jobId_, 0);
    Disconnect();
}

QString TSpoolerPrintingDevice::DocumentName(const QDateTime& when)
{
    return QStringLiteral("doc") + when.toString(QStringLiteral("yyyyMMddHHmmss"));
}

void TSpoolerPrintingDevice::Disconnect()
{
    if (http_)
        httpClose(http_);
    http_ = nullptr;
}

void TSpoolerPrintingDevice::DoOpen()
{
    if (printerName_.isEmpty())
        throw EPrinter(QStringLiteral("Impressora inválida"));
    // A failed connection leaves dest null too, so it ends in the same error as an unknown queue.
    http_ = ConnectToSpooler();
    const QByteArray printer = printerName_.toUtf8();
    // The queue must be one the spooler has (an instance "fila/nome" is not a queue).
    cups_dest_t* dest = http_ && !printerName_.contains(u'/') ? cupsGetNamedDest(http_, printer.constData(), nullptr) : nullptr;
    if (!dest) {
        Disconnect();
        throw EPrinter(QStringLiteral("Impressora inválida"));
    }
    // The lookup only proves that the queue exists; the job is addressed by name.
    cupsFreeDests(1, dest);
    const QByteArray title = DocumentName(PrintingDeviceNow()).toUtf8();
    jobId_ = cupsCreateJob(http_, printer.constData(), title.constData(), 0, nullptr);
    // The document is started only if the job was created. The raw format keeps CUPS from
    // converting the printer's command bytes.
    if (jobId_ <= 0
        || cupsStartDocument(http_, printer.constData(), jobId_, title.constData(), CUPS_FORMAT_RAW, 1)
               != HTTP_STATUS_CONTINUE) {
        // A job whose document did not start would otherwise stay in the queue.
        if (jobId_ > 0)
            cupsCancelJob2(http_, printer.constData(), jobId_, 0);
        Disconnect();
        jobId_ = 0;
        throw EPrinter(QStringLiteral("Erro iniciando trabalho de impressão"));
    }
}

void TSpoolerPrintingDevice::DoWrite(const QByteArray& data)
{
    if (data.isEmpty())
        return;
    // The job stays open after a refusal: Close still tries to finish it, while destroying the
    // device cancels it.
    if (cupsWriteRequestData(http_, data.constData(), static_cast<size_t>(data.size())) != HTTP_STATUS_CONTINUE)
        throw EPrinter(QStringLiteral("Erro enviando dados para a impressora \"%1\"").arg(printerName_));
}

void TSpoolerPrintingDevice::DoClose()
{
    const QByteArray printer = printerName_.toUtf8();
    const ipp_status_t status = cupsFinishDocument(http_, printer.constData());
    // The connection and job number are cleared before the status is judged, so a refused job
    // leaves nothing for the destructor to cancel.
    Disconnect();
    jobId_ = 0;
    // Successful IPP statuses are numbered up to this one, so a job accepted with ignored
    // attributes passes.
    if (status > IPP_STATUS_OK_EVENTS_COMPLETE)
        throw EPrinter(QStringLiteral("A impressora \"%1\" não aceitou o trabalho de impressão").arg(printerName_));
}
