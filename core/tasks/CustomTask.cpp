#include "core/tasks/CustomTask.h"

#include "core/tasks/ApplicationErrorBox.h"

void TCustomTask::DoComplete()
{
    if (onComplete_ && GetState() == TTaskState::Done)
        onComplete_(this);
}

void TCustomTask::DoError()
{
    if (!kept_)
        return;
    if (onError_)
        onError_(this, *kept_);
    else
        ApplicationShowException(*kept_);
}

void TCustomTask::RunOnWorker()
{
    Keep(nullptr);
    SetState(TTaskState::Running);
    try {
        Execute();
        SetState(TTaskState::Done);
        return;
    } catch (const Exception&) {
        Keep(std::current_exception());
    } catch (const std::exception& e) {
        // An error from outside the program's tree would end the process on a worker thread.
        Keep(std::make_exception_ptr(EUnexpectedError(e)));
    } catch (...) {
        Keep(std::make_exception_ptr(Exception(QStringLiteral("Erro desconhecido na tarefa"))));
    }
    SetState(TTaskState::Failed);
}

void TCustomTask::Keep(std::exception_ptr error)
{
    keptError_ = std::move(error);
    kept_ = nullptr;
    if (!keptError_)
        return;
    // Rethrowing an exception_ptr hands back the object it holds, so the address stays valid.
    try {
        std::rethrow_exception(keptError_);
    } catch (const Exception& e) {
        kept_ = &e;
    }
}
