// A link that goes down under an OpenVPN tunnel on a machine without IPv6: its IPv4 routes go
// without a word of theirs on the kernel's routing socket (nor does an address go, as an IPv6
// link-local one would), so only the link's own change tells. The window says the tunnel is
// connecting again within seconds, not when openvpn's keepalive runs out (here after five
// minutes), and the tunnel is up again once the link is back. Needs root; skips otherwise.

#include "platform/tunnel/IPCConnection.h"
#include "platform/tunnel/VPNManager.h"

#include "tests/support/tunnel_testbed/BedClients.h"
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace tanvex::extension {
namespace {

using namespace platform::tunnel;
using tanvex::testing::TunnelTestbed;
using tanvex::testing::waitUntil;

constexpr const char* kUser = "alice";
constexpr const char* kPassword = "s3cret pass";
constexpr int kSubnet = 179;

struct Silent final : VPNManagerDelegate, AppCommunication {
    void VpnManagerLogs(const std::optional<QString>&) override {}
    void VpnManagerConnectionFailed(const TunnelError&, const QString& d) override { failures << d; }
    void promptUserWithAboutFlow(const QString&, std::function<void(bool)>) override {}
    QStringList failures;
};

class LinkLostWithoutIpv6 : public ::testing::Test {
protected:
    // The server behind the uplink's gateway takes the default route; its keepalive is long, so
    // that only the helper notices the lost link in time. The client's namespace has IPv6 off.
    TunnelTestbed bed{{.serverLetter = 'g',
                       .clientLetter = 'h',
                       .subnet = kSubnet,
                       .user = kUser,
                       .password = kPassword,
                       .helperPath = QStringLiteral(TANVEX_HELPER_PATH),
                       .serverLines = "push \"redirect-gateway def1\"\nkeepalive 10 300\n",
                       .routed = true}};
    std::optional<VPNManager> manager;
    std::optional<IPCConnection> ipc;
    Silent silent;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(bed.start());
        if (IsSkipped()) {
            return;
        }
        for (const char* setting : {"net.ipv6.conf.all.disable_ipv6=1", "net.ipv6.conf.default.disable_ipv6=1"}) {
            const auto r = bed.runInClient({"sysctl", "-w", setting});
            ASSERT_EQ(r.code, 0) << r.output.toStdString();
        }
        ASSERT_EQ(bed.runInClient({"ip", "-6", "address", "show"}).output.trimmed(), QString())
            << "the client's namespace still has IPv6";
        manager.emplace(bed.socketPath());
        manager->setDelegate(&silent);
        ipc.emplace(bed.socketPath());
        std::optional<bool> registered;
        ipc->registerWithExtension(QString(), &silent, [&](bool ok) { registered = ok; });
        ASSERT_TRUE(waitUntil([&] { return registered.has_value(); }));
        manager->setCredentials(VPNCredentials{kUser, kPassword});
        std::optional<bool> stored;
        manager->configureVPN(bed.clientConfigBody("persist-tun\n") + bed.caBlock(), QStringLiteral("device"),
                              QString(), [&](const auto& outcome) { stored = outcome.stored(); });
        ASSERT_TRUE(waitUntil([&] { return stored.has_value(); }));
        ASSERT_TRUE(*stored);
    }

    void TearDown() override
    {
        if (manager) {
            bool down = false;
            manager->disconnectVPN([&] { down = true; });
            waitUntil([&] { return down; });
        }
        manager.reset();
        ipc.reset();
        bed.stop();
    }

    [[nodiscard]] std::optional<VPNStatus> status() const { return manager->vpnStatus(); }
    [[nodiscard]] bool pingsFarHost() const { return testing::pings(bed, TunnelTestbed::farHost()); }
};

TEST_F(LinkLostWithoutIpv6, ALinkLostSaysConnectingWithinSecondsAndTheTunnelIsBackWithIt)
{
    manager->connectVPN([](std::optional<QString>) {});
    ASSERT_TRUE(waitUntil([&] { return status() == VPNStatus::connected || !silent.failures.isEmpty(); }));
    ASSERT_EQ(status(), VPNStatus::connected) << silent.failures.join('\n').toStdString();
    ASSERT_TRUE(pingsFarHost());

    const QString link = QStringLiteral("tvxhv%1").arg(::getpid());
    ASSERT_EQ(bed.runInClient({"ip", "link", "set", link, "down"}).code, 0);
    EXPECT_TRUE(waitUntil([&] { return status() == VPNStatus::reasserting; }, 10000))
        << "a tunnel whose link went down still counts as up";

    ASSERT_EQ(bed.runInClient({"ip", "link", "set", link, "up"}).code, 0);
    ASSERT_EQ(bed.runInClient({"ip", "route", "replace", "default", "via", QStringLiteral("10.%1.0.1").arg(kSubnet)})
                  .code,
              0);
    ASSERT_TRUE(waitUntil([&] { return status() == VPNStatus::connected || status() == VPNStatus::disconnected; }));
    EXPECT_EQ(status(), VPNStatus::connected) << "the tunnel did not come back";
    EXPECT_TRUE(pingsFarHost());
    EXPECT_TRUE(silent.failures.isEmpty()) << silent.failures.join('\n').toStdString();
}

} // namespace
} // namespace tanvex::extension
