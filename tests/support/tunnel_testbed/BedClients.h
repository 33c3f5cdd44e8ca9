#pragma once

// The application's side of a tunnel bed, and what the beds' tests look at: an OpenVPN client as the
// program is one (its VPN manager and its registration with the helper), a sender that keeps
// sending as the user's own traffic would, a ping, and the helper's routes and rules.

#include "platform/tunnel/IPCConnection.h"
#include "platform/tunnel/VPNManager.h"
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tanvex::testing {

using platform::tunnel::AppCommunication;
using platform::tunnel::IPCConnection;
using platform::tunnel::TunnelError;
using platform::tunnel::VPNCredentials;
using platform::tunnel::VPNManager;
using platform::tunnel::VPNManagerDelegate;
using platform::tunnel::VPNStatus;

struct Silent final : VPNManagerDelegate, AppCommunication {
    void VpnManagerLogs(const std::optional<QString>&) override {}
    void VpnManagerConnectionFailed(const TunnelError&, const QString& d) override { failures << d; }
    void VpnManagerNotice(platform::tunnel::TunnelNotice notice) override { notices.push_back(notice); }
    void promptUserWithAboutFlow(const QString&, std::function<void(bool)>) override {}
    QStringList failures;
    std::vector<platform::tunnel::TunnelNotice> notices;
};

// A program of the test run in a namespace of the bed, its output read as it comes: it says
// "ready" once it listens or watches.
class Watcher {
public:
    void start(const QString& ns, const QStringList& command)
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&m_process, &QProcess::readyRead, [this] { m_output += m_process.readAll(); });
        m_process.start(QStringLiteral("ip"), QStringList{"netns", "exec", ns} + command);
        ASSERT_TRUE(
            waitUntil([&] { return m_output.contains("ready\n") || m_process.state() == QProcess::NotRunning; }));
        ASSERT_TRUE(m_output.contains("ready\n")) << m_output.toStdString();
    }
    ~Watcher() { stopProcess(m_process); }
    // Every line since `from`.
    [[nodiscard]] QByteArray since(qsizetype from) const { return m_output.mid(from); }
    [[nodiscard]] qsizetype size() const { return m_output.size(); }
    // Waits (bounded) until the output since `from` holds `text`.
    bool waitFor(qsizetype from, const QByteArray& text)
    {
        return waitUntil([&] { return m_output.mid(from).contains(text); });
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

// Whether one of a few pings from the namespace `ns` to `host` is answered.
inline bool pingsFrom(const QString& ns, const QString& host)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (run(QStringLiteral("ip"), {"netns", "exec", ns, "ping", "-c", "1", "-W", "1", host}).code == 0) {
            return true;
        }
    }
    return false;
}

// Whether one of a few pings from the client's namespace to `host` is answered.
inline bool pings(const TunnelTestbed& bed, const QString& host)
{
    return pingsFrom(bed.clientNamespace(), host);
}

// A program that sends to `host` twenty times a second for as long as it runs, from the namespace
// `ns`, as the user's own traffic would; its output at the end of `log`.
class Sender {
public:
    void start(const QString& ns, const QString& host, const QString& log)
    {
        ASSERT_NO_FATAL_FAILURE(
            startShellCommand(m_shell, ns, QStringLiteral("exec ping -n -i 0.05 -W 1 %1").arg(host), log));
    }
    ~Sender() { stopProcessGroup(m_shell); }

private:
    QProcess m_shell;
};

// The application's side of an OpenVPN bed's tunnel: configures a profile, connects, and
// disconnects at its end.
class OpenVpnClient {
public:
    // Registered with the helper, the profile `config` configured; gtest assertions.
    void configure(const TunnelTestbed& bed, const char* user, const char* password, const QByteArray& config)
    {
        manager.emplace(bed.socketPath());
        manager->setDelegate(&silent);
        manager->setOnVPNStatusChange([this](VPNStatus s) { statuses.push_back(s); });
        ipc.emplace(bed.socketPath());
        std::optional<bool> registered;
        ipc->registerWithExtension(QString(), &silent, [&](bool ok) { registered = ok; });
        ASSERT_TRUE(waitUntil([&] { return registered.has_value(); }));
        manager->setCredentials(VPNCredentials{user, password});
        std::optional<bool> stored;
        manager->configureVPN(config, QStringLiteral("device"), QString(),
                              [&](const auto& outcome) { stored = outcome.stored(); });
        ASSERT_TRUE(waitUntil([&] { return stored.has_value(); }));
        ASSERT_TRUE(*stored);
    }
    void connect()
    {
        manager->connectVPN([](std::optional<QString>) {});
        ASSERT_TRUE(
            waitUntil([&] { return manager->vpnStatus() == VPNStatus::connected || !silent.failures.isEmpty(); }));
        ASSERT_EQ(manager->vpnStatus(), VPNStatus::connected);
    }
    // Disconnects (when it is connected at all); true once the tunnel is down.
    bool disconnect()
    {
        if (!manager) {
            return true;
        }
        bool down = false;
        manager->disconnectVPN([&] { down = true; });
        const bool ended = waitUntil([&] { return down; });
        manager.reset();
        ipc.reset();
        return ended;
    }
    [[nodiscard]] std::optional<VPNStatus> status() const { return manager->vpnStatus(); }

    std::optional<VPNManager> manager;
    std::optional<IPCConnection> ipc;
    Silent silent;
    std::vector<VPNStatus> statuses;
};

// The routes (both families, any table), rules and packet filter the helper added for a kind of
// tunnel (its protocol mark: "166" OpenVPN, "167" IKEv2), one per line.
inline QString helperRoutes(const QString& ns, const char* mark)
{
    QString out;
    const QString filter = QStringLiteral("tanvex_hold_") + QLatin1String(mark);
    if (run(QStringLiteral("ip"), {"netns", "exec", ns, "nft", "list", "table", "inet", filter}).code == 0) {
        out += QStringLiteral("filter ") + filter + u'\n';
    }
    for (const char* family : {"-4", "-6"}) {
        out += run(QStringLiteral("ip"), {"-n", ns, family, "route", "show", "table", "all", "proto", mark})
                   .output;
        for (const QString& line : run(QStringLiteral("ip"), {"-n", ns, family, "rule", "show"})
                                       .output.split(u'\n', Qt::SkipEmptyParts)) {
            if (line.contains(QStringLiteral(" proto %1").arg(QLatin1String(mark)))) {
                out += line + u'\n';
            }
        }
    }
    return out.trimmed();
}

} // namespace tanvex::testing
