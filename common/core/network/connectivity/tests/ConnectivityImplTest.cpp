/*
 * Checks how path updates become the connected and tunnel states, and how the system monitor
 * derives those updates. The fixture feeds a ConnectivityImpl from a FakePathMonitor and collects
 * what its connected flow emits. The mapping and naming rules are tested as plain functions,
 * whereas the route lookup and the first-update test use the network state of the machine they run
 * on.
 */
#include "common/core/network/connectivity/ConnectivityImpl.h"

#include "common/core/network/connectivity/SystemPathMonitor.h"
#include "common/core/network/connectivity/tests/ConnectivityFakes.h"

#include <QHostAddress>

#include <gtest/gtest.h>

namespace tanvex::common::network {
namespace {

using coroutines::CoroutineScope;
using testing::FakePathMonitor;

class ConnectivityImplTest : public ::testing::Test {
protected:
    ConnectivityImplTest()
    {
        // The raw pointer is taken before ownership moves into connectivity, and it stays valid as
        // long as connectivity lives.
        auto m = std::make_unique<FakePathMonitor>();
        monitor = m.get();
        connectivity = std::make_unique<ConnectivityImpl>(std::move(m));
        collector.launch(connectivity->isConnected().collect([this](bool v) { emitted.append(v); }));
    }
    // Stops the collector while emitted, which its callback writes to, still exists.
    ~ConnectivityImplTest() override { collector.cancel(); }

