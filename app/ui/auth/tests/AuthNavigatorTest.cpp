/*
 * Calls the sign-in flow's navigator and checks the screens, pop-ups, opened links and account
 * calls that follow. Tests build a starting stack by pushing screens through tanvexNavigator, then
 * act through nav() or through a view model over the same flow. Stacks are compared as text from
 * the bottom up, beginning with VPNArgs, the main screen, and "-" stands for no pop-up. Navigator
 * calls that are coroutines run through runTest on the test clock, and settle() lets queued work
 * finish before the result is read.
 */
#include "app/navigation/popup/AccountPopUpArgs.h"
#include "app/navigation/popup/AppPopUpArgs.h"
#include "app/navigation/screen/args/MenuArgs.h"
#include "app/ui/auth/tests/AuthUiTesting.h"
#include "common/presentation/auth/has_login/HasAccount.h"
#include "common/presentation/icons/AppVectorIcons.h"

#include <gtest/gtest.h>

namespace tanvex::app::ui::auth {
namespace {

using common::account::AccountModel;
using common::account::AuthMethod;
using testing::AuthRouteHarness;
using testing::mainScreen;

using Device = AccountModel::DeviceModel;

// Typed as the base class the navigator's push and replaceStackWith are given here, so that one
// helper serves both.
std::shared_ptr<const navigation::ScreenVMArgs> signInArgs(AuthMethod method = AuthMethod::Phone)
{
    return std::make_shared<const navigation::SignInArgs>(method);
}

class AuthNavigatorTest : public ::testing::Test, protected AuthRouteHarness {
protected:
    // The navigator as the auth view models see it, through the interface of their dependencies,
    // so the tests go the way the forms do.
    common::auth::AuthFlowDependencies::Navigator& nav() { return flow->navigator(); }
    std::shared_ptr<const navigation::DevicesLimitReachedArgs> limitPopUp() const
    {
        // Null when no pop-up is shown or when it is of another class, so a test asserts on it
        // before reading its fields.
        return std::dynamic_pointer_cast<const navigation::DevicesLimitReachedArgs>(popUp());
    }
};

TEST_F(AuthNavigatorTest, TheDeviceLimitPopUpListsOnlyTheDevicesStillSignedIn)
{
    // Device b, with true as its last value, must be left out. The third device has an empty id
    // and must stay: the id plays no part in the choice.
    nav().showDevicesLimitReachedPopUp("https://web.tanvex.test/login",
                                       {Device{"a", "MacOS", "MacBook", false}, Device{"b", "Android", "Pixel", true},
                                        Device{"", "IOS", "iPhone", false}},
                                       QStringLiteral("tok"));
    const auto shown = limitPopUp();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->link, "https://web.tanvex.test/login");
    EXPECT_EQ(shown->devices,
              (QList<account::DevicesState::Device>{{"a", "MacOS", "MacBook", false}, {"", "IOS", "iPhone", false}}));
    EXPECT_EQ(shown->token, QStringLiteral("tok"));

