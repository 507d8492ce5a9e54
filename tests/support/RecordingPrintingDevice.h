#pragma once

#include <QByteArray>
#include <QList>

#include "platform/devices/PrintingDevice.h"

// A printing device that keeps every write as it came, for tests of what a printer sends.
// Tests that use it link platform_devices.
class TRecordingPrintingDevice : public TCustomPrintingDevice {
public:
    QList<QByteArray> Writes;
    int Opens = 0;
    int Closes = 0;

    QByteArray AllBytes() const
    {
        QByteArray all;
        for (const QByteArray& write : Writes)
            all += write;
        return all;
    }

protected:
    void DoOpen() override { ++Opens; }
    void DoWrite(const QByteArray& data) override { Writes.append(data); }
    void DoClose() override { ++Closes; }
};
