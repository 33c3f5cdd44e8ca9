// What an OpenVPN tunnel's network settings do to the routing tables as openvpn comes up, starts
// over and ends, on tables of the test's (FakeRoutes) and a resolver file in a folder of the
// test's: the hold from the first up to the end, what could not be set told once for each tunnel,
// and at the end a host route to the server that openvpn left taken out, one from before kept.

#include "extension/openvpn/OpenVpnNetworkSettings.h"

#include "extension/network/tests/FakeRoutes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace tanvex::extension {
namespace {

constexpr int kUplink = 2;
constexpr int kTun = 1; // the test's "tun" device is the loopback, which every machine has
const QString kServer = QStringLiteral("198.51.100.7");

RouteEntry withProtocol(RouteEntry r, unsigned char protocol)
{
    r.protocol = protocol;
    return r;
}

NetworkSnapshot uplink()
{
    NetworkSnapshot n;
    n.routes = {route("10.77.0.0", 24, kUplink), route("0.0.0.0", 0, kUplink, "10.77.0.1"),
                route("2001:db8:1::", 64, kUplink), route("::", 0, kUplink, "fe80::1")};
    n.addresses = {{QHostAddress(QStringLiteral("10.77.0.2")), 24, kUplink},
                   {QHostAddress(QStringLiteral("2001:db8:1::2")), 64, kUplink}};
    return n;
}

// openvpn's routes of a tunnel that takes the default route (def1), and its host route to its
// server (protocol boot, as openvpn's are).
const std::vector<RouteEntry> kTunnelRoutes{route("0.0.0.0", 1, kTun, "10.8.0.1"),
                                            route("128.0.0.0", 1, kTun, "10.8.0.1"), route("10.8.0.0", 24, kTun),
                                            withProtocol(route("198.51.100.7", 32, kUplink, "10.77.0.1"), 3)};

class OpenVpnNetworkSettingsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::shared_ptr<FakeRoutes> table = std::make_shared<FakeRoutes>();
    std::unique_ptr<OpenVpnNetworkSettings> settings;
    std::vector<NetworkShortfall> told;
    OpenVpnTunnelUp tunnel{QStringLiteral("lo"), {}, QHostAddress(kServer)};

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        table->network = uplink();
        settings = std::make_unique<OpenVpnNetworkSettings>(dir.filePath(QStringLiteral("state")), nullptr,
                                                            FakeRoutes::settingsFor(table),
                                                            dir.filePath(QStringLiteral("resolv.conf")));
        settings->setShortfallHandler([this](NetworkShortfall s) { told.push_back(s); });
    }

    // openvpn starts and brings its tunnel up with its routes.
    void connect(const std::vector<RouteEntry>& routes = kTunnelRoutes)
    {
        settings->starting();
        table->network.routes.insert(table->network.routes.end(), routes.begin(), routes.end());
        settings->up(tunnel);
    }
    // openvpn ends (it was killed: its routes stay) and the tunnel is down.
    void disconnect()
    {
        settings->down();
        std::erase_if(table->network.routes, [](const RouteEntry& r) { return r.ifindex == kTun; });
    }
};

// The hold is in place from the first up, whatever openvpn does to its routes meanwhile (its device
// closed and opened again), and gone at the end with nothing of the helper's left.
TEST_F(OpenVpnNetworkSettingsTest, ATunnelThatTakesTheDefaultRouteHoldsTheTrafficUntilItsEnd)
{
    connect();
    EXPECT_EQ(table->where(QStringLiteral("203.0.113.5")), "dev 1 via 10.8.0.1 (table 16603)");
    EXPECT_EQ(table->where(QStringLiteral("2001:db8::1")), "unreachable") << "no IPv6 beside it";
    EXPECT_EQ(table->where(kServer, RoutedPacket{.mark = kOpenVpnSocketMark}), "dev 2 via 10.77.0.1 (table 16601)");
    EXPECT_EQ(table->where(kServer), "dev 1 via 10.8.0.1 (table 16603)") << "only openvpn's own packets go outside";
    // openvpn starts over without its device: its routes go; they come back with the device.
    std::erase_if(table->network.routes, [](const RouteEntry& r) { return r.ifindex == kTun; });
    std::erase_if(table->network.helperRoutes, [](const RouteEntry& r) { return r.ifindex == kTun; });
    EXPECT_EQ(table->where(QStringLiteral("203.0.113.5")), "unreachable");
    connect({kTunnelRoutes[0], kTunnelRoutes[1], kTunnelRoutes[2]});
    EXPECT_EQ(table->where(QStringLiteral("203.0.113.5")), "dev 1 via 10.8.0.1 (table 16603)");
    disconnect();
    EXPECT_TRUE(table->nothingOf(kOpenVpnRouteMark));
    EXPECT_EQ(table->where(QStringLiteral("203.0.113.5")), "dev 2 via 10.77.0.1");
    EXPECT_TRUE(told.empty());
}

