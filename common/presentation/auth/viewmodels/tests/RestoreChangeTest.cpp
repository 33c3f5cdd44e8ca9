/*
 * Runs the three-step restore flow and the three change forms from typed text to repository calls
 * and navigation. The restore steps are separate view models that share one flow manager, which
 * carries the login, the method and the progress from each step to the next. They must therefore
 * be made and completed in order, unless a test fills the manager itself. The change forms need no
 * manager: each sends one request, shows a pop-up and closes.
 */
#include "common/features/account/RestoreFlowManagerImpl.h"
#include "common/presentation/auth/viewmodels/ChangeVMs.h"
#include "common/presentation/auth/viewmodels/RestoreVMs.h"
#include "common/presentation/auth/testing/AuthVMTesting.h"

#include <gtest/gtest.h>

namespace tanvex::common::auth {
namespace {

using account::AuthMethod;
using testing::type;

class RestoreChangeTest : public ::testing::Test, protected testing::AuthTestBed {
protected:
    // The code that the account double gives out; typing it at step two passes, and another code
    // is refused.
    RestoreChangeTest() { account->smsCode = QStringLiteral("12345"); }

    // Only the first step is told the method. The later two builders take no method, so those
    // steps depend on what this one left in the manager.
    std::shared_ptr<RestoreVMImpl> step1(AuthMethod method)
    {
        return presentation::makeViewModel<RestoreVMImpl>(method, deps, context, checker, account, manager, loading,
                                                          tracking, configs, support, snackBar);
    }
    std::shared_ptr<RestoreCodeVMImpl> step2()
    {
        return presentation::makeViewModel<RestoreCodeVMImpl>(tracking, deps, context, checker, account, loading,
                                                              manager, configs, support, snackBar);
    }
    std::shared_ptr<RestoreNewPasswordVMImpl> step3()
    {
        return presentation::makeViewModel<RestoreNewPasswordVMImpl>(deps, context, checker, account, manager, loading,
                                                                     tracking, configs, support, snackBar);
    }
    // The change forms share one constructor signature, so a single template makes all of them.
    template <class VM>
    std::shared_ptr<VM> change()
    {
        return presentation::makeViewModel<VM>(deps, context, checker, account, loading, tracking, configs, support,
                                               snackBar);
    }

