// The helper's rules and tables beside a tunnel, on routing tables of the test's, judged by what
// the kernel would do with a packet (FakeRoutes::where): while the hold is in place nothing goes
// around the tunnel whatever routes the main table holds or gets, the server and the local network
// stay reachable outside it, what something took out is put back, the server's route follows the
// network's path to it, what could not be put in place is told, and a clear takes out every route
// and rule of the mark.

#include "extension/network/RouteGuard.h"

#include "extension/network/tests/FakeRoutes.h"
#include "common/core/coroutines/Clock.h"

#include <gtest/gtest.h>

namespace tanvex::extension {
namespace {

constexpr int kUplink = 2;
constexpr int kOtherUplink = 3;
constexpr int kTun = 5;
constexpr unsigned char kMark = kIkev2RouteMark;
const QString kServer = QStringLiteral("198.51.100.7");
const QString kInternet = QStringLiteral("203.0.113.5");
const QString kInternet6 = QStringLiteral("2001:db8:beef::1");

RouteEntry marked(RouteEntry r, unsigned char protocol)
{
    r.protocol = protocol;
    return r;
}

// A laptop on a dual-stack network: IPv4 and IPv6 default routes through the uplink's gateways,
// its on-link prefixes (a private IPv4 one, a public IPv6 one and IPv6's link-local one).
NetworkSnapshot dualStack(int uplink = kUplink, const char* gateway6 = "fe80::1")
{
    NetworkSnapshot n;
    n.routes = {route("10.77.0.0", 24, uplink), route("0.0.0.0", 0, uplink, "10.77.0.1"),
                route("2001:db8:1::", 64, uplink, nullptr, 256), route("fe80::", 64, uplink, nullptr, 256),
                route("::", 0, uplink, gateway6, 1024)};
    n.addresses = {{QHostAddress(QStringLiteral("127.0.0.1")), 8, 1},
                   {QHostAddress(QStringLiteral("10.77.0.2")), 24, uplink},
                   {QHostAddress(QStringLiteral("2001:db8:1::2")), 64, uplink},
                   {QHostAddress(QStringLiteral("fe80::2")), 64, uplink}};
    return n;
}

// Routes as a network hands them out: a DHCP server's classless static routes, a router
// advertisement's route information, the halves of each family's address space (another
// program's), all through the uplink's gateways.
const std::vector<RouteEntry> kHandedOut{route("203.0.113.0", 24, kUplink, "10.77.0.1"),
                                         route("203.0.0.0", 8, kUplink, "10.77.0.1"),
                                         route("0.0.0.0", 1, kUplink, "10.77.0.1"),
                                         route("128.0.0.0", 1, kUplink, "10.77.0.1"),
                                         route("2001:db8:beef::", 64, kUplink, "fe80::1", 1024),
                                         route("::", 1, kUplink, "fe80::1", 1024),
                                         route("8000::", 1, kUplink, "fe80::1", 1024)};

class RouteGuardTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeRoutes> table = std::make_shared<FakeRoutes>();
    std::vector<NetworkShortfall> told;
    std::unique_ptr<RouteGuard> guard;

    void SetUp() override
    {
        table->network = dualStack();
        useGuard(kMark, QStringLiteral("IKEv2"));
    }

    void useGuard(unsigned char mark, const QString& owner)
    {
        guard.reset();
        guard = std::make_unique<RouteGuard>(mark, owner, FakeRoutes::settingsFor(table));
        guard->setShortfallHandler([this](NetworkShortfall s) { told.push_back(s); });
    }

    void handOut() { table->network.routes.insert(table->network.routes.end(), kHandedOut.begin(), kHandedOut.end()); }

