/*
 * Keeps the process-wide path of the CA bundle behind a mutex, so one thread may replace it while
 * others read.
 */
#include "platform/net/NetSettings.h"

#include <mutex>

namespace {
std::mutex settingsMutex;
QString caBundleFile;
}  // namespace

namespace NetSettings {

QString CaBundleFile()
{
    std::lock_guard lock(settingsMutex);
    return caBundleFile;
}

void SetCaBundleFile(const QString& path)
{
    std::lock_guard lock(settingsMutex);
    caBundleFile = path;
}

}  // namespace NetSettings
