/*
 * Keeps one seam for the whole process, empty at first; each pause or clock reading looks it up
 * anew, so a newly installed seam counts from the next call.
 */
#include "platform/devices/DeviceSeam.h"

#include <QThread>

namespace {

TPrintingDeviceSeam& CurrentSeam()
{
    static TPrintingDeviceSeam seam;
    return seam;
}

} // namespace

TPrintingDeviceSeam SetPrintingDeviceSeam(TPrintingDeviceSeam seam)
{
    TPrintingDeviceSeam previous = CurrentSeam();
    CurrentSeam() = std::move(seam);
    return previous;
}

void PrintingDeviceSleep(int milliseconds)
{
    // An empty std::function tests false, which selects the real sleep.
    const TPrintingDeviceSeam& seam = CurrentSeam();
    if (seam.Sleep)
        seam.Sleep(milliseconds);
    else
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

QDateTime PrintingDeviceNow()
{
    const TPrintingDeviceSeam& seam = CurrentSeam();
    return seam.Now ? seam.Now() : QDateTime::currentDateTime();
}
