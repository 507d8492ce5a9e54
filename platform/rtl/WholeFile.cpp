/*
 * Chains open, write and commit on a QSaveFile, which drops its temporary file when commit is not
 * reached.
 */
#include "platform/rtl/WholeFile.h"

#include <QSaveFile>

bool WriteWholeFile(const QString& fileName, const QByteArray& bytes, QString* error)
{
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}
