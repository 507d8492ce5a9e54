/*
 * Guards the appender vector with one mutex, held only during each call.
 */
#include "core/logger/AppenderList.h"

void TAppenderList::Add(const IAppenderPtr& appender)
{
    std::lock_guard lock(mutex_);
    items_.push_back(appender);
}

int TAppenderList::Count() const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(items_.size());
}

IAppenderPtr TAppenderList::Items(int index) const
{
    std::lock_guard lock(mutex_);
    // at() raises std::out_of_range; a negative index becomes a huge one and raises too.
    return items_.at(static_cast<std::size_t>(index));
}

std::vector<IAppenderPtr> TAppenderList::Snapshot() const
{
    std::lock_guard lock(mutex_);
    return items_;
}
