#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "platform/devices/PrintingDevice.h"

class QSerialPort;

// Parity: 0 none, 1 even, 2 odd, 3 mark, 4 space. Stop bits: 0 one, 1 one and a half, 2 two.
// Flow control: 0 none, 1 software (XON/XOFF), 2 hardware (RTS/CTS).
struct TSerialSettings {
    QString Port;
    int Baud = 9600;
    int DataBits = 8;
    std::uint8_t Parity = 0;
    std::uint8_t StopBits = 0;
    std::uint8_t FlowControl = 0;
};

// The serial ports of this computer by system name ("/dev/ttyS0", "/dev/ttyUSB0").
QStringList SerialPortNames();

// A receipt printer on a serial port. The port name is a system name ("/dev/ttyUSB0") or one Qt
// knows ("ttyS0"). Errors are EPrinter with a Portuguese text naming the port.
class TSerialPrintingDevice : public TCustomPrintingDevice {
public:
    explicit TSerialPrintingDevice(const TSerialSettings& settings);
    ~TSerialPrintingDevice() override;

    const TSerialSettings& Settings() const { return settings_; }

    // Pause after configuring the port and the longest wait for the port to take one write.
    static constexpr int kPausaAposAbrirMs = 250;
    static constexpr int kEsperaEscritaMs = 1000;

protected:
    void DoOpen() override;
    // A write the port does not take within its wait raises instead of counting as printed.
    void DoWrite(const QByteArray& data) override;
    void DoClose() override;

private:
    [[noreturn]] void RaisePortError(const QString& action);

    TSerialSettings settings_;
    std::unique_ptr<QSerialPort> port_;
};
