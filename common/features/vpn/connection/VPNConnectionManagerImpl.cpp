/*
 * Routes connecting and disconnecting to the protocol handler registered for the server's type
 * group; a reset goes to all handlers. The selected server is the shared state: connecting and
 * disconnecting change it, and the public state is derived from it by following the chosen
 * handler. Notices of all handlers are gathered into one stream, whichever server is selected.
 */
#include "common/features/vpn/connection/VPNConnectionManagerImpl.h"

#include "common/core/coroutines/Delay.h"

namespace tanvex::common::vpn {

using coroutines::Flow;
using coroutines::Task;

coroutines::Task<Result<void>> VPNProtocolHandler::TestStub::connect(ServerModel)
{
    m_state.setValue(VPNState::Connecting);
    co_await coroutines::delay(3000);
    m_state.setValue(VPNState::Connected);
    co_return Result<void>{};
}

namespace {

coroutines::StateFlow<VPNState> deriveState(const VPNConnectionManagerImpl::Providers& providers,
                                            const coroutines::StateFlow<std::optional<ServerModel>>& selected,
                                            const coroutines::CoroutineScope& scope)
{
    // Holds its own copy of the providers because it goes on being called after this function
    // returns. A group without a handler counts as Idle, just like no selection.
    auto source = [providers](std::optional<ServerModel> server) -> Flow<VPNState> {
        if (server) {
            if (auto it = providers.find(groupOf(server->type)); it != providers.end()) {
                return it->second->state().asFlow();
            }
        }
        return coroutines::flowOf<VPNState>({VPNState::Idle});
    };
    return coroutines::stateIn(coroutines::flatMapLatest(selected.asFlow(), source), scope, VPNState::Idle);
}

} // namespace

// deriveState reads the members, as the parameter has been moved from by then; m_providers and
// m_selected must therefore be initialized before m_state.
VPNConnectionManagerImpl::VPNConnectionManagerImpl(Providers providers, coroutines::CoroutineScope scope)
    : m_providers(std::move(providers)), m_state(deriveState(m_providers, m_selected, scope))
{
    for (const auto& [group, handler] : m_providers) {
        m_gathering.push_back(scope.launch(handler->notices().collect(
            [notices = m_notices](const TunnelNotice& notice) { notices.tryEmit(notice); })));
    }
}

VPNConnectionManagerImpl::~VPNConnectionManagerImpl()
{
    // The collectors run on a scope passed in from outside, so they are cancelled here and not
    // left to that scope's end.
    for (auto& job : m_gathering) {
        job.cancel();
    }
}

Task<Result<void>> VPNConnectionManagerImpl::connect(ServerModel server)
{
    // Selected before the handler starts, so the public state can follow the attempt from its
    // beginning. Without a handler the selection stays set and the state is Idle.
    m_selected.setValue(server);
    const ServerTypeGroup group = groupOf(server.type);
    auto it = m_providers.find(group);
    if (it == m_providers.end()) {
        co_return common::failure(ErrorKind::Unexpected,
                                  QStringLiteral("No provider for server type: ") + groupName(group));
    }
    auto handler = it->second;
    co_return co_await handler->connect(std::move(server));
}

Task<void> VPNConnectionManagerImpl::disconnect()
{
    const std::optional<ServerModel> server = m_selected.value();
    if (!server) {
        co_return;
    }
    // Cleared before the handler is told to stop, so the public state no longer follows a tunnel
    // that is still going down.
    m_selected.setValue(std::nullopt);
    if (auto it = m_providers.find(groupOf(server->type)); it != m_providers.end()) {
        it->second->disconnect();
    }
}

Task<void> VPNConnectionManagerImpl::disconnectWhenDown()
{
    const std::optional<ServerModel> server = m_selected.value();
    if (!server) {
        co_return;
    }
    const auto it = m_providers.find(groupOf(server->type));
    if (it == m_providers.end()) {
        m_selected.setValue(std::nullopt);
        co_return;
    }
    // An owning copy keeps the handler alive across the wait below.
    const std::shared_ptr<VPNProtocolHandler> handler = it->second;
    const coroutines::StateFlow<VPNState> state = handler->state();
    handler->disconnect();
    (void)co_await state.waitUntil([](const VPNState& s) { return s.isIdle() || s.isError(); });
    // A connect made meanwhile chose its own server: that selection stays.
    if (m_selected.value() == server) {
        m_selected.setValue(std::nullopt);
    }
}

Task<void> VPNConnectionManagerImpl::reset()
{
    // The loop suspends at each reset, so it walks a copy of the map; the handlers are reset one
    // after another.
    auto providers = m_providers;
    for (auto& [group, handler] : providers) {
        co_await handler->reset();
    }
}

} // namespace tanvex::common::vpn
