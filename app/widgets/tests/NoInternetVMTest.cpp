/*
 * Runs the no-internet pop-up's model on a virtual clock, without QML, and follows three effects
 * of its calls: loadings shown, analytics events sent and mails opened. The fixture joins a real
 * connectivity manager to a fake probe that records when it was asked, so exact times can be
 * compared. The lifecycle handed to the model stands for the pop-up's presence, and destroying it
 * must end a running wait. Times given to `at` are absolute milliseconds and have to grow within a
 * test.
 */
#include "app/ui/main/pop_ups/NoInternetTracker.h"
#include "app/widgets/NoInternetVM.h"
#include "app/widgets/testing/WidgetTesting.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/network/connectivity/ConnectivityManager.h"
#include "common/core/network/connectivity/tests/ConnectivityFakes.h"
#include "common/core/tracking/analytics/tests/AnalyticsFakes.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/features/support/navigator/SupportNavigator.h"
#include "common/presentation/component/ComponentContext.h"
#include "common/presentation/component/Lifecycle.h"

#include <gtest/gtest.h>

namespace tanvex::app {
namespace {

using common::coroutines::Task;

// Opens the e-mail support by noting how many events had been sent by then.
class RecordingSupportNavigator final : public common::support::SupportNavigator {
public:
    // Must be set before openEmailSupport() runs, as calling an empty std::function throws.
    std::function<int()> eventsSoFar;
    // Holds the number of events at the moment of each mail: 1 means the event went out first, 0
    // would mean the mail did.
    QList<int> mailsOpenedAfter;

    Task<void> navigateToSupport(std::optional<common::questionnaire::SupportQuestionRequest>) override { co_return; }
    Task<void> navigateToAffiliateSupport() override { co_return; }
    Task<void> createAndOpenNewTicket(QStringList, std::optional<QString>) override { co_return; }
    Task<void> openEmailSupport() override
    {
        mailsOpenedAfter.append(eventsSoFar());
        co_return;
    }
    void openArticle(const QString&) override {}
    Task<QString> supportSubject() override { co_return QString(); }
};

class NoInternetVMTest : public ::testing::Test {
protected:
    NoInternetVMTest()
    {
        // The count is read when a mail opens, not here.
        navigator->eventsSoFar = [this] { return static_cast<int>(analytics->calls.size()); };
        // Online, so the manager's own re-checks come a minute apart: every other check is a re-check request.
        connectivity = std::make_shared<common::network::ConnectivityManager>(
            std::make_shared<common::network::testing::FakeConnectivity>(true), foreground.asFlow(), probe, scope);
        (void)connectivity->probedConnectionFlow(); // the verdict pipeline runs from here
        lifecycle->onCreate();
        vm = std::make_unique<NoInternetVM>(std::make_shared<common::component::DefaultComponentContext>(lifecycle),
                                            navigator, connectivity, loading, tracker);
    }
    ~NoInternetVMTest() override
    {
        // The model goes first, since it was given the manager; the scope the manager was built on
        // is cancelled last.
        vm.reset();
        connectivity.reset();
        scope.cancel();
    }
    // Turns an absolute time into a step: at(1800) after at(1000) advances by 800.
    void at(qint64 t) { clock->advanceBy(t - clock->monotonicMs()); }
    QStringList actions() const
    {
        // Keeps the order of sending and any repeats, so comparing the list checks the number of
        // events too.
        QStringList out;
        for (qsizetype i = 0; i < analytics->calls.size(); ++i) {
            out << analytics->value(i, QStringLiteral("action"));
        }
        return out;
    }

