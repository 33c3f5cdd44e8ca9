#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/providers/ServerArgsProviders.h"
#include "app/ui/servers/countries/ServerCountriesVM.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/core/utils/AppUtils.h"
#include "common/core/utils/LocaleManager.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/servers/repository/ServersListHolder.h"
#include "common/features/servers/repository/ServersRepository.h"
#include "common/features/servers/selection/SelectServerUseCase.h"

#include <memory>

namespace tanvex::app::ui::servers {

// The countries screen at work.
//
// From construction: "servers_screen_launch" is sent; every list of the holder's models (the
// current one at once) is grouped into country rows off the main thread, with the language read
// once per list, and the rows are written into the state current when they are ready (a tab
// changed meanwhile stays changed), clearing isLoading; from 0.5 s on, the stored account decides
// whether the personal-servers entry shows. With a TV identity the account is refreshed once.
//
// Actions, each in a coroutine of its own: a country opens its servers of the current tab's
// tier; the optimal row selects the optimal server and pops the screen; the personal-servers
// entry opens them when the account has some; a tab click selects that tab; a refresh shows
// isLoading for 2 s, then reshuffles the holder (the new order arrives with its next list).
class ServerCountriesVMImpl final : public ServerCountriesVM {
    Q_OBJECT

public:
    ServerCountriesVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                          std::shared_ptr<const navigation::ServerCountriesArgs> args,
                          std::shared_ptr<const common::tracking::UserActionAnalytics> userActionAnalytics,
                          std::shared_ptr<navigation::TanvexNavigator> navigator,
                          std::shared_ptr<common::servers::ServersRepository> serversRepository,
                          std::shared_ptr<common::servers::ServersListHolder> serversListHolder,
                          std::shared_ptr<common::account::AccountRepository> accountRepository,
                          std::shared_ptr<common::servers::SelectServerUseCase> selectServerUseCase,
                          std::shared_ptr<navigation::PersonalServersArgsProvider> personalServersArgsProvider,
                          std::shared_ptr<common::utils::LocaleManager> localeManager,
                          std::shared_ptr<common::utils::AppUtils> appUtils);

    void sendAction(ServerCountriesAction action) override;

private:
    common::coroutines::Task<void> handleCountrySelection(ServerOptionItem country);
    void observeServers();
    void refreshAccountOnTv();

    std::shared_ptr<navigation::TanvexNavigator> m_navigator;
    std::shared_ptr<common::servers::ServersRepository> m_serversRepository;
    std::shared_ptr<common::servers::ServersListHolder> m_serversListHolder;
    std::shared_ptr<common::account::AccountRepository> m_accountRepository;
    std::shared_ptr<common::servers::SelectServerUseCase> m_selectServerUseCase;
    std::shared_ptr<navigation::PersonalServersArgsProvider> m_personalServersArgsProvider;
    std::shared_ptr<common::utils::LocaleManager> m_localeManager;
    std::shared_ptr<common::utils::AppUtils> m_appUtils;
    common::tracking::UserActionAnalytics::Grouped m_analytics;
};

} // namespace tanvex::app::ui::servers
