/*
 * Runs tasks built from lambdas through the background runner and checks what comes back: Run and
 * RunAll start them on worker threads, and their completion or error handlers then run on the main
 * thread before WaitAll returns. The RunnerTest fixture pairs a runner with a recorder, so a
 * failure without a handler ends up in a list of texts instead of a modal box. A gate and atomic
 * flags hold tasks at known points, which lets the tests look at started, finished and terminated
 * states without guessing at timing. The later tests do without the fixture and cover a bare
 * worker thread, the real error box and the shared runner with its close-down.
 */
#include "TaskTestSupport.h"

#include "core/tasks/BackgroundTaskRunner.h"
#include "core/tasks/TaskRegistry.h"
#include "core/tasks/WorkerThread.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <thread>

namespace {

// A gate that tasks wait on until the test opens it.
class Gate {
public:
    // The flag changes under the mutex so that a waiter cannot test it, miss the notification and
    // then sleep for good. The gate does not close again, so a task that arrives later passes
    // straight through.
    void Open()
    {
        std::lock_guard<std::mutex> guard(m_);
        open_ = true;
        cv_.notify_all();
    }
    // The predicate covers both a gate that is already open, which returns without sleeping, and a
    // spurious wake-up, which goes back to waiting.
    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool open_ = false;
};

// Gives the text of the EInvalidOperation raised by the call, or a null string when nothing was
// raised, so a missing refusal shows up as a text mismatch. Exceptions of other classes pass
// through and fail the test.
QString InvalidOperationMessage(const std::function<void()>& call)
{
    try {
        call();
    } catch (const EInvalidOperation& e) {
        return e.Message();
    }
    return QString();
}

class RunnerTest : public ::testing::Test {
protected:
    // Declared before the runner and therefore destroyed after it: the recording handler is still
    // installed while the runner is being destroyed.
    ErrorBoxRecorder errorBox;
    TBackgroundTaskRunner runner;
};

TEST_F(RunnerTest, SuccessRunsTheCompletionHandlerOnceOnTheMainThread)
{
    // The result is set on the worker thread and read back in the completion handler on the main
    // thread.
    FuncTask task([](FuncTask& t) { t.SetResult(QJsonObject{{"cod_res", 0}}); });
    task.SetData(7);
    int completions = 0, errors = 0;
    bool handlerOnMain = false;
    TTaskState stateSeen = TTaskState::New;
    task.SetOnComplete([&](TCustomTask* t) {
        ++completions;
        handlerOnMain = OnMainThread();
        stateSeen = t->GetState();
        // The default of -1 keeps a missing key from passing as the expected 0.
        EXPECT_EQ(t->GetResult().value("cod_res").toInt(-1), 0);
        EXPECT_EQ(t->GetData().toInt(), 7);
    });
    task.SetOnError([&](TCustomTask*, const Exception&) { ++errors; });

    // Passing false leaves ownership with the test, which a task on the stack needs.
    runner.Run(&task, false);
    runner.WaitAll();

    EXPECT_EQ(completions, 1);
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(handlerOnMain);
    EXPECT_EQ(stateSeen, TTaskState::Done);
    EXPECT_NE(task.executedOn.load(), QCoreApplication::instance()->thread());
    EXPECT_TRUE(errorBox.shown.isEmpty());
}

struct FailureCase {
    // Goes into the trace text, so a failed check tells which row of the table it belongs to.
    const char* name;
    // Throws from inside the task's work, on the worker thread.
    std::function<void()> raise;
    // The text expected in the kept exception, and in the error handler or the error box,
    // whichever receives the failure.
    QString message;
    QString technical;  // the text kept for the log of an error from outside the program
};

// Crosses three kinds of failure with the presence of an error handler, six rounds in all. The
// handler and the error box exclude each other: with a handler the box stays empty, without one
// the box gets the same text.
TEST_F(RunnerTest, FailureGoesToTheErrorHandlerOrElseToTheErrorBox)
{
    const std::vector<FailureCase> casos = {
        {"program error", [] { throw EInvalidOperation(QStringLiteral("Falha no inventário")); }, "Falha no inventário"},
        // A standard library's English text is kept for the log, not shown.
        {"standard error", [] { throw std::runtime_error("connection refused"); },
         "Ocorreu um erro inesperado: a operação não foi concluída.", "connection refused"},
        {"anything else", [] { throw 42; }, "Erro desconhecido na tarefa"},
    };
    for (const FailureCase& c : casos) {
        for (const bool withHandler : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (withHandler ? " with handler" : " without handler"));
            // The recorder belongs to the fixture and outlives the round, so the text of the round
            // before has to go first.
            errorBox.shown.clear();
            FuncTask task([&](FuncTask&) { c.raise(); });
            int completions = 0;
            QStringList handled;
            bool handlerOnMain = false;
            task.SetOnComplete([&](TCustomTask*) { ++completions; });
            if (withHandler) {
                task.SetOnError([&](TCustomTask* t, const Exception& e) {
                    handled.append(e.Message());
                    handlerOnMain = OnMainThread();
                    EXPECT_EQ(t->GetState(), TTaskState::Failed);
                });
            }
            runner.Run(&task, false);
            runner.WaitAll();

            EXPECT_EQ(completions, 0);
            EXPECT_EQ(task.GetState(), TTaskState::Failed);
            // This one is fatal because the following checks dereference the exception.
            ASSERT_NE(task.GetException(), nullptr);
            EXPECT_EQ(task.GetException()->Message(), c.message);
            // For the rows that leave the technical text out, the cast must give null. The
            // fallback string is then compared with their empty field, so one check serves all
            // three rows.
            const auto* unexpected = dynamic_cast<const EUnexpectedError*>(task.GetException());
            EXPECT_EQ(unexpected ? unexpected->Technical() : QString(), c.technical);
            if (withHandler) {
                EXPECT_EQ(handled, QStringList{c.message});
                EXPECT_TRUE(handlerOnMain);
                EXPECT_TRUE(errorBox.shown.isEmpty());
            } else {
                EXPECT_EQ(errorBox.shown, QStringList{c.message});
            }
        }
    }
}

