/*
 * Runs the account screen: one long-lived coroutine turns each new pair of account and language
 * into a state, and each action gets a coroutine of its own in the view model's scope. The
 * constructor builds a first state from the arguments, takes the back callback out of it and
 * passes that callback to the rebuilt states. `sendAction` launches `handle`, which closes the
 * toolbar's language list and then picks the work. The flag m_isSendingLogs outlives a single
 * action and keeps a second upload from starting beside the first.
 */
#include "app/ui/account/account/viewmodels/AccountVMImpl.h"

#include "app/navigation/Push.h"
#include "app/navigation/popup/AccountPopUpArgs.h"
#include "app/navigation/screen/args/MenuArgs.h"
#include "app/navigation/screen/args/SettingsArgs.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "app/ui/account/ScreenPop.h"
#include "app/ui/account/devices/model/DevicesState.h"
#include "common/core/app/App.h"
#include "common/core/coroutines/Flow.h"

namespace tanvex::app::ui::account {

using common::coroutines::Task;
using common::presentation::Callback;
using common::presentation::SnackBarInfo;

namespace {

// The key under which the constructor asks for the toolbar's switcher; the preview names its child
// context with the same text.
const QString kChangeLanguageChild = QStringLiteral("change_language");

// Pops the screen stack; does nothing once the navigator is gone.
Callback backCallback(const std::shared_ptr<navigation::TanvexNavigator>& navigator)
{
    // The callback is kept in the state and in m_onBack, so a strong pointer here would keep the
    // navigator alive for as long as either exists.
    return Callback([weak = std::weak_ptr<navigation::TanvexNavigator>(navigator)] {
        if (auto nav = weak.lock()) {
            popScreen(*nav);
        }
    });
}

} // namespace

// Members are initialised in the order the class declares them, and two initialisers depend on it.
// m_onBack reads the state the base has made and needs its toolbar to have a leading action.
// m_changeLanguageVM reads m_localeManager, which must therefore be declared earlier. The switcher
// starts with the locale of the arguments or, if they have none, the manager's: no locale in the
// arguments and "zh" in the manager gives "zh".
AccountVMImpl::AccountVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                             std::shared_ptr<const navigation::AccountArgs> args,
                             std::shared_ptr<const common::tracking::UserActionAnalytics> userActionAnalytics,
                             std::shared_ptr<common::account::AccountRepository> accountRepository,
                             std::shared_ptr<navigation::TanvexNavigator> navigator,
                             std::shared_ptr<common::utils::LocaleManager> localeManager,
                             std::shared_ptr<common::utils::AppInfoProvider> appInfoProvider,
                             std::shared_ptr<common::utils::AppUtils> appUtils,
                             std::shared_ptr<navigation::NavigationArgsProvider> signUpArgsProvider,
                             std::shared_ptr<common::vpn::VPNLogger> vpnLogger,
                             std::shared_ptr<common::presentation::SnackBarManager> snackBarManager)
    : AccountVM([&] { return toAccountState(args->info, backCallback(navigator)); }, std::move(componentContext)),
      m_accountRepository(std::move(accountRepository)),
      m_navigator(std::move(navigator)),
      m_localeManager(std::move(localeManager)),
      m_appInfoProvider(std::move(appInfoProvider)),
      m_appUtils(std::move(appUtils)),
      m_signUpArgsProvider(std::move(signUpArgsProvider)),
      m_vpnLogger(std::move(vpnLogger)),
      m_snackBarManager(std::move(snackBarManager)),
      m_onBack(stateValue().toolbar().leadingAction->action),
      m_changeLanguageVM(
          getChild<ChangeLanguageVM>(kChangeLanguageChild,
                                     std::make_shared<navigation::ChangeLanguageArgs>(
                                         args->info.locale.value_or(m_localeManager->locale().value()), true))),
      m_accountAnalytics(userActionAnalytics, common::tracking::UserActionAnalytics::Group::Account)
{
    // The stored account and the language; every new pair rebuilds the whole state.
    using Pair = std::pair<common::account::AccountModelPtr, QString>;
    // Repeats of an equal pair are dropped, so they cause no rebuild and leave a shown password on
    // screen.
    auto pairs = common::coroutines::distinctUntilChanged(
        common::coroutines::combine(m_accountRepository->account()->flow(), m_localeManager->locale().asFlow(),
                                    [](common::account::AccountModelPtr account, QString locale) {
                                        return Pair{std::move(account), std::move(locale)};
                                    }));
    auto rebuilds = common::presentation::onEachVM(std::move(pairs), [this](const Pair& pair) -> Task<void> {
        // Awaited before the state is touched, so the old state stays up until the new one can be
        // set whole.
        const QString deviceId = co_await m_appInfoProvider->deviceId();
        setStateValue(toAccountState(navigation::toAccountInfo(pair.first, pair.second, deviceId), m_onBack));
    });
    // The rebuilding happens in the step above; collecting is what drives it, hence the empty
    // collector.
    viewModelScope().launch([rebuilds]() -> Task<void> { co_await rebuilds.collect([](const Pair&) {}); });
}

void AccountVMImpl::sendAction(AccountAction action)
{
    // Actions are not queued: a second one can start while the first waits at a co_await, so work
    // that must not overlap needs its own guard, as `sendLogs` has. The raw `this` requires that
    // the scope's work does not outlive the view model.
    viewModelScope().launch([this, action]() -> Task<void> { co_await handle(action); });
}

