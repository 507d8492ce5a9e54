#pragma once

#include <QStringList>
#include <mutex>

#include "core/logger/ILogger.h"

// Keeps the messages a logger writes, in order.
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
