#include "app/ui/auth/AuthFlowDependenciesImpl.h"

#include "app/navigation/Push.h"
#include "app/navigation/popup/AccountPopUpArgs.h"
#include "app/navigation/popup/AppPopUpArgs.h"
#include "app/navigation/screen/args/AccountArgs.h"
#include "app/navigation/screen/args/MenuArgs.h"
#include "app/texts/AppTexts.h"
#include "app/ui/vpn/viewmodels/VPNVM.h"
#include "common/core/app/App.h"
#include "common/presentation/auth/viewmodels/SignInVMImpl.h"
#include "common/presentation/auth/viewmodels/SignUpVMImpl.h"
#include "common/presentation/icons/AppVectorIcons.h"

#include <algorithm>

namespace tanvex::app::ui::auth {

using common::account::AuthMethod;
using navigation::TanvexNavigator;

namespace {

// The view model of the stack's last entry that is a T, or null.
template <class T>
std::shared_ptr<T> lastOnStack(const TanvexNavigator& navigator)
{
    const auto& items = navigator.stack().current().items;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (auto vm = std::dynamic_pointer_cast<T>(it->instance)) {
            return vm;
        }
    }
    return nullptr;
}

} // namespace

QList<account::DevicesState::Device> deviceRows(const QList<common::account::AccountModel::DeviceModel>& devices)
{
    QList<account::DevicesState::Device> rows;
    for (const auto& d : devices) {
        if (!d.logoutStatus) {
            rows.append(account::DevicesState::Device{d.deviceId, d.deviceType, d.deviceName, false});
        }
    }
    return rows;
}

// --- navigator ---

class AuthFlowDependenciesImpl::NavigatorImpl final : public common::auth::AuthFlowDependencies::Navigator {
public:
    NavigatorImpl(std::shared_ptr<TanvexNavigator> navigator,
                  std::shared_ptr<navigation::NavigationArgsProvider> mainArgs,
                  std::shared_ptr<navigation::NavigationArgsProvider> signUpArgs,
                  std::shared_ptr<common::utils::AppWebLauncher> webLauncher)
        : m_navigator(std::move(navigator)),
          m_mainArgs(std::move(mainArgs)),
          m_signUpArgs(std::move(signUpArgs)),
          m_webLauncher(std::move(webLauncher))
    {
    }

    void pop() override { m_navigator->onBack(); }

    void replaceStackWithMain() override
    {
        common::app::applicationScope().launch(
            [navigator = m_navigator, provider = m_mainArgs]() -> common::coroutines::Task<void> {
                const navigation::ScreenConfig main = co_await provider->get();
                if (main) {
                    navigator->replaceStackWith(main);
                }
            });
    }

    // Back to the last main connect screen of the stack; nothing when there is none.
    void popToMain() override { m_navigator->popTo<vpn::VPNVM>(); }

    common::coroutines::Task<void> goToSignIn(AuthMethod method) override
    {
        m_navigator->push(std::make_shared<const navigation::SignInArgs>(method));
        co_return;
    }
    common::coroutines::Task<void> goToSignIn() override
    {
        m_navigator->push(std::make_shared<const navigation::SignInArgs>());
        co_return;
    }
    common::coroutines::Task<void> goToSignUp() override { co_await navigation::push(*m_navigator, *m_signUpArgs); }
    void goToRestore(AuthMethod method) override
    {
        m_navigator->push(std::make_shared<const navigation::RestoreArgs>(method));
    }
    void goToRestoreCode() override { m_navigator->push(navigation::RestoreCodeArgs::instance()); }
    void goToRestoreNewPassword() override { m_navigator->push(navigation::RestorePhoneNewPasswordArgs::instance()); }

    void showHasAccountPopUp() override { m_navigator->showPopUp(navigation::HasAccountArgs::instance()); }
    void showDevicesLimitReachedPopUp(const QString& webSignInLink) override
    {
        m_navigator->showPopUp(std::make_shared<const navigation::DevicesLimitReachedArgs>(webSignInLink));
    }
    void showDevicesLimitReachedPopUp(const QString& webSignInLink,
                                      const QList<common::account::AccountModel::DeviceModel>& devices,
                                      const std::optional<QString>& token) override
    {
        m_navigator->showPopUp(
            std::make_shared<const navigation::DevicesLimitReachedArgs>(webSignInLink, deviceRows(devices), token));
    }

    // Closing the pop-up ends its view model, which owns this navigator: everything the steps
    // after it use is copied here first.
    void openDeviceLimitManage() override
    {
        const std::shared_ptr<TanvexNavigator> navigator = m_navigator;
        const std::shared_ptr<common::utils::AppWebLauncher> web = m_webLauncher;
        const auto& shown = navigator->popUp().current().child;
        const std::shared_ptr<const navigation::DevicesLimitReachedArgs> limit =
            shown ? std::dynamic_pointer_cast<const navigation::DevicesLimitReachedArgs>(shown->configuration)
                  : nullptr;
        navigator->dismissPopUpWithType<navigation::DevicesLimitReachedArgs>();
        if (limit && !limit->devices.isEmpty() && limit->token) {
            navigator->push(std::make_shared<const navigation::DevicesArgs>(limit->devices,
                                                                            account::DevicesState::Mode::SignInLimit,
                                                                            limit->token));
            return;
        }
        common::app::applicationScope().launch([web]() { return web->invoke(); });
    }