// The handler receives a reference to the base class. The cast and the class name show that the
// exception kept for the main thread is still the derived object, not one sliced down to
// Exception.
TEST_F(RunnerTest, KeptExceptionKeepsItsClass)
{
    FuncTask task([](FuncTask&) { throw EInvalidOperation(QStringLiteral("x")); });
    QString className;
    task.SetOnError([&](TCustomTask*, const Exception& e) {
        className = e.ClassName();
        EXPECT_NE(dynamic_cast<const EInvalidOperation*>(&e), nullptr);
    });
    runner.Run(&task, false);
    runner.WaitAll();
    EXPECT_EQ(className, "EInvalidOperation");
}

TEST_F(RunnerTest, StartedOrFinishedTasksAreRefusedAndFailedOnesRunAgain)
{
    Gate gate;
    FuncTask blocked([&](FuncTask&) { gate.Wait(); });
    // The closed gate keeps this task from finishing, so the second Run is sure to meet one that
    // was started and is not yet done.
    runner.Run(&blocked, false);
    EXPECT_EQ(InvalidOperationMessage([&] { runner.Run(&blocked, false); }), "Can't execute a started or finished Task");
    gate.Open();
    runner.WaitAll();
    EXPECT_EQ(blocked.GetState(), TTaskState::Done);
    EXPECT_EQ(InvalidOperationMessage([&] { runner.Run(&blocked, false); }), "Can't execute a started or finished Task");
    // Still one execution, so neither refused Run reached the work.
    EXPECT_EQ(blocked.executions.load(), 1);

    int completions = 0;
    FuncTask flaky([](FuncTask& t) {
        // Execute raises the counter before it calls the work, so the value is 1 in the first
        // attempt, which fails, and 2 in the second, which succeeds.
        if (t.executions == 1)
            throw EInvalidOperation(QStringLiteral("primeira tentativa"));
    });
    // An empty handler is enough to keep the failure out of the error box.
    flaky.SetOnError([](TCustomTask*, const Exception&) {});
    flaky.SetOnComplete([&](TCustomTask*) { ++completions; });
    runner.Run(&flaky, false);
    runner.WaitAll();
    ASSERT_EQ(flaky.GetState(), TTaskState::Failed);
    runner.Run(&flaky, false);
    runner.WaitAll();
    EXPECT_EQ(flaky.GetState(), TTaskState::Done);
    // The successful second run must also drop the exception left by the first.
    EXPECT_EQ(flaky.GetException(), nullptr);
    EXPECT_EQ(completions, 1);
}

