/*
 * Checks in which order LifecycleSource delivers callbacks and to whom. Observers write into a log
 * owned by the test, and several may share one, so a single list comparison shows the order across
 * observers. Each pass names the callbacks to deliver, as member pointers, and the state the
 * source has afterwards. Delivery is synchronous: the tests read the log right after pass returns.
 */
#include "shell/LifecycleSource.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

using namespace tanvex::shell;

namespace {

class RecordingObserver : public LifecycleCallbacks {
public:
    explicit RecordingObserver(QStringList& log, QString name = {}) : m_log(log), m_name(std::move(name)) {}
    void onCreate() override { note(QStringLiteral("onCreate")); }
    void onStart() override { note(QStringLiteral("onStart")); }
    void onResume() override { note(QStringLiteral("onResume")); }
    void onPause() override { note(QStringLiteral("onPause")); }
    void onStop() override { note(QStringLiteral("onStop")); }
    void onDestroy() override { note(QStringLiteral("onDestroy")); }

private:
    // With name "a", onStop is logged as "a:onStop"; without a name it is plain "onStop".
    void note(const QString& what) { m_log.push_back(m_name.isEmpty() ? what : m_name + QLatin1Char(':') + what); }
    // A reference, not a copy: the log must live for as long as callbacks can reach the observer.
    QStringList& m_log;
    QString m_name;
};

} // namespace

TEST(LifecycleSource, EveryObserverGetsTheFirstCallbackBeforeAnyGetsTheSecond)
{
    LifecycleSource source;
    QStringList log;
    source.subscribe(std::make_shared<RecordingObserver>(log, QStringLiteral("a")));
    source.subscribe(std::make_shared<RecordingObserver>(log, QStringLiteral("b")));
    source.pass({&LifecycleCallbacks::onStop, &LifecycleCallbacks::onDestroy}, LifecycleState::Destroyed);
    // The order is callback by callback, not observer by observer: "a:onDestroy" may not come
    // before "b:onStop".
    EXPECT_EQ(log, (QStringList{"a:onStop", "b:onStop", "a:onDestroy", "b:onDestroy"}));
    EXPECT_EQ(source.state(), LifecycleState::Destroyed);
}

TEST(LifecycleSource, StartsCreatedAndDoesNotReplayToLateObservers)
{
    LifecycleSource source;
    EXPECT_EQ(source.state(), LifecycleState::Created);
    source.pass({&LifecycleCallbacks::onCreate, &LifecycleCallbacks::onStart}, LifecycleState::Started);
    QStringList log;
    source.subscribe(std::make_shared<RecordingObserver>(log));
    // The source is already Started here, yet subscribing delivers neither onCreate nor onStart;
    // only the later onResume arrives.
    EXPECT_TRUE(log.isEmpty());
    source.pass({&LifecycleCallbacks::onResume}, LifecycleState::Resumed);
    EXPECT_EQ(log, QStringList{"onResume"});
}

TEST(LifecycleSource, DoubleSubscriptionGetsEveryCallbackTwiceAndOneUnsubscribeRemovesOne)
{
    LifecycleSource source;
    QStringList log;
    auto observer = std::make_shared<RecordingObserver>(log);
    source.subscribe(observer);
    source.subscribe(observer);
    source.pass({&LifecycleCallbacks::onPause}, LifecycleState::Started);
    EXPECT_EQ(log.size(), 2);
    source.unsubscribe(observer);
    source.unsubscribe(std::make_shared<RecordingObserver>(log)); // never subscribed: no change
    // Drops the two entries of the first pass, so the check below sees only what the one remaining
    // subscription delivers.
    log.clear();
    source.pass({&LifecycleCallbacks::onPause}, LifecycleState::Started);
    EXPECT_EQ(log, QStringList{"onPause"});
}

// A sweep is one callback delivered to all observers, not a whole pass. The late observer joins
// during the onStop sweep, so it misses onStop but gets onDestroy, although both belong to the
// same pass call.
TEST(LifecycleSource, AChangeMadeDuringASweepCountsFromTheNextSweep)
{
    class Subscriber : public LifecycleCallbacks {
    public:
        Subscriber(LifecycleSource& s, std::shared_ptr<LifecycleCallbacks> late) : source(s), late(std::move(late)) {}
        void onStop() override { source.subscribe(late); }
        LifecycleSource& source;
        std::shared_ptr<LifecycleCallbacks> late;
    };
    LifecycleSource source;
    QStringList log;
    source.subscribe(std::make_shared<Subscriber>(source, std::make_shared<RecordingObserver>(log)));
    source.pass({&LifecycleCallbacks::onStop, &LifecycleCallbacks::onDestroy}, LifecycleState::Destroyed);
    EXPECT_EQ(log, QStringList{"onDestroy"});
}
