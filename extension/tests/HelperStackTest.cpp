// The helper's own code in this process (listener, provider, openvpn session) with a stand-in
// openvpn that speaks the management protocol, driven by the application side over a real
// socket. Needs no root.

#include "extension/IPCListener.h"
#include "extension/PacketTunnelProvider.h"
#include "extension/TunnelProfileStore.h"

#include "common/core/coroutines/TestDriver.h"
#include "platform/tunnel/IPCConnection.h"
#include "platform/tunnel/VPNManager.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace tanvex::extension {
namespace {

using common::coroutines::processEventsUntil;
namespace tunnel = platform::tunnel;
namespace ipc = platform::tunnel::ipc;

template <class P>
bool eventually(P done)
{
    return processEventsUntil(done, 15000);
}

// Lines written to the provider's log handle.
std::vector<QString>& providerLines()
{
    static std::vector<QString> lines;
    return lines;
}

QtMessageHandler g_previous = nullptr;

void captureProviderLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QLatin1String(context.category) == QLatin1String("com.corvane.pyrelle.OpenVPN")) {
        providerLines().push_back(message);
    }
    if (g_previous) {
        g_previous(type, context, message);
    }
}

struct Recorder final : tunnel::VPNManagerDelegate, tunnel::AppCommunication {
    std::vector<QString> frameworkLogs;
    std::vector<ipc::TunnelError> failures;
    std::vector<QString> lines;
    void VpnManagerLogs(const std::optional<QString>& log) override
    {
        frameworkLogs.push_back(log.value_or(QString()));
    }
    void VpnManagerConnectionFailed(const ipc::TunnelError& e, const QString&) override { failures.push_back(e); }
    void promptUserWithAboutFlow(const QString& text, std::function<void(bool)>) override { lines.push_back(text); }
    [[nodiscard]] bool saw(const QString& needle) const
    {
        return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(needle); });
    }
};

class HelperStackTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString socketPath = dir.filePath(QStringLiteral("helper.sock"));
    TunnelProfileStore store{dir.filePath(QStringLiteral("state"))};
    std::unique_ptr<PacketTunnelProvider> provider;
    std::unique_ptr<IPCListener> listener;
    std::unique_ptr<tunnel::VPNManager> manager;
    std::unique_ptr<tunnel::IPCConnection> connection;
    Recorder rec;
    std::vector<tunnel::VPNStatus> statuses;

    void SetUp() override
    {
        providerLines().clear();
        g_previous = qInstallMessageHandler(captureProviderLog);
        ASSERT_TRUE(store.prepare());
        const QString wrapper = dir.filePath(QStringLiteral("openvpn"));
        QFile w(wrapper);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly));
        w.write(QStringLiteral("#!/bin/sh\nexec '%1' '%2' \"$@\"\n")
                    .arg(QStringLiteral(TANVEX_PYTHON_PATH), QStringLiteral(TANVEX_FAKE_OPENVPN))
                    .toUtf8());
        w.close();
        w.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        start(wrapper);
    }

    void TearDown() override
    {
        connection.reset();
        manager.reset();
        listener.reset();
        provider.reset();
        qInstallMessageHandler(g_previous);
    }

    void start(const QString& program)
    {
        OpenVpnSettings settings;
        settings.program = program;
        settings.runFolder = dir.path();
        provider = std::make_unique<PacketTunnelProvider>(store, settings);
        PeerPolicy policy;
        policy.uids.insert(::getuid());
        listener = std::make_unique<IPCListener>(IPCListener::Settings{socketPath, policy, std::nullopt, std::nullopt},
                                                 *provider, store, nullptr);
        ASSERT_TRUE(listener->startListener());
        manager = std::make_unique<tunnel::VPNManager>(socketPath);
        manager->setDelegate(&rec);
        manager->setOnVPNStatusChange([this](tunnel::VPNStatus s) { statuses.push_back(s); });
        connection = std::make_unique<tunnel::IPCConnection>(socketPath);
        std::optional<bool> registered;
        connection->registerWithExtension(QString(), &rec, [&](bool ok) { registered = ok; });
        ASSERT_TRUE(eventually([&] { return registered.has_value(); }));
        ASSERT_TRUE(*registered);
    }

    std::optional<bool> configure(const QByteArray& user, const QByteArray& password, const QByteArray& profilePassword,
                                  const char* mode = "ok")
    {
        manager->setCredentials(tunnel::VPNCredentials{user, password});
        const QByteArray config =
            "client\ndev tun\nremote 192.0.2.1 1194\nauth-user-pass\n# fake-mode: " + QByteArray(mode) +
            "\n# fake-user: " + user + "\n# fake-password-hex: " + profilePassword.toHex() + "\n";
        std::optional<bool> result;
        manager->configureVPN(config, QStringLiteral("device"), QString(), [&](bool ok) { result = ok; });
        eventually([&] { return result.has_value(); });
        return result;
    }

    std::optional<std::optional<QString>> connect()
    {
        std::optional<std::optional<QString>> error;
        manager->connectVPN([&](std::optional<QString> e) { error = e; });
        // A successful start answers nothing: wait for the tunnel to settle instead.
        eventually([&] {
            return error.has_value() || manager->vpnStatus() == tunnel::VPNStatus::connected ||
                   (!statuses.empty() && statuses.back() == tunnel::VPNStatus::disconnected && statuses.size() > 2);
        });
        return error;
    }

    void disconnect()
    {
        bool done = false;
        manager->disconnectVPN([&] { done = true; });
        ASSERT_TRUE(eventually([&] { return done; }));
    }
};

