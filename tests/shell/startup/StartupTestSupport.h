#pragma once

#include <QStringList>
#include <QTemporaryDir>
#include <mutex>

#include "core/logger/ILogger.h"
#include "core/logger/Logger.h"
#include "core/logger/ProgramFolder.h"

// Keeps the messages the process logger writes, in order.
class TRecordingAppender : public IAppender {
public:
    void Configure(const IConfigurationPtr&) override {}
    void SetThreshold(TLogLevel) override {}
    void DoAppend(const ILoggingEvent& event) override
    {
        std::lock_guard lock(mutex_);
        messages_.append(event.GetMessage());
    }
    QStringList Messages() const
    {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    void Clear()
    {
        std::lock_guard lock(mutex_);
        messages_.clear();
    }

private:
    mutable std::mutex mutex_;
    QStringList messages_;
};

// One program folder for the whole test process: the station settings are made once on it.
inline QString TestProgramFolder()
{
    static QTemporaryDir folder;
    return folder.path();
}

// The process logger with a recording appender added once.
inline TRecordingAppender& LogRecorder()
{
    static std::shared_ptr<TRecordingAppender> recorder = [] {
        SetProgramFolder(TestProgramFolder());
        auto appender = std::make_shared<TRecordingAppender>();
        GetLogger()->GetAppenders().Add(appender);
        GetLogger()->SetLevel(TLogLevel::Debug);
        return appender;
    }();
    return *recorder;
}