    // Closes the device-limit pop-up, then has the sign-in form nearest the top send its
    // request again; without one nothing more happens. Nothing suspends in between, so the
    // request goes out also when the caller ended with the pop-up.
    common::coroutines::Task<void> retrySignIn() override
    {
        const std::shared_ptr<TanvexNavigator> navigator = m_navigator;
        navigator->dismissPopUpWithType<navigation::DevicesLimitReachedArgs>();
        if (const auto signIn = lastOnStack<common::auth::SignInVMImpl>(*navigator)) {
            signIn->sendAction(common::auth::AuthRequest{});
        }
        co_return;
    }

    void showSuccessfulRestorationPopUp(AuthMethod method) override
    {
        m_navigator->showPopUp(std::make_shared<const navigation::SuccessfulRestorationArgs>(method));
    }
    void showAuthSuccessPopUp(const common::auth::AuthFlowDependencies::SuccessPopUpData& data) override
    {
        m_navigator->showPopUp(
            std::make_shared<const navigation::SuccessArgs>(data.description, data.title,
                                                            textDataOfKey(QStringLiteral("action_ok"))));
    }
    void dismissHasAccountPopUp() override { m_navigator->dismissPopUpWithType<navigation::HasAccountArgs>(); }
    void dismissDevicesLimitReachedPopUp() override
    {
        m_navigator->dismissPopUpWithType<navigation::DevicesLimitReachedArgs>();
    }

    // The sign-up form nearest the top sends its waiting registration; without one, nothing.
    common::coroutines::Task<void> confirmPendingSignUp() override
    {
        if (const auto signUp = lastOnStack<common::auth::SignUpVMImpl>(*m_navigator)) {
            signUp->confirmSignUpWithoutChecking();
        }
        co_return;
    }

private:
    std::shared_ptr<TanvexNavigator> m_navigator;
    std::shared_ptr<navigation::NavigationArgsProvider> m_mainArgs;
    std::shared_ptr<navigation::NavigationArgsProvider> m_signUpArgs;
    std::shared_ptr<common::utils::AppWebLauncher> m_webLauncher;
};

// --- toolbar ---

class AuthFlowDependenciesImpl::ToolbarActionProviderImpl final
    : public common::auth::AuthFlowDependencies::ToolbarActionProvider {
public:
    ToolbarActionProviderImpl(std::shared_ptr<TanvexNavigator> navigator,
                              std::shared_ptr<common::support::SupportNavigator> support)
        : m_navigator(std::move(navigator)), m_support(std::move(support))
    {
    }

    common::presentation::ToolbarAction back() override
    {
        return navigation::backToolbarAction(
            common::presentation::Callback([navigator = std::weak_ptr<TanvexNavigator>(m_navigator)] {
                if (const auto n = navigator.lock()) {
                    n->onBack();
                }
            }));
    }

    common::presentation::ToolbarAction support() override
    {
        const common::images::ImageData image = common::icons::imageData(common::icons::AppVectorIcons::Support);
        return common::presentation::ToolbarAction(common::presentation::AnyValue(image),
                                                   common::presentation::Callback([support = m_support] {
                                                       common::app::applicationScope().launch([support]() {
                                                           return support->navigateToSupport(std::nullopt);
                                                       });
                                                   }));
    }

private:
    std::shared_ptr<TanvexNavigator> m_navigator;
    std::shared_ptr<common::support::SupportNavigator> m_support;
};

// --- the dependencies ---

AuthFlowDependenciesImpl::AuthFlowDependenciesImpl(std::shared_ptr<TanvexNavigator> navigator,
                                                   std::shared_ptr<common::support::SupportNavigator> support,
                                                   std::shared_ptr<navigation::NavigationArgsProvider> mainArgs,
                                                   std::shared_ptr<navigation::NavigationArgsProvider> signUpArgs,
                                                   std::shared_ptr<common::utils::AppWebLauncher> webLauncher)
    : m_navigator(std::make_unique<NavigatorImpl>(navigator, std::move(mainArgs), std::move(signUpArgs),
                                                  std::move(webLauncher))),
      m_toolbar(std::make_unique<ToolbarActionProviderImpl>(std::move(navigator), std::move(support)))
{
}

AuthFlowDependenciesImpl::~AuthFlowDependenciesImpl() = default;

common::auth::AuthFlowDependencies::Navigator& AuthFlowDependenciesImpl::navigator()
{
    return *m_navigator;
}

common::auth::AuthFlowDependencies::ToolbarActionProvider& AuthFlowDependenciesImpl::toolbarActionProvider()
{
    return *m_toolbar;
}

} // namespace tanvex::app::ui::auth
