// The path to a tunnel's server as the main table gives it, and when the watcher says the tunnel
// must start again: tables of routes and addresses, and the watcher on the virtual clock with a
// network and clocks of the test's.

#include "extension/network/UplinkWatcher.h"
#include "extension/network/tests/FakeRoutes.h"

#include "common/core/coroutines/Clock.h"

#include <gtest/gtest.h>

namespace tanvex::extension {
namespace {

constexpr int kUplink = 2;
constexpr int kOther = 3;
constexpr int kTun = 5;

const QHostAddress kServer(QStringLiteral("10.78.0.1"));
const QHostAddress kGateway(QStringLiteral("10.77.0.1"));
const QHostAddress kTunnelAddress(QStringLiteral("10.79.0.2"));

AddressEntry address(const char* a, int prefix, int ifindex)
{
    return {QHostAddress(QLatin1String(a)), prefix, ifindex};
}

// The uplink 10.77.0.<host>/24 with its default route, the tunnel up on tun (redirecting the
// default route with two /1 routes), and openvpn's route to its server through the gateway.
NetworkSnapshot tunnelUp(const char* host = "10.77.0.2", bool serverRoute = true, bool defaultRoute = true)
{
    NetworkSnapshot n;
    n.routes = {route("10.77.0.0", 24, kUplink), route("0.0.0.0", 1, kTun, "10.79.0.1"),
                route("128.0.0.0", 1, kTun, "10.79.0.1"), route("10.79.0.0", 24, kTun)};
    if (defaultRoute) {
        n.routes.push_back(route("0.0.0.0", 0, kUplink, "10.77.0.1"));
    }
    if (serverRoute) {
        n.routes.push_back(route("10.78.0.1", 32, kUplink, "10.77.0.1"));
    }
    n.addresses = {address("127.0.0.1", 8, 1), address(host, 24, kUplink), address("10.79.0.2", 24, kTun)};
    n.tunnelInterfaces = {kTun};
    return n;
}

UplinkPath viaGateway(const char* source)
{
    return {kUplink, kGateway, QHostAddress(QLatin1String(source))};
}

struct StateCase {
    const char* name;
    NetworkSnapshot network;
    std::optional<QHostAddress> tunnelAddress;
    QHostAddress server;
    std::optional<UplinkPath> outside;
    bool intoTunnel;
};

NetworkSnapshot withoutTunnelKinds(NetworkSnapshot n)
{
    n.tunnelInterfaces.clear();
    return n;
}

NetworkSnapshot withRoute(NetworkSnapshot n, RouteEntry r)
{
    n.routes.push_back(r);
    return n;
}

NetworkSnapshot unreachable()
{
    RouteEntry nowhere = route("10.78.0.0", 16, 0);
    nowhere.leadsSomewhere = false;
    return withRoute(tunnelUp("10.77.0.2", false), nowhere);
}

NetworkSnapshot preferredSource()
{
    RouteEntry r = route("10.78.0.1", 32, kUplink, "10.77.0.1");
    r.preferredSource = QHostAddress(QStringLiteral("10.77.0.9"));
    NetworkSnapshot n = tunnelUp("10.77.0.2", false);
    n.routes.push_back(r);
    return n;
}

NetworkSnapshot twoUplinks()
{
    NetworkSnapshot n = tunnelUp("10.77.0.2", false);
    n.routes.push_back(route("0.0.0.0", 0, kOther, "192.168.1.1", 600));
    n.routes.back().metric = 600;
    n.routes[4].metric = 100; // the first uplink's default route
    n.addresses.push_back(address("192.168.1.20", 24, kOther));
    return n;
}

NetworkSnapshot ipv6()
{
    NetworkSnapshot n;
    n.routes = {route("2001:db8:1::", 64, kUplink), route("::", 0, kUplink, "fe80::1"), route("::", 1, kTun),
                route("8000::", 1, kTun)};
    n.addresses = {address("fe80::2", 64, kUplink), address("2001:db8:1::2", 64, kUplink),
                   address("fd00::2", 64, kTun)};
    n.tunnelInterfaces = {kTun};
    return n;
}

class UplinkState : public ::testing::TestWithParam<StateCase> {};

TEST_P(UplinkState, OfTheServer)
{
    const StateCase& c = GetParam();
    const auto state = uplinkStateTo(c.server, c.tunnelAddress, c.network);
    EXPECT_EQ(state.outside, c.outside);
    EXPECT_EQ(state.intoTunnel, c.intoTunnel);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, UplinkState,
    ::testing::Values(
        StateCase{"TunnelUp", tunnelUp(), kTunnelAddress, kServer, viaGateway("10.77.0.2"), false},
        // The address moved: openvpn's route to its server went with the old one.
        StateCase{"MovedWithoutItsDefaultRouteYet", tunnelUp("10.77.0.3", false, false), kTunnelAddress, kServer,
                  std::nullopt, true},
        StateCase{"MovedWithItsDefaultRouteBack", tunnelUp("10.77.0.3", false), kTunnelAddress, kServer,
                  viaGateway("10.77.0.3"), true},
        // The tunnel known only by the address it was given, or only by its kind.
        StateCase{"TunnelByItsAddress", withoutTunnelKinds(tunnelUp("10.77.0.3", false)), kTunnelAddress, kServer,
                  viaGateway("10.77.0.3"), true},
        StateCase{"TunnelByItsKind", tunnelUp("10.77.0.3", false), std::nullopt, kServer, viaGateway("10.77.0.3"),
                  true},
        StateCase{"ServerOnTheLink", tunnelUp(), kTunnelAddress, QHostAddress(QStringLiteral("10.77.0.50")),
                  UplinkPath{kUplink, QHostAddress(), QHostAddress(QStringLiteral("10.77.0.2"))}, false},
        StateCase{"AnUnreachableRouteLeadsNowhere", unreachable(), kTunnelAddress, kServer, std::nullopt, false},
        StateCase{"ThePreferredSource", preferredSource(), kTunnelAddress, kServer, viaGateway("10.77.0.9"), false},
        StateCase{"TheLowerMetric", twoUplinks(), kTunnelAddress, kServer, viaGateway("10.77.0.2"), true},
        StateCase{"NoAddressOnTheUplink",
                  [] {
                      NetworkSnapshot n = tunnelUp();
                      n.addresses.erase(n.addresses.begin() + 1);
                      return n;
                  }(),
                  kTunnelAddress, kServer, std::nullopt, false},
        // The uplink's link without its carrier (the far end down): its routes are still listed,
        // marked linkdown, but nothing leaves that way.
        StateCase{"ALinkWithoutCarrier",
                  [] {
                      NetworkSnapshot n = tunnelUp();
                      n.links = {{kUplink, QStringLiteral("eth0"), false, false, false}};
                      return n;
                  }(),
                  kTunnelAddress, kServer, std::nullopt, false},
        StateCase{"ARouteMarkedLinkdown",
                  [] {
                      NetworkSnapshot n = tunnelUp();
                      for (RouteEntry& r : n.routes) {
                          r.linkDown = r.ifindex == kUplink;
                      }
                      return n;
                  }(),
                  kTunnelAddress, kServer, std::nullopt, false},
        StateCase{"AnIpv6Server", ipv6(), std::nullopt, QHostAddress(QStringLiteral("2001:db8:9::1")),
                  UplinkPath{kUplink, QHostAddress(QStringLiteral("fe80::1")),
                             QHostAddress(QStringLiteral("2001:db8:1::2"))},
                  true}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

// The watcher with a network and a suspended time of the test's, on the virtual clock.
class UplinkWatcherTest : public ::testing::Test {
protected:
    common::coroutines::ScopedVirtualClock clock;
    NetworkSnapshot network = tunnelUp();
    qint64 suspended = 0;
    int pathChanges = 0;
    int losses = 0;
    int wakes = 0;
    std::unique_ptr<UplinkWatcher> watcher;

    void SetUp() override
    {
        UplinkWatcher::Settings settings;
        settings.listen = false;
        settings.suspended = [this] { return suspended; };
        settings.network = [this] { return std::optional(network); };
        watcher =
            std::make_unique<UplinkWatcher>(settings, UplinkWatcher::Callbacks{.pathChanged = [this] { ++pathChanges; },
                                                                               .pathLost = [this] { ++losses; },
                                                                               .woke = [this] { ++wakes; }});
        watcher->follow(kServer, kTunnelAddress);
    }
};

// The address moves: nothing is said while nothing can leave (no default route yet), once when
// packets can leave again (and go into the tunnel), and not again for the same path; a tunnel up
// again takes its path anew.
TEST_F(UplinkWatcherTest, AMovedAddressIsToldOnceThereIsAWayOutAgain)
{
    EXPECT_FALSE(watcher->lookAgain()) << "as it was";
    network = tunnelUp("10.77.0.3", false, false);
    EXPECT_FALSE(watcher->lookAgain()) << "nothing leaves yet";
    network = tunnelUp("10.77.0.3", false);
    EXPECT_TRUE(watcher->lookAgain());
    EXPECT_EQ(pathChanges, 1);
    EXPECT_FALSE(watcher->lookAgain()) << "told once";
    // openvpn started over: its route to the server is there again, through the new address.
    network = tunnelUp("10.77.0.3");
    EXPECT_FALSE(watcher->lookAgain());
    watcher->follow(kServer, kTunnelAddress);
    network = tunnelUp("10.77.0.3", false);
    EXPECT_TRUE(watcher->lookAgain()) << "the route to the server went again";
    EXPECT_EQ(pathChanges, 2);
}

// An uplink that went away and came back as it was leaves the tunnel alone.
TEST_F(UplinkWatcherTest, AnUplinkBackAsItWasIsNoChange)
{
    network = tunnelUp("10.77.0.2", true, false);
    EXPECT_FALSE(watcher->lookAgain());
    network = NetworkSnapshot{};
    EXPECT_FALSE(watcher->lookAgain());
    network = tunnelUp();
    EXPECT_FALSE(watcher->lookAgain());
    EXPECT_EQ(pathChanges, 0);
}

// No way out to the server is left (the uplink went down): once it has been so for a settle time
// (the watcher looks again by itself, as no change may come meanwhile), the path is lost, told
// once; the way back counts as a change, even as it was, and the tunnel connects again on it. A
// moment without a way out says nothing.
TEST_F(UplinkWatcherTest, AnUplinkGoneForASettleTimeIsLostAndItsReturnIsAChange)
{
    network = NetworkSnapshot{};
    EXPECT_FALSE(watcher->lookAgain());
    network = tunnelUp();
    clock->advanceBy(1000);
    EXPECT_EQ(losses, 0) << "a moment without a way out";
    EXPECT_EQ(pathChanges, 0);

    network = NetworkSnapshot{};
    EXPECT_FALSE(watcher->lookAgain());
    clock->advanceBy(999);
    EXPECT_EQ(losses, 0);
    clock->advanceBy(1);
    EXPECT_EQ(losses, 1);
    EXPECT_FALSE(watcher->lookAgain());
    clock->advanceBy(5000);
    EXPECT_EQ(losses, 1) << "told once";
    network = tunnelUp();
    EXPECT_TRUE(watcher->lookAgain()) << "back as it was, after it was lost";
    EXPECT_EQ(pathChanges, 1);
    EXPECT_FALSE(watcher->lookAgain());
}

// Another uplink takes over (a laptop moving from its cable to its wireless).
TEST_F(UplinkWatcherTest, AnotherUplinkIsAChange)
{
    network = twoUplinks();
    network.routes.erase(network.routes.begin() + 4); // the first uplink's default route is gone
    EXPECT_TRUE(watcher->lookAgain());
    EXPECT_EQ(pathChanges, 1);
}

// A jump of the boot-time clock ahead of the monotonic one is a wake, seen at the next look at
// the clocks; time going by is not.
TEST_F(UplinkWatcherTest, AJumpBetweenTheClocksIsAWake)
{
    clock->advanceBy(60'000);
    EXPECT_EQ(wakes, 0);
    suspended += 999;
    clock->advanceBy(2000);
    EXPECT_EQ(wakes, 0) << "less than a second asleep";
    suspended += 180'000;
    clock->advanceBy(1999);
    EXPECT_EQ(wakes, 0) << "not looked at yet";
    clock->advanceBy(1);
    EXPECT_EQ(wakes, 1);
    clock->advanceBy(60'000);
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(pathChanges, 0);
}

} // namespace
} // namespace tanvex::extension
