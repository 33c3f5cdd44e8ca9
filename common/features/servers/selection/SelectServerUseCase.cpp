#include "common/features/servers/selection/SelectServerUseCase.h"

#include "common/core/app/App.h"
#include "common/core/coroutines/CoroutineScope.h"

namespace tanvex::common::servers {

namespace {

coroutines::Task<void> storeAndReconnect(std::shared_ptr<ServersRepository> servers,
                                         std::shared_ptr<SelectServerUseCase::VpnControl> vpn, QString id)
{
    co_await servers->selectServer(std::move(id));
    if (vpn->state().value().isActive()) {
        vpn->reconnect();
    }
}

} // namespace

SelectServerUseCase::SelectServerUseCase(std::shared_ptr<ServersRepository> serverRepository,
                                         std::shared_ptr<VpnControl> vpn, coroutines::CoroutineScope selectionScope)
    : m_servers(std::move(serverRepository)),
      m_vpn(std::move(vpn)),
      m_selectionScope(std::move(selectionScope))
{
    if (!m_selectionScope) {
        m_selectionScope = app::applicationScope();
    }
}

coroutines::Task<std::optional<RejectReason>> SelectServerUseCase::invoke(std::optional<QString> newId)
{
    if (!newId || *newId == QLatin1String(kOptimalServerId)) {
        co_await m_servers->selectServer(std::nullopt);
        co_return std::nullopt;
    }
    if (!co_await m_servers->getServerById(*newId)) {
        co_return RejectReason::InvalidId;
    }
    // Once the choice is being stored it is carried through to the reconnect even when the
    // caller is cancelled meanwhile, or its owner is gone (the screen that asked has left):
    // stopping in between would leave the stored server and the running tunnel disagreeing. So
    // the two run as one piece of work of their own, which the caller only waits for; its
    // failure comes back to the caller.
    const auto selection = m_selectionScope.async(storeAndReconnect(m_servers, m_vpn, *newId));
    co_await selection.await();
    co_return std::nullopt;
}

} // namespace tanvex::common::servers
