#pragma once

#include "platform/tunnel/AppCommunication.h"

#include <QString>

#include <functional>
#include <memory>

namespace tanvex::platform::tunnel {

class HelperClient;

// The application's IPC connection to the packet-tunnel helper: once registered, the helper's
// text lines go to the AppCommunication partner.
class IPCConnection final {
public:
    // A connection to the helper at `socketPath`; a non-empty `extensionIdentifier` is the only
    // extension that registerWithExtension accepts.
    explicit IPCConnection(QString socketPath, QString extensionIdentifier = {});
    ~IPCConnection();
    IPCConnection(const IPCConnection&) = delete;
    IPCConnection& operator=(const IPCConnection&) = delete;

    // The one connection, bound to the helper of VPNManager::setup.
    static IPCConnection& shared();

    // Connects to the extension's helper (unless connected) and makes `delegate` (not owned)
    // the partner for its text lines. `completionHandler(true)` once the helper accepted the
    // registration, false when it is not reachable, refused it, or the extension is not ours.
    // Always called later, on this thread.
    void registerWithExtension(const QString& extensionIdentifier, AppCommunication* delegate,
                               std::function<void(bool)> completionHandler);

private:
    QString m_extensionIdentifier;
    std::unique_ptr<HelperClient> m_client;
    AppCommunication* m_delegate = nullptr;
};

} // namespace tanvex::platform::tunnel
