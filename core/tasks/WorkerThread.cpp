#include "core/tasks/WorkerThread.h"

#include <QCoreApplication>
#include <QMetaObject>

TWorkerThread::TWorkerThread(TCustomTask* task, bool ownsTask, bool freeOnTerminate)
    : task_(task), ownsTask_(ownsTask), freeOnTerminate_(freeOnTerminate)
{
}

TWorkerThread::~TWorkerThread()
{
    if (thread_.joinable())
        thread_.join();
    if (ownsTask_)
        delete task_;
}

void TWorkerThread::Start()
{
    // The task counts as running from here, so it cannot be handed to a second thread meanwhile.
    stateBeforeStart_ = task_->GetState();
    task_->SetState(TTaskState::Running);
    try {
        thread_ = std::thread([this] { Execute(); });
    } catch (...) {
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
