/*
 * Builds one ready-made view model per auth form, so a form can be shown without an account or
 * real navigation. Each preview function hands its name and a holder builder to make, which
 * constructs an AuthVMTest over stub dependencies; the builder picks the AuthStateVM factory that
 * gives the form its shape. Toolbar buttons carry empty callbacks, the navigator ignores its
 * calls, and a request ends in success after a delay. Each object is created on the first call of
 * its function and shared from then on, so later callers find its state as it was left.
 */
#include "common/presentation/auth/viewmodels/AuthVMTest.h"

#include "common/core/coroutines/Delay.h"
#include "common/presentation/auth/viewmodels/SignUpSetup.h"
#include "common/presentation/icons/AppVectorIcons.h"

namespace tanvex::common::auth {

namespace {

using account::AuthMethod;

// The void calls do nothing, and the task ones consist of a bare co_return, which makes them
// coroutines that finish with no screen opened. Without it, a function returning a Task would run
// off its end, which is undefined behaviour.
class PreviewNavigator final : public AuthFlowDependencies::Navigator {
public:
    void pop() override {}
    void replaceStackWithMain() override {}
    void popToMain() override {}
    coroutines::Task<void> goToSignIn(AuthMethod) override { co_return; }
    coroutines::Task<void> goToSignIn() override { co_return; }
    coroutines::Task<void> goToSignUp() override { co_return; }
    void goToRestore(AuthMethod) override {}
    void goToRestoreCode() override {}
    void goToRestoreNewPassword() override {}
    void showHasAccountPopUp() override {}
    void showDevicesLimitReachedPopUp(const QString&) override {}
    void showDevicesLimitReachedPopUp(const QString&, const QList<account::AccountModel::DeviceModel>&,
                                      const std::optional<QString>&) override
    {
    }
    void openDeviceLimitManage() override {}
    coroutines::Task<void> retrySignIn() override { co_return; }
    void showSuccessfulRestorationPopUp(AuthMethod) override {}
    void showAuthSuccessPopUp(const AuthFlowDependencies::SuccessPopUpData&) override {}
    void dismissHasAccountPopUp() override {}
    void dismissDevicesLimitReachedPopUp() override {}
    coroutines::Task<void> confirmPendingSignUp() override { co_return; }
};

// The images come from AppVectorIcons, while a default-constructed Callback stands where the
// action would be.
class PreviewToolbar final : public AuthFlowDependencies::ToolbarActionProvider {
public:
    presentation::ToolbarAction back() override
    {
        return presentation::ToolbarAction(images::ImageData(icons::imageData(icons::AppVectorIcons::Back)),
                                           presentation::Callback());
    }
    presentation::ToolbarAction support() override
    {
        return presentation::ToolbarAction(images::ImageData(icons::imageData(icons::AppVectorIcons::Support)),
                                           presentation::Callback());
    }
};

// Owns both stubs as members and hands out references to them, which stay valid only while this
// object lives; whoever keeps such a reference must also keep the shared_ptr it came through.
class PreviewDependencies final : public AuthFlowDependencies {
public:
    Navigator& navigator() override { return m_navigator; }
    ToolbarActionProvider& toolbarActionProvider() override { return m_toolbar; }

private:
    PreviewNavigator m_navigator;
    PreviewToolbar m_toolbar;
};

std::shared_ptr<AuthVMTest> make(const AuthVM::HolderBuilder& builder, const char* name)
{
    return presentation::makeViewModel<AuthVMTest>(builder, QString::fromLatin1(name));
}

} // namespace

std::shared_ptr<AuthFlowDependencies> previewAuthFlowDependencies()
{
    return std::make_shared<PreviewDependencies>();
}

// Calls previewAuthFlowDependencies for itself, so no two previews share a navigator or a toolbar
// provider.
AuthVMTest::AuthVMTest(const HolderBuilder& holderBuilder, QString name)
    : AuthVM(previewAuthFlowDependencies(), holderBuilder, component::contextStub(),
             std::make_shared<const utils::AuthFormsChecker>()),
      m_name(std::move(name))
{
}

// Takes no form state, so whatever was typed leads to the same outcome: the coroutine is suspended
// for the delay, then wraps an empty AuthValue as the result.
coroutines::Task<AuthResult> AuthVMTest::authAction()
{
    co_await coroutines::delay(3000);
    co_return AuthResult(AuthValue{});
}

// The method is captured by value because the returned function runs later, when this call's
// parameter is gone. The actions and the checker arrive anew with each call of the builder, so
// they can be moved on.
AuthVM::HolderBuilder signInBuilder(AuthMethod method)
{
    return [method](AuthVM::Action back, AuthVM::Action trailing, AuthVM::Checker checker) {
        return AuthStateVM::signIn(method, std::move(back), std::move(trailing), std::move(checker), true, true);
    };
}

AuthVM::HolderBuilder signUpBuilder(AuthMethod method)
{
    return [method](AuthVM::Action back, AuthVM::Action trailing, AuthVM::Checker checker) {
        return AuthStateVM::signUp(SignUpSetup{false, method}, std::move(back), std::move(trailing),
                                   std::move(checker));
    };
}

AuthVM::HolderBuilder restoreBuilder(AuthMethod method)
{
    return [method](AuthVM::Action back, AuthVM::Action trailing, AuthVM::Checker checker) {
        return AuthStateVM::restore(method, std::move(back), std::move(trailing), std::move(checker));
    };
}

// Defines one accessor. #Name turns the function's name into the string that toString gives, and
// the builder argument sits inside the static's initialiser, so it is evaluated once.
// SignInPhoneVMTest, for instance, runs make(signInBuilder(AuthMethod::Phone),
// "SignInPhoneVMTest") on its first call and returns the same pointer afterwards. The returned
// reference adds no owner; the static itself keeps the object alive.
#define TANVEX_AUTH_PREVIEW(Name, builder)                                  \
    const std::shared_ptr<AuthVMTest>& Name()                               \
    {                                                                       \
        static const std::shared_ptr<AuthVMTest> vm = make(builder, #Name); \
        return vm;                                                          \
    }

namespace {

// The captured login is passed on without a move, so calling the builder again gives a form for
// the same login.
AuthVM::HolderBuilder restoreCodeBuilder(QString login, AuthMethod method)
{
    return [login, method](AuthVM::Action back, AuthVM::Action trailing, AuthVM::Checker checker) {
        return AuthStateVM::restoreCode(login, method, std::move(back), std::move(trailing), std::move(checker));
    };
}

AuthVM::HolderBuilder restoreNewPasswordBuilder(AuthMethod method)
{
    return [method](AuthVM::Action back, AuthVM::Action trailing, AuthVM::Checker checker) {
        return AuthStateVM::restoreNewPassword(method, std::move(back), std::move(trailing), std::move(checker));
    };
}

// Serves factories that take just the two actions and the checker. The form is a function pointer,
// which carries no default arguments, so a factory with further parameters doesn't fit here even
// if they have defaults.
template <class F>
AuthVM::HolderBuilder changeBuilder(F form)
{
    return [form](AuthVM::Action back, AuthVM::Action trailing, AuthVM::Checker checker) {
        return form(std::move(back), std::move(trailing), std::move(checker));
    };
}

} // namespace

// Commas inside the parentheses of a builder call don't split the macro's arguments, which lets
// restoreCodeBuilder take both a login and a method below.
TANVEX_AUTH_PREVIEW(SignInPhoneVMTest, signInBuilder(AuthMethod::Phone))
TANVEX_AUTH_PREVIEW(SignInEmailVMTest, signInBuilder(AuthMethod::Email))
TANVEX_AUTH_PREVIEW(SignUpPhoneVMTest, signUpBuilder(AuthMethod::Phone))
TANVEX_AUTH_PREVIEW(SignUpEmailVMTest, signUpBuilder(AuthMethod::Email))
TANVEX_AUTH_PREVIEW(RestoreVMPhoneTest, restoreBuilder(AuthMethod::Phone))
TANVEX_AUTH_PREVIEW(RestoreVMEmailTest, restoreBuilder(AuthMethod::Email))
TANVEX_AUTH_PREVIEW(RestoreCodePhoneVMTest, restoreCodeBuilder(QStringLiteral("86000000000"), AuthMethod::Phone))
TANVEX_AUTH_PREVIEW(RestoreCodeEmailVMTest, restoreCodeBuilder(QStringLiteral("me@mail.cn"), AuthMethod::Email))
TANVEX_AUTH_PREVIEW(RestoreSetNewPasswordPhoneVMTest, restoreNewPasswordBuilder(AuthMethod::Phone))
TANVEX_AUTH_PREVIEW(RestoreSetNewPasswordEmailVMTest, restoreNewPasswordBuilder(AuthMethod::Email))
TANVEX_AUTH_PREVIEW(ChangeEmailVMTest, changeBuilder(&AuthStateVM::changeEmail))
TANVEX_AUTH_PREVIEW(ChangePasswordVMTest, changeBuilder(&AuthStateVM::changePassword))
TANVEX_AUTH_PREVIEW(ChangePhoneVMTest, changeBuilder(&AuthStateVM::changePhone))

#undef TANVEX_AUTH_PREVIEW

} // namespace tanvex::common::auth
