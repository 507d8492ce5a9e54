#pragma once

#include <mutex>
#include <vector>

#include "core/logger/ILogger.h"

// The logger's appenders in the order they were added; safe for use from any thread.
class TAppenderList {
public:
    void Add(const IAppenderPtr& appender);
    int Count() const;
    IAppenderPtr Items(int index) const;
    // A copy to walk without holding the list's lock while events are written.
    std::vector<IAppenderPtr> Snapshot() const;

private:
    mutable std::mutex mutex_;
    std::vector<IAppenderPtr> items_;
};
