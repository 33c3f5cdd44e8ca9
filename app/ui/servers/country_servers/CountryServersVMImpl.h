#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/screen/args/ServerArgs.h"
#include "app/ui/servers/country_servers/CountryServersVM.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/features/servers/repository/ServersListHolder.h"
#include "common/features/servers/selection/SelectServerUseCase.h"

#include <memory>

namespace tanvex::app::ui::servers {

// The list of one country's servers of one tier at work. It starts with the rows of its
// arguments and, from 0.5 s on, follows the holder's list of that country and tier (one row per
// server, titled with its city, in the holder's order). A chosen row is reported, selected and
// the stack goes back to the main connect screen; a refresh shows isLoading for 2 s and then
// reshuffles the holder.
class CountryServersVMImpl final : public CountryServersVM {
    Q_OBJECT

public:
    CountryServersVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                         std::shared_ptr<const common::tracking::UserActionAnalytics> userActionAnalytics,
                         std::shared_ptr<const navigation::CountryServersArgs> args,
                         std::shared_ptr<common::servers::ServersListHolder> serversListHolder,
                         std::shared_ptr<navigation::TanvexNavigator> navigator,
                         std::shared_ptr<common::servers::SelectServerUseCase> selectServerUseCase);

    void sendAction(CountryServersAction action) override;

    // The rows of a country's servers: the city as title, the check mark on the selected one.
    [[nodiscard]] static QList<ServerOptionItem> rowsOf(const QList<common::servers::ServerModel>& models);

private:
    std::shared_ptr<common::servers::ServersListHolder> m_serversListHolder;
    std::shared_ptr<navigation::TanvexNavigator> m_navigator;
    std::shared_ptr<common::servers::SelectServerUseCase> m_selectServerUseCase;
    common::tracking::UserActionAnalytics::Grouped m_analytics;
};

} // namespace tanvex::app::ui::servers
