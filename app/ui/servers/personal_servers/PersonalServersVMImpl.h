#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/screen/args/ServerArgs.h"
#include "app/ui/servers/personal_servers/PersonalServersVM.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/servers/repository/ServersRepository.h"
#include "common/features/servers/selection/SelectServerUseCase.h"

#include <memory>

namespace tanvex::app::ui::servers {

// The personal servers screen at work. It starts with the rows of its arguments and, from 0.5 s
// on, follows the repository's personal servers (each titled with its city, described with the
// end of its purchase). At construction it refreshes the account: when the screen opened
// without rows, under the global loading indicator, which then also waits (at most 3 s) for a
// list that is not empty; the refresh's outcome is not used. A chosen row is reported, selected
// and the stack goes back to the main connect screen.
class PersonalServersVMImpl final : public PersonalServersVM {
    Q_OBJECT

public:
    // How long an empty screen waits, after the refresh, for its first personal servers.
    static constexpr qint64 FirstServersWaitMs = 3000;

    PersonalServersVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                          std::shared_ptr<const navigation::PersonalServersArgs> args,
                          std::shared_ptr<const common::tracking::UserActionAnalytics> userActionAnalytics,
                          std::shared_ptr<navigation::TanvexNavigator> navigator,
                          std::shared_ptr<common::servers::SelectServerUseCase> selectServerUseCase,
                          std::shared_ptr<common::servers::ServersRepository> serversRepository,
                          std::shared_ptr<common::account::AccountRepository> accountRepository,
                          std::shared_ptr<common::utils::LoadingIndicationManager> loadingIndicationManager);

    void sendAction(PersonalServersAction action) override;

private:
    void syncPurchasedServers(bool openedEmpty);

    std::shared_ptr<navigation::TanvexNavigator> m_navigator;
    std::shared_ptr<common::servers::SelectServerUseCase> m_selectServerUseCase;
    std::shared_ptr<common::servers::ServersRepository> m_serversRepository;
    std::shared_ptr<common::account::AccountRepository> m_accountRepository;
    std::shared_ptr<common::utils::LoadingIndicationManager> m_loadingIndicationManager;
    common::tracking::UserActionAnalytics::Grouped m_analytics;
};

} // namespace tanvex::app::ui::servers
