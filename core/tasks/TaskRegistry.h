#pragma once

#include "core/tasks/CustomTask.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// Task classes registered by name (the notification checks register under their codes).
// A name may be registered more than once.
using TTaskClass = std::function<std::unique_ptr<TCustomTask>()>;

struct TTaskRegistration {
    QString name;
    TTaskClass taskClass;
};

void RegisterTask(const QString& name, TTaskClass taskClass);

template <class T>
void RegisterTask(const QString& name)
{
    RegisterTask(name, [] { return std::unique_ptr<TCustomTask>(std::make_unique<T>()); });
}

// The registrations in the order they were made; empty before the first and after close-down.
std::vector<TTaskRegistration> RegisteredTasks();
// Frees the registry (close-down).
void FreeTaskRegistry();
