/*
 * Checks that the device-limit and account-exists pop-ups turn each action into the expected
 * navigator calls, in the right order. The fixture inherits the bed, and GoogleTest builds a new
 * fixture for each test, so recorded calls and opened links start empty. Tests send an action,
 * call `settle()` where the work runs in a coroutine, and then compare the recorded strings.
 */
#include "common/presentation/auth/device_limit/DevicesLimitReached.h"
#include "common/presentation/auth/has_login/HasAccount.h"
#include "common/presentation/auth/testing/AuthTesting.h"

#include <gtest/gtest.h>

namespace tanvex::common::auth {
namespace {

class PromptsTest : public ::testing::Test, protected testing::AuthTestBed {
protected:
    std::shared_ptr<DevicesLimitReachedVMImpl> devicesLimit()
    {
        // The first source yields no link, so the launcher ends up at the fixed address from the
        // second, which is what the test expects to see opened. The last callback copies the
        // shared pointer, so the list lives as long as the launcher, and no browser is started.
        auto web = std::make_shared<utils::AppWebLauncher>(
            []() -> coroutines::Task<std::optional<QString>> { co_return std::nullopt; },
            []() -> coroutines::Task<QString> { co_return QStringLiteral("https://web.tanvex.test/login"); },
            [opened = opened](const QString& url) { opened->append(url); });
        return presentation::makeViewModel<DevicesLimitReachedVMImpl>(context, web, deps);
    }
    std::shared_ptr<HasAccountVMImpl> hasAccount()
    {
        return presentation::makeViewModel<HasAccountVMImpl>(context, deps);
    }

    std::shared_ptr<QStringList> opened = std::make_shared<QStringList>();
};

TEST_F(PromptsTest, TheDeviceLimitAsksTheNavigatorForEachStep)
{
    const auto vm = devicesLimit();
    EXPECT_EQ(vm->stateValue(), DevicesLimitReachedState::create());
    EXPECT_EQ(toString(vm->stateValue()), "DevicesLimitReachedState(description=devices_limit_reached_description)");

    vm->sendAction(DevicesLimitReachedAction::OpenWebSignIn);
    settle();
    EXPECT_EQ(*opened, QStringList({"https://web.tanvex.test/login"}));
    EXPECT_TRUE(navigator.calls.isEmpty()); // the pop-up stays

    vm->sendAction(DevicesLimitReachedAction::ManageDevices);
    EXPECT_EQ(navigator.calls, QStringList({"openDeviceLimitManage"})); // before sendAction returned
    vm->sendAction(DevicesLimitReachedAction::Close);
    EXPECT_EQ(navigator.calls.last(), "dismissDevicesLimitReachedPopUp");
    // Retrying is a coroutine on the navigator, so the test settles before looking, unlike the
    // plain calls above.
    vm->sendAction(DevicesLimitReachedAction::Retry);
    settle();
    EXPECT_EQ(navigator.calls.last(), "retrySignIn");
    EXPECT_TRUE(events().isEmpty());
}

TEST_F(PromptsTest, ClosingTheAccountExistsPopUpOnlyDismissesIt)
{
    const auto vm = hasAccount();
    vm->sendAction(HasAccountAction::Close);
    EXPECT_EQ(navigator.calls, QStringList({"dismissHasAccountPopUp"}));
    // Settling again gives any late follow-up the chance to show itself; the count must still be
    // 1.
    settle();
    EXPECT_EQ(navigator.calls.size(), 1);
}

TEST_F(PromptsTest, SignInAndSignUpFinishAfterTheDismissalEndedThePopUp)
{
    struct Case {
        HasAccountAction action;
        const char* next;
    };
    for (const Case c :
         {Case{HasAccountAction::SignIn, "goToSignIn()"}, Case{HasAccountAction::SignUp, "confirmPendingSignUp"}}) {
        SCOPED_TRACE(c.next);
        // Each case gets its own lifecycle because the hook destroys it; the bed's shared context
        // stays resumed and can't carry the first case's end into the second.
        auto popUpLifecycle = std::make_shared<component::LifecycleRegistry>();
        popUpLifecycle->onResume();
        auto vm = presentation::makeViewModel<HasAccountVMImpl>(std::make_shared<component::DefaultComponentContext>(
                                                                    popUpLifecycle),
                                                                deps);
        navigator.calls.clear();
        // Dismissing ends the pop-up's component and its view model at once.
        navigator.onCall = [&](const QString& call) {
            if (call == u"dismissHasAccountPopUp") {
                popUpLifecycle->onDestroy();
                // This drops the test's pointer while `sendAction` is still running, so the next
                // navigation has to happen without the test keeping the view model alive.
                vm.reset();
            }
        };
        vm->sendAction(c.action);
        settle();
        // The hook refers to this iteration's `popUpLifecycle` and `vm`, so it must be removed
        // before they go out of scope.
        navigator.onCall = nullptr;
        // An empty pointer proves that the dismissal hook really ran, and the list below shows
        // that the next step still followed it.
        EXPECT_FALSE(vm);
        EXPECT_EQ(navigator.calls, QStringList({"dismissHasAccountPopUp", c.next}));
    }
}

TEST_F(PromptsTest, ThePreviewsDoNothing)
{
    DevicesLimitReachedVM::Preview::instance()->sendAction(DevicesLimitReachedAction::Retry);
    HasAccountVM::Preview::instance()->sendAction(HasAccountAction::SignIn);
    settle();
    EXPECT_TRUE(navigator.calls.isEmpty());
    EXPECT_EQ(toString(DevicesLimitReachedAction::ManageDevices), "ManageDevices");
    EXPECT_EQ(toString(HasAccountAction::SignUp), "SignUp");
}

} // namespace
} // namespace tanvex::common::auth
