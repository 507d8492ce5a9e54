#pragma once

#include "core/tasks/ApplicationErrorBox.h"
#include "core/tasks/CustomTask.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>

// A task whose work is given by the test; it records on which thread the work ran.
class FuncTask : public TCustomTask {
public:
    explicit FuncTask(std::function<void(FuncTask&)> work = {}, std::atomic<int>* destroyed = nullptr)
        : work_(std::move(work)), destroyed_(destroyed)
    {
    }
    ~FuncTask() override
    {
        if (destroyed_)
            ++*destroyed_;
    }

    std::atomic<QThread*> executedOn{nullptr};
    std::atomic<int> executions{0};

protected:
    void Execute() override
    {
        executedOn = QThread::currentThread();
        ++executions;
        if (work_)
            work_(*this);
    }

private:
    std::function<void(FuncTask&)> work_;
    std::atomic<int>* destroyed_;
};

// Records what the application's error box would show, for the life of the object.
class ErrorBoxRecorder {
public:
    ErrorBoxRecorder()
    {
        previous_ = SetShowExceptionHandler([this](const Exception& e) { shown.append(e.Message()); });
    }
    ~ErrorBoxRecorder() { SetShowExceptionHandler(previous_); }
    QStringList shown;

private:
    TShowExceptionHandler previous_;
};

inline bool OnMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}