TEST_F(RunnerTest, TerminatedRunnerRefusesNewTasksButLetsRunningOnesEnd)
{
    Gate gate;
    std::atomic<bool> began{false};
    int completions = 0;
    FuncTask running([&](FuncTask&) {
        began = true;
        gate.Wait();
    });
    running.SetOnComplete([&](TCustomTask*) { ++completions; });
    runner.Run(&running, false);
    // TerminateAll has to meet a task that is already executing. A worker stopped before it began
    // skips its task, and the completion checked below would then not come.
    while (!began)
        std::this_thread::yield();
    runner.TerminateAll();

    FuncTask late;
    // Run and RunAll refuse with the same text, and the task stays New because the refusal leaves
    // its state alone.
    EXPECT_EQ(InvalidOperationMessage([&] { runner.Run(&late, false); }), "Can't run a task while is terminated");
    EXPECT_EQ(InvalidOperationMessage([&] { runner.RunAll({&late}, false); }), "Can't run a task while is terminated");
    EXPECT_EQ(late.GetState(), TTaskState::New);

    gate.Open();
    runner.WaitAll();
    EXPECT_EQ(running.GetState(), TTaskState::Done);
    EXPECT_EQ(completions, 1);
}

TEST_F(RunnerTest, WaitAllReturnsAtOnceWithNothingLive)
{
    // A mistake here would show as a hang rather than a failed check, since there is no task whose
    // end could wake the wait.
    runner.WaitAll();
    SUCCEED();
}

TEST_F(RunnerTest, TwentyTasksRunAtOnceAndWaitAllWaitsForEveryHandler)
{
    constexpr int kTasks = 20;
    std::atomic<int> started{0};
    std::atomic<int> sawAllStarted{0};
    std::atomic<int> destroyed{0};
    int completions = 0;
    // Collects distinct worker threads. As the tasks overlap, twenty entries mean that each one
    // had a thread to itself.
    std::set<QThread*> threads;
    std::vector<TCustomTask*> tasks;
    for (int i = 0; i < kTasks; ++i) {
        // Created on the heap because RunAll is told below to take ownership. The shared counter,
        // raised in the destructor, later proves the release.
        auto* task = new FuncTask(
            [&](FuncTask&) {
                ++started;
                // Each task waits until all twenty have begun: only possible when they run together.
                const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                // The time limit turns a lack of threads into a failed count instead of an endless
                // loop. If just 8 tasks could run together, they would give up after 60 seconds
                // with started at 8 and leave sawAllStarted alone.
                while (started < kTasks && std::chrono::steady_clock::now() < limit)
                    std::this_thread::yield();
                if (started == kTasks)
                    ++sawAllStarted;
            },
            &destroyed);
        // The handlers run one after another on the main thread, so the plain counter and the set
        // need no lock, unlike the atomics touched by the workers.
        task->SetOnComplete([&](TCustomTask* t) {
            ++completions;
            threads.insert(static_cast<FuncTask*>(t)->executedOn.load());
        });
        tasks.push_back(task);
    }
    runner.RunAll(tasks, true);
    runner.WaitAll();

    EXPECT_EQ(completions, kTasks);
    EXPECT_EQ(sawAllStarted.load(), kTasks);
    EXPECT_EQ(threads.size(), static_cast<size_t>(kTasks));
    EXPECT_EQ(destroyed.load(), kTasks);  // owned tasks are freed once their handlers ran
}

// The inner block ends the life of the task. The count is 0 after WaitAll and exactly 1 after the
// block, so the runner did not delete the task as well.
TEST_F(RunnerTest, TasksNotOwnedStayWithTheCaller)
{
    std::atomic<int> destroyed{0};
    {
        FuncTask task({}, &destroyed);
        runner.Run(&task, false);
        runner.WaitAll();
        EXPECT_EQ(destroyed.load(), 0);
        EXPECT_EQ(task.GetState(), TTaskState::Done);
    }
    EXPECT_EQ(destroyed.load(), 1);
}

