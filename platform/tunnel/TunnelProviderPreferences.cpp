#include "platform/tunnel/TunnelProviderPreferences.h"

#include "platform/tunnel/VPNManager.h"

namespace tanvex::platform::tunnel {

namespace {
class HelperTunnelConnection final : public TunnelProviderConnection {
public:
    explicit HelperTunnelConnection(VPNManager& manager) : m_manager(manager) {}
    [[nodiscard]] bool supportsLastDisconnectError() const override { return true; }
    void fetchLastDisconnectError(std::function<void(std::optional<TunnelError>)> done) override
    {
        m_manager.fetchLastDisconnectError([done = std::move(done)](common::Result<ipc::LastDisconnectErrorReply> r) {
            if (!r) {
                done(tunnelErrorFrom(r.error()));
                return;
            }
            done(r->error);
        });
    }

private:
    VPNManager& m_manager;
};
} // namespace

void TunnelProviderPreferencesImpl::loadAllFromPreferences(
    std::function<void(std::vector<std::shared_ptr<TunnelProviderConnection>>, std::optional<TunnelError>)> done)
{
    m_manager.fetchLastDisconnectError([this, done = std::move(done)](common::Result<ipc::LastDisconnectErrorReply> r) {
        if (!r) {
            done({}, tunnelErrorFrom(r.error()));
            return;
        }
        std::vector<std::shared_ptr<TunnelProviderConnection>> profiles;
        if (r->hasProfile) {
            profiles.push_back(std::make_shared<HelperTunnelConnection>(m_manager));
        }
        done(std::move(profiles), std::nullopt);
    });
}

} // namespace tanvex::platform::tunnel
