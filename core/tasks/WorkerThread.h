#pragma once

#include "core/tasks/CustomTask.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

// Runs one task on a thread of its own. Made suspended: Start lets it run. When the work is over,
// the on-terminate handler runs on the main thread; after it, a thread that frees itself is deleted
// there, and deleting it frees the task when it owns it.
// The system threads under it are kept for the next tasks: making a thread and ending it (its
// stack handed back to the system) costs more than a short task such as a photo read from the cache.
class TWorkerThread {
public:
    using TTerminateEvent = std::function<void(TWorkerThread* thread)>;

    TWorkerThread(TCustomTask* task, bool ownsTask, bool freeOnTerminate);
    ~TWorkerThread();
    TWorkerThread(const TWorkerThread&) = delete;
    TWorkerThread& operator=(const TWorkerThread&) = delete;

    void SetOnTerminate(TTerminateEvent handler) { onTerminate_ = std::move(handler); }
    // Marks the task running and hands it to a thread of the pool.
    void Start();
    // Asks the thread to stop: a thread that has not begun skips the task; a running task goes on.
    void Terminate() { terminated_.store(true); }
    bool Terminated() const { return terminated_.load(); }

    TCustomTask* GetTask() const { return task_; }

private:
    void Execute();
    void Finished();  // on the main thread

    TCustomTask* task_;
    bool ownsTask_;
    bool freeOnTerminate_;
    TTaskState stateBeforeStart_ = TTaskState::New;
    std::atomic<bool> terminated_{false};
    TTerminateEvent onTerminate_;
    // Set once the pool's thread is done with this object.
    std::mutex doneMutex_;
    std::condition_variable doneChanged_;
    bool started_ = false;
    bool done_ = false;
};
