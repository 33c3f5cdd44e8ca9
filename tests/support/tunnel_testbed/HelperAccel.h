/*
 * Turns calls on the core's tunnel interface into calls on a VPN manager and an IPC connection
 * that use the same helper socket path. Commands go down through configure, connect and
 * disconnect; statuses, log lines, errors and notices come back through the delegate methods and
 * go to the callbacks the test has set. An event whose callback is not set is dropped, except that
 * a status is recorded all the same.
 */
#pragma once

#include "common/core/accel/IOSAccelManager.h"
#include "platform/tunnel/IPCConnection.h"
#include "platform/tunnel/VPNManager.h"

#include <QRegularExpression>

#include <vector>

namespace tanvex::testing {

// The program's tunnel adapter for tests, over the tunnel framework stand-in and a helper's
// socket: connected to the helper from the start, and again whenever it drops the connection, as
// the program's shared manager is. It keeps every status it heard, and passes the manager's notices
// on as the program's adapter does.
class HelperAccel final : public common::accel::IOSAccelManager,
                          public platform::tunnel::VPNManagerDelegate,
                          public platform::tunnel::AppCommunication {
public:
    explicit HelperAccel(const QString& socketPath) : m_manager(socketPath), m_ipc(socketPath)
    {
        m_manager.setDelegate(this);
        // The status is recorded before the callback runs, so a callback that looks at `statuses`
        // already finds the new value as the last one.
        m_manager.setOnVPNStatusChange([this](platform::tunnel::VPNStatus s) {
            statuses.push_back(rawValue(s));
            if (m_callback) {
                m_callback(rawValue(s));
            }
        });
        // Comes after the delegate and the status handler are in place, so that no status of this
        // connection is reported before someone listens.
        m_manager.connectToHelper();
    }
    [[nodiscard]] qint64 currentState() const override
    {
        // Until a status is known the answer is 0, which is "invalid" in the NEVPNStatus
        // numbering.
        const auto s = m_manager.vpnStatus();
        return s ? rawValue(*s) : 0;
    }
    [[nodiscard]] StatusCallback statusCallback() const override { return m_callback; }
    void setStatusCallback(StatusCallback c) override { m_callback = std::move(c); }
    void addErrorLogger(Logger l) override { m_errorLogger = std::move(l); }
    void addLogger(Logger l) override { m_logger = std::move(l); }
    void setNoticeCallback(NoticeCallback c) override { m_noticeCallback = std::move(c); }
    void configure(QString config, QString login, QString pass, std::function<void(ConfigureOutcome)> callback) override
    {
        // The login is handed over before the profile, so that it is in place when configureVPN
        // runs.
        m_manager.setCredentials(platform::tunnel::VPNCredentials{login.toUtf8(), pass.toUtf8()});
        m_manager.configureVPN(config.toUtf8(), QStringLiteral("device"), QString(), std::move(callback));
    }
    void connect(std::function<void(std::optional<QString>)> onError) override
    {
        // Registers with each connect and does not wait for the result: the connect follows at
        // once, whether or not the registration succeeds.
        m_ipc.registerWithExtension(QString(), this, [](bool) {});
        m_manager.connectVPN(std::move(onError));
    }
    void disconnect(std::function<void()> callback) override { m_manager.disconnectVPN(std::move(callback)); }

    void VpnManagerLogs(const std::optional<QString>& log) override
    {
        if (log && m_logger) {
            m_logger(*log);
        }
    }
    void VpnManagerConnectionFailed(const platform::tunnel::TunnelError&, const QString& description) override
    {
        if (m_errorLogger) {
            m_errorLogger(description);
        }
    }
    void VpnManagerNotice(platform::tunnel::TunnelNotice notice) override
    {
        if (m_noticeCallback) {
            m_noticeCallback(notice);
        }
    }
    void promptUserWithAboutFlow(const QString& text, std::function<void(bool)>) override
    {
        // Splits at Unicode line breaks as well as the ASCII ones. Skipping empty parts makes
        // "a\r\n\nb" two log calls, "a" and "b".
        static const QRegularExpression breaks(QStringLiteral("[\\n\\v\\f\\r\\x{85}\\x{2028}\\x{2029}]"));
        for (const QString& line : text.split(breaks, Qt::SkipEmptyParts)) {
            if (m_logger) {
                m_logger(line);
            }
        }
    }

    // Every status the helper reported, in order (NEVPNStatus numbering).
    std::vector<qint64> statuses;

private:
    platform::tunnel::VPNManager m_manager;
    platform::tunnel::IPCConnection m_ipc;
    StatusCallback m_callback;
    Logger m_logger;
    Logger m_errorLogger;
    NoticeCallback m_noticeCallback;
};

} // namespace tanvex::testing