    // The real manager over the account double, so its own logic is tested too. Each test has a
    // fresh one, and with it an empty flow.
    std::shared_ptr<account::RestoreFlowManagerImpl> manager =
        std::make_shared<account::RestoreFlowManagerImpl>(account);
};

TEST_F(RestoreChangeTest, RestoreByPhoneKeepsTheLoginAndTheReturnedCodeThroughTheThreeSteps)
{
    const auto first = step1(AuthMethod::Phone);
    EXPECT_EQ(first->stateValue().stepInfo(), StepInfo(1, 3));
    type(*first, "Phone", "13812345678");
    first->sendAction(AuthRequest{});
    settle();
    EXPECT_EQ(account->calls, QStringList({"restorePhone(8613812345678)"}));
    EXPECT_EQ(navigator.calls, QStringList({"goToRestoreCode"}));

    const auto second = step2();
    const AuthState code = second->stateValue();
    // Nothing was typed into this form yet: the login came from step one through the shared
    // manager, already with its 86 prefix.
    EXPECT_EQ(code.pendingLogin(), "8613812345678");
    EXPECT_EQ(code.stepInfo(), StepInfo(2, 3));
    EXPECT_EQ(code.title(),
              text::TextData(
                  text::TextResourceWithStringArgs{"auth_confirm_code_phone_title", "common", {"8613812345678"}}));
    // The wrong code goes first. It must give an error and leave the step open, so that the right
    // code can be typed into the same form. The local comparison reports -2.
    type(*second, "Code", "54321");
    second->sendAction(AuthRequest{});
    settle();
    EXPECT_EQ(shownSnackBar(), "Error: code_is_wrong 5000");
    EXPECT_EQ(events().last(), "Restore/phone_confirm_code_error{error=-2}");
    type(*second, "Code", "12345");
    second->sendAction(AuthRequest{});
    settle();
    EXPECT_EQ(navigator.calls, QStringList({"goToRestoreCode", "goToRestoreNewPassword"}));
    // The code was compared here, with no request.
    EXPECT_EQ(account->calls.size(), 1);

    const auto third = step3();
    EXPECT_EQ(third->stateValue().stepInfo(), StepInfo(3, 3));
    type(*third, "Password", "newpass1");
    type(*third, "ConfirmPassword", "newpass1");
    // Cleared after the third form was made, so its launch event is dropped and only the events of
    // the request remain.
    analytics->calls.clear();
    third->sendAction(AuthRequest{});
    settle();
    EXPECT_EQ(account->calls.last(), "restorePhoneNewPassword(8613812345678, newpass1)");
    // The first two entries are the moves to steps two and three, so mid(2) leaves what this step
    // did: the pop-up first, then the return to the main screen.
    EXPECT_EQ(navigator.calls.mid(2), QStringList({"showSuccessfulRestorationPopUp(Phone)", "popToMain"}));
    // No success event on the restore steps.
    EXPECT_EQ(events(), QStringList({"Restore/phone_new_password_button_click"}));
}

TEST_F(RestoreChangeTest, RestoreByEmailSendsTheCodeAndThenTheReturnedToken)
{
    const auto first = step1(AuthMethod::Email);
    type(*first, "Email", "user@tanvex.test");
    first->sendAction(AuthRequest{});
    settle();
    const auto second = step2();
    // The second step was made without a method and still shows the email form, because it reads
    // the method from the manager.
    EXPECT_EQ(second->stateValue().method(), AuthMethod::Email);
    type(*second, "Code", "12345");
    second->sendAction(AuthRequest{});
    settle();
    const auto third = step3();
    type(*third, "Password", "newpass1");
    type(*third, "ConfirmPassword", "newpass1");
    third->sendAction(AuthRequest{});
    settle();
    // By email the code is checked with a request, unlike by phone. The last call is sent with the
    // token reset that the check returned, and no longer with the login.
    EXPECT_EQ(account->calls,
              QStringList({"restoreEmail(user@tanvex.test)", "restoreEmailVerifyCode(user@tanvex.test, 12345)",
                           "restoreEmailSetPassword(reset, newpass1)"}));
    EXPECT_EQ(navigator.calls, QStringList({"goToRestoreCode", "goToRestoreNewPassword",
                                            "showSuccessfulRestorationPopUp(Email)", "popToMain"}));
}

TEST_F(RestoreChangeTest, AConfirmationThatDoesNotMatchStopsBeforeTheRequest)
{
    // Puts the flow's login and method in place directly, so step three can be made without
    // running the first two.
    manager->init(QStringLiteral("8613812345678"), AuthMethod::Phone);
    const auto third = step3();
    type(*third, "Password", "newpass1");
    type(*third, "ConfirmPassword", "newpass2");
    third->sendAction(AuthRequest{});
    settle();
    EXPECT_TRUE(account->calls.isEmpty());
    EXPECT_EQ(testing::itemOf(third->stateValue(), "ConfirmPassword").error,
              utils::message(utils::AuthFormError::ConfirmPasswordNoMatch));
}

TEST_F(RestoreChangeTest, ASuccessfulChangeShowsItsPopUpAndClosesTheScreen)
{
    // Holds one change form, the way to fill it, and its expected traces. The events text is the
    // analytics group and the event stem, joined by a slash.
    struct Case {
        std::function<std::shared_ptr<AuthVM>()> make;
        std::function<void(AuthVM&)> fill;
        const char* call;
        const char* description;
        const char* events;
    };
    // The spaces around the email are typed on purpose: the expected call has them trimmed. The
    // phone number again gains its 86 prefix.
    const QList<Case> cases{
        {[this] { return change<ChangeEmailVMImpl>(); }, [](AuthVM& vm) { type(vm, "Email", " me@tanvex.test "); },
         "changeEmail(me@tanvex.test)", "change_email_success_description", "ChangeEmail/email_change"},
        {[this] { return change<ChangePhoneVMImpl>(); }, [](AuthVM& vm) { type(vm, "Phone", "13812345678"); },
         "changePhone(8613812345678)", "change_phone_success_description", "ChangePhone/phone_change"},
        {[this] { return change<ChangePasswordVMImpl>(); },
         [](AuthVM& vm) {
             type(vm, "OldPassword", "oldpass1");
             type(vm, "Password", "newpass1");
         },
         "changePassword(oldpass1, newpass1)", "change_password_success_description",
         "ChangePassword/email_change_password"},
    };
    account->changeResult = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // The three recorders belong to the test bed and not to the form, so they are emptied for
        // each case to let whole lists be compared.
        account->calls.clear();
        navigator.calls.clear();
        analytics->calls.clear();
        const auto vm = c.make();
        c.fill(*vm);
        vm->sendAction(AuthRequest{});
        settle();
        EXPECT_EQ(account->calls, QStringList({c.call}));
        EXPECT_EQ(navigator.calls,
                  QStringList({QStringLiteral("showAuthSuccessPopUp(SuccessPopUpData(title=success, description=") +
                                   c.description + "))",
                               "pop"}));
        // From ChangeEmail/email_change, section() cuts the group ChangeEmail for the launch
        // event, while the whole text takes the endings _button_click and _success.
        const QString prefix = QString::fromLatin1(c.events);
        EXPECT_EQ(events(), QStringList({prefix.section(u'/', 0, 0) + "/screen_launch", prefix + "_button_click",
                                         prefix + "_success"}));
    }
}

TEST_F(RestoreChangeTest, AFailedChangeKeepsTheScreenAndTheTexts)
{
    // Set before the form sends anything. The failure must lead to a snackbar only: an empty
    // navigation list means neither the success pop-up nor the pop.
    account->changeResult = failure(testing::apiFailure(43));
    const auto vm = change<ChangePasswordVMImpl>();
    type(*vm, "OldPassword", "oldpass1");
    type(*vm, "Password", "newpass1");
    vm->sendAction(AuthRequest{});
    settle();
    EXPECT_TRUE(navigator.calls.isEmpty());
    EXPECT_EQ(shownSnackBar(), "Error: old_pass_verify_error 5000");
    // The typed text survives the refusal, so the user can correct it and send the form again.
    EXPECT_EQ(vm->stateValue().oldPassword(), "oldpass1");
}

} // namespace
} // namespace tanvex::common::auth
