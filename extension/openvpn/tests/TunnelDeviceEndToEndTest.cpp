// openvpn keeps its device while it connects again, on real programs in network namespaces: the
// helper has it connect again after the uplink's address moved, also while it is still making its
// TCP connection after an earlier move, and for a profile that does not ask for persist-tun. The
// tunnel's device is the same one afterwards (its interface index), and a sender's packets to a
// host beyond the uplink never leave outside the tunnel meanwhile: what arrives at the uplink's far
// end other than the tunnel's own packets to its server is counted there. Needs root; skips
// otherwise.

#include "platform/tunnel/IPCConnection.h"
#include "platform/tunnel/VPNManager.h"

#include "tests/support/tunnel_testbed/BedClients.h"
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <unistd.h>

namespace tanvex::extension {
namespace {

using namespace platform::tunnel;
using tanvex::testing::OutsideTraffic;
using tanvex::testing::TunnelTestbed;
using tanvex::testing::waitUntil;

constexpr const char* kUser = "alice";
constexpr const char* kPassword = "s3cret pass";

struct Failures final : VPNManagerDelegate, AppCommunication {
    void VpnManagerLogs(const std::optional<QString>&) override {}
    void VpnManagerConnectionFailed(const TunnelError&, const QString& d) override { told << d; }
    void promptUserWithAboutFlow(const QString&, std::function<void(bool)>) override {}
    QStringList told;
};

class TunnelDeviceEndToEnd : public ::testing::Test {
protected:
    // The server is behind the uplink's gateway and takes the default route (def1); its keepalive
    // is long, so that only the helper has openvpn connect again. `serverLines` are added to its
    // configuration.
    TunnelDeviceEndToEnd(char serverLetter, char clientLetter, int subnet, const QByteArray& serverLines)
        : bed({.serverLetter = serverLetter,
               .clientLetter = clientLetter,
               .subnet = subnet,
               .user = kUser,
               .password = kPassword,
               .helperPath = QStringLiteral(TANVEX_HELPER_PATH),
               .serverLines = "push \"redirect-gateway def1\"\nkeepalive 10 300\n" + serverLines,
               .routed = true}),
          subnet(subnet)
    {
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(bed.start());
        if (IsSkipped()) {
            return;
        }
        ASSERT_NO_FATAL_FAILURE(outside.start(bed.serverNamespace(), {bed.serverAddress()}));
    }

    void TearDown() override
    {
        if (manager) {
            bool down = false;
            manager->disconnectVPN([&] { down = true; });
            waitUntil([&] { return down; });
        }
        testing::stopProcessGroup(sender);
        outside.stop();
        bed.stop();
    }

    // Configures `config` and connects; the tunnel is up and carries packets to the far host.
    void connect(const QByteArray& config)
    {
        manager.emplace(bed.socketPath());
        manager->setDelegate(&failures);
        ipc.emplace(bed.socketPath());
        std::optional<bool> registered;
        ipc->registerWithExtension(QString(), &failures, [&](bool ok) { registered = ok; });
        ASSERT_TRUE(waitUntil([&] { return registered.has_value(); }));
        manager->setCredentials(VPNCredentials{kUser, kPassword});
        std::optional<bool> stored;
        manager->configureVPN(config, QStringLiteral("device"), QString(),
                              [&](const auto& outcome) { stored = outcome.stored(); });
        ASSERT_TRUE(waitUntil([&] { return stored.has_value(); }));
        ASSERT_TRUE(*stored);
        manager->connectVPN([](std::optional<QString>) {});
        ASSERT_TRUE(
            waitUntil([&] { return manager->vpnStatus() == VPNStatus::connected || !failures.told.isEmpty(); }));
        ASSERT_EQ(manager->vpnStatus(), VPNStatus::connected);
        ASSERT_TRUE(pingsFarHost());
        device = tunnelIndex();
        ASSERT_GT(device, 0);
    }

    // A sender in the client's namespace: to the far host, twenty times a second, as the user's
    // own traffic would.
    void startSender()
    {
        ASSERT_NO_FATAL_FAILURE(
            testing::startShellCommand(sender, bed.clientNamespace(),
                                       QStringLiteral("exec ping -n -i 0.05 -W 1 %1").arg(TunnelTestbed::farHost()),
                                       bed.path("sender.log")));
    }

    // The tunnel leaves connected and comes back to it by itself.
    void expectBack()
    {
        ASSERT_TRUE(waitUntil([&] { return manager->vpnStatus() != VPNStatus::connected; }))
            << "the tunnel still counts as up";
        ASSERT_TRUE(waitUntil([&] {
            return manager->vpnStatus() == VPNStatus::connected || manager->vpnStatus() == VPNStatus::disconnected;
        }));
        ASSERT_EQ(manager->vpnStatus(), VPNStatus::connected) << "the tunnel did not come back";
    }

    [[nodiscard]] bool pingsFarHost() const { return testing::pings(bed, TunnelTestbed::farHost()); }

    // The interface index of the client's tun device; 0 when it has none.
    [[nodiscard]] int tunnelIndex() const
    {
        const auto r = bed.runInClient({"ip", "-o", "link", "show", "type", "tun"});
        return r.code == 0 ? r.output.section(u':', 0, 0).trimmed().toInt() : 0;
    }

