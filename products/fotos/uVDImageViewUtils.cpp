/*
 * Makes a uniquely named empty file in the temporary folder and returns its path; auto-remove is
 * off, so it outlives the QTemporaryFile object.
 */
#include "products/fotos/uVDImageViewUtils.h"

#include "core/errors/Errors.h"

#include <QDir>
#include <QTemporaryFile>

QString TVDImageViewUtils::GetTempFileName(const QString& extension)
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/TMPXXXXXX") + extension);
    file.setAutoRemove(false);
    if (!file.open())
        throw EOperationError(QStringLiteral("Não foi possível criar um arquivo temporário: %1").arg(file.errorString()));
    return file.fileName();
}
