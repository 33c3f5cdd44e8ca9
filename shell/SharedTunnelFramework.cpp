/*
 * Adapts the tunnel library's manager and IPC connection to the interface the shell uses. Calls go
 * down almost unchanged, with statuses turned into raw numbers on the way up. Reports from the
 * library come in through the delegate methods and go on to the events receiver, or are dropped
 * while none is set.
 */
#include "shell/SharedTunnelFramework.h"

#include "platform/tunnel/IPCConnection.h"
#include "platform/tunnel/VPNManager.h"

namespace tanvex::shell {

namespace tunnel = platform::tunnel;

SharedTunnelFramework::SharedTunnelFramework()
    : SharedTunnelFramework(tunnel::VPNManager::shared(), tunnel::IPCConnection::shared())
{
}

SharedTunnelFramework::SharedTunnelFramework(tunnel::VPNManager& manager, tunnel::IPCConnection& ipc)
    : m_manager(&manager), m_ipc(&ipc)
{
    // The manager keeps this plain pointer, so the destructor must clear it.
    m_manager->setDelegate(this);
}

SharedTunnelFramework::~SharedTunnelFramework()
{
    m_manager->setDelegate(nullptr);
    // The status handler is cleared as well, since the manager lives on and would go on calling
    // it.
    m_manager->setOnVPNStatusChange({});
}

std::optional<std::int64_t> SharedTunnelFramework::vpnStatus() const
{
    const auto status = m_manager->vpnStatus();
    return status ? std::optional(tunnel::rawValue(*status)) : std::nullopt;
}

std::function<void(std::int64_t)> SharedTunnelFramework::onVPNStatusChange() const
{
    return m_handler;
}

void SharedTunnelFramework::setOnVPNStatusChange(std::function<void(std::int64_t)> handler)
{
    // The caller's own handler is kept because the manager only gets a wrapper with another
    // signature; onVPNStatusChange() hands this one back.
    m_handler = handler;
    // An empty handler must not be wrapped: the wrapper calls it unchecked, and calling an empty
    // std::function throws.
    if (!handler) {
        m_manager->setOnVPNStatusChange({});
        return;
    }
    m_manager->setOnVPNStatusChange([handler](tunnel::VPNStatus status) { handler(tunnel::rawValue(status)); });
}

void SharedTunnelFramework::setCredentials(const QByteArray& username, const QByteArray& password)
{
    m_manager->setCredentials(tunnel::VPNCredentials{username, password});
}

void SharedTunnelFramework::configureVPN(const std::optional<QByteArray>& openVPNConfiguration, const QString& deviceID,
                                         const QString& tokenInfo,
                                         std::function<void(tunnel::ConfigureOutcome)> callback)
{
    m_manager->configureVPN(openVPNConfiguration, deviceID, tokenInfo, std::move(callback));
}

void SharedTunnelFramework::connectVPN(std::function<void(const std::optional<QString>&)> callback)
{
    m_manager->connectVPN([callback = std::move(callback)](std::optional<QString> text) {
        if (callback) {
            callback(text);
        }
    });
}

void SharedTunnelFramework::disconnectVPN(std::function<void()> callback)
{
    m_manager->disconnectVPN(std::move(callback));
}

void SharedTunnelFramework::registerWithExtension(const QString& extensionIdentifier,
                                                  std::function<void(bool)> completion)
{
    // This object is passed as the app's side of the connection, so the helper's prompts arrive in
    // promptUserWithAboutFlow().
    m_ipc->registerWithExtension(extensionIdentifier, this, std::move(completion));
}

void SharedTunnelFramework::VpnManagerLogs(const std::optional<QString>& log)
{
    if (m_events) {
        m_events->vpnManagerLogs(log);
    }
}

// Only the text goes on; the typed error stops here.
void SharedTunnelFramework::VpnManagerConnectionFailed(const tunnel::TunnelError&, const QString& localizedDescription)
{
    if (m_events) {
        m_events->vpnManagerConnectionFailed(localizedDescription);
    }
}

void SharedTunnelFramework::VpnManagerNotice(tunnel::TunnelNotice notice)
{
    if (m_events) {
        m_events->vpnManagerNotice(notice);
    }
}

void SharedTunnelFramework::promptUserWithAboutFlow(const QString& text, std::function<void(bool)>)
{
    // The helper expects no answer: the response handler is dropped.
    if (m_events) {
        m_events->promptUserWithAboutFlow(text);
    }
}

} // namespace tanvex::shell
