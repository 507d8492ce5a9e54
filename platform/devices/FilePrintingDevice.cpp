/*
 * Appends print jobs to a file under an exclusive flock held from DoOpen to DoClose.
 */
#include "platform/devices/FilePrintingDevice.h"

#include <sys/file.h>

#include "platform/rtl/Exception.h"

TFilePrintingDevice::TFilePrintingDevice(const QString& fileName) : fileName_(fileName)
{
}

void TFilePrintingDevice::DoOpen()
{
    auto file = std::make_unique<QFile>(fileName_);
    if (fileName_.isEmpty() || !file->open(QIODevice::WriteOnly | QIODevice::Append))
        throw EPrinter(QStringLiteral("Não foi possível abrir o arquivo de impressão \"%1\"").arg(fileName_));
    // One job at a time: another printing into the same file is refused, not interleaved.
    if (flock(file->handle(), LOCK_EX | LOCK_NB) != 0)
        throw EPrinter(QStringLiteral("O arquivo de impressão \"%1\" está em uso por outra impressão").arg(fileName_));
    // The member is set only once the file is open and locked; a throw above destroys the local
    // QFile and leaves file_ empty.
    file_ = std::move(file);
}

void TFilePrintingDevice::DoWrite(const QByteArray& data)
{
    // QFile buffers writes, so without the flush a full disk could go unnoticed here.
    if (file_->write(data) != data.size() || !file_->flush())
        throw EPrinter(QStringLiteral("Não foi possível gravar no arquivo de impressão \"%1\"").arg(fileName_));
}

void TFilePrintingDevice::DoClose()
{
    // Destroying the QFile closes its handle, which also releases the lock.
    file_.reset();
}