    [[nodiscard]] std::string where(const QString& to, unsigned char ipProtocol = 0, quint16 port = 0) const
    {
        return table->where(to, ipProtocol, port);
    }
    // Where openvpn's own packets (its socket's mark) go.
    [[nodiscard]] std::string ownWhere(const QString& to) const
    {
        return table->where(to, RoutedPacket{.mark = kOpenVpnSocketMark});
    }
};

// Blocked once, and blocked still when routes arrive that the network hands out, when IPv6 arrives
// later (a router's advertisement, DHCPv6), or when something takes a rule of the block out: the
// block does not depend on the uplink's IPv6 nor on the main table. IPv4 is left alone.
TEST_F(RouteGuardTest, TheIpv6BlockStaysInPlaceWhateverChangesTheTable)
{
    std::erase_if(table->network.routes, [](const RouteEntry& r) {
        return r.destination.protocol() == QAbstractSocket::IPv6Protocol && !r.destination.isLinkLocal();
    }); // no IPv6 yet
    guard->setServer(QHostAddress(kServer));
    guard->setIpv6Blocked(true);
    EXPECT_EQ(where(kInternet6), "unreachable") << "blocked without IPv6 on the uplink";
    table->network = dualStack(); // IPv6 arrives
    handOut();
    guard->lookAgain();
    EXPECT_EQ(where(kInternet6), "unreachable");
    EXPECT_EQ(where(QStringLiteral("2001:db8:1::9")), "dev 2 (table 16702)") << "the LAN's global prefix is local too";
    EXPECT_EQ(where(QStringLiteral("fe80::9")), "dev 2 (table 16702)") << "the link's own addresses stay reachable";
    EXPECT_EQ(where(kInternet), "dev 2 via 10.77.0.1") << "IPv4 is left alone";
    const auto unreachable6 =
        std::find_if(table->network.rules.begin(), table->network.rules.end(),
                     [](const RuleEntry& r) { return r.family == AF_INET6 && r.unreachable && r.ipProtocol == 0; });
    ASSERT_NE(unreachable6, table->network.rules.end());
    table->network.rules.erase(unreachable6);
    EXPECT_EQ(where(kInternet6), "dev 2 via fe80::1");
    guard->lookAgain();
    EXPECT_EQ(where(kInternet6), "unreachable") << "a rule of the block that something took out is back";
    guard->setIpv6Blocked(false);
    EXPECT_TRUE(table->nothingOf(kMark));
    EXPECT_EQ(where(kInternet6), "dev 2 via fe80::1");
    EXPECT_TRUE(told.empty());
}

// An IPv6 server stays reachable beside the block, on the path the network gives to it: when the
// uplink's gateway changes (the route in place is written over), or another uplink takes over, its
// route follows; while the network has no way there, the route stays as it was.
TEST_F(RouteGuardTest, TheServersRouteFollowsTheNetworksPathToIt)
{
    const QString server = QStringLiteral("2001:db8:9::1");
    guard->setServer(QHostAddress(server));
    guard->setIpv6Blocked(true);
    EXPECT_EQ(where(server), "dev 2 via fe80::1 (table 16701)");
    // The network's own routes change; the guard's stay as they are until it looks.
    for (RouteEntry& r : table->network.routes) {
        if (r.gateway == QHostAddress(QStringLiteral("fe80::1"))) {
            r.gateway = QHostAddress(QStringLiteral("fe80::2"));
        }
    }
    guard->lookAgain();
    EXPECT_EQ(where(server), "dev 2 via fe80::2 (table 16701)") << "the route in place follows a new gateway";
    const auto routesOf = [&] {
        return std::count_if(table->network.helperRoutes.begin(), table->network.helperRoutes.end(),
                             [](const RouteEntry& r) { return r.table == 16701; });
    };
    EXPECT_EQ(routesOf(), 1);
    std::erase_if(table->network.routes, [](const RouteEntry& r) { return r.ifindex == kUplink; });
    const NetworkSnapshot other = dualStack(kOtherUplink, "fe80::3");
    table->network.routes.insert(table->network.routes.end(), other.routes.begin(), other.routes.end());
    table->network.addresses = other.addresses;
    guard->lookAgain();
    EXPECT_EQ(where(server), "dev 3 via fe80::3 (table 16701)");
    EXPECT_EQ(routesOf(), 1);
    std::erase_if(table->network.routes, [](const RouteEntry& r) { return r.ifindex == kOtherUplink; }); // gone
    guard->lookAgain();
    EXPECT_EQ(where(server), "dev 3 via fe80::3 (table 16701)") << "no way there: the route stays";
}

// The server's path is the network's own: not the tunnel's host route to the server, which may
// have been made on an earlier path, not a route of the helper's (an earlier run's), not a route
// through a tunnel.
TEST_F(RouteGuardTest, TheServersPathLeavesOutHostRoutesToItAndTheHelpersRoutes)
{
    NetworkSnapshot n = dualStack();
    n.tunnelInterfaces = {kTun};
    n.routes.push_back(route("198.51.100.7", 32, kUplink, "10.77.0.254"));
    n.routes.push_back(marked(route("128.0.0.0", 1, kUplink, "10.77.0.99"), kOpenVpnRouteMark));
    n.routes.push_back(marked(route("198.51.100.0", 24, kUplink, "10.77.0.98"), kIkev2RouteMark));
    n.routes.push_back(route("198.51.100.0", 25, kTun, "10.8.0.1"));
    const std::optional<UplinkPath> path = networkPathTo(QHostAddress(kServer), n);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->ifindex, kUplink);
    EXPECT_EQ(path->gateway, QHostAddress(QStringLiteral("10.77.0.1")));
    EXPECT_EQ(path->source, QHostAddress(QStringLiteral("10.77.0.2")));

