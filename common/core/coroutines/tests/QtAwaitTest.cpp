#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/QtAwait.h"
#include "common/core/coroutines/TestDriver.h"

#include "Emitter.h"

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
    delete emitter;
    EXPECT_TRUE(sawError);
    EXPECT_TRUE(job.isCompleted());
}

TEST(QtAwaitTest, QCoroTaskResultArrives)
{
    OwnedScope scope;
    auto qcoroTask = []() -> QCoro::Task<int> {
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

} // namespace
