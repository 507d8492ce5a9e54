#pragma once

#include <QDateTime>
#include <functional>

// The pauses and the clock of the printing devices. The production seam sleeps the thread and reads
// the machine's clock; a test or a benchmark installs its own, so no printing waits in them.
struct TPrintingDeviceSeam {
    std::function<void(int milliseconds)> Sleep;
    std::function<QDateTime()> Now;
};

// The current seam. Installing one returns the previous; an empty member keeps the production part.
TPrintingDeviceSeam SetPrintingDeviceSeam(TPrintingDeviceSeam seam);
void PrintingDeviceSleep(int milliseconds);
QDateTime PrintingDeviceNow();

// Installs a seam for the lifetime of the scope and puts the previous one back.
class TPrintingDeviceSeamScope {
public:
    explicit TPrintingDeviceSeamScope(TPrintingDeviceSeam seam) : previous_(SetPrintingDeviceSeam(std::move(seam))) {}
    ~TPrintingDeviceSeamScope() { SetPrintingDeviceSeam(previous_); }
    TPrintingDeviceSeamScope(const TPrintingDeviceSeamScope&) = delete;
    TPrintingDeviceSeamScope& operator=(const TPrintingDeviceSeamScope&) = delete;

private:
    TPrintingDeviceSeam previous_;
};