    // A tunnel that took the default route's place (openvpn's redirect-gateway without def1): its
    // host route to the server is the only way there.
    std::erase_if(n.routes, [](const RouteEntry& r) {
        return r.prefixLength == 0 && r.destination.protocol() == QAbstractSocket::IPv4Protocol;
    });
    n.routes.push_back(route("0.0.0.0", 0, kTun, "10.8.0.1"));
    const std::optional<UplinkPath> only = networkPathTo(QHostAddress(kServer), n);
    ASSERT_TRUE(only.has_value());
    EXPECT_EQ(only->gateway, QHostAddress(QStringLiteral("10.77.0.254")));
}

// While the hold is in place the whole internet of both families goes nowhere, whatever the main
// table holds: routes the network hands out, before the hold or later, included. The server is
// reached on the network's path, the local network (the uplink's on-link prefixes, whatever their
// range) stays reachable, and no name lookup leaves outside the tunnel, also not to a name server
// on the LAN.
TEST_F(RouteGuardTest, NoRouteOfTheMainTableTakesTrafficAroundTheHold)
{
    handOut();
    table->network.routes.push_back(route("10.50.0.0", 16, kUplink, "10.77.0.1")); // a private range, via a gateway
    table->network.routes.push_back(route("198.18.0.0", 24, kUplink)); // a lease that makes a public range local
    table->network.addresses.push_back({QHostAddress(QStringLiteral("198.18.0.2")), 24, kUplink});
    guard->setServer(QHostAddress(kServer));
    guard->setHeld(true);
    for (const QString& to : {kInternet, QStringLiteral("203.9.9.9"), QStringLiteral("8.8.8.8"),
                              QStringLiteral("10.50.0.1"), kInternet6, QStringLiteral("2001:db8::1")}) {
        EXPECT_EQ(where(to), "unreachable") << to.toStdString();
    }
    EXPECT_EQ(where(kServer), "dev 2 via 10.77.0.1 (table 16701)");
    EXPECT_EQ(where(QStringLiteral("10.77.0.9")), "dev 2 (table 16702)") << "the LAN host";
    EXPECT_EQ(where(QStringLiteral("10.77.0.1")), "dev 2 (table 16702)") << "the router";
    EXPECT_EQ(where(QStringLiteral("198.18.0.9")), "dev 2 (table 16702)") << "a LAN on a public subnet";
    EXPECT_EQ(where(QStringLiteral("2001:db8:1::9")), "dev 2 (table 16702)") << "the LAN's global IPv6 prefix";
    EXPECT_EQ(where(QStringLiteral("fe80::1")), "dev 2 (table 16702)");
    for (const unsigned char protocol : {IPPROTO_UDP, IPPROTO_TCP}) {
        EXPECT_EQ(where(QStringLiteral("10.77.0.1"), protocol, 53), "unreachable") << "a lookup on the LAN";
        EXPECT_EQ(where(QStringLiteral("fe80::1"), protocol, 53), "unreachable");
    }
    EXPECT_EQ(where(QStringLiteral("10.77.0.1"), IPPROTO_UDP, 123), "dev 2 (table 16702)");

    // Routes handed out later change nothing either.
    table->network.routes.push_back(route("203.0.113.5", 32, kUplink, "10.77.0.1"));
    guard->lookAgain();
    EXPECT_EQ(where(kInternet), "unreachable");
    EXPECT_TRUE(told.empty());
}

// IKEv2: charon's table (220) carries the tunnel while it is up, the local network excepted; while
// charon connects again (its routes gone with the SA) nothing goes anywhere but the server and the
// local network; lookups go into the tunnel or nowhere.
TEST_F(RouteGuardTest, AnIkev2TunnelTakesTheInternetButTheLocalNetworkAndTheHoldTheRest)
{
    handOut();
    table->addCharonsRule();
    const std::vector<RouteEntry> charons{[] {
        RouteEntry r = route("0.0.0.0", 0, 9);
        r.table = 220;
        return r;
    }()};
    table->network.otherRoutes = charons;
    guard->setServer(QHostAddress(kServer));
    guard->setHeld(true);
    EXPECT_EQ(where(kInternet), "dev 9 (table 220)");
    EXPECT_EQ(where(QStringLiteral("10.77.0.1"), IPPROTO_UDP, 53), "dev 9 (table 220)") << "a lookup on the LAN";
    EXPECT_EQ(where(QStringLiteral("10.77.0.9")), "dev 2 (table 16702)") << "the LAN host, outside the tunnel";
    EXPECT_EQ(where(kServer), "dev 2 via 10.77.0.1 (table 16701)");
    EXPECT_EQ(where(kInternet6), "unreachable") << "the tunnel carries no IPv6";
    table->network.otherRoutes.clear(); // charon connects again
    EXPECT_EQ(where(kInternet), "unreachable");
    EXPECT_EQ(where(QStringLiteral("10.77.0.1"), IPPROTO_UDP, 53), "unreachable");
    EXPECT_EQ(where(QStringLiteral("10.77.0.9")), "dev 2 (table 16702)");
    EXPECT_EQ(where(kServer), "dev 2 via 10.77.0.1 (table 16701)");
}

