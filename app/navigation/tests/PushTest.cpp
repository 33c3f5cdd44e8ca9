/*
 * Checks that a push asks its provider for a configuration and only then changes the stack: an
 * equal entry moves to the top as the new object, a different one is added, and a null, failed or
 * cancelled answer leaves the stack alone. Each test sets up a fake provider first, then runs the
 * coroutine on a virtual clock and compares the stack's text forms, bottom first. The last tests
 * cover a provider that ignores its parameter, RemoteArgs inside an AnyValue, and the toolbar's
 * back action.
 */
#include "app/navigation/Push.h"
#include "app/navigation/screen/args/RemoteArgs.h"
#include "app/navigation/screen/args/ScreenArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/presentation/icons/AppVectorIcons.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

// Has to be in the global namespace, where QString lives, for gtest to find it by
// argument-dependent lookup; otherwise a failure would not show the string as quoted text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tanvex::app::navigation {
namespace {

using common::coroutines::OwnedScope;
using common::coroutines::ScopedVirtualClock;
using common::coroutines::settle;
using testing::FakeArgsProvider;
using testing::RouteHarness;

// Each call makes a new object, equal in value to earlier ones but at another address, which lets
// a test tell a replaced entry from a kept one.
ScreenConfig mainScreen()
{
    return std::make_shared<const VPNArgs>(ui::servers::ServerOptionItem::optimal(false));
}
ScreenConfig faq(const char* email)
{
    return std::make_shared<const FaqArgs>(email);
}

// --- the push rule, on a real navigator ---

struct PushCase {
    const char* name;
    std::vector<ScreenConfig> stack;
    ScreenConfig pushed;
    QStringList after;
};

void PrintTo(const PushCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.name, os);
}

// The leading :: matters: within this namespace plain `testing` names the nested one with the
// harness and the fakes, not gtest's.
class PushRule : public ::testing::TestWithParam<PushCase> {};

TEST_P(PushRule, MovesAnEqualEntryToTheTopWithTheNewValue)
{
    ScopedVirtualClock clock;
    RouteHarness routes(GetParam().stack);
    FakeArgsProvider provider;
    provider.result = GetParam().pushed;
    common::coroutines::runTest(*clock, push(*routes.navigator, provider));
    // The texts alone can't prove a replacement, since the old and the new entry read the same;
    // the pointer comparison that follows does.
    EXPECT_EQ(routes.screens(), GetParam().after);
    EXPECT_EQ(routes.configurations().back().get(), GetParam().pushed.get()); // the new value is on top
}

// Differs from faq("a") only in its transition. EqualOnTop expects a single FaqArgs entry after
// pushing it, so the transition must not count in equality.
auto fadedFaq()
{
    auto f = std::make_shared<FaqArgs>("a");
    f->transition = Transition::Fade;
    return f;
}

// EqualInTheMiddle, traced: main, faq a, splash; the old faq a leaves the middle and the new one
// lands on top, giving main, splash, faq a. OtherFieldsStack differs in the email, so both entries
// stay.
INSTANTIATE_TEST_SUITE_P(
    Navigation, PushRule,
    ::testing::Values(
        PushCase{"EqualInTheMiddle",
                 {mainScreen(), faq("a"), CNSplashArgs::instance()},
                 faq("a"),
                 {mainScreen()->toString(), "CNSplashArgs", "FaqArgs(email=a)"}},
        PushCase{"EqualOnTop", {mainScreen(), faq("a")}, fadedFaq(), {mainScreen()->toString(), "FaqArgs(email=a)"}},
        PushCase{"OnlyTheMainScreen", {mainScreen()}, mainScreen(), {mainScreen()->toString()}},
        PushCase{"AnObjectMovesUp",
                 {ChangePhoneArgs::instance(), mainScreen()},
                 ChangePhoneArgs::instance(),
                 {mainScreen()->toString(), "ChangePhoneArgs"}},
        PushCase{"OtherFieldsStack",
                 {mainScreen(), faq("a")},
                 faq("b"),
                 {mainScreen()->toString(), "FaqArgs(email=a)", "FaqArgs(email=b)"}}),
    [](const auto& info) { return std::string(info.param.name); });

class PushTest : public ::testing::Test {
protected:
    ScopedVirtualClock clock;
    OwnedScope scope;
    RouteHarness routes{{mainScreen(), faq("a")}};
    FakeArgsProvider provider;
};

