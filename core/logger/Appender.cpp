/*
 * Filters and serialises the events given to an appender, and keeps the table that creates
 * appenders by name. CreateAppender looks up a factory and calls it; configuring the result is
 * left to the caller.
 */
#include "core/logger/Appender.h"

#include <map>

#include "core/errors/Errors.h"
#include "core/logger/FileAppender.h"

namespace {

struct CaseInsensitiveLess {
    bool operator()(const QString& a, const QString& b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
};

struct Registry {
    std::mutex mutex;
    std::map<QString, TAppenderClass, CaseInsensitiveLess> classes;

    Registry()
    {
        classes.emplace(QStringLiteral("FileAppender"), [] { return std::make_shared<TFileAppender>(); });
    }
};

Registry& TheRegistry()
{
    // Built on first use, so other static initialisers can already register names.
    static Registry registry;
    return registry;
}

} // namespace

void TCustomAppender::DoAppend(const ILoggingEvent& event)
{
    // The mutex is not recursive: an Append that logs back into its own appender would deadlock.
    std::lock_guard guard(lock_);
    if (event.GetLevel() <= threshold_)
        Append(event);
}

void RegisterAppender(const QString& name, const TAppenderClass& appenderClass)
{
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.mutex);
    // emplace keeps an existing entry, so "fileappender" cannot replace the built-in class.
    registry.classes.emplace(name, appenderClass);
}

TAppenderClass FindAppenderClass(const QString& name)
{
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.mutex);
    const auto found = registry.classes.find(name);
    // Returns a copy, so the factory later runs without the registry's lock.
    return found == registry.classes.end() ? TAppenderClass() : found->second;
}

IAppenderPtr CreateAppender(const QString& name)
{
    const TAppenderClass appenderClass = FindAppenderClass(name);
    if (!appenderClass)
        throw EArgumentoInvalido(QStringLiteral("Appender \"%1\" is not registered").arg(name));
    return appenderClass();
}