    // The identity comes first: the analytics below read it.
    bool identitySet = (testing::useIdentity(false), true);
    // Members are initialised in declaration order, so the virtual clock is in place before the
    // scope, the probe and the manager, and it is destroyed after them.
    common::coroutines::ScopedVirtualClock clock;
    common::coroutines::CoroutineScope scope = common::coroutines::CoroutineScope::create(true);
    common::coroutines::MutableStateFlow<bool> foreground{true};
    std::shared_ptr<common::network::testing::FakeProbe> probe =
        std::make_shared<common::network::testing::FakeProbe>(std::deque<bool>{true});
    std::shared_ptr<common::network::ConnectivityManager> connectivity;
    std::shared_ptr<common::tracking::testing::FakeAnalyticsManager> analytics =
        std::make_shared<common::tracking::testing::FakeAnalyticsManager>();
    std::shared_ptr<NoInternetTracker> tracker = std::make_shared<NoInternetTracker>(
        std::make_shared<const common::tracking::UserActionAnalytics>(analytics, common::utils::identityPtr()),
        nullptr, nullptr);
    std::shared_ptr<RecordingSupportNavigator> navigator = std::make_shared<RecordingSupportNavigator>();
    std::shared_ptr<common::utils::LoadingIndicationManager> loading =
        std::make_shared<common::utils::LoadingIndicationManager>();
    std::shared_ptr<common::component::LifecycleRegistry> lifecycle =
        std::make_shared<common::component::LifecycleRegistry>();
    std::unique_ptr<NoInternetVM> vm;
};

// The retries at 1000 and 1800 each have a loading of their own, ending at 3000 and 3800; the
// second neither extends nor replaces the first. Of the probe times expected at the end, 500 lies
// before both retries and stems from starting the flow at 0, while 1500 and 2300 are the two
// requests plus 500 ms.
TEST_F(NoInternetVMTest, TwoRetriesWithinTwoSecondsKeepTheLoadingUntilTwoSecondsAfterTheSecond)
{
    at(1000);
    vm->retryConnectionCheck();
    EXPECT_TRUE(loading->loadingInfo().value().has_value());
    EXPECT_FALSE(loading->loadingInfo().value()->message);
    at(1800);
    vm->retryConnectionCheck();
    EXPECT_EQ(loading->activeLoadings().size(), 2);
    EXPECT_EQ(actions(), QStringList({"no_internet_retry", "no_internet_retry"}));
    EXPECT_EQ(analytics->value(1, QStringLiteral("actionGroup")), QStringLiteral("PopUp"));

    at(2999);
    EXPECT_EQ(loading->activeLoadings().size(), 2);
    at(3000); // the first ends 2 s after it began, the second is still shown
    EXPECT_EQ(loading->activeLoadings().size(), 1);
    ASSERT_TRUE(loading->loadingInfo().value().has_value());
    at(3799);
    EXPECT_TRUE(loading->loadingInfo().value().has_value());
    at(3800);
    EXPECT_FALSE(loading->loadingInfo().value().has_value());
    // Each retry asked for a re-check: the manager probed 500 ms after each request.
    EXPECT_EQ(probe->checks, QList<qint64>({500, 1500, 2300}));
}

// The retry starts at 0, so its loading would end at 2000. Destroying the lifecycle at 700 must
// remove it within the call, with no clock step in between. Going on to 5000 passes the old end
// and shows that the cut-off wait has no late effect.
TEST_F(NoInternetVMTest, ThePopUpGoingAwayMidWaitTakesItsLoadingAwayAtOnce)
{
    vm->retryConnectionCheck();
    at(700);
    ASSERT_TRUE(loading->loadingInfo().value().has_value());
    lifecycle->onDestroy();
    EXPECT_FALSE(loading->loadingInfo().value().has_value());
    EXPECT_TRUE(loading->activeLoadings().isEmpty());
    at(5000); // nothing left to come back
    EXPECT_TRUE(loading->activeLoadings().isEmpty());
}

TEST_F(NoInternetVMTest, EmailSupportIsReportedBeforeTheMailOpensAndDismissingDoesNothing)
{
    vm->openEmailSupport();
    // The mail opens inside a Task, so pending coroutine work is run before the results are read.
    common::coroutines::settle(*clock);
    EXPECT_EQ(actions(), QStringList({"no_internet_support"}));
    EXPECT_EQ(navigator->mailsOpenedAfter, QList<int>({1}));
    vm->onDismiss();
    EXPECT_TRUE(loading->activeLoadings().isEmpty());
}

} // namespace
} // namespace tanvex::app
