/*
 * Drives the device sign-out pop-up through the navigator and checks what reaches the account and
 * what stays on screen. A test scripts the account's results where it needs them, shows the
 * pop-up, sends an action and calls settle() before it looks at the outcome. The calls recorded by
 * the account are compared as a whole list, so an extra, repeated or reordered call fails the
 * test. Two tests hold the call open with a gate to look at the state halfway through.
 */
#include "app/navigation/popup/AccountPopUpArgs.h"
#include "app/ui/auth/devices_limit/DeviceSignOut.h"
#include "app/ui/auth/tests/AuthUiTesting.h"
#include "common/core/coroutines/Sync.h"

#include <gtest/gtest.h>

namespace tanvex::app::ui::auth {
namespace {

using common::account::AuthMethod;
using testing::AuthRouteHarness;

class DeviceSignOutTest : public ::testing::Test, protected AuthRouteHarness {
protected:
    // The devices screen's pop-up for device "d1" with the token of the refused sign-in.
    std::shared_ptr<DeviceSignOutVMImpl> showSignOut()
    {
        tanvexNavigator->showPopUp(
            std::make_shared<const navigation::DeviceSignOutArgs>(QStringLiteral("MacOS"),
                                                                  QStringLiteral("MacBookPro18,3"),
                                                                  QStringLiteral("d1"), QStringLiteral("tok")));
        return popUpVM<DeviceSignOutVMImpl>();
    }
    // Fills the form but does not submit it, so a signIn call recorded later can come only from
    // the pop-up's retry. The password is the same each time; `login` tells two open forms apart.
    void openSignIn(const QString& login)
    {
        tanvexNavigator->push(std::make_shared<const navigation::SignInArgs>(AuthMethod::Email));
        // The screen just pushed is the last item of the stack, so this lookup has to follow the
        // push.
        auto vm = at<common::auth::SignInVMImpl>(stack->current().items.size() - 1);
        common::auth::testing::type(*vm, "Email", login);
        common::auth::testing::type(*vm, "Password", "secret12");
    }
};

TEST_F(DeviceSignOutTest, TheStateShowsTheDeviceAndCancelCallsNothing)
{
    const auto vm = showSignOut();
    ASSERT_TRUE(vm);
    EXPECT_EQ(toString(vm->stateValue()), "DeviceSignOutState(deviceType=MacOS, deviceName=MacBookPro18,3)");
    vm->sendAction(DeviceSignOutAction::Cancel);
    settle();
    EXPECT_EQ(shownPopUp(), "-");
    EXPECT_TRUE(account->calls.isEmpty());
}

TEST_F(DeviceSignOutTest, ASuccessClosesThePopUpAndRetriesTheUpperSignInOnce)
{
    account->logoutDeviceResult = {};
    account->signInResult = {};
    // Two filled forms with another screen between them: the login in the recorded signIn shows
    // which form was retried.
    openSignIn("lower@tanvex.test");
    tanvexNavigator->push(std::make_shared<const navigation::RestoreArgs>(AuthMethod::Email));
    openSignIn("upper@tanvex.test");
    const auto vm = showSignOut();
    vm->sendAction(DeviceSignOutAction::Confirm);
    settle();
    EXPECT_EQ(shownPopUp(), "-");
    EXPECT_EQ(account->calls,
              QStringList({"logoutDeviceWithToken(d1, tok)", "signIn(upper@tanvex.test, secret12, Email)"}));
}

TEST_F(DeviceSignOutTest, TheCallRunsUnderTheLoadingIndicatorAndAFailureOnlyCloses)
{
    auto gate = std::make_shared<common::coroutines::CompletableSignal>();
    // The coroutine reads `gate` through the stored lambda, not from a copy in its own frame, so
    // account->gate must not be replaced while a call waits on it.
    account->gate = [gate]() -> common::coroutines::Task<void> { co_await gate->wait(); };
    account->logoutDeviceResult = common::failure(common::ErrorKind::Network, QStringLiteral("refused"));
    openSignIn("user@tanvex.test");
    const auto vm = showSignOut();
    vm->sendAction(DeviceSignOutAction::Confirm);
    settle();
    EXPECT_EQ(loading->activeLoadings().size(), 1);
    EXPECT_NE(shownPopUp(), "-"); // still shown while the call runs
    gate->complete();
    settle();
    EXPECT_TRUE(loading->activeLoadings().isEmpty());
    EXPECT_EQ(shownPopUp(), "-");
    // A filled form is open here, yet no signIn follows the failed call.
    EXPECT_EQ(account->calls, QStringList({"logoutDeviceWithToken(d1, tok)"}));
    EXPECT_EQ(shownSnackBar(), "-");
}

TEST_F(DeviceSignOutTest, WithoutASignInFormASuccessOnlyCloses)
{
    account->logoutDeviceResult = {};
    showSignOut()->sendAction(DeviceSignOutAction::Confirm);
    settle();
    EXPECT_EQ(shownPopUp(), "-");
    EXPECT_EQ(account->calls, QStringList({"logoutDeviceWithToken(d1, tok)"}));
}

TEST_F(DeviceSignOutTest, ThePopUpGoingAwayDuringTheCallAbandonsIt)
{
    auto gate = std::make_shared<common::coroutines::CompletableSignal>();
    account->gate = [gate]() -> common::coroutines::Task<void> { co_await gate->wait(); };
    account->logoutDeviceResult = {};
    account->signInResult = {};
    // Gives a retry something to send, so the missing signIn at the end is due to the dismissal.
    openSignIn("user@tanvex.test");
    showSignOut()->sendAction(DeviceSignOutAction::Confirm);
    settle();
    tanvexNavigator->dismissPopUp(); // a tap beside the panel
    settle();
    EXPECT_TRUE(loading->activeLoadings().isEmpty());
    // A pop-up shown since stays, and the sign-in is not sent again.
    tanvexNavigator->showPopUp(navigation::HasAccountArgs::instance());
    // Completed only once the second pop-up is up: a continuation that still ran would close it or
    // add a signIn call.
    gate->complete();
    settle();
    EXPECT_NE(shownPopUp(), "-");
    EXPECT_EQ(account->calls, QStringList({"logoutDeviceWithToken(d1, tok)"}));
}

} // namespace
} // namespace tanvex::app::ui::auth
