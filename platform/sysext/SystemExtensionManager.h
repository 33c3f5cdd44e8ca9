#pragma once

#include "common/core/result/Error.h"

#include <QString>

#include <functional>
#include <memory>

namespace tanvex::platform::sysext {

enum class RequestResult { Completed, WillCompleteAfterReboot };
enum class ReplacementAction { Cancel, Replace };

// Told the outcome of one activation request, on the main thread, after the submitting call
// returned. A request may report more than one outcome (approval needed, then a failure).
class SystemExtensionRequestDelegate {
public:
    virtual ~SystemExtensionRequestDelegate() = default;
    virtual void requestNeedsUserApproval() = 0;
    virtual void requestDidFinishWithResult(RequestResult result) = 0;
    virtual void requestDidFailWithError(const common::Error& error) = 0;
    // Whether an installed copy of the extension is replaced by the program's own.
    virtual ReplacementAction actionForReplacingExtension(const QString& existingVersion,
                                                          const QString& newVersion) = 0;
};

// Activation of the packet-tunnel system extension. The manager does not keep the delegate
// alive: the requester does, until the first outcome.
class SystemExtensionManager {
public:
    virtual ~SystemExtensionManager() = default;
    virtual void submitActivationRequest(const QString& extensionIdentifier,
                                         std::weak_ptr<SystemExtensionRequestDelegate> delegate) = 0;
};

// On Linux the extension is the packet-tunnel helper: it counts as activated when its socket
// answers the version handshake within `timeoutMs`. A helper that does not answer has to be
// started (with its network capability) by the user: the request needs the user's approval.
class HelperExtensionManager final : public SystemExtensionManager {
public:
    using SocketPathFor = std::function<QString(const QString& extensionIdentifier)>;

    explicit HelperExtensionManager(SocketPathFor socketPathFor = {}, qint64 timeoutMs = 3000);
    void submitActivationRequest(const QString& extensionIdentifier,
                                 std::weak_ptr<SystemExtensionRequestDelegate> delegate) override;

private:
    SocketPathFor m_socketPathFor;
    qint64 m_timeoutMs;
};

// The desktop's notification authorisation. Linux desktops ask nobody: granted.
class NotificationCenter {
public:
    virtual ~NotificationCenter() = default;
    // `options`: alert 4 | sound 2 | badge 1. `done` may be called on another thread.
    virtual void requestAuthorization(int options, std::function<void(bool granted)> done) = 0;
};

class DesktopNotificationCenter final : public NotificationCenter {
public:
    void requestAuthorization(int options, std::function<void(bool granted)> done) override;
};

} // namespace tanvex::platform::sysext