TEST_F(HelperStackTest, AnswersThePasswordQueryAndFollowsTheTunnel)
{
    const QByteArray tricky = "p\"a s\\s w'ord";
    ASSERT_EQ(configure("alice", tricky, tricky), true);
    EXPECT_EQ(manager->vpnStatus(), tunnel::VPNStatus::disconnected) << "a stored profile makes the status idle";
    EXPECT_FALSE(connect().has_value());
    ASSERT_EQ(manager->vpnStatus(), tunnel::VPNStatus::connected);
    EXPECT_EQ(statuses, (std::vector{tunnel::VPNStatus::invalid, tunnel::VPNStatus::disconnected,
                                     tunnel::VPNStatus::connecting, tunnel::VPNStatus::connected}));
    EXPECT_TRUE(eventually([&] { return rec.saw(QStringLiteral("Initialization Sequence Completed")); }));
    disconnect();
    EXPECT_EQ(statuses.back(), tunnel::VPNStatus::disconnected);
    EXPECT_EQ(statuses[statuses.size() - 2], tunnel::VPNStatus::disconnecting);
    EXPECT_TRUE(rec.failures.empty());
    EXPECT_EQ(providerLines(), (std::vector<QString>{"Tunnel started", "Tunnel stoped: userInitiated"}));
}

TEST_F(HelperStackTest, AWrongPasswordIsAnAuthFailedLineAndAFailure)
{
    ASSERT_EQ(configure("alice", "wrong", "right"), true);
    EXPECT_FALSE(connect().has_value());
    ASSERT_TRUE(eventually([&] { return !rec.failures.empty() && rec.saw(QStringLiteral("AUTH_FAILED")); }));
    EXPECT_EQ(rec.failures[0].code, static_cast<std::int64_t>(ipc::TunnelErrorCode::AuthenticationFailed));
    EXPECT_EQ(manager->vpnStatus(), tunnel::VPNStatus::disconnected);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), tunnel::VPNStatus::connected), 0);
    ASSERT_TRUE(provider->lastDisconnectError().has_value());
    EXPECT_EQ(provider->lastDisconnectError()->underlying->localizedDescription, "auth-failure");
}

TEST_F(HelperStackTest, ATunnelThatEndsByItselfIsAFailureWithItsReason)
{
    ASSERT_EQ(configure("alice", "pw", "pw", "drop"), true);
    connect();
    ASSERT_TRUE(eventually([&] { return !rec.failures.empty(); }));
    EXPECT_EQ(rec.failures[0].code, static_cast<std::int64_t>(ipc::TunnelErrorCode::TunnelFailed));
    EXPECT_TRUE(rec.failures[0].localizedDescription.contains(QLatin1String("ping-exit")));
    ASSERT_TRUE(eventually([&] { return manager->vpnStatus() == tunnel::VPNStatus::disconnected; }));
}

TEST_F(HelperStackTest, OutputOfAnOpenvpnThatDiesEarlyIsKeptAsTheReason)
{
    ASSERT_EQ(configure("alice", "pw", "pw", "exit-early"), true);
    connect();
    ASSERT_TRUE(eventually([&] { return !rec.failures.empty(); }));
    EXPECT_TRUE(rec.failures[0].localizedDescription.contains(QLatin1String("Options error")))
        << rec.failures[0].localizedDescription.toStdString();
}

TEST_F(HelperStackTest, StartRefusals)
{
    auto error = connect();
    ASSERT_TRUE(error && *error);
    EXPECT_TRUE((*error)->contains(QLatin1String("no OpenVPN profile is configured")));

    ASSERT_EQ(configure("alice", "pw", "pw"), true);
    EXPECT_FALSE(connect().has_value());
    error.reset();
    manager->connectVPN([&](std::optional<QString> e) { error = e; });
    ASSERT_TRUE(eventually([&] { return error.has_value(); }));
    ASSERT_TRUE(*error);
    EXPECT_TRUE((*error)->contains(QLatin1String("already running")));
    disconnect();
}

TEST_F(HelperStackTest, CredentialsThatCouldInjectCommandsAreRefused)
{
    EXPECT_EQ(configure("alice", "pw\nsignal SIGTERM", "pw"), false);
    ASSERT_FALSE(rec.frameworkLogs.empty());
    EXPECT_TRUE(rec.frameworkLogs.back().contains(QLatin1String("line break")));
    EXPECT_FALSE(store.hasOpenVpnProfile());
}

TEST_F(HelperStackTest, TheStoredProfileIsReadableByItsOwnerOnly)
{
    ASSERT_EQ(configure("alice", "pw", "pw"), true);
    EXPECT_EQ(QFile::permissions(store.openVpnProfilePath()),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(QFile::permissions(store.folder()) &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    QFile profile(store.openVpnProfilePath());
    ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
    EXPECT_FALSE(profile.readAll().contains("pw\n")) << "credentials are never written";
}

TEST_F(HelperStackTest, AMissingOpenvpnIsAStartError)
{
    connection.reset();
    manager.reset();
    listener.reset();
    provider.reset();
    start(dir.filePath(QStringLiteral("no-such-openvpn")));
    ASSERT_EQ(configure("alice", "pw", "pw"), true);
    auto error = connect();
    ASSERT_TRUE(error && *error);
    EXPECT_TRUE((*error)->contains(QLatin1String("openvpn is not installed")));
}

} // namespace
} // namespace tanvex::extension