    // The second call leaves out devices and token. The new pop-up must show neither, so nothing
    // of the first call may linger in it.
    nav().showDevicesLimitReachedPopUp("https://web.tanvex.test/login");
    EXPECT_TRUE(limitPopUp()->devices.isEmpty());
    EXPECT_FALSE(limitPopUp()->token);
}

TEST_F(AuthNavigatorTest, ManagingWithDevicesAndATokenOpensTheDevicesScreenOtherwiseTheWebPage)
{
    // With both a device and a token at hand, managing closes the pop-up and puts the devices
    // screen above the main one, which makes two screens.
    nav().showDevicesLimitReachedPopUp("l", {Device{"a", "MacOS", "MacBook", false}}, QStringLiteral("tok"));
    nav().openDeviceLimitManage();
    settle();
    EXPECT_EQ(shownPopUp(), "-");
    ASSERT_EQ(screens().size(), 2);
    const auto devices =
        std::dynamic_pointer_cast<const navigation::DevicesArgs>(stack->current().configurations().back());
    ASSERT_TRUE(devices);
    // The screen must open in the mode for a refused sign-in and carry the token.
    EXPECT_EQ(devices->mode, account::DevicesState::Mode::SignInLimit);
    EXPECT_EQ(devices->token, QStringLiteral("tok"));
    EXPECT_EQ(devices->devices.size(), 1);
    EXPECT_TRUE(openedUrls->isEmpty());

    struct Case {
        QList<Device> devices;
        std::optional<QString> token;
    };
    // One half is missing in each case: a token without devices, then a device without a token.
    // Either gap must lead to the web page.
    for (const Case& c : {Case{{}, QStringLiteral("tok")}, Case{{Device{"a", "MacOS", "MacBook", false}}, {}}}) {
        // Emptied in each round, so that the comparison below proves exactly one link was opened
        // in this round.
        openedUrls->clear();
        nav().showDevicesLimitReachedPopUp("l", c.devices, c.token);
        nav().openDeviceLimitManage();
        settle();
        EXPECT_EQ(shownPopUp(), "-");
        // Still the main screen and the devices screen opened above; no second one was pushed.
        EXPECT_EQ(screens().size(), 2);
        // The link opened is not the "l" the pop-up was given.
        EXPECT_EQ(*openedUrls, QStringList({"https://web.tanvex.test/login"}));
    }
}

TEST_F(AuthNavigatorTest, TheUpperOfTwoSignInFormsIsRetried)
{
    nav().showDevicesLimitReachedPopUp("l");
    account->signInResult = {};
    // The stack becomes main at 0, the phone sign-in at 1, restore at 2 and the e-mail sign-in at
    // 3. The restore screen between the two forms and the indexes 1 and 3 below depend on this
    // order.
    tanvexNavigator->push(signInArgs(AuthMethod::Phone));
    tanvexNavigator->push(std::make_shared<const navigation::RestoreArgs>(AuthMethod::Phone));
    tanvexNavigator->push(signInArgs(AuthMethod::Email));
    // Both forms are filled in, so either could send a valid request, and the recorded address
    // tells which one did.
    common::auth::testing::type(*at<common::auth::SignInVMImpl>(1), "Phone", "13812345678");
    common::auth::testing::type(*at<common::auth::SignInVMImpl>(1), "Password", "secret12");
    common::auth::testing::type(*at<common::auth::SignInVMImpl>(3), "Email", "user@tanvex.test");
    common::auth::testing::type(*at<common::auth::SignInVMImpl>(3), "Password", "secret12");
    common::coroutines::runTest(*clock, nav().retrySignIn());
    settle();
    EXPECT_EQ(shownPopUp(), "-");
    ASSERT_FALSE(account->calls.isEmpty());
    EXPECT_EQ(account->calls.first(), "signIn(user@tanvex.test, secret12, Email)");
    // One call in total: the lower form must not be retried as well.
    EXPECT_EQ(account->calls.size(), 1);
}

TEST_F(AuthNavigatorTest, WithoutASignInOrSignUpFormRetryAndConfirmDoNothing)
{
    nav().showDevicesLimitReachedPopUp("l");
    // With just the main screen there is no form to find. The pop-up still closes, and no request
    // goes to the account.
    common::coroutines::runTest(*clock, nav().retrySignIn());
    common::coroutines::runTest(*clock, nav().confirmPendingSignUp());
    EXPECT_EQ(shownPopUp(), "-");
    EXPECT_TRUE(account->calls.isEmpty());
    EXPECT_EQ(screens(), QStringList({"VPNArgs"}));
}

TEST_F(AuthNavigatorTest, TheAccountExistsChoicesReachTheSignUpFormUnderThePopUp)
{
    tanvexNavigator->push(std::make_shared<const navigation::SignUpArgs>(AuthMethod::Email, false));
    common::auth::testing::type(*at<common::auth::SignUpVMImpl>(1), "Email", "new@tanvex.test");
    common::auth::testing::type(*at<common::auth::SignUpVMImpl>(1), "Password", "secret12");
    account->autoRegResult = {};

    // Sign up anyway: the pop-up goes, the form sends its registration again.
    nav().showHasAccountPopUp();
    // The pop-up's view model is made by hand with a lifecycle of its own but over the same flow,
    // so its actions reach the real navigator. It is used again for the second pop-up below.
    auto popUpLifecycle = std::make_shared<common::component::LifecycleRegistry>();
    auto vm = common::presentation::makeViewModel<common::auth::HasAccountVMImpl>(
        std::make_shared<common::component::DefaultComponentContext>(popUpLifecycle), flow);
    vm->sendAction(common::auth::HasAccountAction::SignUp);
    settle();
    EXPECT_EQ(shownPopUp(), "-");
    // The repeated registration shows as this single call.
    EXPECT_EQ(account->calls, QStringList({"getAutoRegUser()"}));

    // Sign in instead: the sign-in form opens on the phone tab above the sign-up form.
    nav().showHasAccountPopUp();
    vm->sendAction(common::auth::HasAccountAction::SignIn);
    settle();
    EXPECT_EQ(shownPopUp(), "-");
    // The sign-up form stays under the new screen, and the sign-in form opens on the phone
    // although the sign-up form was on e-mail.
    EXPECT_EQ(screens(), QStringList({"VPNArgs",
                                      "SignUpArgs(method=Email, hasAccount=false, hadAccount=false, "
                                      "promoEnabled=false)",
                                      "SignInArgs(method=Phone)"}));
}

TEST_F(AuthNavigatorTest, ReplacingTheStackWithMainLeavesOnlyTheMainScreen)
{
    tanvexNavigator->push(signInArgs());
    tanvexNavigator->push(std::make_shared<const navigation::RestoreArgs>(AuthMethod::Email));
    nav().replaceStackWithMain();
    settle();
    EXPECT_EQ(screens(), QStringList({"VPNArgs"}));
}

TEST_F(AuthNavigatorTest, PopToMainCutsTheRestoreStepsAndLeavesAStackWithoutMainAlone)
{
    tanvexNavigator->push(signInArgs());
    tanvexNavigator->push(std::make_shared<const navigation::RestoreArgs>(AuthMethod::Phone));
    // Main, sign-in, restore, code and new password make the five screens counted below.
    nav().goToRestoreCode();
    nav().goToRestoreNewPassword();
    EXPECT_EQ(screens().size(), 5);
    nav().popToMain();
    EXPECT_EQ(screens(), QStringList({"VPNArgs"}));

    // Now the bottom of the stack is a sign-in form, with no main screen to pop to, so both
    // screens must remain.
    tanvexNavigator->replaceStackWith(signInArgs());
    tanvexNavigator->push(std::make_shared<const navigation::RestoreArgs>(AuthMethod::Phone));
    nav().popToMain();
    EXPECT_EQ(screens().size(), 2);
}

TEST_F(AuthNavigatorTest, ScreensAndPopUpsOpenWithTheirConfigurations)
{
    common::coroutines::runTest(*clock, nav().goToSignIn(AuthMethod::Email));
    nav().goToRestore(AuthMethod::Phone);
    EXPECT_EQ(screens(), QStringList({"VPNArgs", "SignInArgs(method=Email)", "RestoreArgs(method=Phone)"}));
    nav().pop();
    EXPECT_EQ(screens().size(), 2);

    nav().showSuccessfulRestorationPopUp(AuthMethod::Email);
    EXPECT_EQ(shownPopUp(), "SuccessfulRestorationArgs(method=Email)");
    nav().showAuthSuccessPopUp(
        {common::text::textResource("success"), common::text::textResource("change_email_success_description")});
    const auto success = std::dynamic_pointer_cast<const navigation::SuccessArgs>(popUp());
    ASSERT_TRUE(success);
    EXPECT_EQ(success->title, common::text::textResource("success"));
    // The call gave a title and a description and no button text, so this is the default the
    // configuration fills in.
    EXPECT_EQ(success->buttonText,
              common::text::TextData(common::text::TextResource{"action_ok", QStringLiteral("common_xpl")}));
    // Dismissing a pop-up of another class changes nothing.
    nav().dismissHasAccountPopUp();
    EXPECT_NE(shownPopUp(), "-");
    nav().dismissDevicesLimitReachedPopUp();
    EXPECT_NE(shownPopUp(), "-");
}

TEST_F(AuthNavigatorTest, SignUpOpensWithTheProvidersConfigurationAndNotWithoutOne)
{
    // The provider answers with an account present, and the screen must carry that answer
    // unchanged.
    signUpArgs->result = std::make_shared<const navigation::SignUpArgs>(AuthMethod::Phone, true);
    common::coroutines::runTest(*clock, nav().goToSignUp());
    EXPECT_EQ(screens().last(), "SignUpArgs(method=Phone, hasAccount=true, hadAccount=false, promoEnabled=false)");
    signUpArgs->result = nullptr;
    // Takes the first sign-up screen off, so that a stack of main alone afterwards proves the
    // second call pushed nothing.
    tanvexNavigator->onBack();
    common::coroutines::runTest(*clock, nav().goToSignUp());
    EXPECT_EQ(screens(), QStringList({"VPNArgs"}));
}

TEST_F(AuthNavigatorTest, TheToolbarButtonsGoBackAndOpenSupport)
{
    tanvexNavigator->push(signInArgs());
    const auto back = flow->toolbarActionProvider().back();
    const auto support = flow->toolbarActionProvider().support();
    EXPECT_NE(back.action, flow->toolbarActionProvider().back().action); // a new button each time
    EXPECT_EQ(support.tint, common::presentation::AppColors::Default.white);
    EXPECT_EQ(support.image, common::presentation::AnyValue(common::images::ImageData(
                                 common::icons::imageData(common::icons::AppVectorIcons::Support))));
    // Opening support is followed by settle() before it is counted, whereas going back is checked
    // at once.
    support.action();
    settle();
    EXPECT_EQ(supportNavigator->supportOpened, 1);
    back.action();
    EXPECT_EQ(screens(), QStringList({"VPNArgs"}));
}

} // namespace
} // namespace tanvex::app::ui::auth
