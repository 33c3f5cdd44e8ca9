#pragma once

#include <QString>

#include <functional>

namespace tanvex::shell {

// Outcomes of an activation request of the packet-tunnel helper, on the main thread.
class SystemExtensionRequestDelegate {
public:
    enum class ReplacementAction { Cancel = 0, Replace = 1 };
    enum class Result { Completed = 0, WillCompleteAfterReboot = 1 };

    virtual ~SystemExtensionRequestDelegate() = default;
    virtual ReplacementAction actionForReplacingExtension(const QString& existingVersion,
                                                          const QString& newVersion) = 0;
    virtual void requestNeedsUserApproval() = 0;
    virtual void requestDidFinish(int result) = 0;
    virtual void requestDidFail(const QString& localizedDescription) = 0;
};

// Activates the packet-tunnel helper of an extension id.
class SystemExtensionManager {
public:
    virtual ~SystemExtensionManager() = default;
    // Returns at once; the outcome reaches `delegate` later (it must outlive the request).
    virtual void submitActivationRequest(const QString& extensionIdentifier,
                                         SystemExtensionRequestDelegate* delegate) = 0;
};

// On Linux the helper is a system service installed with the program: activation succeeds when
// its socket is there, and fails with a clear text otherwise. Nothing is installed from here.
class HelperServiceActivation final : public SystemExtensionManager {
public:
    // `socketPathOf` gives the helper's socket path for an extension id.
    explicit HelperServiceActivation(std::function<QString(const QString&)> socketPathOf);
    void submitActivationRequest(const QString& extensionIdentifier, SystemExtensionRequestDelegate* delegate) override;

private:
    std::function<QString(const QString&)> m_socketPathOf;
};

} // namespace tanvex::shell
