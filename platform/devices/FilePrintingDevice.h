#pragma once

#include <QFile>
#include <QString>
#include <memory>

#include "platform/devices/PrintingDevice.h"

// Appends each job to a file, created when it does not exist. While a job is open no other
// device writes into the same file.
class TFilePrintingDevice : public TCustomPrintingDevice {
public:
    explicit TFilePrintingDevice(const QString& fileName);

    const QString& FileName() const { return fileName_; }

protected:
    // Raise EPrinter when the file cannot be opened or takes fewer bytes than given.
    void DoOpen() override;
    void DoWrite(const QByteArray& data) override;
    void DoClose() override;

private:
    QString fileName_;
    std::unique_ptr<QFile> file_;
};
