#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/devices/PrintingDevice.h"

typedef struct _http_s http_t;

// The print queues of the station's spooler (CUPS), by name; empty when the spooler does not answer.
QStringList InstalledPrinters();

// A receipt printer reached as a raw job of the print spooler: one job per Open/Close, named
// "doc" and the date and time (doc20261215143005). Errors are EPrinter.
class TSpoolerPrintingDevice : public TCustomPrintingDevice {
public:
    explicit TSpoolerPrintingDevice(const QString& printerName);
    ~TSpoolerPrintingDevice() override;

    const QString& PrinterName() const { return printerName_; }
    // The job of the open document; 0 when none is open.
    int JobId() const { return jobId_; }
    static QString DocumentName(const QDateTime& when);

protected:
    void DoOpen() override;
    // A write or a finish the spooler refuses raises instead of counting as printed.
    void DoWrite(const QByteArray& data) override;
    void DoClose() override;

private:
    void Disconnect();

    QString printerName_;
    http_t* http_ = nullptr;
    int jobId_ = 0;
};