// A tunnel that leaves the default route to the network holds nothing.
TEST_F(OpenVpnNetworkSettingsTest, ATunnelThatLeavesTheDefaultRouteHoldsNothing)
{
    connect({route("10.8.0.0", 24, kTun), route("172.31.0.0", 16, kTun, "10.8.0.1")});
    EXPECT_TRUE(table->nothingOf(kOpenVpnRouteMark));
    EXPECT_EQ(table->where(QStringLiteral("203.0.113.5")), "dev 2 via 10.77.0.1");
}

// What could not be set is told once for a tunnel, also when openvpn comes up again in it, and
// again for the next tunnel.
TEST_F(OpenVpnNetworkSettingsTest, WhatCouldNotBeSetIsToldOnceForEachTunnel)
{
    // Neither the IPv6 block nor the resolver file (in a folder that is not there) can be written.
    settings = std::make_unique<OpenVpnNetworkSettings>(dir.filePath(QStringLiteral("state")), nullptr,
                                                        FakeRoutes::settingsFor(table),
                                                        dir.filePath(QStringLiteral("none/resolv.conf")));
    settings->setShortfallHandler([this](NetworkShortfall s) { told.push_back(s); });
    tunnel.nameServers.servers = {QHostAddress(QStringLiteral("10.8.0.1"))};
    table->refuse = true;
    const std::vector<NetworkShortfall> once{NetworkShortfall::NameServersNotSet, NetworkShortfall::Ipv6NotBlocked};
    connect();
    EXPECT_EQ(told, once);
    settings->up(tunnel); // openvpn's own restart
    EXPECT_EQ(told, once);
    disconnect();
    told.clear();
    connect();
    EXPECT_EQ(told, once) << "the next tunnel's";
}

// At the end a host route to the server that openvpn made and left (it was killed) goes; one that
// was there before openvpn started (an administrator's, the network's) stays, as it was.
TEST_F(OpenVpnNetworkSettingsTest, AHostRouteToTheServerFromBeforeTheTunnelIsKept)
{
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before ? "there before" : "openvpn's");
        table->network = uplink();
        if (before) {
            table->network.routes.push_back(withProtocol(route("198.51.100.7", 32, kUplink, "10.77.0.254"), 4));
        }
        connect();
        disconnect();
        std::vector<unsigned char> hostRoutes;
        for (const RouteEntry& r : table->network.routes) {
            if (r.prefixLength == 32) {
                hostRoutes.push_back(r.protocol);
            }
        }
        EXPECT_EQ(hostRoutes, before ? std::vector<unsigned char>{4} : std::vector<unsigned char>{});
    }
}

TEST(TunnelUp, TakesTheDeviceTheServerAndOnlyWellFormedNameServersAndDomains)
{
    const QList<std::pair<QString, QString>> environment{
        {"dev", "tun3"},
        {"trusted_ip", "198.51.100.7"},
        {"foreign_option_10", "dhcp-option DOMAIN-SEARCH late.example"},
        {"foreign_option_2", "dhcp-option DNS 10.8.0.1"},
        {"foreign_option_1", "dhcp-option DOMAIN corp.example."},
        {"foreign_option_3", "dhcp-option DNS6 fd00::53"},
        {"foreign_option_4", "dhcp-option DNS 10.8.0.1"},
        {"foreign_option_5", "dhcp-option DNS 10.8.0.2 10.8.0.3"},
        {"foreign_option_6", "dhcp-option DNS fe80::1%tun3"},
        {"foreign_option_7", "dhcp-option DNS 0.0.0.0"},
        {"foreign_option_8", "dhcp-option DOMAIN bad..example"},
        {"foreign_option_9", "dhcp-option DNS6 10.8.0.9"},
        {"foreign_option_11", "dhcp-option DOMAIN -x.example"},
        {"foreign_option_12", "dhcp-option WINS 10.8.0.4"},
        {"foreign_option_13", "dhcp-option ADAPTER_DOMAIN_SUFFIX CORP.example"},
        {"foreign_option_x", "dhcp-option DNS 10.8.0.5"},
        {"route_vpn_gateway", "10.8.0.1"},
    };
    const OpenVpnTunnelUp up = tunnelUpFrom(environment);
    EXPECT_EQ(up.device, "tun3");
    EXPECT_EQ(up.server, QHostAddress(QStringLiteral("198.51.100.7")));
    EXPECT_EQ(up.nameServers.servers, (QList<QHostAddress>{QHostAddress(QStringLiteral("10.8.0.1")),
                                                           QHostAddress(QStringLiteral("fd00::53"))}));
    EXPECT_EQ(up.nameServers.domains, (QStringList{"corp.example", "late.example"}));
    EXPECT_EQ(tunnelUpFrom({{"trusted_ip6", "2001:db8::7"}}).server, QHostAddress(QStringLiteral("2001:db8::7")));
}

} // namespace
} // namespace tanvex::extension