TEST_F(PushTest, NoConfigurationLeavesTheStack)
{
    // The provider's result is left unset, yet it is still asked once and receives the 7 wrapped
    // in an AnyValue.
    common::coroutines::runTest(*clock, push(*routes.navigator, provider, std::int32_t(7)));
    EXPECT_EQ(routes.screens().size(), 2);
    ASSERT_EQ(provider.params.size(), 1);
    EXPECT_EQ(provider.params[0], common::presentation::AnyValue(std::int32_t(7)));
}

TEST_F(PushTest, AFailingProviderFailsThePushAndKeepsTheStack)
{
    provider.failure = QStringLiteral("unreadable settings");
    // A result is set beside the failure, so a push that overlooked the failure would show up as
    // FaqArgs(email=b).
    provider.result = faq("b");
    EXPECT_THROW(common::coroutines::runTest(*clock, push(*routes.navigator, provider)), std::runtime_error);
    EXPECT_EQ(routes.screens(), QStringList({mainScreen()->toString(), "FaqArgs(email=a)"}));
}

TEST_F(PushTest, CancelledWhileTheProviderWorksPushesNothing)
{
    provider.gate = std::make_shared<common::coroutines::CompletableSignal>();
    provider.result = faq("b");
    auto job = scope->launch(push(*routes.navigator, provider));
    // Lets the job run up to the gate before it is cancelled. The gate opens only after the
    // cancel, so the provider's late answer is what must not reach the stack.
    settle(*clock);
    job.cancel();
    provider.gate->complete();
    settle(*clock);
    EXPECT_TRUE(job.isCancelled());
    EXPECT_EQ(routes.screens(), QStringList({mainScreen()->toString(), "FaqArgs(email=a)"}));
}

TEST_F(PushTest, TheChangeAppliesToTheStackOfTheMomentItIsMade)
{
    provider.gate = std::make_shared<common::coroutines::CompletableSignal>();
    provider.result = faq("a");
    scope->launch(push(*routes.navigator, provider));
    settle(*clock);
    // The stack is now main, faq a, ChangeEmailArgs. When the gate opens, faq a moves up from the
    // middle; a push working from the stack as it was at launch would lose ChangeEmailArgs.
    routes.navigator->push(ChangeEmailArgs::instance()); // while the provider works
    provider.gate->complete();
    settle(*clock);
    EXPECT_EQ(routes.screens(), QStringList({mainScreen()->toString(), "ChangeEmailArgs", "FaqArgs(email=a)"}));
}

// A provider without a parameter answers the same with any parameter.
class Fixed final : public SimpleNavigationArgsProvider {
public:
    using SimpleNavigationArgsProvider::get;
    int calls = 0;
    common::coroutines::Task<ScreenConfig> get() override
    {
        ++calls;
        co_return CNSplashArgs::instance();
    }
};

TEST_F(PushTest, ASimpleProviderIgnoresItsParameter)
{
    Fixed fixed;
    // Called through the base interface, so the overload with a parameter has to end up in the
    // override without one; `calls` reaching 2 shows that both forms do.
    NavigationArgsProvider& asProvider = fixed;
    EXPECT_EQ(common::coroutines::runTest(*clock, asProvider.get(QStringLiteral("anything"))),
              CNSplashArgs::instance());
    EXPECT_EQ(common::coroutines::runTest(*clock, asProvider.get()), CNSplashArgs::instance());
    EXPECT_EQ(fixed.calls, 2);
}

TEST(RemoteArgsTest, TravelsInAnAnyValue)
{
    const common::presentation::AnyValue deferred(RemoteArgs{"web(x)"});
    ASSERT_NE(deferred.as<RemoteArgs>(), nullptr);
    EXPECT_EQ(deferred.as<RemoteArgs>()->args, "web(x)");
    EXPECT_EQ(deferred, common::presentation::AnyValue(RemoteArgs{"web(x)"}));
    EXPECT_EQ(deferred.toString(), "RemoteArgs(args=web(x))");
}

TEST(BackToolbarActionTest, IsTheBackIconInTheDefaultTintRunningTheClick)
{
    int clicks = 0;
    const common::presentation::ToolbarAction back =
        backToolbarAction(common::presentation::Callback([&] { ++clicks; }));
    const auto* image = back.image.as<common::images::ImageData>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(*image, common::images::ImageData(common::icons::imageData(common::icons::AppVectorIcons::Back)));
    EXPECT_EQ(back.tint, common::presentation::AppColors::Default.white);
    EXPECT_EQ(back.accentResponderInfo, nullptr);
    back.trigger();
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace tanvex::app::navigation
