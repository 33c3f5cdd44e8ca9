#pragma once

#include "common/core/app/App.h"
#include "common/core/coroutines/Sync.h"
#include "common/core/remote_config/loader/ConfigLoader.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/AppInfoProvider.h"
#include "common/core/utils/StartUpTask.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/support/desk/SupportCore.h"
#include "common/features/support/messages/SupportRepository.h"
#include "common/features/support/navigator/SupportReadiness.h"
#include "common/presentation/lifecycle/AppLifecycle.h"

#include <memory>
#include <optional>

namespace tanvex::common::support {

// Brings the support desk up at start-up and keeps it in step with the account: configures it
// from the remote configuration, identifies the user to it on every account change (the stored
// messages are deleted first, so an earlier identity's messages are never shown), marks the desk
// ready, and every 30 s while the app is in the foreground replaces the stored messages by the
// desk's. The desk identity is "<app title>|<token>" when signed in, else "anonymus:<device id>";
// it holds the token and is never logged.
//
// Identity changes and the saving of fetched messages are ordered by one mutex: a list fetched
// under an earlier identity is dropped, never saved.
class SupportInitializer final : public utils::StartUpTask {
public:
    static constexpr qint64 PollIntervalMs = 30000;

    // `identity`: the app identity whose API title names signed-in users (none: the
    // process-wide one); both jobs run in `scope` (the application scope in the program).
    SupportInitializer(std::shared_ptr<SupportCore> zendesk, std::shared_ptr<account::AccountRepository> account,
                       std::shared_ptr<const remote_config::ConfigStore> configs,
                       std::shared_ptr<remote_config::ConfigLoader> configLoader,
                       std::shared_ptr<SupportRepository> support, std::shared_ptr<utils::AppInfoProvider> appInfo,
                       std::shared_ptr<lifecycle::AppLifecycle> lifecycle, std::shared_ptr<SupportReadiness> readiness,
                       std::shared_ptr<const utils::AppIdentity> identity = nullptr,
                       coroutines::CoroutineScope scope = app::applicationScope());

    // Configures the desk, starts the identity job and the comment loop, and returns.
    coroutines::Task<void> execute() override;

private:
    struct State;

    static coroutines::Task<void> followAccount(std::shared_ptr<State> state);
    static coroutines::Task<void> applyIdentity(std::shared_ptr<State> state, QString identity);
    static coroutines::Task<void> checkComments(std::shared_ptr<State> state);
    static coroutines::Task<void> pollCycle(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
    coroutines::CoroutineScope m_scope;
};

} // namespace tanvex::common::support