// Both handlers throw, one after a success and one after a failure. WaitAll must still count both
// tasks as finished, and the texts go to the error box. The standard exception is replaced by the
// same general message that a task's own standard error gets.
TEST_F(RunnerTest, HandlerThatRaisesDoesNotHangTheWait)
{
    FuncTask ok;
    ok.SetOnComplete([](TCustomTask*) { throw EInvalidOperation(QStringLiteral("falha no tratamento")); });
    FuncTask failing([](FuncTask&) { throw EInvalidOperation(QStringLiteral("falha na tarefa")); });
    failing.SetOnError([](TCustomTask*, const Exception&) { throw std::runtime_error("error handler failed"); });

    runner.RunAll({&ok, &failing}, false);
    runner.WaitAll();

    // The two tasks may end in either order, so the texts are sorted before comparing. The capital
    // O sorts ahead of the small f.
    errorBox.shown.sort();
    EXPECT_EQ(errorBox.shown,
              QStringList({"Ocorreu um erro inesperado: a operação não foi concluída.", "falha no tratamento"}));
}

TEST(TWorkerThread, StoppedBeforeItBeganSkipsTheTask)
{
    FuncTask task;
    bool terminated = false;
    auto* thread = new TWorkerThread(&task, false, false);
    thread->SetOnTerminate([&](TWorkerThread* t) {
        terminated = true;
        EXPECT_TRUE(OnMainThread());
        EXPECT_EQ(t->GetTask(), &task);
    });
    // Terminate comes before Start so that the stop request is already there when the thread
    // begins. The thread still runs and reports its end, but skips the work.
    thread->Terminate();
    thread->Start();
    // No runner pumps events here, so the test does it to let the notification reach the main
    // thread. WaitForMoreEvents sleeps between events instead of spinning.
    while (!terminated)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // Deleted after the loop has returned, not inside the thread's own callback.
    delete thread;

    EXPECT_EQ(task.executions.load(), 0);
    EXPECT_EQ(task.GetState(), TTaskState::New);
}

TEST(ApplicationErrorBox, DefaultBoxShowsTheMessage)
{
    TBackgroundTaskRunner runner;
    FuncTask task([](FuncTask&) { throw EInvalidOperation(QStringLiteral("Erro gerando o inventário")); });
    QString shownText;
    // Answers the modal box as soon as it is up.
    QTimer closer;
    // With no recorder installed the default box opens and holds WaitAll in a nested event loop,
    // where this timer still fires. Ticks that come before the box is up find no active modal
    // widget and do nothing.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shownText = box->text();
            box->accept();
        }
    });
    // An interval of 0 fires on each pass of the event loop until it is stopped.
    closer.start(0);
    runner.Run(&task, false);
    runner.WaitAll();
    closer.stop();
    EXPECT_EQ(shownText, "Erro gerando o inventário");
}

TEST(GetBackgroundTaskRunner, MadeOnDemandAndFreedAtCloseDown)
{
    // Passing true asks for the runner without creating it. The second null shows that the first
    // call did not make one either.
    EXPECT_EQ(GetBackgroundTaskRunner(true), nullptr);
    EXPECT_EQ(GetBackgroundTaskRunner(true), nullptr);

    TBackgroundTaskRunner* runner = GetBackgroundTaskRunner();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(GetBackgroundTaskRunner(), runner);
    EXPECT_EQ(GetBackgroundTaskRunner(true), runner);

    RegisterTask<FuncTask>(QStringLiteral("TSK_PRD_001"));
    // The same name is registered twice on purpose: the registry keeps both entries instead of
    // merging them.
    RegisterTask<FuncTask>(QStringLiteral("TSK_PRD_001"));
    const std::vector<TTaskRegistration> registered = RegisteredTasks();
    ASSERT_EQ(registered.size(), 2u);
    EXPECT_EQ(registered[1].name, "TSK_PRD_001");
    // Calling taskClass builds a task, which is freed with the temporary pointer that holds it.
    EXPECT_NE(dynamic_cast<FuncTask*>(registered[0].taskClass().get()), nullptr);

    // Close-down waits for the task that is still live and runs its handler.
    int completions = 0;
    std::atomic<bool> began{false};
    auto* task = new FuncTask([&](FuncTask&) { began = true; });
    task->SetOnComplete([&](TCustomTask*) { ++completions; });
    runner->Run(task, true);
    // Waiting until the work has begun rules out a close-down that stops the worker before it
    // reaches the task.
    while (!began)
        std::this_thread::yield();
    // Its ThreadDone is still queued for the main thread: close-down must run it before returning.
    FinalizeBackgroundTasks();

    EXPECT_EQ(completions, 1);
    EXPECT_EQ(GetBackgroundTaskRunner(true), nullptr);
    EXPECT_TRUE(RegisteredTasks().empty());
}

} // namespace