Task<void> AccountVMImpl::handle(AccountAction action)
{
    // An open language list closes first, whatever the action.
    m_changeLanguageVM->sendAction(ChangeLanguageAction::CloseLanguage{});
    // There is no default branch: an action without a case would close the language list and do
    // nothing more.
    switch (action) {
    case AccountAction::ChangeLanguage: co_await openLanguages(); co_return;
    case AccountAction::Logout: m_navigator->showPopUp(navigation::LogoutArgs::instance()); co_return;
    case AccountAction::SignIn: m_navigator->push(std::make_shared<const navigation::SignInArgs>()); co_return;
    case AccountAction::SendLogs: co_await sendLogs(); co_return;
    // The sign-up arguments come from a provider, so this push is awaited, while the sign-in
    // arguments are built on the spot.
    case AccountAction::SignUp: co_await navigation::push(*m_navigator, *m_signUpArgsProvider); co_return;
    case AccountAction::ChangeLogin: {
        // With no stored account the action ends here, before anything is tracked or opened.
        const common::account::AccountModelPtr account = co_await m_accountRepository->account()->get();
        if (!account) {
            co_return;
        }
        if (navigation::isBlank(account->email())) {
            m_accountAnalytics.action(QStringLiteral("change_phone_click"));
            m_navigator->push(navigation::ChangePhoneArgs::instance());
        } else {
            m_accountAnalytics.action(QStringLiteral("change_email_click"));
            m_navigator->push(navigation::ChangeEmailArgs::instance());
        }
        co_return;
    }
    case AccountAction::ChangePassword:
        m_accountAnalytics.action(QStringLiteral("change_password_click"));
        m_navigator->push(navigation::ChangePasswordArgs::instance());
        co_return;
    case AccountAction::CopyDeviceId:
        // Needs no account, so it also works when nobody is signed in.
        m_appUtils->copyText(co_await m_appInfoProvider->deviceId());
        showCopied();
        co_return;
    case AccountAction::CopyLogin:
    case AccountAction::CopyPassword: {
        // Both copies need the stored account; without one nothing is copied and no confirmation
        // appears.
        const common::account::AccountModelPtr account = co_await m_accountRepository->account()->get();
        if (!account) {
            co_return;
        }
        if (action == AccountAction::CopyLogin) {
            m_appUtils->copyText(account->login());
        } else {
            // Kept out of the clipboard managers' histories, and off the clipboard after a while.
            m_appUtils->copySecret(account->password());
        }
        showCopied();
        co_return;
    }
    case AccountAction::Devices: co_await openDevices(); co_return;
    // Changes the current state alone; the stored account is not read or written.
    case AccountAction::ToggleVisibilityPassword: setStateValue(stateValue().withPasswordToggled()); co_return;
    }
}

Task<void> AccountVMImpl::sendLogs()
{
    // A repeated request during an upload ends here, without a second snackbar.
    if (m_isSendingLogs) {
        co_return;
    }
    // Set before the first co_await, since another SendLogs could be handled during a wait and
    // would still find the flag false.
    m_isSendingLogs = true;
    // Resets the flag when the coroutine ends, by return or by exception. If it stayed true, every
    // later request would stop at the check above.
    auto done = co_await common::coroutines::atExit([this] { m_isSendingLogs = false; });
    m_snackBarManager->showMessage(SnackBarInfo::info(textData(AppString::logs_sending)));
    // Stays empty when the upload throws, which the last step counts as a failure.
    std::optional<common::vpn::VPNLogger::SendResult> result;
    try {
        result = co_await m_vpnLogger->sendLogs();
    } catch (const common::coroutines::CancelledError&) {
        // Cancellation is not a failed upload: it must pass through before the general handler, or
        // it would be reported and shown as an error.
        throw;
    } catch (...) {
        // The user waits for an outcome: a failed upload is one, and the failure is reported.
        common::app::reportNonFatal(std::current_exception());
    }
    // An empty optional is unequal to Sent, so an exception and any result other than Sent both
    // end in logs_send_failed.
    m_snackBarManager->showMessage(result == common::vpn::VPNLogger::SendResult::Sent
                                       ? SnackBarInfo::success(textData(AppString::logs_sent))
                                       : SnackBarInfo::error(textData(AppString::logs_send_failed)));
}

// Opens the devices screen with rows built from the stored account at this moment. Without an
// account the list is empty, but the screen still opens.
Task<void> AccountVMImpl::openDevices()
{
    m_accountAnalytics.action(QStringLiteral("my_devices_click"));
    const QString deviceId = co_await m_appInfoProvider->deviceId();
    const common::account::AccountModelPtr account = co_await m_accountRepository->account()->get();
    QList<DevicesState::Device> rows;
    if (account) {
        rows = toDevices(account->devices, deviceId);
    }
    m_navigator->push(std::make_shared<const navigation::DevicesArgs>(std::move(rows), DevicesState::Mode::Profile));
}

// Pushes the language choice as a destination of its own, with the same type of arguments the
// toolbar's switcher gets. The locale is asked of the manager, not taken from the state.
Task<void> AccountVMImpl::openLanguages()
{
    m_accountAnalytics.action(QStringLiteral("change_language_click"));
    const QString locale = co_await m_localeManager->currentLocale();
    m_navigator->push(std::make_shared<const navigation::ChangeLanguageArgs>(locale, true));
}

void AccountVMImpl::showCopied()
{
    m_snackBarManager->showMessage(SnackBarInfo::success(textData(AppString::copied)));
}

} // namespace tanvex::app::ui::account
