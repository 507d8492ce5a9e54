/*
 * Declares the contracts between a logger, its events, the layouts and the appenders. A logger
 * takes an event or builds one from a level and a message; an appender receives it through
 * DoAppend, compares its level with the threshold and has a layout turn it into text. The event
 * points back to its logger, so a layout can read the tracing depth while formatting. The short
 * calls such as Info and Error all end in the virtual Log, directly or by way of LogFmt.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <exception>
#include <memory>

#include "core/bundle/IBundle.h"
#include "core/logger/LogLevel.h"

// Declared ahead because the pointer aliases need these names, and because events and loggers
// refer to each other.
class TAppenderList;
class ILogger;
class ILoggingEvent;
class IAppender;
class ILayout;

using ILoggerPtr = std::shared_ptr<ILogger>;
using ILoggingEventPtr = std::shared_ptr<ILoggingEvent>;
using IAppenderPtr = std::shared_ptr<IAppender>;
using ILayoutPtr = std::shared_ptr<ILayout>;

// One event on its way to the appenders.
class ILoggingEvent {
public:
    virtual ~ILoggingEvent() = default;

    virtual QString GetHostName() const = 0;
    virtual void SetHostName(const QString& value) = 0;
    // May be null; the pattern layout then writes nothing for %D.
    virtual IBundlePtr GetContext() const = 0;
    virtual void SetContext(const IBundlePtr& value) = 0;
    // The exception being reported, owned by whoever raised it; null when there is none.
    virtual const std::exception* GetException() const = 0;
    // Only the pointer is kept, so the exception must outlive every use of the event; an event
    // stored beyond the catch block would point to a destroyed object.
    virtual void SetException(const std::exception* value) = 0;
    virtual int GetTag() const = 0;
    virtual void SetTag(int value) = 0;
    virtual TLogLevel GetLevel() const = 0;
    virtual void SetLevel(TLogLevel value) = 0;
    // May be null; TPatternLayout then takes the depth as 0.
    virtual ILoggerPtr GetLogger() const = 0;
    virtual QString GetMessage() const = 0;
    virtual void SetMessage(const QString& value) = 0;
    virtual QDateTime GetTimeStamp() const = 0;
    virtual void SetTimeStamp(const QDateTime& value) = 0;
    virtual QString GetAppName() const = 0;
    virtual void SetAppName(const QString& value) = 0;
    virtual qint64 GetProcessId() const = 0;
    virtual void SetProcessId(qint64 value) = 0;
};

// Formats one event as the text an appender writes.
class ILayout {
public:
    virtual ~ILayout() = default;
    virtual QString Format(const ILoggingEvent& event) const = 0;
    virtual bool IgnoresException() const = 0;
};

// Writes the events that pass its threshold somewhere.
class IAppender {
public:
    virtual ~IAppender() = default;
    // Call it before the first event: until then a TFileAppender has no layout and its threshold
    // is still Off.
    virtual void Configure(const IConfigurationPtr& configuration) = 0;
    // The event is only lent for the call, so an appender must not keep the reference.
    virtual void DoAppend(const ILoggingEvent& event) = 0;
    virtual void SetThreshold(TLogLevel level) = 0;
};

class ILogger {
public:
    virtual ~ILogger() = default;

    // Gives the list itself, not a copy: an appender added through it belongs to the logger at
    // once.
    virtual TAppenderList& GetAppenders() = 0;
    virtual TLogLevel GetLevel() const = 0;
    virtual void SetLevel(TLogLevel level) = 0;
    virtual bool GetMethodTrace() const = 0;
    virtual void SetMethodTrace(bool on) = 0;
    // With tracing on: "name()" at DEBUG on entry and "<-" on exit; lines between are indented.
    virtual void EnterMethod(const QString& name) = 0;
    // Pair it with EnterMethod on every way out, exceptions included, or the lines that follow
    // keep the extra indentation.
    virtual void ExitMethod() = 0;
    virtual void Log(const ILoggingEventPtr& event) = 0;
    // A default argument is taken from the type the call is made through, so an override should
    // repeat the null context.
    virtual void Log(TLogLevel level, const QString& message, const IBundlePtr& context = nullptr) = 0;
    // An ERROR event "ClassName: message" with the exception attached.
    virtual void LogException(const std::exception& exception, const IBundlePtr& context = nullptr) = 0;
    // TPatternLayout indents %m by two spaces for each level.
    virtual int GetDepth() const = 0;
    virtual bool GetRaiseErrors() const = 0;
    virtual void SetRaiseErrors(bool on) = 0;

    // These overloads do no formatting, so a "%" in the message needs no escaping; SendEmail
    // passes its finished text this way.
    void Debug(const QString& message, const IBundlePtr& context = nullptr) { Log(TLogLevel::Debug, message, context); }
    void Debug2(const QString& message, const IBundlePtr& context = nullptr) { Log(TLogLevel::Debug2, message, context); }
    void Info(const QString& message, const IBundlePtr& context = nullptr) { Log(TLogLevel::Info, message, context); }
    void Warn(const QString& message, const IBundlePtr& context = nullptr) { Log(TLogLevel::Warn, message, context); }
    void Error(const QString& message, const IBundlePtr& context = nullptr) { Log(TLogLevel::Error, message, context); }
    void Fatal(const QString& message, const IBundlePtr& context = nullptr) { Log(TLogLevel::Fatal, message, context); }

    // The message is the format filled with the arguments (Format of platform/rtl/SysUtils.h).
    void Debug(const QString& format, const QVariantList& args, const IBundlePtr& context = nullptr) { LogFmt(TLogLevel::Debug, format, args, context); }
    void Debug2(const QString& format, const QVariantList& args, const IBundlePtr& context = nullptr) { LogFmt(TLogLevel::Debug2, format, args, context); }
    void Info(const QString& format, const QVariantList& args, const IBundlePtr& context = nullptr) { LogFmt(TLogLevel::Info, format, args, context); }
    void Warn(const QString& format, const QVariantList& args, const IBundlePtr& context = nullptr) { LogFmt(TLogLevel::Warn, format, args, context); }
    void Error(const QString& format, const QVariantList& args, const IBundlePtr& context = nullptr) { LogFmt(TLogLevel::Error, format, args, context); }
    void Fatal(const QString& format, const QVariantList& args, const IBundlePtr& context = nullptr) { LogFmt(TLogLevel::Fatal, format, args, context); }

private:
    // Not virtual: an implementing class supplies Log, and the formatted calls follow it.
    void LogFmt(TLogLevel level, const QString& format, const QVariantList& args, const IBundlePtr& context);
};
