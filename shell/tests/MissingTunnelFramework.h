/*
 * Answers each tunnel request at once, inside the call, so a caller can be tested without a helper
 * or an event loop. Callbacks may be empty and are then skipped. The status handler is stored and
 * handed back but not called from here, so no status change is reported.
 */
#pragma once

#include "shell/TunnelFramework.h"

namespace tanvex::shell {

// A tunnel framework where no packet-tunnel helper can be reached: configuration answers
// false, connecting reports the missing helper through its callback, registration fails.
class MissingTunnelFramework final : public TunnelFramework {
public:
    static constexpr const char* kMissingHelperText = "The packet-tunnel helper is not available";

    void setDelegate(TunnelFrameworkEvents* events) override { m_events = events; }
    // No value at all, rather than some status number: there is no tunnel whose state could be
    // read.
    [[nodiscard]] std::optional<std::int64_t> vpnStatus() const override { return std::nullopt; }
    [[nodiscard]] std::function<void(std::int64_t)> onVPNStatusChange() const override { return m_handler; }
    void setOnVPNStatusChange(std::function<void(std::int64_t)> handler) override { m_handler = std::move(handler); }
    // Credentials are dropped, since no connection will use them.
    void setCredentials(const QByteArray&, const QByteArray&) override {}
    void configureVPN(const std::optional<QByteArray>&, const QString&, const QString&,
                      std::function<void(tanvex::platform::tunnel::ConfigureOutcome)> callback) override
    {
        if (callback) {
            callback({tanvex::platform::tunnel::ConfigureOutcome::Status::Unreachable,
                      QString::fromLatin1(kMissingHelperText)});
        }
    }
    void connectVPN(std::function<void(const std::optional<QString>&)> callback) override
    {
        if (callback) {
            // The filled optional is what marks the failure; its text is the same as the one
            // configureVPN gives.
            callback(QString::fromLatin1(kMissingHelperText));
        }
    }
    void disconnectVPN(std::function<void()> callback) override
    {
        if (callback) {
            // Disconnecting still completes, unlike the other requests, so a caller that waits for
            // the end of a connection is not left waiting.
            callback();
        }
    }
    void registerWithExtension(const QString&, std::function<void(bool)> completion) override
    {
        if (completion) {
            completion(false);
        }
    }

private:
    TunnelFrameworkEvents* m_events = nullptr;
    std::function<void(std::int64_t)> m_handler;
};

} // namespace tanvex::shell
