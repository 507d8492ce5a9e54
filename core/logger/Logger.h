#pragma once

#include <atomic>
#include <functional>

#include "core/logger/AppenderList.h"

// The logger: hands every event that passes its level to each appender in turn.
// Level, flags and tracing depth are atomic, so worker threads may log through the same logger.
class TLogger : public ILogger, public std::enable_shared_from_this<TLogger> {
public:
    // Without a configuration the logger stays at "OFF" with no appenders. With one: "level"
    // (default "ERROR"), "stack_trace_enabled" (default false) and "appender" (default
    // "FileAppender"), a comma-separated list of appender names each configured from the keys
    // "appender.<name>.<key>". An invalid level raises; an appender that fails is reported through
    // the logger error handler and left out.
    explicit TLogger(const IConfigurationPtr& configuration = nullptr);

    TAppenderList& GetAppenders() override { return appenders_; }
    TLogLevel GetLevel() const override { return level_; }
    void SetLevel(TLogLevel level) override { level_ = level; }
    bool GetMethodTrace() const override { return methodTrace_; }
    void SetMethodTrace(bool on) override { methodTrace_ = on; }
    void EnterMethod(const QString& name) override;
    void ExitMethod() override;
    void Log(const ILoggingEventPtr& event) override;
    void Log(TLogLevel level, const QString& message, const IBundlePtr& context = nullptr) override;
    void LogException(const std::exception& exception, const IBundlePtr& context = nullptr) override;
    int GetDepth() const override { return depth_; }
    bool GetRaiseErrors() const override { return raiseErrors_; }
    void SetRaiseErrors(bool on) override { raiseErrors_ = on; }

private:
    TAppenderList appenders_;
    std::atomic<TLogLevel> level_{TLogLevel::Off};
    std::atomic<int> depth_{0};
    std::atomic<bool> raiseErrors_{false};
    std::atomic<bool> methodTrace_{false};
};

// The process-wide logger, made on the first call from logger.conf in the program folder.
ILoggerPtr GetLogger();
// A new logger: the keys of logger.conf (program folder), when it exists, merged into the given
// configuration (or into a new one when none is given).
ILoggerPtr CreateLogger(const IConfigurationPtr& configuration = nullptr);

// Shows a configuration error of the logger (an appender that could not be made). The shell points
// it at the application's error box; until then it goes to the standard error output.
using TLoggerErrorHandler = std::function<void(const QString& message)>;
void SetLoggerErrorHandler(const TLoggerErrorHandler& handler);

// The name of this computer.
QString GetComputerNameStr();
