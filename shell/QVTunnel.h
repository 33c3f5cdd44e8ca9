#pragma once

#include "common/core/accel/IOSAccelManager.h"
#include "shell/TunnelFramework.h"

#include "common/core/coroutines/CoroutineScope.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tanvex::shell {

class TanvexUtils;

// The VPN adapter over the tunnel framework. It keeps no connection state: statuses come from
// the framework. IPC registration is retried on the kit's clock and only logged. Why a profile
// was not stored goes to the shell's log once: the same reason again (the next servers of a
// connect, the next connect) is not repeated until a profile has been stored. What the framework
// has to tell the user (its notices) goes to the shell's log and the notice callback.
class QVTunnel final : public common::accel::IOSAccelManager,
                       public TunnelFrameworkEvents,
                       public std::enable_shared_from_this<QVTunnel> {
public:
    static constexpr int kMaxRegistrationAttempts = 20;
    static constexpr qint64 kRegistrationRetryMs = 250;

    // `extensionIdentifier`: the packet-tunnel helper's id (bundle id + ".OpenVPN").
    static std::shared_ptr<QVTunnel> create(std::shared_ptr<TunnelFramework> framework,
                                            std::shared_ptr<TanvexUtils> utils, QString extensionIdentifier);
    ~QVTunnel() override;

    qint64 currentState() const override;
    StatusCallback statusCallback() const override;
    void setStatusCallback(StatusCallback callback) override;
    void addLogger(Logger logger) override;
    void addErrorLogger(Logger logger) override;
    void setNoticeCallback(NoticeCallback callback) override;
    void configure(QString config, QString login, QString pass,
                   std::function<void(ConfigureOutcome)> callback) override;
    void connect(std::function<void(std::optional<QString>)> onError) override;
    void disconnect(std::function<void()> callback) override;

    void vpnManagerLogs(const std::optional<QString>& log) override;
    void vpnManagerConnectionFailed(const QString& localizedDescription) override;
    void vpnManagerNotice(platform::tunnel::TunnelNotice notice) override;
    void promptUserWithAboutFlow(const QString& text) override;

    // Splits at LF, VT, FF, CR (CR LF once), NEL, U+2028 and U+2029, dropping empty lines.
    [[nodiscard]] static QStringList splitLines(const QString& text);

private:
    QVTunnel(std::shared_ptr<TunnelFramework> framework, std::shared_ptr<TanvexUtils> utils,
             QString extensionIdentifier);
    void registerWithProvider(int attempt);
    void noteConfigured(const ConfigureOutcome& outcome);

    std::shared_ptr<TunnelFramework> m_framework;
    std::shared_ptr<TanvexUtils> m_utils;
    QString m_extensionIdentifier;
    std::function<void(const QString&)> m_logger;
    std::function<void(const QString&)> m_errorLogger;
    NoticeCallback m_noticeCallback;
    // The reason of the last profile not stored, as logged; empty once one was stored.
    QString m_notStoredReason;
    common::coroutines::CoroutineScope m_scope;
};

} // namespace tanvex::shell
