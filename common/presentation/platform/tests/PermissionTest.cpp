/*
 * Tests the answers of MacOSPermissionManager in two set-ups. In the first, fakes hold the
 * delegates and the test plays the system: it launches a request, reports an outcome or moves the
 * virtual clock to the limit, and reads the answer. In the second, the manager asks through
 * HelperExtensionManager over a local socket, so the event loop has to run before a helper can be
 * heard. In both, the request is a coroutine in the fixture's scope that leaves its answer in an
 * optional, empty until then.
 */
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/presentation/platform/MacOSPermissionManager.h"
#include "platform/tunnel/tests/FakeHelper.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tanvex::common;
using namespace tanvex::common::coroutines;
using namespace tanvex::common::presentation;
using namespace tanvex::platform::sysext;

namespace {

// Keeps the delegates it was given; the test reports their outcomes.
class ScriptedExtensions final : public SystemExtensionManager {
public:
    // Held weakly so that the fake does not keep a delegate alive: at() gives null once nobody
    // else holds it.
    std::vector<std::weak_ptr<SystemExtensionRequestDelegate>> requests;
    QStringList identifiers;
    void submitActivationRequest(const QString& id, std::weak_ptr<SystemExtensionRequestDelegate> delegate) override
    {
        identifiers << id;
        requests.push_back(std::move(delegate));
    }
    std::shared_ptr<SystemExtensionRequestDelegate> at(std::size_t i) { return requests.at(i).lock(); }
};

class GrantingCenter final : public NotificationCenter {
public:
    int options = 0;
    void requestAuthorization(int o, std::function<void(bool)> done) override
    {
        options = o;
        // Calls back before requestAuthorization returns, so the manager's wait must also work
        // when the answer is there at once.
        done(true);
    }
};

class PermissionTest : public ::testing::Test {
protected:
    // Launches a request and keeps its slot in `results`, where the answer appears later. The
    // returned value is a copy of the slot at this moment, empty while the request still waits.
    std::optional<bool> request()
    {
        auto result = std::make_shared<std::optional<bool>>();
        scope->launch(
            [this, result]() -> Task<void> { *result = co_await manager.requestSystemExtensionPermission(); });
        results.push_back(result);
        return *result;
    }