    FakePathMonitor* monitor = nullptr;
    std::unique_ptr<ConnectivityImpl> connectivity;
    CoroutineScope collector = CoroutineScope::create(false);
    QList<bool> emitted;
};

// Nothing has been delivered yet, so these are the initial values: connected and without a tunnel.
TEST_F(ConnectivityImplTest, StartsOptimisticBeforeTheFirstUpdate)
{
    EXPECT_TRUE(connectivity->isConnected().value());
    EXPECT_FALSE(connectivity->isVpnTransportActive());
    EXPECT_FALSE(connectivity->isBlockedForApp());
}

TEST_F(ConnectivityImplTest, OnlySatisfiedCountsAsConnected)
{
    for (const PathStatus status : {PathStatus::Invalid, PathStatus::Unsatisfied, PathStatus::Satisfiable}) {
        // Goes back to connected in every round; otherwise the second and third status would find
        // the value already false and prove nothing.
        monitor->deliver({PathStatus::Satisfied, false});
        monitor->deliver({status, false});
        EXPECT_FALSE(connectivity->isConnected().value()) << int(status);
    }
    EXPECT_FALSE(connectivity->isBlockedForApp());
}

// Four updates but two emissions: true stays true through the first two, the third turns it false
// and the fourth changes only the tunnel flag. A change of that flag alone must not wake those who
// collect the connected state.
TEST_F(ConnectivityImplTest, RepeatedStatusEmitsNothing)
{
    monitor->deliver({PathStatus::Satisfied, false});
    monitor->deliver({PathStatus::Satisfied, true});
    monitor->deliver({PathStatus::Unsatisfied, true});
    monitor->deliver({PathStatus::Unsatisfied, false});
    EXPECT_EQ(emitted, QList<bool>({true, false}));
}

TEST_F(ConnectivityImplTest, TunnelFlagFollowsThePath)
{
    monitor->deliver({PathStatus::Satisfied, true});
    EXPECT_TRUE(connectivity->isVpnTransportActive());
    EXPECT_TRUE(connectivity->isConnected().value());
    // The tunnel flag is independent of the status: it stays set on an unsatisfied path and clears
    // only when an update says so.
    monitor->deliver({PathStatus::Unsatisfied, true});
    EXPECT_TRUE(connectivity->isVpnTransportActive());
    monitor->deliver({PathStatus::Satisfied, false});
    EXPECT_FALSE(connectivity->isVpnTransportActive());
}

// Unlike ConnectivityImpl, which starts out connected, the stub reports no connection.
TEST(ConnectivityStub, ReportsNothingForEver)
{
    auto stub = Connectivity::stub();
    EXPECT_FALSE(stub->isConnected().value());
    EXPECT_FALSE(stub->isVpnTransportActive());
    EXPECT_FALSE(stub->isBlockedForApp());
}

TEST(SystemPathMonitor, ReachabilityMapsToPathStatus)
{
    using R = QNetworkInformation::Reachability;
    // No value stands for a missing backend. Of all the cases here, Disconnected alone gives
    // Unsatisfied.
    EXPECT_EQ(pathStatusFor(std::nullopt), PathStatus::Satisfied);
    EXPECT_EQ(pathStatusFor(R::Unknown), PathStatus::Satisfied);
    EXPECT_EQ(pathStatusFor(R::Disconnected), PathStatus::Unsatisfied);
    EXPECT_EQ(pathStatusFor(R::Local), PathStatus::Satisfied);
    EXPECT_EQ(pathStatusFor(R::Site), PathStatus::Satisfied);
    EXPECT_EQ(pathStatusFor(R::Online), PathStatus::Satisfied);
}

TEST(SystemPathMonitor, TunnelInterfaceNames)
{
    // The bare tun shows that no number has to follow the prefix.
    for (const char* name : {"tun0", "wg0", "ppp0", "ipsec0", "tun"}) {
        EXPECT_TRUE(isTunnelInterfaceName(QString::fromLatin1(name))) << name;
    }
    // tap0 and veth1 are virtual interfaces too, but they do not count as tunnels.
    for (const char* name : {"eth0", "wlan0", "lo", "enp3s0", "docker0", "tap0", "veth1"}) {
        EXPECT_FALSE(isTunnelInterfaceName(QString::fromLatin1(name))) << name;
    }
}

TEST(SystemPathMonitor, ProtectedOnlyWhenEveryFamilyWithARouteTakesATunnel)
{
    const std::optional<QString> none;
    const auto via = [](const char* name) { return std::optional<QString>(QString::fromLatin1(name)); };
    // ipv4 and ipv6 name the interface each family leaves through, and none means that the family
    // has no route. The name is printed when a row fails.
    struct Row {
        const char* name;
        std::optional<QString> ipv4;
        std::optional<QString> ipv6;
        bool protectedPath;
    };
    const Row rows[] = {
        {"IPv4 through the tunnel, no IPv6", via("tun0"), none, true},
        {"both through the tunnel", via("tun0"), via("tun0"), true},
        {"IPv4 through the tunnel, IPv6 around it", via("tun0"), via("wlan0"), false},
        {"IPv6 through the tunnel, IPv4 around it", via("eth0"), via("tun0"), false},
        {"IPv6 only, through the tunnel", none, via("ipsec0"), true},
        {"IPv6 only, around the tunnel", none, via("eth0"), false},
        {"no tunnel", via("eth0"), via("eth0"), false},
        {"no route at all", none, none, false},
    };
    // The row without any route depends on the early return in routesUseTunnel: a missing family
    // passes its half, so two missing ones would otherwise count as protected.
    for (const Row& row : rows) {
        EXPECT_EQ(routesUseTunnel(row.ipv4, row.ipv6), row.protectedPath) << row.name;
    }
}

TEST(SystemPathMonitor, RouteLookupFindsTheOutgoingInterface)
{
    // Needs a loopback interface named lo that holds the IPv4 loopback address; no outside network
    // is involved.
    EXPECT_EQ(routeInterfaceFor(QHostAddress::LocalHost), std::optional<QString>(QStringLiteral("lo")));
}

TEST(SystemPathMonitor, DeliversAFirstUpdateAfterStarting)
{
    // Declared before the monitor and so destroyed after it, because the monitor's destructor
    // cancels its timer through the clock.
    coroutines::ScopedVirtualClock vclock;
    SystemPathMonitor monitor;
    QList<NetworkPath> paths;
    monitor.start([&](const NetworkPath& p) { paths.append(p); });
    // start has only scheduled the first update; the virtual clock has to run before it arrives.
    EXPECT_TRUE(paths.isEmpty());
    vclock->runCurrent();
    ASSERT_EQ(paths.size(), 1);
    // Moves 6000 ms ahead, enough for three polls at 2000 ms. The count stays at 1 as long as the
    // machine's routes and reachability do not change during the test.
    vclock->advanceBy(3 * SystemPathMonitor::kRoutePollMs); // polls report changes only
    EXPECT_EQ(paths.size(), 1);
}

} // namespace
} // namespace tanvex::common::network
