#pragma once

#include "core/logger/ILogger.h"

class TLoggingEvent : public ILoggingEvent {
public:
    // The time stamp is now; application name and host name start empty, the process id at -1.
    TLoggingEvent(const ILoggerPtr& logger, TLogLevel level, const QString& message,
                  const IBundlePtr& context = nullptr, const std::exception* exception = nullptr);

    QString GetHostName() const override { return hostName_; }
    void SetHostName(const QString& value) override { hostName_ = value; }
    IBundlePtr GetContext() const override { return context_; }
    void SetContext(const IBundlePtr& value) override { context_ = value; }
    const std::exception* GetException() const override { return exception_; }
    void SetException(const std::exception* value) override { exception_ = value; }
    int GetTag() const override { return tag_; }
    void SetTag(int value) override { tag_ = value; }
    TLogLevel GetLevel() const override { return level_; }
    void SetLevel(TLogLevel value) override { level_ = value; }
    ILoggerPtr GetLogger() const override { return logger_; }
    QString GetMessage() const override { return message_; }
    void SetMessage(const QString& value) override { message_ = value; }
    QDateTime GetTimeStamp() const override { return timeStamp_; }
    void SetTimeStamp(const QDateTime& value) override { timeStamp_ = value; }
    QString GetAppName() const override { return appName_; }
    void SetAppName(const QString& value) override { appName_ = value; }
    qint64 GetProcessId() const override { return processId_; }
    void SetProcessId(qint64 value) override { processId_ = value; }

private:
    TLogLevel level_;
    QString message_;
    const std::exception* exception_;
    QDateTime timeStamp_;
    ILoggerPtr logger_;
    IBundlePtr context_;
    int tag_ = 0;
    QString appName_;
    QString hostName_;
    qint64 processId_ = -1;
};

// "EValidationError: message" for the program's exceptions; the type's name for others.
QString ExceptionText(const std::exception& exception);