    // Declared first, so that the virtual clock is in place before the scope and the manager exist
    // and is taken down after them.
    ScopedVirtualClock clock;
    OwnedScope scope;
    std::shared_ptr<ScriptedExtensions> extensions = std::make_shared<ScriptedExtensions>();
    std::shared_ptr<GrantingCenter> center = std::make_shared<GrantingCenter>();
    MacOSPermissionManager manager{extensions, center, QStringLiteral("com.corvane.pyrelle.OpenVPN"), 10'000};
    std::vector<std::shared_ptr<std::optional<bool>>> results;
};

TEST_F(PermissionTest, OnlyACompletedActivationAnswersTrueAndOnlyTheFirstOutcomeCounts)
{
    request();
    request();
    request();
    EXPECT_EQ(extensions->identifiers.front(), QStringLiteral("com.corvane.pyrelle.OpenVPN"));
    EXPECT_EQ(manager.pendingDelegates(), 3u);
    // at() returns a shared pointer that lives until the end of the statement, so the delegate
    // survives its own callback even if the manager drops it there.
    extensions->at(0)->requestNeedsUserApproval();
    extensions->at(1)->requestDidFinishWithResult(RequestResult::Completed);
    extensions->at(2)->requestDidFinishWithResult(RequestResult::WillCompleteAfterReboot);
    EXPECT_EQ(*results[0], false);
    EXPECT_EQ(*results[1], true);
    EXPECT_EQ(*results[2], false);
    EXPECT_EQ(manager.pendingDelegates(), 0u);
    // a later callback of an answered request finds no delegate any more
    EXPECT_EQ(extensions->at(0), nullptr);
}

TEST_F(PermissionTest, AFailureAfterApprovalChangesNothingAndReplacementIsAlwaysChosen)
{
    auto delegate = std::make_shared<SystemExtensionDelegate>();
    delegate->requestNeedsUserApproval();
    delegate->requestDidFailWithError(Error(ErrorKind::Unexpected, QStringLiteral("late")));
    // A completion alone would give true; here the request for approval came first and had already
    // settled the answer as false.
    delegate->requestDidFinishWithResult(RequestResult::Completed);
    EXPECT_FALSE(delegate->answer());
    EXPECT_EQ(delegate->actionForReplacingExtension(QStringLiteral("2"), QStringLiteral("1")),
              ReplacementAction::Replace);
}

TEST_F(PermissionTest, NoOutcomeAnswersFalseAfterTheLimit)
{
    request();
    clock->advanceBy(9'999);
    EXPECT_FALSE(results[0]->has_value());
    // 9'999 + 1 reaches exactly the limit of 10'000 given to the manager in the fixture.
    clock->advanceBy(1);
    EXPECT_EQ(*results[0], false);
    EXPECT_EQ(manager.pendingDelegates(), 0u);
    EXPECT_EQ(extensions->at(0), nullptr); // a late outcome reaches nobody
}

TEST_F(PermissionTest, ACancelledCallerIsNotResumedWithAValue)
{
    bool resumed = false;
    auto job = scope->launch([&]() -> Task<void> {
        (void)co_await manager.requestSystemExtensionPermission();
        resumed = true;
    });
    job.cancel();
    // The delegate may already be gone after the cancel. Both cases are accepted, and the
    // completion is reported only if it still exists.
    if (auto d = extensions->at(0)) {
        d->requestDidFinishWithResult(RequestResult::Completed);
    }
    EXPECT_FALSE(resumed);
}

TEST_F(PermissionTest, NotificationsAskTheCentreAndTheOtherQuestionsAnswerTrue)
{
    EXPECT_TRUE(runTest(*clock, manager.requestNotificationPermission()));
    EXPECT_EQ(center->options, 7);
    EXPECT_TRUE(runTest(*clock, manager.requestGalleryPermission()));
    EXPECT_TRUE(runTest(*clock, manager.requestTrackingPermission()));
    EXPECT_TRUE(runTest(*clock, manager.requestVpnPermission()));
}

class HelperPermissionTest : public ::testing::Test {
protected:
    QString socketPath() const { return dir.filePath(QStringLiteral("tunnel.sock")); }
    // Starts a request against the helper at socketPath(); the answer lands in `answer`.
    void ask()
    {
        // The check time of 3000 lies below the manager's limit of 10'000, so with a silent helper
        // the check gives the answer before that limit is reached.
        auto extensions =
            std::make_shared<HelperExtensionManager>([this](const QString&) { return socketPath(); }, 3000);
        manager = std::make_unique<MacOSPermissionManager>(extensions, std::make_shared<DesktopNotificationCenter>(),
                                                           QStringLiteral("x.OpenVPN"), 10'000);
        answer.reset();
        scope->launch([this]() -> Task<void> { answer = co_await manager->requestSystemExtensionPermission(); });
    }
    QTemporaryDir dir;
    OwnedScope scope;
    std::unique_ptr<MacOSPermissionManager> manager;
    std::optional<bool> answer;
};

TEST_F(HelperPermissionTest, AReachableHelperIsAnActivatedExtension)
{
    tanvex::platform::tunnel::testing::FakeHelper helper(socketPath());
    ASSERT_TRUE(helper.isListening());
    ask();
    ASSERT_TRUE(processEventsUntil([&]() { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
}

TEST_F(HelperPermissionTest, NoHelperAnswersFalse)
{
    ask();
    ASSERT_TRUE(processEventsUntil([&]() { return answer.has_value(); }));
    EXPECT_FALSE(*answer);
}

TEST_F(HelperPermissionTest, ASilentHelperAnswersFalseAfterTheCheckTime)
{
    // Set up before ask(), so that the check time runs on the virtual clock and not in real time.
    // The socket still needs real events, which are processed below.
    ScopedVirtualClock clock;
    tanvex::platform::tunnel::testing::FakeHelper helper(socketPath());
    helper.setHandshake(tanvex::platform::tunnel::testing::FakeHelper::Handshake::Silent);
    ask();
    processEventsUntil([]() { return false; }, 200); // let the connection happen
    EXPECT_FALSE(answer.has_value());
    clock->advanceBy(3000);
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(*answer);
}

} // namespace
