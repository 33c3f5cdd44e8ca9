#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/screen/NavigationArgsProvider.h"
#include "app/ui/account/devices/model/DevicesState.h"
#include "common/core/utils/AppWebLauncher.h"
#include "common/features/support/navigator/SupportNavigator.h"
#include "common/presentation/auth/viewmodels/AuthFlowDependencies.h"

#include <QList>

#include <memory>

namespace tanvex::app::ui::auth {

// The application's side of the sign-in flow: every navigation request of the flow on the app's
// screen stack and pop-up slot, the toolbar buttons of the auth screens, and support. Work that
// must outlive the asking screen (the main screen replacing the stack, support, the web sign-in
// page) runs on the application's scope. The registry makes one per request; it keeps nothing
// but its collaborators.
class AuthFlowDependenciesImpl final : public common::auth::AuthFlowDependencies {
public:
    class NavigatorImpl;
    class ToolbarActionProviderImpl;

    // `mainArgs` gives the main connect screen's configuration, `signUpArgs` the sign-up screen's.
    AuthFlowDependenciesImpl(std::shared_ptr<navigation::TanvexNavigator> navigator,
                             std::shared_ptr<common::support::SupportNavigator> support,
                             std::shared_ptr<navigation::NavigationArgsProvider> mainArgs,
                             std::shared_ptr<navigation::NavigationArgsProvider> signUpArgs,
                             std::shared_ptr<common::utils::AppWebLauncher> webLauncher);
    ~AuthFlowDependenciesImpl() override;

    Navigator& navigator() override;
    ToolbarActionProvider& toolbarActionProvider() override;

private:
    std::unique_ptr<NavigatorImpl> m_navigator;
    std::unique_ptr<ToolbarActionProviderImpl> m_toolbar;
};

// The device rows of the device-limit pop-up: the devices still signed in, in their order, none
// the current one, each showing its type as name and its name as model.
[[nodiscard]] QList<account::DevicesState::Device> deviceRows(
    const QList<common::account::AccountModel::DeviceModel>& devices);

} // namespace tanvex::app::ui::auth
