#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "common/core/coroutines/Task.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/features/servers/selection/SelectServerUseCase.h"

#include <QString>

#include <memory>
#include <optional>

namespace tanvex::app::ui::servers {

// The end of a choice in a server list: "server_selected" with "choice_id" (the id, "" for none),
// the selection (none: the optimal server), then back to the last main connect screen on the
// stack, whether the id was accepted or not (a refused id shows nothing); without a main
// connect screen on the stack the stack stays. Only the values given are used, so it may go on
// after the screen that asked has gone.
[[nodiscard]] common::coroutines::Task<void> chooseServer(common::tracking::UserActionAnalytics::Grouped analytics,
                                                          std::shared_ptr<common::servers::SelectServerUseCase> useCase,
                                                          std::shared_ptr<navigation::TanvexNavigator> navigator,
                                                          std::optional<QString> id);

} // namespace tanvex::app::ui::servers
