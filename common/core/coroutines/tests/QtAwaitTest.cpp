/*
 * Awaits Qt signals and a QCoro task from launched coroutines, with real objects and timers rather
 * than a virtual clock. An emission on the coroutine's own thread resumes it inside Q_EMIT, so
 * those tests assert straight away. A signal from another thread, or a timer, needs
 * processEventsUntil to run the event loop first.
 */
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/QtAwait.h"
#include "common/core/coroutines/TestDriver.h"

#include "Emitter.h"

#include <QThread>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

using namespace tanvex::common::coroutines;

namespace {

TEST(QtAwaitTest, SignalArgumentIsReturnedAndCancellationDisconnects)
{
    OwnedScope scope;
    Emitter emitter;
    std::optional<int> got;
    scope->launch([&]() -> Task<void> { got = co_await awaitSignal(&emitter, &Emitter::valueReady); });
    Q_EMIT emitter.valueReady(7);
    // The wait ended with the first emission, so this one must leave got at 7.
    Q_EMIT emitter.valueReady(8);
    EXPECT_EQ(got, 7);

    bool resumed = false;
    auto waiting = scope->launch([&]() -> Task<void> {
        co_await awaitSignal(&emitter, &Emitter::done);
        resumed = true;
    });
    waiting.cancel();
    Q_EMIT emitter.done();
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(waiting.isCompleted());
}

TEST(QtAwaitTest, DestroyedSenderEndsTheWaitWithAnError)
{
    OwnedScope scope;
    auto* emitter = new Emitter();
    bool sawError = false;
    auto job = scope->launch([&]() -> Task<void> {
        try {
            co_await awaitSignal(emitter, &Emitter::done);
        } catch (const SenderDestroyedError&) {
            sawError = true;
        }
    });
    // Deleting the sender resumes the coroutine during this statement, with an exception;
    // otherwise it would wait for a signal that can no longer come.
    delete emitter;
    EXPECT_TRUE(sawError);
    EXPECT_TRUE(job.isCompleted());
}

TEST(QtAwaitTest, QCoroTaskResultArrives)
{
    OwnedScope scope;
    auto qcoroTask = []() -> QCoro::Task<int> {
        // Lives in the coroutine frame, so it survives the suspension until it fires.
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(1);
        co_await timer;
        co_return 5;
    };
    int got = 0;
    auto job = scope->launch([&]() -> Task<void> { got = co_await awaitQCoro(qcoroTask()); });
    ASSERT_TRUE(processEventsUntil([&] { return job.isCompleted(); }));
    EXPECT_EQ(got, 5);
}

TEST(QtAwaitTest, ASignalFromAnotherThreadResumesTheCoroutineOnItsOwnThread)
{
    QThread worker;
    worker.start();
    auto* emitter = new Emitter();
    emitter->moveToThread(&worker);
    OwnedScope scope;
    QThread* resumedOn = nullptr;
    int got = 0;
    auto job = scope->launch([&]() -> Task<void> {
        // Connects while launch is still running the body, so the connection exists before the
        // emission below is queued.
        got = co_await awaitSignal(emitter, &Emitter::valueReady);
        resumedOn = QThread::currentThread();
    });
    // Runs the lambda in the worker's event loop, because the emitter was moved there; the signal
    // is therefore emitted off the coroutine's thread.
    QMetaObject::invokeMethod(emitter, [emitter]() { Q_EMIT emitter->valueReady(7); }, Qt::QueuedConnection);
    ASSERT_TRUE(processEventsUntil([&] { return job.isCompleted(); }));
    EXPECT_EQ(got, 7);
    EXPECT_EQ(resumedOn, QThread::currentThread());
    // The emitter must be deleted on the thread it lives in, so the deletion is posted before the
    // loop is told to quit. wait() is needed because destroying a running QThread is fatal.
    emitter->deleteLater();
    worker.quit();
    worker.wait();
}

TEST(QtAwaitTest, ASignalEmittedBetweenMakingTheWaitAndAwaitingItCounts)
{
    OwnedScope scope;
    Emitter emitter;
    std::optional<int> got;
    bool done = false;
    scope->launch([&]() -> Task<void> {
        // Connects here, not at the co_await, and stores the first value until it is awaited. Thus
        // 3 is returned even though both emissions precede the await.
        auto ready = awaitSignal(&emitter, &Emitter::valueReady);
        auto finished = awaitSignal(&emitter, &Emitter::done);
        Q_EMIT emitter.valueReady(3); // the operation finished at once (an immediate error, say)
        Q_EMIT emitter.valueReady(4); // only the first one counts
        Q_EMIT emitter.done();
        got = co_await std::move(ready);
        co_await std::move(finished);
        done = true;
    });
    EXPECT_EQ(got, 3);
    EXPECT_TRUE(done);
}

TEST(QtAwaitTest, AWaitThatIsNeverAwaitedLetsGoOfTheSignal)
{
    Emitter emitter;
    {
        auto unused = awaitSignal(&emitter, &Emitter::valueReady);
        EXPECT_TRUE(emitter.valueReadyConnected());
    }
    // The wait's destructor has dropped the connection, though no co_await ever took place.
    EXPECT_FALSE(emitter.valueReadyConnected());
}

} // namespace
