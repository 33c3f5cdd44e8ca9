/*
 * Checks the start-up task that configures the support desk, tells it who the user is and polls it
 * for messages. The task waits for the first configuration and then ends, while its work goes on
 * in the scope: one part follows the account, deletes stored messages and identifies the user, the
 * other polls every 30 seconds in the foreground once readiness is set. The fakes record the
 * calls, so a test changes the account, the lifecycle or the virtual clock, settles and compares
 * the records.
 */
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/Loggers.h"
#include "common/presentation/component/Lifecycle.h"
#include "common/ui/support/SupportInitializer.h"
#include "common/ui/support/testing/SupportFakes.h"

#include <gtest/gtest.h>

#include <mutex>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tanvex::common::support {
namespace {

using coroutines::Task;
namespace fakes = support::testing;

// The log lines of the process (sinks cannot be removed: one records for every test).
QStringList& logLines()
{
    // Static, because the sink goes on writing to it after the test that added it has ended.
    static QStringList lines;
    static std::once_flag added;
    // Adding the sink a second time would record lines twice and break the tests that count them.
    std::call_once(added, [] { utils::addLogger([](const QString& line) { lines.append(line); }); });
    return lines;
}

// The id shapes the other values, so messages can be told apart: message(5) has the text "answer
// 5" and 105 as its fourth value.
SupportMessage message(qint64 id)
{
    return {id, QStringLiteral("chat"), QStringLiteral("answer %1").arg(id), 100 + id, false};
}

class SupportInitializerTest : public ::testing::Test {
protected:
    SupportInitializerTest()
    {
        // The list is shared by the whole process, so lines of an earlier test are thrown away;
        // the first call also installs the sink.
        logLines().clear();
        lifecycle->provide(appLifecycle);
        // Created but not started: a test begins in the background until it calls toForeground.
        appLifecycle->onCreate();
    }
    ~SupportInitializerTest() override { scope->cancel(); }

    void settle() { coroutines::settle(*clock); }
    // Runs the start-up task past the configuration wait.
    void start()
    {
        // Completed beforehand, since execute waits for it and nothing else in this helper would
        // wake the task.
        loader->setUp.complete();
        coroutines::runTest(*clock, initializer.execute());
        settle();
    }
    void toForeground()
    {
        appLifecycle->onStart();
        settle();
    }

