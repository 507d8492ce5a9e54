#include "core/logger/ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <mutex>

namespace {

std::mutex folderMutex;
QString folderOverride;

QString ExecutableFilePath()
{
    static const QString path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                              : QStringLiteral("oficinex");
    return path;
}

} // namespace

QString ProgramFolder()
{
    {
        std::lock_guard lock(folderMutex);
        if (!folderOverride.isEmpty())
            return folderOverride;
    }
    return QFileInfo(ExecutableFilePath()).absolutePath();
}

void SetProgramFolder(const QString& folder)
{
    std::lock_guard lock(folderMutex);
    folderOverride = folder;
}

QString ProgramFilePath()
{
    return IncludeTrailingPathDelimiter(ProgramFolder()) + QFileInfo(ExecutableFilePath()).fileName();
}

QString IncludeTrailingPathDelimiter(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}
