/*
 * Exercises the sign-in and sign-up view models against the fakes of a shared test bed. A test
 * sets the stored account and the results the fake account will give, builds a view model through
 * presentation::makeViewModel, sends it actions, and calls settle() so that the started work runs
 * before anything is compared. Results are read from recordings: account calls, navigator calls,
 * analytics events, the snack bar and the active loadings. These recordings grow through a test,
 * so one that loops or has two halves clears them, looks at the last entry or compares the size.
 */
#include "common/core/coroutines/Sync.h"
#include "common/presentation/auth/viewmodels/AuthVMTest.h"
#include "common/presentation/auth/viewmodels/SignInVMImpl.h"
#include "common/presentation/auth/viewmodels/SignUpVMImpl.h"
#include "common/presentation/auth/testing/AuthVMTesting.h"

#include <gtest/gtest.h>

namespace tanvex::common::auth {
namespace {

using account::AuthMethod;
using account::AuthMode;
using testing::accountWith;
using testing::apiFailure;
using testing::EventLog;
using testing::type;

// Inheriting from the test bed gives each test its own fakes, which the helpers hand to the view
// model and the test body then inspects.
class SignInSignUpTest : public ::testing::Test, protected testing::AuthTestBed {
protected:
    std::shared_ptr<SignInVMImpl> signIn(AuthMethod method = AuthMethod::Phone)
    {
        return presentation::makeViewModel<SignInVMImpl>(method, deps, context, checker, account, loading, tracking,
                                                         configs, support, snackBar);
    }
    // Returns a form that is already filled in and valid, so a test can send AuthRequest at once.
    // The first field of the setup chooses the sample-mail variant of the form.
    std::shared_ptr<SignUpVMImpl> signUp(SignUpSetup setup = {false, AuthMethod::Email})
    {
        auto vm = presentation::makeViewModel<SignUpVMImpl>(setup, deps, context, checker, account, loading, tracking,
                                                            configs, support, snackBar);
        if (setup.method == AuthMethod::Email) {
            type(*vm, "Email", " new@tanvex.test ");
        } else {
            type(*vm, "Phone", "13812345678");
        }
        type(*vm, "Password", "secret12");
        return vm;
    }
};

// A test bed built without an identity stands for the desktop. The television test below checks
// the same four properties with the opposite outcome, so a change to one usually concerns both.
TEST_F(SignInSignUpTest, OnTheDesktopTheSignInFormHasItsButtonsAndLinks)
{
    const AuthState state = signIn()->stateValue();
    EXPECT_TRUE(state.toolbar().leadingAction);
    EXPECT_TRUE(state.toolbar().trailingAction);
    EXPECT_EQ(state.modeOptions().size(), 1);
    EXPECT_TRUE(state.secondaryButtonText());
}

// A fixture of its own, because the identity goes into the test bed's constructor and so has to be
// chosen before a test body runs.
class SignInOnTvTest : public ::testing::Test, protected testing::AuthTestBed {
protected:
    SignInOnTvTest() : AuthTestBed(std::make_shared<testing::TvIdentity>()) {}
};

TEST_F(SignInOnTvTest, OnATelevisionTheSignInFormHasNoButtonsAndNoLinks)
{
    const auto vm = presentation::makeViewModel<SignInVMImpl>(AuthMethod::Email, deps, context, checker, account,
                                                              loading, tracking, configs, support, snackBar);
    const AuthState state = vm->stateValue();
    EXPECT_FALSE(state.toolbar().leadingAction);
    EXPECT_FALSE(state.toolbar().trailingAction);
    EXPECT_TRUE(state.modeOptions().isEmpty());
    EXPECT_FALSE(state.secondaryButtonText());
    // The method passed at construction is kept even though the form offers no mode options here.
    EXPECT_EQ(state.method(), AuthMethod::Email);
}

// Starts on Phone and switches to Email first, so that goToRestore(Email) proves the link uses the
// current tab and not the initial one.
TEST_F(SignInSignUpTest, TheSignInLinksReportSignInClickAndOpenSignUpOrRestore)
{
    const auto vm = signIn(AuthMethod::Phone);
    vm->sendAction(SelectTab{AuthMethod::Email});
    vm->sendAction(ChangeAuthMode{AuthMode::SignUp});
    vm->sendAction(ChangeAuthMode{AuthMode::Restore});
    // This mode is reported as a click but opens nothing, hence three sign_in_click events against
    // two navigations.
    vm->sendAction(ChangeAuthMode{AuthMode::Change});
    settle();
    EXPECT_EQ(navigator.calls, QStringList({"goToSignUp", "goToRestore(Email)"}));
    EXPECT_EQ(events(), QStringList({"SignIn/screen_launch", "SignIn/sign_in_click", "SignIn/sign_in_click",
                                     "SignIn/sign_in_click"}));
}

TEST_F(SignInSignUpTest, ASampleMailAccountTakesTheLoginAndPasswordAndNothingIsRegistered)
{
    // An account with no login and the flag set is how these tests describe a sample-mail account.
    // As it is already current, getAutoRegUser() must be absent from the calls below.
    account->current.setValue(accountWith({}, true));
    account->changeAccountDataResult = {};
    const auto vm = signUp({true, AuthMethod::Email});
    vm->sendAction(AuthRequest{});
    settle();
    EXPECT_EQ(account->calls, QStringList({"changeAccountData(new@tanvex.test, secret12)"}));
    EXPECT_EQ(navigator.calls, QStringList({"replaceStackWithMain"}));
    EXPECT_EQ(events(),
              QStringList({"SignUp/screen_launch", "SignUp/email_registration_samplemail_button_click",
                           "SignUp/email_registration_samplemail_success", "SignUp/account_created_popup_displayed"}));
}

TEST_F(SignInSignUpTest, WithoutASampleMailAccountTheRegistrationGoesThroughTheAutomaticOne)
{
    struct Case {
        account::AccountModelPtr stored;
        const char* name;
    };
    const QList<Case> cases{{nullptr, "none"}, {accountWith("user@tanvex.test"), "ordinary"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share the same fakes, so calls left from the first would break the exact
        // comparisons of the second.
        account->calls.clear();
        navigator.calls.clear();
        account->current.setValue(c.stored);
        // The device's automatic registration gives a sample-mail account, which then changes.
        account->autoRegResult = {};
        account->autoRegAccount = accountWith({}, true);
        account->changeAccountDataResult = {};
        const auto vm = signUp({false, AuthMethod::Phone});
        vm->sendAction(AuthRequest{});
        settle();
        // The order matters: the automatic account has to exist before its data can be changed.
        // The typed 13812345678 is sent with 86 in front, giving 8613812345678.
        EXPECT_EQ(account->calls, QStringList({"getAutoRegUser()", "changeAccountData(8613812345678, secret12)"}));
        EXPECT_EQ(navigator.calls, QStringList({"replaceStackWithMain"}));
    }
}

// No autoRegAccount is set, so the ordinary account stays current after the automatic registration
// succeeds. That counts as a question for the user and not as an error: no error event and no
// snack bar, which the helper reports as "-".
TEST_F(SignInSignUpTest, AnExistingAccountShowsOnlyTheAccountExistsPopUp)
{
    account->current.setValue(accountWith("user@tanvex.test"));
    account->autoRegResult = {}; // the device is already an ordinary account's: IdfaExists
    const auto vm = signUp();
    // Attached before the action is sent, so that the view model's own events during the request
    // are caught.
    EventLog log(*vm);
    vm->sendAction(AuthRequest{});
    settle();
    EXPECT_EQ(navigator.calls, QStringList({"showHasAccountPopUp"}));
    EXPECT_EQ(events(), QStringList({"SignUp/screen_launch", "SignUp/email_registration_button_click"}));
    EXPECT_EQ(shownSnackBar(), "-");
    EXPECT_EQ(log.events(), QStringList({"HideKeyboard"}));
}

TEST_F(SignInSignUpTest, ConfirmingSendsTheRegistrationAgainWithoutValidationAndExplainsASecondIdfaExists)
{
    account->current.setValue(accountWith("user@tanvex.test"));
    account->autoRegResult = {};
    const auto vm = signUp();
    // An invalid password now: the confirmation does not check the form.
    type(*vm, "Password", "1");
    // Drops the screen_launch event, so that the empty list expected later means the confirmation
    // itself reported nothing.
    analytics->calls.clear();
    // Holds the account call open until complete() is called, which lets the test look at the
    // loading state in the middle of a request.
    auto gate = std::make_shared<coroutines::CompletableSignal>();
    account->gate = [gate]() -> coroutines::Task<void> { co_await gate->wait(); };
    vm->confirmSignUpWithoutChecking();
    settle();
    EXPECT_EQ(loading->activeLoadings().size(), 1);
    gate->complete();
    settle();
    // A lambda coroutine reaches its captures through the closure object, so the closure stored
    // here is dropped after the coroutine has finished and not before.
    account->gate = nullptr;
    EXPECT_EQ(account->calls, QStringList({"getAutoRegUser()"}));
    // The device's account is still there: no pop-up again (that would go round for ever), but
    // why no account was made.
    EXPECT_TRUE(navigator.calls.isEmpty());
    EXPECT_EQ(shownSnackBar(), "Error: sign_up_device_has_account 5000");
    EXPECT_TRUE(loading->activeLoadings().isEmpty());
    EXPECT_TRUE(events().isEmpty()); // no button click, no error event
    EXPECT_FALSE(testing::itemOf(vm->stateValue(), "Password").error);

    // Second half: the device now has a sample-mail account, so the same confirmation goes
    // through. The password is still the invalid "1", and it arrives unchanged in
    // changeAccountData.
    account->current.setValue(accountWith({}, true));
    account->autoRegAccount = accountWith({}, true);
    account->changeAccountDataResult = {};
    vm->confirmSignUpWithoutChecking();
    settle();
    EXPECT_EQ(account->calls.last(), "changeAccountData(new@tanvex.test, 1)");
    EXPECT_EQ(navigator.calls.last(), "replaceStackWithMain");
}

// Signed out here while the service still holds this device in an ordinary account, the user
// was told to sign out first, with nothing to sign out of.
TEST_F(SignInSignUpTest, ASecondIdfaExistsSaysWhichAccountToSignOutOf)
{
    struct Case {
        account::AccountModelPtr stored;
        const char* told;
    };
    const Case cases[] = {{accountWith("user@tanvex.test"), "Error: sign_up_device_has_account 5000"},
                          {nullptr, "Error: sign_up_device_has_service_account 5000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        account->current.setValue(c.stored);
        account->autoRegResult = {};
        // The registration gives the device's ordinary account: the stored one, or the service's.
        account->autoRegAccount = c.stored ? nullptr : accountWith("service@tanvex.test");
        const auto vm = signUp();
        vm->confirmSignUpWithoutChecking();
        settle();
        EXPECT_EQ(shownSnackBar(), c.told);
        // The account obtained from the service must not stay behind as the current one: in the
        // second case the value is null again after the refusal.
        EXPECT_EQ(account->current.value(), c.stored);
        // The snack bar is shared by both cases. Its message lasts 5000, so moving the clock by
        // 6000 keeps the first text from being read in the second case.
        advance(6000); // the message's time is up
    }
}

TEST_F(SignInSignUpTest, APressWhileTheRegistrationRunsIsIgnoredBothWays)
{
    auto gate = std::make_shared<coroutines::CompletableSignal>();
    account->gate = [gate]() -> coroutines::Task<void> { co_await gate->wait(); };
    account->autoRegResult = {};
    account->autoRegAccount = accountWith({}, true);
    account->changeAccountDataResult = {};
    const auto vm = signUp();
    // Two presses and a confirmation are sent before the first request can end. One
    // getAutoRegUser() call and one loading show that the later two were dropped, not queued.
    vm->sendAction(AuthRequest{});
    vm->sendAction(AuthRequest{});
    vm->confirmSignUpWithoutChecking();
    settle();
    EXPECT_EQ(account->calls, QStringList({"getAutoRegUser()"}));
    EXPECT_EQ(loading->activeLoadings().size(), 1);
    gate->complete();
    settle();
    // Still one call of each kind after the gate opens, so the ignored presses do not run late
    // either.
    EXPECT_EQ(account->calls, QStringList({"getAutoRegUser()", "changeAccountData(new@tanvex.test, secret12)"}));
    EXPECT_EQ(navigator.calls, QStringList({"replaceStackWithMain"}));
}

TEST_F(SignInSignUpTest, TheSignUpLinkReportsRegistrationClickAndOpensSignInOnTheCurrentTab)
{
    const auto vm = signUp({false, AuthMethod::Email});
    vm->secondaryAction();
    settle();
    EXPECT_EQ(navigator.calls, QStringList({"goToSignIn(Email)"}));
    EXPECT_EQ(events(), QStringList({"SignUp/screen_launch", "SignUp/registration_click"}));

    // The sample-mail form has no mode action behind its secondary button, so pressing it changes
    // nothing: the navigator still holds the single call from the first half.
    const auto sample = signUp({true, AuthMethod::Phone});
    EXPECT_FALSE(sample->stateValue().secondaryButtonModeAction());
    sample->secondaryAction();
    settle();
    EXPECT_EQ(navigator.calls.size(), 1);
}

TEST_F(SignInSignUpTest, OtherSignUpRefusalsAreShownAsBackEndErrors)
{
    // The refusal comes from the first step, so nothing is changed and no screen opens. Code 64
    // reaches the user as a text key and the analytics as the plain number.
    account->autoRegResult = failure(apiFailure(64));
    const auto vm = signUp();
    vm->sendAction(AuthRequest{});
    settle();
    EXPECT_EQ(shownSnackBar(), "Error: error_login_was_used 5000");
    EXPECT_EQ(events().last(), "SignUp/email_registration_error{error=64}");
    EXPECT_TRUE(navigator.calls.isEmpty());
}

TEST_F(SignInSignUpTest, ThePreviewsAreNamedObjectsWhoseRequestTakesThreeSeconds)
{
    const auto& preview = SignInEmailVMTest();
    EXPECT_EQ(preview->toString(), "SignInEmailVMTest");
    EXPECT_EQ(preview->stateValue().method(), AuthMethod::Email);
    EXPECT_EQ(RestoreCodePhoneVMTest()->stateValue().pendingLogin(), "86000000000");
    EXPECT_EQ(ChangePasswordVMTest()->stateValue().mode(), AuthMode::ChangePassword);
    auto vm = presentation::makeViewModel<AuthVMTest>(signUpBuilder(AuthMethod::Phone));
    // Time is measured on the test clock that runTest drives, so the 3000 ms are simulated and the
    // test does not really wait for them.
    const qint64 start = clock->monotonicMs();
    const AuthResult result = coroutines::runTest(*clock, vm->authAction());
    EXPECT_TRUE(result);
    EXPECT_EQ(clock->monotonicMs() - start, 3000);
}

} // namespace
} // namespace tanvex::common::auth
