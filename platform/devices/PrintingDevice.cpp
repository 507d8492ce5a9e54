/*
 * Checks the open or closed state before passing each call to the descendant's DoOpen, DoWrite or
 * DoClose.
 */
#include "platform/devices/PrintingDevice.h"

#include <QIODevice>

#include "platform/rtl/Exception.h"

namespace {

constexpr qint64 kBlockSize = 1000;

} // namespace

void TCustomPrintingDevice::CheckActive() const
{
    if (!active_)
        throw EInvalidOperation(QStringLiteral("Device is not active"));
}

void TCustomPrintingDevice::Open()
{
    if (active_)
        throw EInvalidOperation(QStringLiteral("Device is already active"));
    // If DoOpen throws, active_ stays false and Open may be tried again.
    DoOpen();
    active_ = true;
}

void TCustomPrintingDevice::Write(const QByteArray& data)
{
    CheckActive();
    DoWrite(data);
}

void TCustomPrintingDevice::WriteStream(QIODevice& stream)
{
    CheckActive();
    stream.seek(0);
    for (;;) {
        const QByteArray block = stream.read(kBlockSize);
        Write(block);
        // A short block marks the end: 2500 bytes go as 1000, 1000 and 500, while 2000 go as 1000,
        // 1000 and an empty one.
        if (block.size() < kBlockSize)
            break;
    }
}

void TCustomPrintingDevice::Close()
{
    CheckActive();
    // A device whose closing failed is closed all the same: its resources are gone.
    try {
        DoClose();
    } catch (...) {
        active_ = false;
        throw;
    }
    active_ = false;
}
