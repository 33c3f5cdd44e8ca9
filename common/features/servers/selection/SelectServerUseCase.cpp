#include "common/features/servers/selection/SelectServerUseCase.h"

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
                                         std::shared_ptr<VpnControl> vpn)
    : m_servers(std::move(serverRepository)), m_vpn(std::move(vpn))
{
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
    // caller is cancelled meanwhile (the screen that asked has gone): stopping in between would
    // leave the stored server and the running tunnel disagreeing.
    co_await coroutines::withNonCancellable(storeAndReconnect(m_servers, m_vpn, *newId));
    co_return std::nullopt;
}

} // namespace tanvex::common::servers