// OpenVPN: the tunnel's routes in the main table (the default route's halves, the tunnel's subnet,
// a route pushed later) are the hold's copy of them, kept in step; routes the network hands out and
// a route around the tunnel of the server's own (`route ... net_gateway`) take nothing outside it.
// When openvpn closes its device, its routes go, and nothing goes anywhere but the server and the
// local network until openvpn is up again on a new device.
TEST_F(RouteGuardTest, AnOpenVpnTunnelsRoutesAreTheHoldsAlsoAcrossANewDevice)
{
    useGuard(kOpenVpnRouteMark, QStringLiteral("OpenVPN"));
    const auto tunnelRoutes = [](int tun) {
        RouteEntry subnet = route("10.8.0.0", 24, tun);
        subnet.preferredSource = QHostAddress(QStringLiteral("10.8.0.2"));
        return std::vector<RouteEntry>{route("0.0.0.0", 1, tun, "10.8.0.1"), route("128.0.0.0", 1, tun, "10.8.0.1"),
                                       subnet};
    };
    const auto up = [&](int tun) {
        table->network.tunnelInterfaces = {tun};
        table->network.addresses.push_back({QHostAddress(QStringLiteral("10.8.0.2")), 24, tun});
        for (const RouteEntry& r : tunnelRoutes(tun)) {
            table->network.routes.push_back(r);
        }
    };
    const auto down = [&](int tun) { // the kernel takes a device's routes with it
        const auto on = [tun](const RouteEntry& r) { return r.ifindex == tun; };
        std::erase_if(table->network.routes, on);
        std::erase_if(table->network.helperRoutes, on);
        std::erase_if(table->network.addresses, [tun](const AddressEntry& a) { return a.ifindex == tun; });
        table->network.tunnelInterfaces.clear();
    };
    up(kTun);
    table->network.routes.push_back(route("198.51.100.7", 32, kUplink, "10.77.0.1")); // openvpn's to its server
    table->network.routes.push_back(route("198.18.0.0", 16, kUplink, "10.77.0.1")); // pushed net_gateway
    handOut();
    guard->setServer(QHostAddress(kServer), kTun);
    guard->setHeld(true);
    guard->setIpv6Blocked(true);
    EXPECT_EQ(where(kInternet), "dev 5 via 10.8.0.1 (table 16603)");
    EXPECT_EQ(where(QStringLiteral("198.18.0.1")), "dev 5 via 10.8.0.1 (table 16603)");
    EXPECT_EQ(where(QStringLiteral("10.8.0.1")), "dev 5 (table 16603)");
    EXPECT_EQ(where(QStringLiteral("10.77.0.1"), IPPROTO_UDP, 53), "dev 5 via 10.8.0.1 (table 16603)");
    EXPECT_EQ(where(QStringLiteral("10.77.0.9")), "dev 2 (table 16602)");
    EXPECT_EQ(ownWhere(kServer), "dev 2 via 10.77.0.1 (table 16601)");
    EXPECT_EQ(where(kServer), "dev 5 via 10.8.0.1 (table 16603)") << "only openvpn's own packets go outside";
    EXPECT_EQ(where(kInternet6), "unreachable");

    table->network.routes.push_back(route("172.31.0.0", 16, kTun, "10.8.0.1")); // pushed later
    guard->lookAgain();
    EXPECT_EQ(where(QStringLiteral("172.31.0.9")), "dev 5 via 10.8.0.1 (table 16603)");

    down(kTun);
    guard->lookAgain();
    for (const QString& to : {kInternet, QStringLiteral("198.18.0.1"), QStringLiteral("172.31.0.9")}) {
        EXPECT_EQ(where(to), "unreachable") << to.toStdString();
    }
    EXPECT_EQ(where(QStringLiteral("10.77.0.1"), IPPROTO_UDP, 53), "unreachable");
    EXPECT_EQ(ownWhere(kServer), "dev 2 via 10.77.0.1 (table 16601)");
    EXPECT_EQ(where(kServer), "unreachable");
    EXPECT_EQ(where(QStringLiteral("10.77.0.9")), "dev 2 (table 16602)");

    up(kTun + 1);
    guard->lookAgain();
    EXPECT_EQ(where(kInternet), "unreachable") << "another device's routes are not the tunnel's until it is up";
    guard->setServer(QHostAddress(kServer), kTun + 1);
    EXPECT_EQ(where(kInternet), "dev 6 via 10.8.0.1 (table 16603)");
    EXPECT_EQ(where(QStringLiteral("10.8.0.9")), "dev 6 (table 16603)");
    guard->clear();
    EXPECT_TRUE(table->nothingOf(kOpenVpnRouteMark));
    EXPECT_TRUE(told.empty());
}

