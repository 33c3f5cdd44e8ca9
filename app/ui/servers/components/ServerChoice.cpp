#include "app/ui/servers/components/ServerChoice.h"

#include "app/ui/vpn/viewmodels/VPNVM.h"

namespace tanvex::app::ui::servers {

common::coroutines::Task<void> chooseServer(common::tracking::UserActionAnalytics::Grouped analytics,
                                            std::shared_ptr<common::servers::SelectServerUseCase> useCase,
                                            std::shared_ptr<navigation::TanvexNavigator> navigator,
                                            std::optional<QString> id)
{
    analytics.action(QStringLiteral("server_selected"),
                     [&id](auto& params) { params.insert(QStringLiteral("choice_id"), id.value_or(QString())); });
    // A refused id (the server has gone from the catalogue) ends like a choice.
    (void)co_await useCase->invoke(id);
    navigator->popTo<vpn::VPNVM>();
}

} // namespace tanvex::app::ui::servers
