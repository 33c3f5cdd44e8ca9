/*
 * Follows a form from a sent action to its visible results: repository calls, navigation,
 * snackbars, screen events, analytics and the loading indicator. The sign-in form serves as the
 * example nearly throughout, with a restore form added where event names are compared. A test sets
 * the result the account double will give, sends an action, lets the coroutines run with settle(),
 * and then reads what the doubles recorded. Where a request has to be caught halfway, a gate holds
 * the account double until the test completes it.
 */
#include "common/core/coroutines/Sync.h"
#include "common/features/account/AccountResponse.h"
#include "common/presentation/auth/viewmodels/RestoreVMs.h"
#include "common/presentation/auth/viewmodels/SignInVMImpl.h"
#include "common/presentation/auth/testing/AuthVMTesting.h"

#include <gtest/gtest.h>

namespace tanvex::common::auth {
namespace {

using account::AuthMethod;
using testing::apiFailure;
using testing::EventLog;
using testing::itemOf;
using testing::type;
using utils::AuthFormError;

const QString kLink = QStringLiteral("https://web.tanvex.test/login");

// The doubles come from the test bed and are shared by every view model a test makes, so a test
// that makes several has to clear the recorded calls between them.
class AuthPipelineTest : public ::testing::Test, protected testing::AuthTestBed {
protected:
    // The device-limit pop-up is expected to carry this link, so it is stored under web_login for
    // all the tests.
    AuthPipelineTest() { configs->links.insert(QStringLiteral("web_login"), kLink); }

