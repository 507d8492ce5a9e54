#pragma once

#include "core/tasks/CustomTask.h"

#include <mutex>
#include <vector>

class TWorkerThread;

// Starts every task at once on a worker thread of its own (no queue, no pool, no limit) and hands
// each finished task back to the main thread, where its completion or error handler runs.
class TCustomBackgroundTaskRunner {
public:
    TCustomBackgroundTaskRunner() = default;
    // Waits for every live thread first.
    virtual ~TCustomBackgroundTaskRunner();
    TCustomBackgroundTaskRunner(const TCustomBackgroundTaskRunner&) = delete;
    TCustomBackgroundTaskRunner& operator=(const TCustomBackgroundTaskRunner&) = delete;

    // Raises EInvalidOperation after TerminateAll, or when the task is running or done (a new or a
    // failed task may run). An owned task is freed right after its handlers ran.
    void Run(TCustomTask* task, bool ownsTask);
    // Run for each task in order; when one fails to start, the ones after it are not started.
    void RunAll(const std::vector<TCustomTask*>& tasks, bool ownsTasks);
    // Refuses every later Run and asks the live threads to stop; running tasks go on to their end.
    void TerminateAll();
    // On the main thread: returns when no worker thread is live, keeping the events flowing meanwhile.
    void WaitAll();
    // The on-terminate handler of every worker thread, on the main thread.
    void ThreadDone(TWorkerThread* thread);

private:
    int LiveCount() const;

    mutable std::mutex lock_;
    std::vector<TWorkerThread*> threads_;
    std::atomic<bool> terminated_{false};
};

class TBackgroundTaskRunner : public TCustomBackgroundTaskRunner {
};

// The process-wide runner for tasks that outlive any form; made on the first call. With peekOnly
// nothing is made and null comes back when there is none yet.
TBackgroundTaskRunner* GetBackgroundTaskRunner(bool peekOnly = false);

// Close-down: stops and frees the process-wide runner (waiting for the tasks still running), then
// frees the task registry.
void FinalizeBackgroundTasks();
