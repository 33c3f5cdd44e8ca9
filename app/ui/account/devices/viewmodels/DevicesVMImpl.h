#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/screen/args/MenuArgs.h"
#include "app/ui/account/devices/viewmodels/DevicesVM.h"
#include "common/core/app/App.h"
#include "common/core/utils/AppInfoProvider.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/support/navigator/SupportNavigator.h"
#include "common/presentation/snackbar/SnackBarManager.h"

#include <memory>
#include <optional>

namespace tanvex::app::ui::account {

// The devices screen at work, in the mode of its arguments.
// - Profile: from 0.5 s on the rows follow the stored account's devices (this installation
//   first, signed-out devices left out); choosing a device signs it out at once under the global
//   loading indicator, and a refusal is shown as a snackbar.
// - SignInLimit: the rows of the arguments, unchanged; choosing a device opens the device
//   sign-out pop-up with the sign-in token; the toolbar's support button opens support.
class DevicesVMImpl final : public DevicesVM {
    Q_OBJECT

public:
    // `scope`: where the support button's request runs, outliving the screen.
    DevicesVMImpl(std::shared_ptr<const navigation::DevicesArgs> args,
                  std::shared_ptr<navigation::TanvexNavigator> navigator,
                  std::shared_ptr<common::component::ComponentContext> componentContext,
                  std::shared_ptr<common::utils::LoadingIndicationManager> loadingIndicationManager,
                  std::shared_ptr<common::account::AccountRepository> accountRepository,
                  std::shared_ptr<common::utils::AppInfoProvider> appInfoProvider,
                  std::shared_ptr<common::support::SupportNavigator> supportNavigator,
                  std::shared_ptr<common::presentation::SnackBarManager> snackBarManager,
                  const common::coroutines::CoroutineScope& scope = common::app::applicationScope());

    void sendAction(DevicesAction action) override;

private:
    void followAccount();
    void showSignOutPopUp(const QString& id);
    void signOut(const QString& id);

    std::shared_ptr<common::utils::LoadingIndicationManager> m_loadingIndicationManager;
    std::shared_ptr<common::account::AccountRepository> m_accountRepository;
    std::shared_ptr<common::utils::AppInfoProvider> m_appInfoProvider;
    std::shared_ptr<navigation::TanvexNavigator> m_navigator;
    std::shared_ptr<common::presentation::SnackBarManager> m_snackBarManager;
    DevicesState::Mode m_mode;
    std::optional<QString> m_token;
};

} // namespace tanvex::app::ui::account