    std::shared_ptr<SignInVMImpl> signIn(AuthMethod method = AuthMethod::Phone)
    {
        return presentation::makeViewModel<SignInVMImpl>(method, deps, context, checker, account, loading, tracking,
                                                         configs, support, snackBar);
    }
    // Both texts pass validation, so a request from this form reaches the repository. The login
    // arrives there with 86 in front: 13812345678 becomes 8613812345678.
    std::shared_ptr<SignInVMImpl> filledSignIn()
    {
        auto vm = signIn();
        type(*vm, "Phone", "13812345678");
        type(*vm, "Password", "secret12");
        return vm;
    }
    // Every value the global loading indicator took, "on" or "off".
    QStringList loadingHistory() { return *m_loadings; }
    // Call this before the request is sent: the history then opens with the idle value, and a full
    // request reads off, on, off.
    void watchLoading()
    {
        // The collector shares ownership of the list, so it does not reach back into the fixture
        // when a value arrives.
        m_watch.launch(loading->loadingInfo().collect([log = m_loadings](std::optional<text::LoadingInfo> l) {
            log->append(l ? QStringLiteral("on") : QStringLiteral("off"));
        }));
    }
    // The destructor body runs before the members and the test bed are destroyed, so the collector
    // is cancelled while the loading manager still exists.
    ~AuthPipelineTest() override { m_watch.cancel(); }

private:
    std::shared_ptr<QStringList> m_loadings = std::make_shared<QStringList>();
    coroutines::CoroutineScope m_watch = coroutines::CoroutineScope::create(true);
};

TEST_F(AuthPipelineTest, AnEmptyFieldHidesTheKeyboardShowsItsErrorAndSendsNothing)
{
    watchLoading();
    const auto vm = signIn();
    EventLog log(*vm);
    vm->sendAction(AuthRequest{});
    settle();
    // The keyboard is hidden even though validation then fails. Everything later in the pipeline
    // must stay untouched: no click event, no repository call, and a loading history that never
    // leaves its first off.
    EXPECT_EQ(log.events(), QStringList({"HideKeyboard"}));
    EXPECT_EQ(itemOf(vm->stateValue(), "Phone").error, utils::message(AuthFormError::PhoneEmpty));
    EXPECT_EQ(itemOf(vm->stateValue(), "Password").error, utils::message(AuthFormError::PasswordEmpty));
    EXPECT_EQ(events(), QStringList({"SignIn/screen_launch"}));
    EXPECT_TRUE(account->calls.isEmpty());
    EXPECT_EQ(loadingHistory(), QStringList({"off"}));
}

TEST_F(AuthPipelineTest, ARequestRunsUnderTheLoadingIndicatorAndSendsItsClickEvent)
{
    watchLoading();
    auto gate = std::make_shared<coroutines::CompletableSignal>();
    // The account double records the call and then waits here, which lets the test look at a
    // request that has been sent but not answered.
    account->gate = [gate]() -> coroutines::Task<void> { co_await gate->wait(); };
    account->signInResult = {};
    const auto vm = filledSignIn();
    vm->sendAction(AuthRequest{});
    settle();
    EXPECT_EQ(account->calls, QStringList({"signIn(8613812345678, secret12, Phone)"}));
    // The click event is already out while the request is still waiting; the success event may
    // follow only after the gate opens.
    EXPECT_EQ(events(), QStringList({"SignIn/screen_launch", "SignIn/phone_sign_in_button_click"}));
    gate->complete();
    settle();
    EXPECT_EQ(loadingHistory(), QStringList({"off", "on", "off"}));
    EXPECT_EQ(events(), QStringList({"SignIn/screen_launch", "SignIn/phone_sign_in_button_click",
                                     "SignIn/phone_sign_in_success"}));
    EXPECT_EQ(navigator.calls, QStringList({"replaceStackWithMain"}));
}

TEST_F(AuthPipelineTest, TheDeviceLimitWithoutAReplyOpensThePopUpWithTheLinkOnly)
{
    // The failure carries no reply, so the pop-up gets an empty device list and a null token next
    // to the configured link.
    account->signInResult = failure(apiFailure(14));
    const auto vm = filledSignIn();
    EventLog log(*vm);
    vm->sendAction(AuthRequest{});
    settle();
    EXPECT_EQ(navigator.calls, QStringList({"showDevicesLimitReachedPopUp(" + kLink + ", [], null)"}));
    EXPECT_EQ(events(), QStringList({"SignIn/screen_launch", "SignIn/phone_sign_in_button_click",
                                     "SignIn/phone_sign_in_error{error=14}"}));
    EXPECT_EQ(log.events(), QStringList({"HideKeyboard"}));
    // The pop-up takes the place of the snackbar, and the event log above holds no ApiFailure
    // either.
    EXPECT_EQ(shownSnackBar(), "-");
}

TEST_F(AuthPipelineTest, TheDeviceLimitHandsOnTheRepliesDevicesAndToken)
{
    auto reply = std::make_shared<account::AccountResponse>();
    reply->token = QStringLiteral("tok");
    // The fourth value decides the ending in the expected text: d1 has false and reads
    // d1/Mac/MacBook, while d2 has true and reads d2/Mac/iMac/out.
    reply->devices = QList<account::DeviceResponse>{{QStringLiteral("d1"), "Mac", "MacBook", false, 0},
                                                    {QStringLiteral("d2"), "Mac", "iMac", true, 0}};
    account->signInResult = failure(apiFailure(14, reply));
    const auto vm = filledSignIn();
    vm->sendAction(AuthRequest{});
    settle();
    EXPECT_EQ(navigator.calls,
              QStringList({"showDevicesLimitReachedPopUp(" + kLink + ", [d1/Mac/MacBook, d2/Mac/iMac/out], tok)"}));
}

TEST_F(AuthPipelineTest, BackEndRefusalsShowAFiveSecondSnackBarAndReportTheFailure)
{
    // The code is what the service answers, errorParam is what analytics must report, and key
    // names the text the user must see.
    struct Case {
        std::int32_t code;
        const char* errorParam;
        const char* key;
    };
    // The codes 23 and 13 are reported as they are. The code 999 has no text of its own, so it is
    // reported as -1 and shown as undefined_error.
    const QList<Case> cases{{23, "23", "error_wrong_password"},
                            {999, "-1", "undefined_error"},
                            {13, "13", "user_not_found"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The analytics double outlives each round's view model, so without this the log would
        // still hold the previous case's events.
        analytics->calls.clear();
        account->signInResult = failure(apiFailure(c.code));
        const auto vm = filledSignIn();
        EventLog log(*vm);
        vm->sendAction(AuthRequest{});
        settle();
        EXPECT_EQ(shownSnackBar(), QStringLiteral("Error: ") + c.key + QStringLiteral(" 5000"));
        EXPECT_EQ(log.events(), QStringList({"HideKeyboard", QStringLiteral("ApiFailure(message=") + c.key + ")"}));
        EXPECT_EQ(events().last(), QStringLiteral("SignIn/phone_sign_in_error{error=") + c.errorParam + "}");
        // The form keeps what was typed.
        EXPECT_EQ(vm->stateValue().password(), "secret12");
        // The snackbar stands for 5000 ms. Moving the clock 5300 ms on takes it down, so the next
        // case is checked against its own message and not this one.
        advance(5300);
    }
}

// A service that cannot be reached is said so (it said "Please contact support for help").
TEST_F(AuthPipelineTest, OtherFailuresShowTheSnackBarWithoutAnErrorEvent)
{
    // This failure has no API error code. The user still gets a message and the screen still gets
    // ApiFailure, but the analytics end at the button click.
    account->signInResult = failure(ErrorKind::Network, QStringLiteral("refused"));
    const auto vm = filledSignIn();
    EventLog log(*vm);
    vm->sendAction(AuthRequest{});
    settle();
    EXPECT_EQ(shownSnackBar(), "Error: error_service_unreachable 5000");
    EXPECT_EQ(log.events(), QStringList({"HideKeyboard", "ApiFailure(message=error_service_unreachable)"}));
    EXPECT_EQ(events(), QStringList({"SignIn/screen_launch", "SignIn/phone_sign_in_button_click"}));
    advance(5000);
    EXPECT_EQ(shownSnackBar(), "-");
}

TEST_F(AuthPipelineTest, ACancelledRequestStillRemovesItsLoading)
{
    auto gate = std::make_shared<coroutines::CompletableSignal>();
    account->gate = [gate]() -> coroutines::Task<void> { co_await gate->wait(); };
    account->signInResult = {};
    const auto vm = filledSignIn();
    vm->sendAction(AuthRequest{});
    settle();
    // Shows that the entry was really there; without this check the empty list at the end would
    // prove nothing.
    EXPECT_EQ(loading->activeLoadings().size(), 1);
    // The gate is never completed, so the request is still suspended when the screen goes. Its
    // loading entry must be removed by the cancellation alone, and no success navigation may
    // follow.
    destroyScreen();
    settle();
    EXPECT_TRUE(loading->activeLoadings().isEmpty());
    EXPECT_TRUE(navigator.calls.isEmpty());
}

TEST_F(AuthPipelineTest, ASecondPressWhileTheRequestRunsIsIgnored)
{
    auto gate = std::make_shared<coroutines::CompletableSignal>();
    account->gate = [gate]() -> coroutines::Task<void> { co_await gate->wait(); };
    account->signInResult = {};
    const auto vm = filledSignIn();
    vm->sendAction(AuthRequest{});
    // Sent before settle(), and with the gate closed, so the first request cannot have finished.
    // One recorded call means that this press was dropped, not queued.
    vm->sendAction(AuthRequest{});
    settle();
    EXPECT_EQ(account->calls.size(), 1);
    gate->complete();
    settle();
    EXPECT_FALSE(vm->requestRunning());
    // Once it ended, the form can be sent again.
    account->gate = nullptr;
    // The form still holds its valid texts after the first request, so pressing again is enough to
    // send it a second time.
    vm->sendAction(AuthRequest{});
    settle();
    EXPECT_EQ(account->calls.size(), 2);
}

TEST_F(AuthPipelineTest, FocusChangedValidatesTheUntouchedFormAtOnce)
{
    const auto vm = signIn();
    // There is no settle() before the checks: the errors must be in the state by the time
    // sendAction returns.
    vm->sendAction(FocusChanged{});
    EXPECT_TRUE(itemOf(vm->stateValue(), "Phone").error.has_value());
    EXPECT_TRUE(itemOf(vm->stateValue(), "Password").error.has_value());
}

TEST_F(AuthPipelineTest, CloseLeavesOnlyOnceTheScreenTookHideKeyboard)
{
    const auto vm = signIn();
    auto gate = std::make_shared<coroutines::CompletableSignal>();
    auto taken = std::make_shared<QStringList>();
    coroutines::OwnedScope screen;
    // Plays a screen that is slow to handle events. It suspends inside the first one, so the
    // HideKeyboard sent by Close stays untaken until the gate opens, and the pop has to wait for
    // it.
    screen->launch(vm->events().asFlow().collect([gate, taken](AuthEvent e) -> coroutines::Task<void> {
        taken->append(toString(e));
        if (taken->size() == 1) {
            co_await gate->wait(); // the screen is busy with the first event
        }
    }));
    vm->sendAction(AuthRequest{}); // an empty form: HideKeyboard only
    settle();
    // Confirms that the screen is already stuck in the first event before Close is sent; otherwise
    // the wait would not be tested.
    ASSERT_EQ(taken->size(), 1);
    vm->sendAction(Close{});
    settle();
    EXPECT_TRUE(navigator.calls.isEmpty());
    gate->complete();
    settle();
    EXPECT_EQ(*taken, QStringList({"HideKeyboard", "HideKeyboard"}));
    EXPECT_EQ(navigator.calls, QStringList({"pop"}));
}

TEST_F(AuthPipelineTest, EventsAreNamedByTheFormsTypeAndModeAtTheMomentOfSending)
{
    account->signInResult = {};
    const auto vm = filledSignIn();
    vm->sendAction(AuthRequest{});
    settle();
    EXPECT_TRUE(events().contains("SignIn/phone_sign_in_button_click"));

    analytics->calls.clear();
    // A minimal restore flow that remembers the login and method it is given. Its startFlow always
    // fails with 13, so the form ends in an error event that can be compared by name.
    struct Manager final : account::RestoreFlowManager {
        QString login;
        account::AuthMethod method = AuthMethod::Phone;
        QString currentLogin() const override { return login; }
        account::AuthMethod currentMethod() const override { return method; }
        void init(QString l, account::AuthMethod m) override
        {
            login = l;
            method = m;
        }
        coroutines::Task<Result<void>> startFlow() override { co_return failure(apiFailure(13)); }
        coroutines::Task<Result<void>> validateCode(QString) override { co_return Result<void>{}; }
        coroutines::Task<Result<void>> setNewPassword(QString) override { co_return Result<void>{}; }
    };
    const auto restore = presentation::makeViewModel<RestoreVMImpl>(AuthMethod::Email, deps, context, checker, account,
                                                                    std::make_shared<Manager>(), loading, tracking,
                                                                    configs, support, snackBar);
    type(*restore, "Email", "a@b.cn");
    restore->sendAction(AuthRequest{});
    settle();
    // The names join three parts: the group Restore, the selected login type email, and the mode
    // forgot_password. The same action on the phone sign-in form gave
    // SignIn/phone_sign_in_button_click.
    EXPECT_EQ(events(), QStringList({"Restore/screen_launch", "Restore/email_forgot_password_button_click",
                                     "Restore/email_forgot_password_error{error=13}"}));
}

TEST_F(AuthPipelineTest, TheToolbarButtonsAreMadeOnceAndTheToolbarFollowsTheState)
{
    const auto vm = signIn();
    EXPECT_EQ(deps->toolbar.backs, 1);
    EXPECT_EQ(deps->toolbar.supports, 1);
    // Stops the test here if there is no button, because the next line dereferences it.
    ASSERT_TRUE(vm->toolbarState().value().leadingAction);
    vm->toolbarState().value().leadingAction->action();
    vm->toolbarState().value().trailingAction->action();
    EXPECT_EQ(deps->toolbar.presses, QStringList({"back", "support"}));
}

TEST_F(AuthPipelineTest, OpenSupportReportsTheClickAndOpensSupport)
{
    const auto vm = signIn();
    vm->openSupport();
    settle();
    EXPECT_EQ(support->opened, 1);
    EXPECT_EQ(events(), QStringList({"SignIn/screen_launch", "SignIn/support_click"}));
}

} // namespace
} // namespace tanvex::common::auth
