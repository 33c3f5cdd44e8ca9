#include "platform/tunnel/IPCConnection.h"

#include "platform/tunnel/HelperClient.h"
#include "platform/tunnel/VPNManager.h"

#include <QTimer>

namespace tanvex::platform::tunnel {

IPCConnection::IPCConnection(QString socketPath, QString extensionIdentifier)
    : m_extensionIdentifier(std::move(extensionIdentifier)),
      m_client(std::make_unique<HelperClient>(std::move(socketPath)))
{
    m_client->setPushHandler([this](const ipc::HelperMessage& message) {
        const auto* line = std::get_if<ipc::LogEvent>(&message);
        if (line && m_delegate) {
            m_delegate->promptUserWithAboutFlow(line->text, [](bool) {});
        }
    });
}

IPCConnection::~IPCConnection() = default;

IPCConnection& IPCConnection::shared()
{
    static auto* connection = new IPCConnection(VPNManager::boundSocketPath(), VPNManager::boundExtensionIdentifier());
    return *connection;
}

void IPCConnection::registerWithExtension(const QString& extensionIdentifier, AppCommunication* delegate,
                                          std::function<void(bool)> completionHandler)
{
    if (!m_extensionIdentifier.isEmpty() && extensionIdentifier != m_extensionIdentifier) {
        QMetaObject::invokeMethod(
            m_client.get(), [done = std::move(completionHandler)]() { done(false); }, Qt::QueuedConnection);
        return;
    }
    m_delegate = delegate;
    m_client->ensureRegistered(
        [done = std::move(completionHandler)](common::Result<ipc::RegisteredReply> r) { done(r.has_value()); });
}

} // namespace tanvex::platform::tunnel
