#pragma once

#include "shell/IOSAccelManager.h"
#include "shell/TunnelFramework.h"

#include "common/core/coroutines/CoroutineScope.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tanvex::shell {

class TanvexUtils;

// The VPN adapter over the tunnel framework. It keeps no connection state: statuses come from
// the framework. IPC registration is retried on the kit's clock and only logged.
class QVTunnel final : public IOSAccelManager,
                       public TunnelFrameworkEvents,
                       public std::enable_shared_from_this<QVTunnel> {
public:
    static constexpr int kMaxRegistrationAttempts = 20;
    static constexpr qint64 kRegistrationRetryMs = 250;

    // `extensionIdentifier`: the packet-tunnel helper's id (bundle id + ".OpenVPN").
    static std::shared_ptr<QVTunnel> create(std::shared_ptr<TunnelFramework> framework,
                                            std::shared_ptr<TanvexUtils> utils, QString extensionIdentifier);
    ~QVTunnel() override;

    std::int64_t currentState() override;
    std::function<void(std::int64_t)> statusCallback() override;
    void setStatusCallback(std::function<void(std::int64_t)> callback) override;
    void addLogger(std::function<void(const QString&)> logger) override;
    void addErrorLogger(std::function<void(const QString&)> logger) override;
    void configure(const QString& config, const QString& login, const QString& pass,
                   std::function<void(bool)> callback) override;
    void connect(std::function<void(const std::optional<QString>&)> onError) override;
    void disconnect(std::function<void()> callback) override;

    void vpnManagerLogs(const std::optional<QString>& log) override;
    void vpnManagerConnectionFailed(const QString& localizedDescription) override;
    void promptUserWithAboutFlow(const QString& text) override;

    // Splits at LF, VT, FF, CR (CR LF once), NEL, U+2028 and U+2029, dropping empty lines.
    [[nodiscard]] static QStringList splitLines(const QString& text);

private:
    QVTunnel(std::shared_ptr<TunnelFramework> framework, std::shared_ptr<TanvexUtils> utils,
             QString extensionIdentifier);
    void registerWithProvider(int attempt);

    std::shared_ptr<TunnelFramework> m_framework;
    std::shared_ptr<TanvexUtils> m_utils;
    QString m_extensionIdentifier;
    std::function<void(const QString&)> m_logger;
    std::function<void(const QString&)> m_errorLogger;
    common::coroutines::CoroutineScope m_scope;
};

} // namespace tanvex::shell