    coroutines::ScopedVirtualClock clock;
    coroutines::OwnedScope scope;
    std::shared_ptr<fakes::FakeSupportCore> desk = std::make_shared<fakes::FakeSupportCore>();
    std::shared_ptr<fakes::FakeAccountRepository> account = std::make_shared<fakes::FakeAccountRepository>();
    std::shared_ptr<fakes::FakeConfigStore> configs = std::make_shared<fakes::FakeConfigStore>();
    std::shared_ptr<fakes::FakeConfigLoader> loader = std::make_shared<fakes::FakeConfigLoader>();
    std::shared_ptr<fakes::FakeSupportRepository> messages = std::make_shared<fakes::FakeSupportRepository>();
    std::shared_ptr<fakes::FakeAppInfoProvider> appInfo = std::make_shared<fakes::FakeAppInfoProvider>();
    std::shared_ptr<lifecycle::AppLifecycle> lifecycle = std::make_shared<lifecycle::AppLifecycle>();
    std::shared_ptr<component::LifecycleRegistry> appLifecycle = std::make_shared<component::LifecycleRegistry>();
    std::shared_ptr<SupportReadiness> readiness = std::make_shared<SupportReadiness>();
    std::shared_ptr<fakes::TestIdentity> identity = std::make_shared<fakes::TestIdentity>();
    SupportInitializer initializer{desk,    account,   configs,   loader,   messages,
                                   appInfo, lifecycle, readiness, identity, *scope};
};

TEST_F(SupportInitializerTest, ConfiguresTheDeskOnlyAfterTheFirstConfiguration)
{
    configs->supportModel = remote_config::SupportModel{QStringLiteral("app"), QStringLiteral("client"),
                                                        QStringLiteral("https://desk.example")};
    // Launched instead of run to its end, because the test has to look at the desk while the task
    // is still waiting.
    const auto job = scope->launch(initializer.execute());
    settle();
    EXPECT_TRUE(desk->inits.isEmpty());
    EXPECT_TRUE(desk->identities.isEmpty());
    loader->setUp.complete();
    settle();
    EXPECT_FALSE(job.isActive());
    EXPECT_EQ(desk->inits, QList<remote_config::SupportModel>{configs->supportModel});
}

TEST_F(SupportInitializerTest, ASignedInUserIsTheAppTitleAndTokenAfterTheMessagesWereDeleted)
{
    account->current.setValue(fakes::makeAccount(QStringLiteral("me@mail.cn"), {}, QStringLiteral("tok-9")));
    // The order cannot be seen afterwards, so it is checked from inside the identify call: the old
    // messages are already gone and readiness is not yet set.
    desk->onIdentify = [this]() {
        EXPECT_EQ(messages->log, QStringList{QStringLiteral("delete")});
        EXPECT_FALSE(readiness->isReady());
    };
    start();
    EXPECT_EQ(desk->identities, QStringList{QStringLiteral("default|tok-9")});
    EXPECT_TRUE(readiness->isReady());

    // The same account again (a new object with the same token) changes nothing.
    account->current.setValue(fakes::makeAccount(QStringLiteral("me@mail.cn"), {}, QStringLiteral("tok-9")));
    settle();
    EXPECT_EQ(desk->identities.size(), 1);
    // Still one delete: what counts is the token, not the account object, so an equal account does
    // not wipe the messages.
    EXPECT_EQ(messages->log, QStringList{QStringLiteral("delete")});
}

TEST_F(SupportInitializerTest, WithoutAnAccountTheDeviceIsTheUserAndTheFirstPollComes30SecondsAfterTheForeground)
{
    start();
    EXPECT_EQ(desk->identities, QStringList{QStringLiteral("anonymus:Device-ABC")});
    EXPECT_TRUE(readiness->isReady());

    // In the background the loop waits before its delay.
    clock->advanceBy(120'000);
    settle();
    EXPECT_TRUE(desk->fetches.empty());

    toForeground();
    // The delay is counted from the foreground, so the 120 seconds spent before it are worth
    // nothing: no poll at 29'999 ms, the first at 30'000.
    clock->advanceBy(29'999);
    settle();
    EXPECT_TRUE(desk->fetches.empty());
    clock->advanceBy(1);
    settle();
    ASSERT_EQ(desk->fetches.size(), 1U);
    // The fake keeps the callbacks it was given; calling one plays the desk's answer at a moment
    // the test chooses.
    desk->fetches[0]({message(1), message(2)});
    settle();
    EXPECT_EQ(messages->log.last(), QStringLiteral("save:1,2"));

    clock->advanceBy(30'000);
    settle();
    ASSERT_EQ(desk->fetches.size(), 2U);
}

TEST_F(SupportInitializerTest, APollStartedUnderTheEarlierUserDropsItsList)
{
    start();
    toForeground();
    clock->advanceBy(30'000);
    settle();
    ASSERT_EQ(desk->fetches.size(), 1U);

    // Signing in while the desk is fetching: the messages are deleted at once.
    account->current.setValue(fakes::makeAccount(QStringLiteral("me@mail.cn"), {}, QStringLiteral("tok-2")));
    settle();
    EXPECT_EQ(desk->identities.last(), QStringLiteral("default|tok-2"));
    // One delete belongs to the device's user at the start, the other to the sign-in.
    EXPECT_EQ(messages->log, (QStringList{QStringLiteral("delete"), QStringLiteral("delete")}));

    // This answer was asked for as the device's user but arrives after the sign-in. Saving it
    // would put the earlier user's messages among those of the new one, so the log must stay at
    // two entries.
    desk->fetches[0]({message(5)});
    settle();
    EXPECT_EQ(messages->log.size(), 2); // dropped

    // Dropping an answer does not stop the loop: the next poll runs under the new user and its
    // list is saved.
    clock->advanceBy(30'000);
    settle();
    ASSERT_EQ(desk->fetches.size(), 2U);
    desk->fetches[1]({message(6)});
    settle();
    EXPECT_EQ(messages->log.last(), QStringLiteral("save:6"));
}

TEST_F(SupportInitializerTest, ARefusedIdentityIsLoggedWithoutItAndPausesPollingUntilTheNextAccountValue)
{
    account->current.setValue(fakes::makeAccount(QStringLiteral("me@mail.cn"), {}, QStringLiteral("tok-secret")));
    desk->identifyFailure = QStringLiteral("desk refused");
    start();
    ASSERT_EQ(logLines().size(), 1);
    // The line gives the type and text of the error but not the identity, which would carry the
    // token.
    EXPECT_EQ(logLines()[0], QStringLiteral("TESTING: Zendesk identify failed: std::runtime_error: desk refused"));
    EXPECT_FALSE(readiness->isReady());
    EXPECT_TRUE(messages->stored.isEmpty());

    toForeground();
    // Three poll intervals in the foreground go by without a fetch, because readiness was not set.
    clock->advanceBy(90'000);
    settle();
    EXPECT_TRUE(desk->fetches.empty());

    // The same account again is applied anew, since it was never accepted.
    desk->identifyFailure.reset();
    account->current.setValue(fakes::makeAccount(QStringLiteral("me@mail.cn"), {}, QStringLiteral("tok-secret")));
    settle();
    // One entry although identify was tried twice: the fake does not record the refused attempt.
    EXPECT_EQ(desk->identities, QStringList{QStringLiteral("default|tok-secret")});
    EXPECT_TRUE(readiness->isReady());
    clock->advanceBy(30'000);
    settle();
    EXPECT_EQ(desk->fetches.size(), 1U);
    // Goes through the whole log, so lines written during the second, accepted attempt are covered
    // too.
    for (const QString& line : logLines()) {
        EXPECT_FALSE(line.contains(QStringLiteral("tok-secret")));
    }
}

TEST_F(SupportInitializerTest, ADeviceIdThatCannotBeReadEndsTheIdentityJobButNotTheLoop)
{
    appInfo->deviceIdFailure = QStringLiteral("no keychain");
    start();
    EXPECT_TRUE(desk->identities.isEmpty());
    // A job that was still alive would identify this account. The list stays empty, so the failed
    // read of the device id, needed as there was no account at the start, has ended it.
    account->current.setValue(fakes::makeAccount(QStringLiteral("me@mail.cn")));
    settle();
    EXPECT_TRUE(desk->identities.isEmpty());
    EXPECT_FALSE(readiness->isReady());
}

} // namespace
} // namespace tanvex::common::support
