/*
 * Keeps one process-wide list of named task factories behind a mutex. Readers receive a copy, so
 * they can walk it and call the factories without holding the lock.
 */
#include "core/tasks/TaskRegistry.h"

#include <mutex>

namespace {

std::mutex registryLock;
std::unique_ptr<std::vector<TTaskRegistration>> registry;  // made on the first registration

} // namespace

void RegisterTask(const QString& name, TTaskClass taskClass)
{
    std::lock_guard<std::mutex> guard(registryLock);
    if (!registry)
        registry = std::make_unique<std::vector<TTaskRegistration>>();
    registry->push_back({name, std::move(taskClass)});
}

std::vector<TTaskRegistration> RegisteredTasks()
{
    std::lock_guard<std::mutex> guard(registryLock);
    return registry ? *registry : std::vector<TTaskRegistration>();
}

void FreeTaskRegistry()
{
    std::lock_guard<std::mutex> guard(registryLock);
    // A registration made after this starts a new list.
    registry.reset();
}
