#pragma once

#include "core/bundle/IBundle.h"
#include "platform/devices/PrintingDevice.h"
#include "reports/posprinter/PosText.h"

// The device a configuration names ("device.type" SERIAL, SPOOLER or FILE, without regard to case;
// default SERIAL on COM1 at 9600 baud, 8 data bits, no parity, one stop bit), not yet opened.
IPrintingDevicePtr CreatePrintingDevice(const IConfigurationPtr& config);

// Prints one receipt text: opens the configured device, makes the printer of "printer.escpos.model"
// (default DARUMA), writes the start sequence and the translated text, closes the device and
// pauses one second. Any error ends the job after the device is closed and reaches the caller.
void PrintText(const IConfigurationPtr& config, const TPosText& text);
