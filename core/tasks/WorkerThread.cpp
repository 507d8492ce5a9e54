#include "core/tasks/WorkerThread.h"

#include "platform/rtl/HeapTrim.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <malloc.h>

namespace {

// One thread per task, as many as there are tasks at once (downloads wait on the network, not on
// the processor); a thread left idle for half a minute ends.
struct TWorkerPool : QThreadPool {
    TWorkerPool()
    {
        setMaxThreadCount(1024);
        // A worker's freed memory is kept for its next task: handing back to the system whatever
        // passes 128 KB after each free (and faulting it in again on the next task) costs more
        // than a short task such as a photo read from the cache.
        mallopt(M_TRIM_THRESHOLD, static_cast<int>(kHeapKeptAfterFree));
    }
};

// Never destroyed: the program's exit does not wait for a task still running (its completion
// would be dropped anyway), as it did not wait for a thread of its own.
QThreadPool& Workers()
{
    static QThreadPool* const pool = new TWorkerPool;
    return *pool;
}

}  // namespace

TWorkerThread::TWorkerThread(TCustomTask* task, bool ownsTask, bool freeOnTerminate)
    : task_(task), ownsTask_(ownsTask), freeOnTerminate_(freeOnTerminate)
{
}

TWorkerThread::~TWorkerThread()
{
    std::unique_lock lock(doneMutex_);
    doneChanged_.wait(lock, [this] { return !started_ || done_; });
    lock.unlock();
    if (ownsTask_)
        delete task_;
}

void TWorkerThread::Start()
{
    // The task counts as running from here, so it cannot be handed to a second thread meanwhile.
    stateBeforeStart_ = task_->GetState();
    task_->SetState(TTaskState::Running);
    started_ = true;
    try {
        Workers().start([this] {
            Execute();
            std::lock_guard lock(doneMutex_);
            done_ = true;
            doneChanged_.notify_all();
        });
    } catch (...) {
        started_ = false;
        task_->SetState(stateBeforeStart_);
        throw;
    }
}

void TWorkerThread::Execute()
{
    if (Terminated())
        task_->SetState(stateBeforeStart_);
    else
        task_->RunOnWorker();
    QMetaObject::invokeMethod(qApp, [this] { Finished(); }, Qt::QueuedConnection);
}

void TWorkerThread::Finished()
{
    if (onTerminate_)
        onTerminate_(this);
    if (freeOnTerminate_)
        delete this;
}