// The server's route lives in a table of the helper's own: a host route to the server that an
// administrator or the network put in the main table is never replaced, and is there as it was
// after the tunnel.
TEST_F(RouteGuardTest, AHostRouteToTheServerOfSomeoneElsesIsLeftAsItIs)
{
    RouteEntry theirs = route("198.51.100.7", 32, kUplink, "10.77.0.254");
    theirs.protocol = 4; // static
    table->network.routes.push_back(theirs);
    const std::vector<RouteEntry> before = table->network.routes;
    guard->setServer(QHostAddress(kServer));
    guard->setHeld(true);
    guard->keepServerRoute();
    EXPECT_EQ(where(kServer), "dev 2 via 10.77.0.1 (table 16701)");
    ASSERT_EQ(table->network.routes.size(), before.size()) << "the main table is not written";
    guard->clear();
    ASSERT_EQ(table->network.routes.size(), before.size());
    EXPECT_EQ(where(kServer), "dev 2 via 10.77.0.254");
}

// The server charon reports for the connection can change (another of the server's addresses): the
// hold lets the new one through at once, and the old one no more.
TEST_F(RouteGuardTest, AnotherServerTakesTheServersPlace)
{
    guard->setServer(QHostAddress(kServer));
    guard->setHeld(true);
    guard->setServer(QHostAddress(QStringLiteral("198.51.100.8")));
    EXPECT_EQ(where(QStringLiteral("198.51.100.8")), "dev 2 via 10.77.0.1 (table 16701)");
    EXPECT_EQ(where(kServer), "unreachable");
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
    EXPECT_EQ(where(kInternet6), "unreachable") << "in place once it can be";
    EXPECT_EQ(told.size(), 2U);

    // A machine without IPv6 routes has no IPv6 to go around the tunnel: nothing is told.
    guard->setIpv6Blocked(false);
    told.clear();
    std::erase_if(table->network.routes,
                  [](const RouteEntry& r) { return r.destination.protocol() == QAbstractSocket::IPv6Protocol; });
    table->refuse = true;
    guard->setIpv6Blocked(true);
    EXPECT_TRUE(told.empty());
}

// A kernel that lists no rules (no policy routing) cannot be held: IPv6 is told as not blocked.
TEST_F(RouteGuardTest, AKernelWithoutRulesIsToldAsIpv6NotBlocked)
{
    table->network.rulesRead = false;
    guard->setIpv6Blocked(true);
    EXPECT_EQ(told, std::vector<NetworkShortfall>{NetworkShortfall::Ipv6NotBlocked});
    EXPECT_TRUE(table->network.rules.empty());
}

// No hold before the server is known: it would take the tunnel's own packets to its server.
TEST_F(RouteGuardTest, TheHoldWaitsForTheServer)
{
    guard->setHeld(true);
    EXPECT_TRUE(table->nothingOf(kMark));
    EXPECT_EQ(where(kInternet), "dev 2 via 10.77.0.1");
    guard->setServer(QHostAddress(kServer));
    EXPECT_EQ(where(kInternet), "unreachable");
    EXPECT_EQ(where(kInternet6), "unreachable");
    EXPECT_EQ(where(kServer), "dev 2 via 10.77.0.1 (table 16701)");
}

// The hold lifted leaves only what is still wanted; a look that finds everything in place writes
// nothing.
TEST_F(RouteGuardTest, TheHoldLiftedLeavesOnlyWhatIsStillWanted)
{
    guard->setServer(QHostAddress(kServer));
    guard->setIpv6Blocked(true);
    guard->setHeld(true);
    const int writes = table->writes;
    guard->lookAgain();
    EXPECT_EQ(table->writes, writes) << "everything was in place";
    guard->setHeld(false);
    EXPECT_EQ(where(kInternet), "dev 2 via 10.77.0.1");
    EXPECT_EQ(where(kInternet6), "unreachable");
    guard->setIpv6Blocked(false);
    EXPECT_TRUE(table->nothingOf(kMark));
    guard->keepServerRoute(); // the tunnel's own route to it went with an earlier path
    EXPECT_EQ(where(kServer), "dev 2 via 10.77.0.1 (table 16701)");
    EXPECT_EQ(where(kInternet), "dev 2 via 10.77.0.1");
}

