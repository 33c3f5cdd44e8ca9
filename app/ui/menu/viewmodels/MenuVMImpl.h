#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "app/ui/menu/viewmodels/MenuVM.h"

#include <memory>

namespace tanvex::common::account {
class AccountRepository;
}
namespace tanvex::common::presentation {
class ExternalBrowser;
class SnackBarManager;
} // namespace tanvex::common::presentation
namespace tanvex::common::remote_config {
class AppUpdateManager;
class ConfigLoader;
class ConfigStore;
} // namespace tanvex::common::remote_config
namespace tanvex::common::servers {
class AppSettings;
}
namespace tanvex::common::support {
class SupportNavigator;
class SupportRepository;
} // namespace tanvex::common::support
namespace tanvex::common::tracking {
class UserActionAnalytics;
}
namespace tanvex::common::utils {
class AppInfoProvider;
class LoadingIndicationManager;
class LocaleManager;
} // namespace tanvex::common::utils
namespace tanvex::common::vpn {
class VPNManager;
}
namespace tanvex::app::navigation {
class NavigationArgsProvider;
class RemoteActionNavigator;
} // namespace tanvex::app::navigation
namespace tanvex::app {
class DownloadedUpdateOpener;
}

namespace tanvex::app::ui::menu {

// The side menu's view model.
//
// At construction the state shows the running version with its suffix and nothing else; a set-up
// job then fills it once (the version alone, the rows of the stored account, the remote rows whose
// conditions hold, the update on offer when it is newer, the contact links, initialized). From
// 0.5 s on, observers follow the links, the unread support messages, the remote rows (with the
// language and the condition inputs), the account (rows and settings button), the update on offer
// and what is on screen: the drawer may be used only while the main screen is alone with nothing
// over it and the remote configuration's white flag is off; otherwise it is closed, and the main
// screen's row is marked while it may be used. An open drawer takes the back command.
//
// Each action runs in a job of its own, 50 ms after the tap; rows, remote rows, the chat and the
// settings first close the drawer and wait 50 ms more, links and update checks leave it open.
// A failing job ends alone (the scope reports it) and the menu goes on.
class MenuVMImpl final : public MenuVM {
    Q_OBJECT

public:
    static constexpr qint64 ActionDelayMs = 50;
    // Update checks reload the configuration at most this often per menu; later ones wait instead.
    static constexpr int MaxConfigReloads = 3;
    static constexpr qint64 CheckWithoutReloadMs = 1000;

    MenuVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
               std::shared_ptr<common::account::AccountRepository> accountRepository,
               std::shared_ptr<navigation::TanvexNavigator> navigator,
               std::shared_ptr<common::presentation::ExternalBrowser> externalBrowser,
               std::shared_ptr<common::utils::LocaleManager> localeManager,
               std::shared_ptr<const common::remote_config::ConfigStore> configStore,
               std::shared_ptr<common::remote_config::ConfigLoader> configLoader,
               std::shared_ptr<common::support::SupportNavigator> supportNavigator,
               std::shared_ptr<navigation::RemoteActionNavigator> remoteActionNavigator,
               std::shared_ptr<common::support::SupportRepository> supportRepository,
               std::shared_ptr<common::utils::AppInfoProvider> appInfoProvider,
               std::shared_ptr<navigation::NavigationArgsProvider> mainArgsProvider,
               std::shared_ptr<const common::servers::AppSettings> appSettings,
               std::shared_ptr<common::utils::LoadingIndicationManager> loadingIndicationManager,
               std::shared_ptr<common::presentation::SnackBarManager> snackBarManager,
               std::shared_ptr<common::remote_config::AppUpdateManager> updateManager,
               std::shared_ptr<const common::tracking::UserActionAnalytics> analytics,
               std::shared_ptr<common::vpn::VPNManager> vpnManager,
               std::shared_ptr<DownloadedUpdateOpener> downloadedUpdateOpener = nullptr);
    ~MenuVMImpl() override;

    // The version shown before the set-up: the running version, then "." and the suffix unless
    // the suffix is blank.
    [[nodiscard]] static QString versionWithSuffix();

    void sendAction(MenuAction action) override;
    // Launches one update check.
    void checkUpdate();

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

} // namespace tanvex::app::ui::menu
