#pragma once

#include <QByteArray>
#include <memory>

class QIODevice;

// Where a receipt printer's command bytes go: a serial port, a raw job of the print spooler or a
// file. Bytes are sent unchanged.
class IPrintingDevice {
public:
    virtual ~IPrintingDevice() = default;
    virtual void Open() = 0;
    virtual void Write(const QByteArray& data) = 0;
    // The stream from its beginning, in writes of 1000 bytes; the last, shorter write may be empty.
    virtual void WriteStream(QIODevice& stream) = 0;
    virtual void Close() = 0;
};

using IPrintingDevicePtr = std::shared_ptr<IPrintingDevice>;

// Guards the open and closed states; descendants do the work.
// Raises EInvalidOperation "Device is already active" / "Device is not active" on a wrong state.
class TCustomPrintingDevice : public IPrintingDevice {
public:
    void Open() override;
    void Write(const QByteArray& data) override;
    void WriteStream(QIODevice& stream) override;
    void Close() override;

    bool Active() const { return active_; }

protected:
    virtual void DoOpen() = 0;
    virtual void DoWrite(const QByteArray& data) = 0;
    virtual void DoClose() = 0;

private:
    void CheckActive() const;

    bool active_ = false;
};