// A clear takes out every route and rule of the mark, also those an earlier run left, in any table,
// and nothing else.
TEST_F(RouteGuardTest, AClearTakesOutEveryRouteAndRuleOfTheMarkAndNothingElse)
{
    RouteEntry left = marked(route("::", 1, 0), kMark);
    left.leadsSomewhere = false;
    RouteEntry leftInTable = marked(route("10.77.0.0", 24, kUplink), kMark);
    leftInTable.table = 16799;
    RouteEntry others = marked(route("0.0.0.0", 1, 0), kOpenVpnRouteMark);
    others.leadsSomewhere = false;
    table->network.routes.push_back(left);
    table->network.routes.push_back(others);
    table->network.helperRoutes.push_back(leftInTable);
    RuleEntry leftRule;
    leftRule.family = AF_INET;
    leftRule.priority = 100;
    leftRule.unreachable = true;
    leftRule.protocol = kMark;
    RuleEntry othersRule = leftRule;
    othersRule.protocol = kOpenVpnRouteMark;
    table->network.rules = {leftRule, othersRule};
    guard->setServer(QHostAddress(kServer));
    guard->setHeld(true);
    guard->clear();
    EXPECT_TRUE(table->nothingOf(kMark));
    EXPECT_EQ(table->network.routes.size(), dualStack().routes.size() + 1) << "another mark's route stays";
    EXPECT_EQ(table->network.rules, std::vector<RuleEntry>{othersRule});
    EXPECT_FALSE(guard->held());
}


// The machine's links as the routing socket lists them: the loopback, the uplink and a tun device.
std::vector<LinkEntry> links()
{
    return {{1, QStringLiteral("lo"), true, false, true},
            {kUplink, QStringLiteral("eth0"), false, false, true},
            {kTun, QStringLiteral("tun0"), false, true, true}};
}

// The network configures a gateway the kernel checks by a lookup that leaves by the route's own
// interface: while held, the main table answers it, so that a move in one go (an address on a
// public subnet and its default route) is taken; a DHCP client's renewal to its server takes the
// network's routes; a packet that names no interface still meets the hold, and the filter lets
// out only the local network, DHCP and the tunnel's own.
TEST_F(RouteGuardTest, WhatTheNetworkConfiguresIsNotRefusedButNothingElseGoesAround)
{
    table->network.links = links();
    guard->setServer(QHostAddress(kServer));
    guard->setHeld(true);
    // The laptop moves to a public subnet: the kernel's route for the new address is there, the
    // default route through its gateway is being checked.
    table->network.routes.push_back(route("198.18.7.0", 24, kUplink));
    table->network.addresses.push_back({QHostAddress(QStringLiteral("198.18.7.2")), 24, kUplink});
    RoutedPacket check;
    check.outputInterface = QStringLiteral("eth0");
    EXPECT_EQ(table->where(QStringLiteral("198.18.7.1"), check), "dev 2") << "the gateway on the link";
    EXPECT_EQ(where(kInternet), "unreachable") << "a packet that names no interface";

    RoutedPacket renewal;
    renewal.ipProtocol = IPPROTO_UDP;
    renewal.sourcePort = 68;
    renewal.port = 67;
    EXPECT_EQ(table->where(QStringLiteral("203.0.113.67"), renewal), "dev 2 via 10.77.0.1")
        << "a renewal to a server off the link";

    ASSERT_EQ(table->filters.count(kMark), 1U);
    EXPECT_FALSE(table->filterLets(kMark, kInternet, kUplink)) << "a socket bound to the uplink";
    EXPECT_TRUE(table->filterLets(kMark, QStringLiteral("10.77.0.9"), kUplink)) << "the LAN";
    EXPECT_FALSE(table->filterLets(kMark, QStringLiteral("10.77.0.1"), kUplink, {IPPROTO_UDP, 53}))
        << "a lookup on the LAN";
    EXPECT_TRUE(table->filterLets(kMark, QStringLiteral("203.0.113.67"), kUplink, renewal));
    EXPECT_TRUE(table->filterLets(kMark, kInternet, 1)) << "the loopback";
    guard->clear();
    EXPECT_TRUE(table->filters.empty()) << "the filter goes with the hold";
}

