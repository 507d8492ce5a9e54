/*
 * Prints one receipt text on the device the configuration names. PrintText gets an unopened device
 * from CreatePrintingDevice, opens it and hands it to a printer made for the configured model,
 * which does the writing. An exception raised while printing is held until the device has been
 * closed and the pause is over, and only then goes on to the caller.
 */
#include "reports/posprinter/PrintText.h"

#include <exception>

#include "core/errors/Errors.h"
#include "core/logger/Logger.h"
#include "platform/devices/DeviceSeam.h"
#include "platform/devices/FilePrintingDevice.h"
#include "platform/devices/SerialPrintingDevice.h"
#include "platform/devices/SpoolerPrintingDevice.h"
#include "reports/posprinter/PosNames.h"
#include "reports/posprinter/PosPrinter.h"

namespace {

constexpr int kPausaAposFecharMs = 1000;

} // namespace

IPrintingDevicePtr CreatePrintingDevice(const IConfigurationPtr& config)
{
    const QString type = config->GetString(QStringLiteral("device.type"), QStringLiteral("SERIAL"));
    if (type.compare(QLatin1String("SERIAL"), Qt::CaseInsensitive) == 0) {
        TSerialSettings settings;
        settings.Port = config->GetString(QStringLiteral("device.serial.port"), QStringLiteral("COM1"));
        settings.Baud = config->GetInteger(QStringLiteral("device.serial.baud"), 9600);
        settings.DataBits = config->GetInteger(QStringLiteral("device.serial.databits"), 8);
        settings.Parity = ParityFromStr(config->GetString(QStringLiteral("dispositivos.serial.parity"), QStringLiteral("N")));
        settings.StopBits = StopBitsFromStr(config->GetString(QStringLiteral("dispositivos.serial.stopbits"), QStringLiteral("1")));
        return std::make_shared<TSerialPrintingDevice>(settings);
    }
    if (type.compare(QLatin1String("SPOOLER"), Qt::CaseInsensitive) == 0)
        return std::make_shared<TSpoolerPrintingDevice>(config->GetString(QStringLiteral("device.spooler.printer"), QString()));
    if (type.compare(QLatin1String("FILE"), Qt::CaseInsensitive) == 0)
        return std::make_shared<TFilePrintingDevice>(config->GetString(QStringLiteral("device.file.filename"), QString()));
    // Reached when the type matches none of the three names, so a misspelt type stops the job
    // before a device is made.
    throw EValidationError(QStringLiteral("O tipo de comunicação não foi informado corretamente"));
}

void PrintText(const IConfigurationPtr& config, const TPosText& text)
{
    ILoggerPtr logger = GetLogger();
    logger->Debug(QStringLiteral("Printing text..."));
    IPrintingDevicePtr device = CreatePrintingDevice(config);
    logger->Debug(QStringLiteral("Opening printing device..."));
    // Open stands outside the try: if it throws, the exception leaves at once, with no Close and
    // no pause.
    device->Open();
    std::exception_ptr error;
    try {
        logger->Debug(QStringLiteral("Creating printer..."));
        const TPosPrinterModel model =
            PosPrinterModelFromStr(config->GetString(QStringLiteral("printer.escpos.model"), QStringLiteral("DARUMA")));
        // Declared inside the try block, so this function's reference to the printer is gone
        // before the device is closed.
        std::shared_ptr<TCustomPosPrinter> printer = CreatePosPrinter(model, device);
        logger->Debug(QStringLiteral("Printing..."));
        printer->Print(text);
        logger->Debug(QStringLiteral("Document was printed succesfully"));
    } catch (...) {
        error = std::current_exception();
    }
    // A device that refuses to finish the job has not printed it.
    try {
        device->Close();
    } catch (...) {
        // A failure to close is kept only when printing went well; otherwise the earlier printing
        // error is the one reported.
        if (!error)
            error = std::current_exception();
    }
    // Drops this function's reference before the pause, so the wait does not itself keep the
    // device object alive.
    device.reset();
    PrintingDeviceSleep(kPausaAposFecharMs);
    logger->Debug(QStringLiteral("Device was closed succesfully"));
    if (error)
        std::rethrow_exception(error);
}
