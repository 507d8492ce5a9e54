#pragma once

#include "platform/rtl/Exception.h"

#include <QJsonObject>
#include <QVariant>
#include <atomic>
#include <exception>
#include <functional>

// The life of a task: new, running, done or failed (there is no 3).
enum class TTaskState : quint8 { New = 0, Running = 1, Done = 2, Failed = 4 };

class TCustomTask;
using TTaskNotifyEvent = std::function<void(TCustomTask* task)>;
using TTaskErrorEvent = std::function<void(TCustomTask* task, const Exception& error)>;

// Base of every background task. Execute runs on a worker thread and must open whatever it needs
// (its own database connection); the handlers run afterwards on the main thread.
class TCustomTask {
public:
    TCustomTask() = default;
    virtual ~TCustomTask() = default;
    TCustomTask(const TCustomTask&) = delete;
    TCustomTask& operator=(const TCustomTask&) = delete;

    void SetData(const QVariant& value) { data_ = value; }
    const QVariant& GetData() const { return data_; }
    void SetResult(const QJsonObject& value) { result_ = value; }
    const QJsonObject& GetResult() const { return result_; }

    void SetOnComplete(TTaskNotifyEvent handler) { onComplete_ = std::move(handler); }
    void SetOnError(TTaskErrorEvent handler) { onError_ = std::move(handler); }

    TTaskState GetState() const { return state_.load(); }
    // The exception that ended the last run, or null.
    const Exception* GetException() const { return kept_; }

    // Calls the completion handler when there is one and the task is done.
    void DoComplete();
    // Without a kept exception does nothing; otherwise the error handler gets it, or, without one,
    // the application's error box shows it.
    void DoError();

protected:
    // The work, on the worker thread.
    virtual void Execute() = 0;

private:
    friend class TWorkerThread;

    // Runs Execute and records its outcome; no exception leaves it.
    void RunOnWorker();
    void SetState(TTaskState state) { state_.store(state); }
    void Keep(std::exception_ptr error);

    QVariant data_;
    QJsonObject result_;
    TTaskNotifyEvent onComplete_;
    TTaskErrorEvent onError_;
    std::atomic<TTaskState> state_{TTaskState::New};
    std::exception_ptr keptError_;
    const Exception* kept_ = nullptr;  // the object held by keptError_
};
