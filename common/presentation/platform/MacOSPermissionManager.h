#pragma once

#include "common/core/coroutines/Sync.h"
#include "common/core/utils/PlatformPermissionManager.h"
#include "platform/sysext/SystemExtensionManager.h"

#include <memory>
#include <vector>

namespace tanvex::common::presentation {

// Receives the outcome of one activation request: the first outcome answers, later ones change
// nothing.
class SystemExtensionDelegate final : public platform::sysext::SystemExtensionRequestDelegate {
public:
    explicit SystemExtensionDelegate(std::function<void()> onFinish = {}) : m_onFinish(std::move(onFinish)) {}
    // Run once, at the first outcome (before the waiting caller is resumed).
    void setOnFinish(std::function<void()> onFinish) { m_onFinish = std::move(onFinish); }

    void requestNeedsUserApproval() override { finish(false); }
    void requestDidFinishWithResult(platform::sysext::RequestResult result) override
    {
        finish(result == platform::sysext::RequestResult::Completed);
    }
    void requestDidFailWithError(const common::Error& /*error*/) override { finish(false); }
    platform::sysext::ReplacementAction actionForReplacingExtension(const QString&, const QString&) override
    {
        return platform::sysext::ReplacementAction::Replace;
    }

    [[nodiscard]] bool isFinished() const { return m_finished; }
    [[nodiscard]] bool answer() const { return m_answer; }
    [[nodiscard]] const coroutines::CompletableSignal& finished() const { return m_done; }

private:
    void finish(bool answer);

    std::function<void()> m_onFinish;
    bool m_finished = false;
    bool m_answer = false;
    coroutines::CompletableSignal m_done;
};

// The desktop's permission questions. The system-extension permission is "is the packet-tunnel
// helper reachable": an activation request answered true only when the activation completed,
// false for every other outcome, and false when no outcome arrives within `limitMs` (the request
// never hangs). Notifications ask the desktop's notification centre; the other questions answer
// true at once.
class MacOSPermissionManager final : public utils::PlatformPermissionManager::Adapter {
public:
    static constexpr qint64 DefaultLimitMs = 10'000;

    // `extensionIdentifier` empty: the main bundle's identifier + ".OpenVPN".
    MacOSPermissionManager(std::shared_ptr<platform::sysext::SystemExtensionManager> extensions,
                           std::shared_ptr<platform::sysext::NotificationCenter> notifications,
                           QString extensionIdentifier = {}, qint64 limitMs = DefaultLimitMs);

    coroutines::Task<bool> requestNotificationPermission() override;
    coroutines::Task<bool> requestSystemExtensionPermission() override;

    // Delegates of requests without an outcome yet.
    [[nodiscard]] std::size_t pendingDelegates() const { return m_pending->size(); }

private:
    [[nodiscard]] QString extensionIdentifier() const;

    std::shared_ptr<platform::sysext::SystemExtensionManager> m_extensions;
    std::shared_ptr<platform::sysext::NotificationCenter> m_notifications;
    QString m_extensionIdentifier;
    qint64 m_limitMs;
    // The delegates of requests in flight, kept from submission to their first outcome (the
    // request itself does not keep its delegate).
    std::shared_ptr<std::vector<std::shared_ptr<SystemExtensionDelegate>>> m_pending =
        std::make_shared<std::vector<std::shared_ptr<SystemExtensionDelegate>>>();
};

} // namespace tanvex::common::presentation
