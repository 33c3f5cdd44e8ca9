// The helper's routes beside a tunnel, on a routing table of the test's: the IPv6 block and the hold
// stay in place whatever else changes the table, the server's route follows the network's path to
// it, what could not be put in place is told, and a clear takes out every route of the mark.

#include "extension/network/RouteGuard.h"

#include "extension/network/tests/FakeRoutes.h"

#include <gtest/gtest.h>

namespace tanvex::extension {
namespace {

constexpr int kUplink = 2;
constexpr int kOtherUplink = 3;
constexpr unsigned char kMark = kIkev2RouteMark;

RouteEntry route(const char* network, int prefix, int ifindex, const char* gateway = nullptr)
{
    RouteEntry r;
    r.destination = QHostAddress(QLatin1String(network));
    r.prefixLength = prefix;
    r.ifindex = ifindex;
    if (gateway) {
        r.gateway = QHostAddress(QLatin1String(gateway));
    }
    return r;
}

// A laptop on a dual-stack network: IPv4 and IPv6 default routes through the uplink's gateways.
NetworkSnapshot dualStack(int uplink = kUplink, const char* gateway6 = "fe80::1")
{
    NetworkSnapshot n;
    n.routes = {route("10.77.0.0", 24, uplink), route("0.0.0.0", 0, uplink, "10.77.0.1"),
                route("2001:db8:1::", 64, uplink), route("::", 0, uplink, gateway6)};
    n.addresses = {{QHostAddress(QStringLiteral("10.77.0.2")), 24, uplink},
                   {QHostAddress(QStringLiteral("2001:db8:1::2")), 64, uplink}};
    return n;
}

// The routes of the mark, "destination/prefix" (unreachable) or "destination/prefix via gateway".
std::vector<std::string> ownRoutes(const FakeRoutes& table)
{
    std::vector<std::string> out;
    for (const RouteEntry& r : table.network.routes) {
        if (r.protocol == kMark) {
            QString line = QStringLiteral("%1/%2").arg(r.destination.toString()).arg(r.prefixLength);
            if (r.leadsSomewhere) {
                line += QStringLiteral(" dev %1 via %2").arg(r.ifindex).arg(r.gateway.toString());
            }
            out.push_back(line.toStdString());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

class RouteGuardTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeRoutes> table = std::make_shared<FakeRoutes>();
    std::vector<NetworkShortfall> told;
    std::unique_ptr<RouteGuard> guard;

    void SetUp() override
    {
        table->network = dualStack();
        guard = std::make_unique<RouteGuard>(kMark, QStringLiteral("IKEv2"), FakeRoutes::settingsFor(table));
        guard->setShortfallHandler([this](NetworkShortfall s) { told.push_back(s); });
    }
};

// Blocked once, and blocked still when something takes a route of the block out, or when IPv6
// arrives later (a router's advertisement, DHCPv6): the block does not depend on the uplink's IPv6.
TEST_F(RouteGuardTest, TheIpv6BlockStaysInPlaceWhateverChangesTheTable)
{
    table->network.routes.erase(table->network.routes.begin() + 2, table->network.routes.end()); // no IPv6 yet
    guard->setServer(QHostAddress(QStringLiteral("198.51.100.7")));
    guard->setIpv6Blocked(true);
    const std::vector<std::string> block{"8000::/1", "::/1"};
    EXPECT_EQ(ownRoutes(*table), block) << "blocked without IPv6 on the uplink";
    table->network = dualStack(); // IPv6 arrives
    guard->lookAgain();
    EXPECT_EQ(ownRoutes(*table), block);
    std::erase_if(table->network.routes, [](const RouteEntry& r) { return r.prefixLength == 1; });
    guard->lookAgain();
    EXPECT_EQ(ownRoutes(*table), block) << "a route of the block that something took out is back";
    guard->setIpv6Blocked(false);
    EXPECT_EQ(ownRoutes(*table), std::vector<std::string>{});
    EXPECT_TRUE(told.empty());
}

// An IPv6 server stays reachable beside the block, on the path the network gives to it: when the
// uplink's gateway changes, or another uplink takes over, its route follows; while the network has
// no way there, the route stays as it was.
TEST_F(RouteGuardTest, TheServersRouteFollowsTheNetworksPathToIt)
{
    guard->setServer(QHostAddress(QStringLiteral("2001:db8:9::1")));
    guard->setIpv6Blocked(true);
    EXPECT_EQ(ownRoutes(*table), (std::vector<std::string>{"2001:db8:9::1/128 dev 2 via fe80::1", "8000::/1", "::/1"}));
    table->network = dualStack(kUplink, "fe80::2");
    guard->lookAgain();
    EXPECT_EQ(ownRoutes(*table), (std::vector<std::string>{"2001:db8:9::1/128 dev 2 via fe80::2", "8000::/1", "::/1"}));
    table->network = dualStack(kOtherUplink, "fe80::3");
    guard->lookAgain();
    EXPECT_EQ(ownRoutes(*table), (std::vector<std::string>{"2001:db8:9::1/128 dev 3 via fe80::3", "8000::/1", "::/1"}));
    std::erase_if(table->network.routes, [](const RouteEntry& r) { return r.protocol != kMark; }); // uplink gone
    guard->lookAgain();
    EXPECT_EQ(ownRoutes(*table), (std::vector<std::string>{"2001:db8:9::1/128 dev 3 via fe80::3", "8000::/1", "::/1"}));
}

// While the tunnel connects again both families are held, the server (here over IPv4) excepted;
// once it is up again only what its own routes call for stays.
TEST_F(RouteGuardTest, TheHoldTakesTheWholeInternetButTheServerUntilItIsLifted)
{
    guard->setServer(QHostAddress(QStringLiteral("198.51.100.7")));
    guard->setIpv6Blocked(true);
    guard->setHeld(true);
    EXPECT_EQ(ownRoutes(*table), (std::vector<std::string>{"0.0.0.0/1", "128.0.0.0/1",
                                                           "198.51.100.7/32 dev 2 via 10.77.0.1", "8000::/1", "::/1"}));
    guard->setHeld(false);
    EXPECT_EQ(ownRoutes(*table), (std::vector<std::string>{"8000::/1", "::/1"}));
    guard->setIpv6Blocked(false);
    guard->setHeld(true);
    EXPECT_EQ(ownRoutes(*table), (std::vector<std::string>{"0.0.0.0/1", "128.0.0.0/1",
                                                           "198.51.100.7/32 dev 2 via 10.77.0.1", "8000::/1", "::/1"}))
        << "IPv6 too, the tunnel's IPv6 or not";
    guard->setHeld(false);
    guard->setIpv6Blocked(true);
    guard->keepServerRoute(); // the tunnel's own route to it went with an earlier path
    EXPECT_EQ(ownRoutes(*table), (std::vector<std::string>{"198.51.100.7/32 dev 2 via 10.77.0.1", "8000::/1", "::/1"}));
}

// A block that cannot be put in place is told once each time it is asked for, not at every look.
TEST_F(RouteGuardTest, ABlockThatCannotBePutInPlaceIsToldOnceEachTimeItIsAskedFor)
{
    table->refuse = true;
    guard->setIpv6Blocked(true);
    guard->lookAgain();
    guard->lookAgain();
    EXPECT_EQ(told, std::vector<NetworkShortfall>{NetworkShortfall::Ipv6NotBlocked});
    guard->setIpv6Blocked(false);
    guard->setIpv6Blocked(true);
    EXPECT_EQ(told.size(), 2U);
    table->refuse = false;
    guard->lookAgain();
    EXPECT_EQ(ownRoutes(*table), (std::vector<std::string>{"8000::/1", "::/1"})) << "in place once it can be";

    // A machine without IPv6 routes has no IPv6 to go around the tunnel: nothing is told.
    guard->setIpv6Blocked(false);
    told.clear();
    std::erase_if(table->network.routes,
                  [](const RouteEntry& r) { return r.destination.protocol() == QAbstractSocket::IPv6Protocol; });
    table->refuse = true;
    guard->setIpv6Blocked(true);
    EXPECT_TRUE(told.empty());
}

// No hold before the server is known: it would take the tunnel's own packets to its server.
TEST_F(RouteGuardTest, TheHoldWaitsForTheServer)
{
    guard->setHeld(true);
    EXPECT_EQ(ownRoutes(*table), std::vector<std::string>{});
    guard->setServer(QHostAddress(QStringLiteral("198.51.100.7")));
    EXPECT_EQ(ownRoutes(*table), (std::vector<std::string>{"0.0.0.0/1", "128.0.0.0/1",
                                                           "198.51.100.7/32 dev 2 via 10.77.0.1", "8000::/1", "::/1"}));
}

// A clear takes out every route of the mark, also those an earlier run left, and nothing else.
TEST_F(RouteGuardTest, AClearTakesOutEveryRouteOfTheMarkAndNothingElse)
{
    RouteEntry left = route("::", 1, 0);
    left.protocol = kMark;
    left.leadsSomewhere = false;
    RouteEntry others = route("0.0.0.0", 1, 0);
    others.protocol = kOpenVpnRouteMark;
    others.leadsSomewhere = false;
    table->network.routes.push_back(left);
    table->network.routes.push_back(others);
    guard->setServer(QHostAddress(QStringLiteral("198.51.100.7")));
    guard->setHeld(true);
    guard->clear();
    EXPECT_EQ(ownRoutes(*table), std::vector<std::string>{});
    EXPECT_EQ(table->network.routes.size(), dualStack().routes.size() + 1) << "another mark's route stays";
    EXPECT_FALSE(guard->held());
}

} // namespace
} // namespace tanvex::extension