// The local network is the uplink's on-link prefixes whatever their range, at most a /16 (IPv4)
// or /64 (IPv6) around the machine's own address; what the tunnel routes within it more narrowly
// goes to the tunnel.
TEST_F(RouteGuardTest, TheLocalNetworkIsBoundedAndTheTunnelKeepsItsRoutesWithinIt)
{
    useGuard(kOpenVpnRouteMark, QStringLiteral("OpenVPN"));
    table->network.links = links();
    table->network.tunnelInterfaces = {kTun};
    table->network.routes = {route("10.0.0.0", 8, kUplink), route("0.0.0.0", 0, kUplink, "10.0.0.1"),
                             route("0.0.0.0", 1, kTun, "10.8.0.1"), route("128.0.0.0", 1, kTun, "10.8.0.1"),
                             route("10.0.5.0", 24, kTun, "10.8.0.1"), route("10.99.0.0", 16, kTun, "10.8.0.1")};
    table->network.addresses = {{QHostAddress(QStringLiteral("10.0.0.2")), 8, kUplink}};
    guard->setServer(QHostAddress(kServer), kTun);
    guard->setHeld(true);
    const struct {
        const char* to;
        const char* where;
    } cases[] = {
        {"10.0.200.9", "dev 2 (table 16602)"}, // the LAN around the machine's address
        {"10.0.5.9", "dev 5 via 10.8.0.1 (table 16603)"}, // the tunnel's /24 within it
        {"10.99.1.1", "dev 5 via 10.8.0.1 (table 16603)"}, // the tunnel's /16 beyond it
        {"10.250.0.9", "dev 5 via 10.8.0.1 (table 16603)"}, // the rest of the lease
    };
    for (const auto& c : cases) {
        EXPECT_EQ(where(QLatin1String(c.to)), c.where) << c.to;
    }
    const FilterPlan& filter = table->filters.at(kOpenVpnRouteMark);
    EXPECT_TRUE(table->filterLets(kOpenVpnRouteMark, QStringLiteral("10.0.200.9"), kUplink));
    EXPECT_FALSE(table->filterLets(kOpenVpnRouteMark, QStringLiteral("10.0.5.9"), kUplink));
    EXPECT_FALSE(table->filterLets(kOpenVpnRouteMark, QStringLiteral("10.250.0.9"), kUplink));
    EXPECT_TRUE(table->filterLets(kOpenVpnRouteMark, kInternet, kTun)) << "the tunnel's own device";
    EXPECT_TRUE(table->filterLets(kOpenVpnRouteMark, kServer, kUplink, RoutedPacket{.mark = kOpenVpnSocketMark}))
        << "openvpn's own packets";
    EXPECT_EQ(filter.socketMark, kOpenVpnSocketMark);
}

// A tunnel that gives no name server: lookups to the network's own name servers on the LAN are
// reached outside the tunnel (only those, only port 53), and the user is told once; a name server
// beyond the LAN is reached through the tunnel, and nothing is told for it.
TEST_F(RouteGuardTest, TheNetworksOwnNameServersOnTheLanAreReachedWhereTheTunnelGivesNone)
{
    table->network.links = links();
    guard->setServer(QHostAddress(kServer));
    guard->setNetworkResolvers({QHostAddress(QStringLiteral("8.8.8.8"))});
    guard->setHeld(true);
    EXPECT_TRUE(told.empty());
    guard->setNetworkResolvers({QHostAddress(QStringLiteral("10.77.0.1")), QHostAddress(QStringLiteral("fe80::1%eth0"))});
    for (const unsigned char protocol : {IPPROTO_UDP, IPPROTO_TCP}) {
        EXPECT_EQ(where(QStringLiteral("10.77.0.1"), protocol, 53), "dev 2 (table 16704)");
        EXPECT_EQ(where(QStringLiteral("fe80::1"), protocol, 53), "dev 2 (table 16704)");
        EXPECT_EQ(where(QStringLiteral("10.77.0.9"), protocol, 53), "unreachable") << "another host on the LAN";
    }
    EXPECT_TRUE(table->filterLets(kMark, QStringLiteral("10.77.0.1"), kUplink, {IPPROTO_UDP, 53}));
    EXPECT_FALSE(table->filterLets(kMark, QStringLiteral("10.77.0.9"), kUplink, {IPPROTO_UDP, 53}));
    guard->lookAgain();
    EXPECT_EQ(told, std::vector<NetworkShortfall>{NetworkShortfall::NameServersNotGiven});
}

