#include "common/features/servers/selection/SelectServerUseCase.h"

namespace tanvex::common::servers {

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
    co_await m_servers->selectServer(newId);
    if (m_vpn->state().value().isActive()) {
        m_vpn->reconnect();
    }
    co_return std::nullopt;
}

} // namespace tanvex::common::servers
