#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/screen/NavigationArgsProvider.h"
#include "app/ui/account/account/viewmodels/AccountVM.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/core/utils/AppInfoProvider.h"
#include "common/core/utils/AppUtils.h"
#include "common/core/utils/LocaleManager.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/vpn/logger/VPNLogger.h"
#include "common/presentation/snackbar/SnackBarManager.h"

#include <memory>

namespace tanvex::app::ui::account {

// The account screen at work. It shows the summary of its arguments at once and, from 0.5 s on,
// rebuilds the state from the stored account and the app's language whenever either changes (a
// rebuild hides a shown password). Every action first closes the language list, then copies
// (reading the stored account, not the state), opens a screen or the sign-out pop-up, shows or
// hides the password, or uploads the VPN logs (one upload at a time, its progress and outcome as
// snackbars).
class AccountVMImpl final : public AccountVM {
    Q_OBJECT

public:
    AccountVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                  std::shared_ptr<const navigation::AccountArgs> args,
                  std::shared_ptr<const common::tracking::UserActionAnalytics> userActionAnalytics,
                  std::shared_ptr<common::account::AccountRepository> accountRepository,
                  std::shared_ptr<navigation::TanvexNavigator> navigator,
                  std::shared_ptr<common::utils::LocaleManager> localeManager,
                  std::shared_ptr<common::utils::AppInfoProvider> appInfoProvider,
                  std::shared_ptr<common::utils::AppUtils> appUtils,
                  std::shared_ptr<navigation::NavigationArgsProvider> signUpArgsProvider,
                  std::shared_ptr<common::vpn::VPNLogger> vpnLogger,
                  std::shared_ptr<common::presentation::SnackBarManager> snackBarManager);

    [[nodiscard]] std::shared_ptr<ChangeLanguageVM> changeLanguageVM() const override { return m_changeLanguageVM; }
    void sendAction(AccountAction action) override;

private:
    common::coroutines::Task<void> handle(AccountAction action);
    common::coroutines::Task<void> sendLogs();
    common::coroutines::Task<void> openDevices();
    common::coroutines::Task<void> openLanguages();
    void showCopied();

    std::shared_ptr<common::account::AccountRepository> m_accountRepository;
    std::shared_ptr<navigation::TanvexNavigator> m_navigator;
    std::shared_ptr<common::utils::LocaleManager> m_localeManager;
    std::shared_ptr<common::utils::AppInfoProvider> m_appInfoProvider;
    std::shared_ptr<common::utils::AppUtils> m_appUtils;
    std::shared_ptr<navigation::NavigationArgsProvider> m_signUpArgsProvider;
    std::shared_ptr<common::vpn::VPNLogger> m_vpnLogger;
    std::shared_ptr<common::presentation::SnackBarManager> m_snackBarManager;
    // The toolbar's back button; the same in every rebuilt state.
    common::presentation::Callback m_onBack;
    std::shared_ptr<ChangeLanguageVM> m_changeLanguageVM;
    common::tracking::UserActionAnalytics::Grouped m_accountAnalytics;
    bool m_isSendingLogs = false;
};

} // namespace tanvex::app::ui::account
