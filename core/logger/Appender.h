#pragma once

#include <atomic>
#include <functional>
#include <mutex>

#include "core/logger/ILogger.h"

// Base of the appenders: serialises its writes and lets through the events that pass its threshold.
class TCustomAppender : public IAppender {
public:
    void DoAppend(const ILoggingEvent& event) final;
    void SetThreshold(TLogLevel level) final { threshold_ = level; }
    TLogLevel GetThreshold() const { return threshold_; }

protected:
    // Writes one event; called under the appender's lock.
    virtual void Append(const ILoggingEvent& event) = 0;

private:
    std::mutex lock_;
    std::atomic<TLogLevel> threshold_{TLogLevel::Off};
};

using TAppenderClass = std::function<IAppenderPtr()>;

// Names compare without regard to case; a name is registered once (a second registration is ignored).
// "FileAppender" is always registered.
void RegisterAppender(const QString& name, const TAppenderClass& appenderClass);
TAppenderClass FindAppenderClass(const QString& name);
// Raises EArgumentoInvalido "Appender "name" is not registered" for an unknown name.
IAppenderPtr CreateAppender(const QString& name);