    // How many of the sender's packets went outside the tunnel since `from`, and the first of them.
    [[nodiscard]] std::string leaked(qsizetype from) const
    {
        const QList<QByteArray> out = outside.since(from, " -> " + TunnelTestbed::farHost().toLatin1() + " ");
        return out.isEmpty()
                   ? std::string()
                   : QByteArray::number(out.size()).toStdString() + ", the first: " + out.first().toStdString();
    }

    TunnelTestbed bed;
    int subnet;
    OutsideTraffic outside;
    QProcess sender;
    std::optional<VPNManager> manager;
    std::optional<IPCConnection> ipc;
    Failures failures;
    int device = 0; // the tunnel's interface index once it was up
};

// Over TCP. The server's port is blocked (its answers go nowhere), and the uplink's address moves
// onto another network: openvpn connects again there and waits for its TCP connection. Then the
// address moves back while that connect is under way. openvpn must not start over as it would for
// a SIGHUP (its device and routes closed); once the server's port is open again the tunnel is up on
// the device it had.
class TunnelDeviceOverTcp : public TunnelDeviceEndToEnd {
protected:
    TunnelDeviceOverTcp() : TunnelDeviceEndToEnd('g', 'i', 229, "proto tcp-server\n") {}

    // The server's TCP answers are dropped (blocked) or go out again.
    void blockServerPort(bool blocked)
    {
        const auto r = testing::run(QStringLiteral("ip"), {"-n", bed.serverNamespace(), "rule", blocked ? "add" : "del",
                                                           "ipproto", "tcp", "sport", "1194", "blackhole"});
        ASSERT_EQ(r.code, 0) << r.output.toStdString();
    }

    // Whether openvpn's TCP connect from `source` is under way (its socket waits for the answer to
    // its SYN).
    [[nodiscard]] bool connectsFrom(const QString& source) const
    {
        const auto r = bed.runInClient({"ss", "-H", "-t", "-n", "state", "syn-sent"});
        return r.output.contains(source + u':');
    }
};

TEST_F(TunnelDeviceOverTcp, ASecondMoveWhileOpenvpnConnectsKeepsTheDeviceAndNothingGoesAroundIt)
{
    ASSERT_NO_FATAL_FAILURE(connect("client\ndev tun\nproto tcp\nremote " + bed.serverAddress().toLatin1() +
                                    " 1194\nnobind\nremote-cert-tls server\nauth-user-pass\npersist-tun\nverb 3\n" +
                                    bed.caBlock()));
    ASSERT_NO_FATAL_FAILURE(startSender());
    const qsizetype from = outside.mark();
    ASSERT_NO_FATAL_FAILURE(blockServerPort(true));
    ASSERT_NO_FATAL_FAILURE(bed.moveClientAddress(1, 2));
    const QString first = QStringLiteral("10.%1.1.2").arg(subnet);
    ASSERT_TRUE(testing::soon([&] { return connectsFrom(first); }))
        << "openvpn did not connect from " << first.toStdString();
    EXPECT_NE(manager->vpnStatus(), VPNStatus::connected);

    ASSERT_NO_FATAL_FAILURE(bed.moveClientAddress(0, 3));
    const QString second = QStringLiteral("10.%1.0.3").arg(subnet);
    ASSERT_TRUE(testing::soon([&] { return connectsFrom(second); }))
        << "openvpn did not connect from " << second.toStdString();
    EXPECT_EQ(tunnelIndex(), device) << "openvpn closed its device while it connected again";
    ASSERT_NO_FATAL_FAILURE(blockServerPort(false));
    ASSERT_TRUE(waitUntil([&] {
        return manager->vpnStatus() == VPNStatus::connected || manager->vpnStatus() == VPNStatus::disconnected;
    }));
    ASSERT_EQ(manager->vpnStatus(), VPNStatus::connected) << "the tunnel did not come back";
    EXPECT_EQ(tunnelIndex(), device) << "the tunnel is up on another device";
    EXPECT_TRUE(pingsFarHost()) << "the tunnel carries nothing once it is back";
    EXPECT_EQ(leaked(from), "") << "packets went around the tunnel while it connected again";
    EXPECT_TRUE(failures.told.isEmpty()) << failures.told.join('\n').toStdString();
}

// Over UDP, a profile that does not ask for persist-tun (the allow-list takes it): the helper's own
// arguments keep the device through the restart that a move brings.
class TunnelDeviceWithoutPersistTun : public TunnelDeviceEndToEnd {
protected:
    TunnelDeviceWithoutPersistTun() : TunnelDeviceEndToEnd('o', 'w', 223, {}) {}
};

TEST_F(TunnelDeviceWithoutPersistTun, AMoveKeepsTheDeviceAndNothingGoesAroundIt)
{
    const QByteArray config = bed.clientConfigBody() + bed.caBlock();
    ASSERT_FALSE(config.contains("persist-tun"));
    ASSERT_NO_FATAL_FAILURE(connect(config));
    ASSERT_NO_FATAL_FAILURE(startSender());
    const qsizetype from = outside.mark();
    ASSERT_NO_FATAL_FAILURE(bed.moveClientAddress(0, 3));
    ASSERT_NO_FATAL_FAILURE(expectBack());
    EXPECT_EQ(tunnelIndex(), device) << "the tunnel is up on another device";
    EXPECT_TRUE(pingsFarHost()) << "the tunnel carries nothing once it is back";
    EXPECT_EQ(leaked(from), "") << "packets went around the tunnel while it connected again";
    EXPECT_TRUE(failures.told.isEmpty()) << failures.told.join('\n').toStdString();
}

} // namespace
} // namespace tanvex::extension
