/*
 * Runs tasks on worker threads and keeps the live ones in a list guarded by lock_. Run lists a
 * thread and starts it; when the thread ends, ThreadDone calls the task's handler and takes the
 * thread off the list. WaitAll turns the event loop until that list is empty, and both the
 * destructor and the close-down of the process-wide runner rest on it.
 */
#include "core/tasks/BackgroundTaskRunner.h"

#include "core/tasks/ApplicationErrorBox.h"
#include "core/tasks/TaskRegistry.h"
#include "core/tasks/WorkerThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <memory>

TCustomBackgroundTaskRunner::~TCustomBackgroundTaskRunner()
{
    // The threads call back through a captured this, so none may outlive the runner.
    WaitAll();
}

void TCustomBackgroundTaskRunner::Run(TCustomTask* task, bool ownsTask)
{
    if (terminated_.load())
        throw EInvalidOperation(QStringLiteral("Can't run a task while is terminated"));
    const TTaskState state = task->GetState();
    if (state == TTaskState::Running || state == TTaskState::Done)
        throw EInvalidOperation(QStringLiteral("Can't execute a started or finished Task"));

    auto thread = std::make_unique<TWorkerThread>(task, ownsTask, true);
    thread->SetOnTerminate([this](TWorkerThread* t) { ThreadDone(t); });
    {
        // Listed before the start, so that even a thread that ends at once is found and taken off
        // by ThreadDone.
        std::lock_guard<std::mutex> guard(lock_);
        threads_.push_back(thread.get());
    }
    try {
        thread->Start();
    } catch (...) {
        // The thread did not start, so no ThreadDone will come to take it off the list; the
        // unique_ptr frees the thread object.
        std::lock_guard<std::mutex> guard(lock_);
        threads_.erase(std::find(threads_.begin(), threads_.end(), thread.get()));
        throw;
    }
    thread.release();  // it frees itself when it ends
}

void TCustomBackgroundTaskRunner::RunAll(const std::vector<TCustomTask*>& tasks, bool ownsTasks)
{
    for (TCustomTask* task : tasks)
        Run(task, ownsTasks);
}

void TCustomBackgroundTaskRunner::TerminateAll()
{
    terminated_.store(true);
    std::lock_guard<std::mutex> guard(lock_);
    for (TWorkerThread* thread : threads_)
        thread->Terminate();
}

void TCustomBackgroundTaskRunner::WaitAll()
{
    // Each ending thread posts its ThreadDone to the main thread, which wakes this loop.
    while (LiveCount() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void TCustomBackgroundTaskRunner::ThreadDone(TWorkerThread* thread)
{
    TCustomTask* task = thread->GetTask();
    // A handler that raises must not keep the thread in the live list, or WaitAll would never end.
    try {
        if (task->GetState() == TTaskState::Failed)
            task->DoError();
        if (task->GetState() == TTaskState::Done)
            task->DoComplete();
    } catch (const Exception& e) {
        ApplicationShowException(e);
    } catch (const std::exception& e) {
        ApplicationShowException(EUnexpectedError(e));
    } catch (...) {
        ApplicationShowException(Exception(QStringLiteral("Erro desconhecido na tarefa")));
    }
    // Taken off only after the handlers, so WaitAll waits for them too. The lock is not held while
    // they run, so a handler may start another task on this runner without a deadlock.
    std::lock_guard<std::mutex> guard(lock_);
    threads_.erase(std::remove(threads_.begin(), threads_.end(), thread), threads_.end());
}

int TCustomBackgroundTaskRunner::LiveCount() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<int>(threads_.size());
}

namespace {
TBackgroundTaskRunner* processRunner = nullptr;
}

TBackgroundTaskRunner* GetBackgroundTaskRunner(bool peekOnly)
{
    if (!processRunner && !peekOnly)
        processRunner = new TBackgroundTaskRunner();
    return processRunner;
}

void FinalizeBackgroundTasks()
{
    if (processRunner) {
        processRunner->TerminateAll();
        // The pointer is cleared only afterwards: a handler that asks for the runner during the
        // wait gets this one, whose Run raises, and not a new one.
        delete processRunner;  // waits for the live threads
        processRunner = nullptr;
    }
    FreeTaskRegistry();
}