// Another program's rule that comes before the hold's end and leads somewhere (wg-quick's, added
// without a priority, lands just ahead of the hold's first) is logged and told once; one that leads
// nowhere, or comes after, is not. The hold's tables are its alone: where another program has
// routes in them, the hold takes tables further on.
TEST_F(RouteGuardTest, AnotherProgramsRulesAheadAreToldAndItsTablesAreNeverTheHolds)
{
    RouteEntry theirs = route("0.0.0.0", 0, kUplink, "10.77.0.1");
    theirs.table = 16701;
    theirs.protocol = 4;
    table->network.otherRoutes.push_back(theirs);
    RuleEntry after;
    after.family = AF_INET;
    after.priority = 32765;
    after.table = kMainTable;
    RuleEntry nowhere = after;
    nowhere.priority = 150;
    nowhere.table = 51820; // no routes in it
    table->network.rules = {after, nowhere};
    guard->setServer(QHostAddress(kServer));
    guard->setHeld(true);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(where(kServer), "dev 2 via 10.77.0.1 (table 16711)") << "the hold took the next tables";
    EXPECT_EQ(where(kInternet), "unreachable") << "another program's route in the hold's table is never looked at";

    RuleEntry ahead = after;
    ahead.priority = 199;
    ahead.otherSelectors = true; // lookup main suppress_prefixlength 0
    table->network.rules.push_back(ahead);
    guard->lookAgain();
    guard->lookAgain();
    EXPECT_EQ(told, std::vector<NetworkShortfall>{NetworkShortfall::HoldNotExclusive});
}

// A look that keeps finding something to write (another program takes the hold's rule out as soon
// as it is back) is looked at again at once only a few times in a row; then the next waits for the
// settle time, so that the two do not write each other's rules as fast as they can.
TEST_F(RouteGuardTest, AFightOverTheHoldsRulesIsSlowedToTheSettleTime)
{
    common::coroutines::ScopedVirtualClock clock;
    useGuard(kMark, QStringLiteral("IKEv2"));
    guard->setServer(QHostAddress(kServer));
    guard->setHeld(true);
    const auto takeOut = [&] {
        std::erase_if(table->network.rules,
                      [](const RuleEntry& r) { return r.protocol == kMark && r.unreachable && r.ipProtocol == 0; });
    };
    guard->lookAgain(); // everything in place: a look that writes nothing
    int looks = 0;
    for (; looks < 10; ++looks) {
        takeOut();
        const int before = table->writes;
        guard->networkChanged();
        if (table->writes == before) {
            break; // this look waits
        }
    }
    EXPECT_EQ(looks, 3) << "looks in a row that wrote, before one waits";
    EXPECT_EQ(where(kInternet), "dev 2 via 10.77.0.1") << "out, until the settle time is over";
    clock->advanceBy(999);
    EXPECT_EQ(where(kInternet), "dev 2 via 10.77.0.1");
    clock->advanceBy(1);
    EXPECT_EQ(where(kInternet), "unreachable") << "back after the settle time";
}


// Whether a tunnel's own routes (or selectors) take each family's internet: the default route, its
// two halves, any set that adds up to it; not a set with a gap, not the other family's.
TEST(TakesTheInternet, OnlyWhatAddsUpToTheWholeOfIt)
{
    const auto prefixes = [](const QStringList& texts) {
        std::vector<Prefix> out;
        for (const QString& t : texts) {
            out.push_back(*prefixFrom(t));
        }
        return out;
    };
    const struct {
        QStringList routes;
        bool ipv4;
        bool ipv6;
    } cases[] = {
        {{"0.0.0.0/0"}, true, false},
        {{"0.0.0.0/1", "128.0.0.0/1"}, true, false},
        {{"0.0.0.0/2", "64.0.0.0/2", "128.0.0.0/1", "10.8.0.0/24"}, true, false},
        {{"0.0.0.0/1", "128.0.0.0/2"}, false, false},
        {{"10.8.0.0/24", "172.31.0.0/16"}, false, false},
        {{"::/0"}, false, true},
        {{"2000::/4", "3000::/4", "fc00::/7"}, false, true},
        {{"::/1", "8000::/1", "0.0.0.0/0"}, true, true},
        {{"2000::/4"}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(takesIpv4Internet(prefixes(c.routes)), c.ipv4) << c.routes.join(u' ').toStdString();
        EXPECT_EQ(takesIpv6Internet(prefixes(c.routes)), c.ipv6) << c.routes.join(u' ').toStdString();
    }
    EXPECT_FALSE(prefixFrom(QStringLiteral("10.8.0.1")).has_value()) << "an address without a prefix";
    EXPECT_FALSE(prefixFrom(QStringLiteral("10.0.0.0-10.255.255.255")).has_value()) << "a range";
}

} // namespace
} // namespace tanvex::extension
