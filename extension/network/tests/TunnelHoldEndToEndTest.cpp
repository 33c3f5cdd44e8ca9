// The hold of a tunnel that takes the machine's traffic, against what the network can do and what it
// must still be able to do, on real programs in network namespaces, with what arrives outside the
// tunnel counted at the uplink's far end (count_outside.py):
// - the hold is the tunnel's own say: routes the network hands out before the connect (DHCP's
//   classless static routes, the four /2 halves of the address space), or while connected and then
//   openvpn starts over, do not turn it off;
// - the network's own moves, the address and its default route sent in one go as a network manager
//   sends them, onto a public, a CGNAT and a private subnet, are taken, and the tunnel follows;
//   a DHCP client's unicast renewal reaches its server; the network's default route is there after
//   the tunnel;
// - openvpn reaches its profile's other remote when the first goes away, and nothing else is let
//   out for it;
// - a wide lease takes none of the tunnel's routes;
// - sockets bound to the uplink (by any user) reach nothing outside but the local network;
// and the same for IKEv2 where it applies, with a Disconnect while charon does not answer.
// Needs root; skips otherwise.

#include "extension/network/NetworkSnapshot.h"
#include "platform/tunnel/VPNManager.h"

#include "tests/support/tunnel_testbed/BedClients.h"
#include "tests/support/tunnel_testbed/Ikev2Profile.h"
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTimer>

#include <csignal>

namespace tanvex::extension {
namespace {

using platform::tunnel::VPNStatus;
using testing::OpenVpnClient;
using testing::OutsideTraffic;
using testing::pings;
using testing::Sender;
using testing::TunnelTestbed;
using testing::waitUntil;

constexpr const char* kUser = "alice";
constexpr const char* kPassword = "s3cret pass";
constexpr const char* kIkev2Password = "ike s3cret";

// Lets the senders send for `ms` (the event loop runs meanwhile).
void letTrafficFlow(int ms)
{
    QTimer pause;
    pause.setSingleShot(true);
    pause.start(ms);
    waitUntil([&] { return !pause.isActive(); });
}

// Runs a helper script of the beds' (bound_sender.py, udp_answerer.py) in the namespace `ns`.
testing::RunResult runScript(const QString& ns, const char* script, const QStringList& arguments)
{
    return testing::run(QStringLiteral("ip"), QStringList{"netns", "exec", ns, QStringLiteral(TANVEX_PYTHON_PATH),
                                                          QStringLiteral(TANVEX_TESTBED_SCRIPTS "/") +
                                                              QLatin1String(script)} +
                                                  arguments);
}

// A UDP answerer on the server side (udp_answerer.py), for as long as it lives.
class Answerer {
public:
    void start(const QString& ns, const QString& address, int port)
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&m_process, &QProcess::readyRead, [this] { m_output += m_process.readAll(); });
        m_process.start(QStringLiteral("ip"), {"netns", "exec", ns, QStringLiteral(TANVEX_PYTHON_PATH),
                                               QStringLiteral(TANVEX_TESTBED_SCRIPTS "/udp_answerer.py"), address,
                                               QString::number(port)});
        ASSERT_TRUE(waitUntil([&] { return m_output.contains("ready") || m_process.state() == QProcess::NotRunning; }));
        ASSERT_TRUE(m_output.contains("ready")) << m_output.toStdString();
    }
    ~Answerer() { testing::stopProcess(m_process); }

private:
    QProcess m_process;
    QByteArray m_output;
};

// The main table's default route of the client, as `ip route` shows it.
QString defaultRoute(const QString& ns)
{
    return testing::run(QStringLiteral("ip"), {"-n", ns, "route", "show", "default"}).output.trimmed();
}

QString routeGet(const QString& ns, const QString& to, const QStringList& more = {})
{
    return testing::run(QStringLiteral("ip"), QStringList{"-n", ns, "route", "get", to} + more).output.trimmed();
}

// An OpenVPN bed whose server is behind the uplink's gateway and takes the default route (def1),
// with a LAN host beside the gateway (10.<subnet>.0.9) and the sender's far host beyond it.
class HoldOpenVpn : public ::testing::Test {
protected:
    static TunnelTestbed::Options options(char server, char client, int subnet, QByteArray serverLines = {},
                                          bool twoAddresses = false)
    {
        const auto pid = ::getpid();
        const QString serverNs = QStringLiteral("tvx%1%2").arg(QLatin1Char(server)).arg(pid);
        const QString serverVeth = QStringLiteral("tvx%1v%2").arg(QLatin1Char(server)).arg(pid);
        return {.serverLetter = server,
                .clientLetter = client,
                .subnet = subnet,
                .user = kUser,
                .password = kPassword,
                .helperPath = QStringLiteral(TANVEX_HELPER_PATH),
                .serverLines = "push \"redirect-gateway def1\"\n" +
                               (serverLines.isEmpty() ? QByteArray("keepalive 10 300\n") : serverLines),
                .routed = true,
                .twoAddresses = twoAddresses,
                .links = {{"-n", serverNs, "addr", "add", QStringLiteral("10.%1.0.9/24").arg(subnet), "dev", serverVeth}}};
    }

    explicit HoldOpenVpn(TunnelTestbed::Options o) : m_subnet(o.subnet), bed(std::move(o)) {}

    int m_subnet;
    TunnelTestbed bed;
    OpenVpnClient client;
    OutsideTraffic outside;
    Sender sender;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(bed.start());
        if (IsSkipped()) {
            return;
        }
        ASSERT_NO_FATAL_FAILURE(outside.start(bed.serverNamespace(), {bed.serverAddress(), bed.secondServerAddress()}));
    }
    void TearDown() override
    {
        client.disconnect();
        outside.stop();
        bed.stop();
    }

    // Configured with the bed's profile (persist-tun, as the service's profiles) and connected.
    void connect(const QByteArray& profile = {})
    {
        ASSERT_NO_FATAL_FAILURE(client.configure(
            bed, kUser, kPassword, (profile.isEmpty() ? bed.clientConfigBody("persist-tun\n") : profile) + bed.caBlock()));
        ASSERT_NO_FATAL_FAILURE(client.connect());
    }
    void connectAndSend(const QByteArray& profile = {})
    {
        ASSERT_NO_FATAL_FAILURE(connect(profile));
        ASSERT_TRUE(pings(bed, TunnelTestbed::farHost()));
        ASSERT_NO_FATAL_FAILURE(sender.start(bed.clientNamespace(), TunnelTestbed::farHost(), bed.path("sender.log")));
    }
    // The tunnel leaves connected and comes back to it by itself.
    void expectReconnected()
    {
        ASSERT_TRUE(waitUntil([&] { return client.status() != VPNStatus::connected; }))
            << "the tunnel still counts as up";
        ASSERT_TRUE(waitUntil(
            [&] { return client.status() == VPNStatus::connected || client.status() == VPNStatus::disconnected; }));
        ASSERT_EQ(client.status(), VPNStatus::connected) << "the tunnel did not come back";
    }
    // openvpn starts over by itself (as its ping timer, a TLS error or a restart of the helper's
    // have it do).
    void restartOpenvpn()
    {
        const QList<pid_t> openvpn = bed.clientOpenvpnProcesses();
        ASSERT_EQ(openvpn.size(), 1);
        ASSERT_EQ(::kill(openvpn.first(), SIGUSR1), 0);
    }
    // The packets to the far host that went outside the tunnel since `from`.
    [[nodiscard]] std::string leaked(qsizetype from, const QString& host = TunnelTestbed::farHost()) const
    {
        return outside.since(from, " -> " + host.toLatin1() + " ").join('\n').toStdString();
    }
    // The routes the network hands out through the uplink's gateway.
    void handOut(const QStringList& prefixes) const
    {
        for (const QString& prefix : prefixes) {
            const auto r = bed.runInClient({"ip", "route", "replace", prefix, "via",
                                            QStringLiteral("10.%1.0.1").arg(subnet()), "proto", "dhcp"});
            ASSERT_EQ(r.code, 0) << r.output.toStdString();
        }
    }
    [[nodiscard]] int subnet() const { return m_subnet; }
};

class HoldOpenVpnHandedOut : public HoldOpenVpn {
protected:
    HoldOpenVpnHandedOut() : HoldOpenVpn(options('a', 'b', 171)) {}
};

// The four /2 halves of the address space through the uplink's gateway (a DHCP server's classless
// static routes, as an attacker on the LAN hands them out) are there before the connect: the
// tunnel still takes the traffic, and keeps it when openvpn starts over; so too with a route
// handed out while connected, through another restart.
TEST_F(HoldOpenVpnHandedOut, RoutesHandedOutBeforeTheConnectOrBeforeARestartTakeNothingAroundTheTunnel)
{
    ASSERT_NO_FATAL_FAILURE(handOut({"0.0.0.0/2", "64.0.0.0/2", "128.0.0.0/2", "192.0.0.0/2"}));
    ASSERT_NO_FATAL_FAILURE(connectAndSend());
    const qsizetype connected = outside.mark();
    letTrafficFlow(1000);
    EXPECT_EQ(leaked(connected), "") << "packets went around the tunnel";

    ASSERT_NO_FATAL_FAILURE(restartOpenvpn());
    ASSERT_NO_FATAL_FAILURE(expectReconnected());
    EXPECT_TRUE(pings(bed, TunnelTestbed::farHost()));
    ASSERT_NO_FATAL_FAILURE(handOut({"203.0.113.0/24"}));
    ASSERT_NO_FATAL_FAILURE(restartOpenvpn());
    ASSERT_NO_FATAL_FAILURE(expectReconnected());
    EXPECT_TRUE(pings(bed, TunnelTestbed::farHost())) << "the tunnel carries nothing once it is back";
    letTrafficFlow(500);
    EXPECT_EQ(leaked(connected), "") << "packets went around the tunnel while openvpn started over";
}

// Another program takes out the hold's last rules (its "unreachable", of both families) and its
// packet filter while nothing else in the namespace changes: the helper hears it (the kernel's rule
// and nftables events; no other change comes to wake it) and puts them back within moments.
TEST_F(HoldOpenVpnHandedOut, TheHoldsRulesAndFilterTakenOutInAQuietNamespaceComeBackByThemselves)
{
    ASSERT_NO_FATAL_FAILURE(connect());
    // Quiet: the uplink's IPv6 addresses are no longer tentative (the last change a new link
    // makes), and the hold has taken them.
    const QString uplink = QStringLiteral("tvxbv%1").arg(::getpid());
    ASSERT_TRUE(testing::soon(
        [&] { return bed.runInClient({"ip", "-6", "addr", "show", "dev", uplink, "tentative"}).output.isEmpty(); }));
    letTrafficFlow(1000);
    const QString held = testing::helperRoutes(bed.clientNamespace(), "166");
    ASSERT_TRUE(held.contains(QLatin1String("filter "))) << held.toStdString();
    const auto unreachable = [&](const char* family) {
        return bed.runInClient({"ip", family, "rule", "show", "priority", "191"}).output.contains(
            QLatin1String("unreachable"));
    };
    ASSERT_TRUE(unreachable("-4") && unreachable("-6")) << held.toStdString();
    for (const char* family : {"-4", "-6"}) {
        ASSERT_EQ(bed.runInClient({"ip", family, "rule", "del", "priority", "191"}).code, 0);
    }
    EXPECT_TRUE(testing::soon([&] { return unreachable("-4") && unreachable("-6"); }, 1500)) << "the rules stayed out";
    const QString table = QStringLiteral("tanvex_hold_166");
    ASSERT_EQ(bed.runInClient({"nft", "delete", "table", "inet", table}).code, 0);
    EXPECT_TRUE(testing::soon([&] { return bed.runInClient({"nft", "list", "table", "inet", table}).code == 0; }, 1500))
        << "the filter stayed out";
    EXPECT_EQ(testing::helperRoutes(bed.clientNamespace(), "166").toStdString(), held.toStdString());
    EXPECT_TRUE(pings(bed, TunnelTestbed::farHost()));
}

class HoldOpenVpnMoves : public HoldOpenVpn {
protected:
    HoldOpenVpnMoves() : HoldOpenVpn(options('c', 'd', 173)) {}
};

// The laptop moves onto a public subnet, onto CGNAT space, onto another private subnet, each time
// with its address and default route sent in one go: every route is taken, the tunnel is up again
// by itself, nothing goes around it; a DHCP client's unicast renewal to a server off the link
// (bound to the uplink, as systemd-networkd's is, or not, as ISC dhclient's) is answered; after the
// Disconnect the network's default route is there.
TEST_F(HoldOpenVpnMoves, TheNetworksMovesInOneGoAreTakenAndTheTunnelFollowsThem)
{
    ASSERT_NO_FATAL_FAILURE(connectAndSend());
    const qsizetype connected = outside.mark();
    struct Move {
        const char* address;
        const char* gateway;
    };
    for (const Move& m : {Move{"198.51.100.2", "198.51.100.1"}, Move{"100.64.1.2", "100.64.1.1"},
                          Move{"10.173.5.2", "10.173.5.1"}}) {
        SCOPED_TRACE(m.address);
        const qsizetype from = outside.mark();
        ASSERT_NO_FATAL_FAILURE(bed.moveClientAddressTo(QLatin1String(m.address), 24, QLatin1String(m.gateway)));
        ASSERT_NO_FATAL_FAILURE(expectReconnected());
        EXPECT_TRUE(pings(bed, TunnelTestbed::farHost())) << "the tunnel carries nothing once it is back";
        EXPECT_TRUE(pings(bed, QLatin1String(m.gateway))) << "the new network's gateway";
        EXPECT_EQ(leaked(from), "") << "packets went around the tunnel while it connected again";
    }
    EXPECT_EQ(leaked(connected), "");

    Answerer dhcp;
    ASSERT_NO_FATAL_FAILURE(dhcp.start(bed.serverNamespace(), TunnelTestbed::farHost(), 67));
    const QString veth = QStringLiteral("tvxdv%1").arg(::getpid());
    for (const char* how : {"--bind-to-device", "--none"}) {
        SCOPED_TRACE(how);
        const auto renewal = runScript(bed.clientNamespace(), "bound_sender.py",
                                       {"--device", veth, how, "--source-port", "68", "--answer",
                                        TunnelTestbed::farHost() + QStringLiteral(":67")});
        EXPECT_TRUE(renewal.output.contains(QLatin1String("answered"))) << renewal.output.toStdString();
    }

    ASSERT_TRUE(client.disconnect());
    EXPECT_TRUE(defaultRoute(bed.clientNamespace()).contains(QLatin1String("via 10.173.5.1")))
        << defaultRoute(bed.clientNamespace()).toStdString();
    EXPECT_TRUE(pings(bed, TunnelTestbed::farHost())) << "the network is the network's after the tunnel";
    EXPECT_EQ(testing::helperRoutes(bed.clientNamespace(), "166"), QString());
}

class HoldOpenVpnTwoRemotes : public HoldOpenVpn {
protected:
    HoldOpenVpnTwoRemotes() : HoldOpenVpn(options('e', 'f', 175, "keepalive 1 4\n", true)) {}
};

// A profile with two remotes, the first going away while connected: openvpn's own packets reach the
// second (its socket's mark lets them out on the network's routes), the tunnel is up on it, and no
// other program's packets to either server go outside the tunnel.
TEST_F(HoldOpenVpnTwoRemotes, OpenvpnReachesItsSecondRemoteWhenTheFirstGoesAwayAndNothingElseGoesOut)
{
    const QString first = bed.serverAddress();
    const QString second = bed.secondServerAddress();
    ASSERT_NO_FATAL_FAILURE(connectAndSend("client\ndev tun\nproto udp\nremote " + first.toLatin1() +
                                           " 1194\nremote " + second.toLatin1() +
                                           " 1194\nnobind\nremote-cert-tls server\nauth-user-pass\npersist-tun\nhand-window 8\n"
                                           "verb 3\n"));
    const QString mark = QString::number(kOpenVpnSocketMark);
    for (const QString& server : {first, second}) {
        EXPECT_TRUE(routeGet(bed.clientNamespace(), server).contains(QLatin1String(" dev tun")))
            << "another program's packets to the server go outside: " << routeGet(bed.clientNamespace(), server).toStdString();
        EXPECT_FALSE(routeGet(bed.clientNamespace(), server, {"mark", mark}).contains(QLatin1String(" dev tun")));
    }
    const qsizetype from = outside.mark();
    ASSERT_EQ(testing::run(QStringLiteral("ip"), {"-n", bed.serverNamespace(), "addr", "del",
                                                  first + QStringLiteral("/32"), "dev", "lo"})
                  .code,
              0);
    ASSERT_NO_FATAL_FAILURE(expectReconnected());
    EXPECT_TRUE(pings(bed, TunnelTestbed::farHost())) << "the tunnel is up on the second remote";
    EXPECT_EQ(leaked(from), "");
}

class HoldOpenVpnWideLease : public HoldOpenVpn {
protected:
    static TunnelTestbed::Options wide()
    {
        TunnelTestbed::Options o = options('g', 'h', 177,
                                           "keepalive 10 300\npush \"route 10.177.99.0 255.255.255.0\"\n"
                                           "push \"route 10.99.0.0 255.255.0.0\"\n");
        const QString serverNs = QStringLiteral("tvxg%1").arg(::getpid());
        o.links.append({"-n", serverNs, "addr", "add", "10.177.99.1/32", "dev", "lo"});
        o.links.append({"-n", serverNs, "addr", "add", "10.99.0.1/32", "dev", "lo"});
        return o;
    }
    HoldOpenVpnWideLease() : HoldOpenVpn(wide()) {}
};

// A /8 lease (as hotel and guest networks hand out): the tunnel's pushed /16 and /24 within it go
// through the tunnel, not to the LAN; the LAN around the machine's own address (its /16) stays
// outside it.
TEST_F(HoldOpenVpnWideLease, AWideLeaseTakesNoneOfTheTunnelsRoutes)
{
    ASSERT_NO_FATAL_FAILURE(bed.moveClientAddressTo(QStringLiteral("10.177.0.2"), 8, QStringLiteral("10.177.0.1")));
    ASSERT_NO_FATAL_FAILURE(connectAndSend());
    const qsizetype from = outside.mark();
    for (const char* pushed : {"10.177.99.1", "10.99.0.1"}) {
        SCOPED_TRACE(pushed);
        EXPECT_TRUE(routeGet(bed.clientNamespace(), QLatin1String(pushed)).contains(QLatin1String(" dev tun")))
            << routeGet(bed.clientNamespace(), QLatin1String(pushed)).toStdString();
        EXPECT_TRUE(pings(bed, QLatin1String(pushed))) << "the tunnel's own route";
        EXPECT_EQ(leaked(from, QLatin1String(pushed)), "");
    }
    EXPECT_TRUE(routeGet(bed.clientNamespace(), QStringLiteral("10.250.0.9")).contains(QLatin1String(" dev tun")))
        << "beyond the local network's /16 the lease is no local network";
    EXPECT_TRUE(pings(bed, QStringLiteral("10.177.0.9"))) << "the LAN host";
}

class HoldOpenVpnBoundSockets : public HoldOpenVpn {
protected:
    HoldOpenVpnBoundSockets() : HoldOpenVpn(options('i', 'j', 179)) {}
};

// Sockets that name the uplink (IP_UNICAST_IF, which any user may set; SO_BINDTODEVICE, root's)
// reach nothing outside the tunnel but the LAN: not the far host, not the LAN's name server. The
// gateway answers for every address (proxy ARP), as a LAN host that takes what it is given would.
TEST_F(HoldOpenVpnBoundSockets, SocketsBoundToTheUplinkReachNothingOutsideButTheLan)
{
    const QString serverVeth = QStringLiteral("tvxiv%1").arg(::getpid());
    ASSERT_EQ(testing::run(QStringLiteral("ip"), {"netns", "exec", bed.serverNamespace(), "sysctl", "-qw",
                                                  QStringLiteral("net.ipv4.conf.%1.proxy_arp=1").arg(serverVeth)})
                  .code,
              0);
    ASSERT_NO_FATAL_FAILURE(connect());
    const QString veth = QStringLiteral("tvxjv%1").arg(::getpid());
    const QString lanHost = QStringLiteral("10.179.0.9");
    const qsizetype from = outside.mark();
    for (const QStringList& how : {QStringList{"--unicast-if", "--as-nobody"}, QStringList{"--bind-to-device"}}) {
        const auto sent = runScript(bed.clientNamespace(), "bound_sender.py",
                                    QStringList{"--device", veth} + how +
                                        QStringList{TunnelTestbed::farHost() + QStringLiteral(":9"),
                                                    QStringLiteral("10.179.0.1:53"), lanHost + QStringLiteral(":9")});
        EXPECT_EQ(sent.code, 0) << sent.output.toStdString();
    }
    ASSERT_TRUE(outside.waitFor(from, " -> " + lanHost.toLatin1() + " ")) << "the LAN is reached";
    EXPECT_EQ(leaked(from), "") << "a bound socket went around the tunnel";
    EXPECT_EQ(outside.since(from, " port 53").join('\n').toStdString(), "") << "a lookup went around the tunnel";
}


class HoldOpenVpnServerGone : public HoldOpenVpn {
protected:
    static TunnelTestbed::Options gone()
    {
        TunnelTestbed::Options o = options('u', 'v', 191, "keepalive 1 4\n");
        o.helperArguments = {QStringLiteral("--reconnect-limit"), QStringLiteral("8")};
        return o;
    }
    HoldOpenVpnServerGone() : HoldOpenVpn(gone()) {}
};

// The server goes away for good: the tunnel connects again for its time (here 8 s), counting only
// the time in which the network has a way to the server (the link down meanwhile does not count),
// then ends, and the window is told why: the server did not answer. Nothing goes around the tunnel
// until it ends.
TEST_F(HoldOpenVpnServerGone, AReconnectionThatCannotGetAnywhereEndsAndSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(connectAndSend());
    const qsizetype from = outside.mark();
    ASSERT_NO_FATAL_FAILURE(bed.stopServer());
    ASSERT_TRUE(waitUntil([&] { return client.status() == VPNStatus::reasserting; }));
    const QString veth = QStringLiteral("tvxvv%1").arg(::getpid());
    ASSERT_EQ(bed.runInClient({"ip", "link", "set", veth, "down"}).code, 0);
    letTrafficFlow(12000); // longer than the reconnection's time, without a way to the server
    EXPECT_NE(client.status(), VPNStatus::disconnected) << "the time without a way to the server counted";
    EXPECT_EQ(leaked(from), "");
    ASSERT_EQ(bed.runInClient({"ip", "link", "set", veth, "up"}).code, 0);
    ASSERT_EQ(bed.runInClient({"ip", "route", "replace", "default", "via", "10.191.0.1"}).code, 0);
    QElapsedTimer elapsed;
    elapsed.start();
    ASSERT_TRUE(waitUntil([&] { return client.status() == VPNStatus::disconnected; }));
    EXPECT_GT(elapsed.elapsed(), 4000) << "it ended before its time";
    EXPECT_EQ(client.silent.notices, std::vector{platform::tunnel::TunnelNotice::ServerNotAnswering});
    EXPECT_FALSE(client.silent.failures.isEmpty());
    EXPECT_EQ(testing::helperRoutes(bed.clientNamespace(), "166"), QString());
}

// IKEv2, with the client's default route through the responder's end of the link (the far host
// beyond it), a LAN host beside the gateway (10.<subnet>.0.9), and IPv6 on the link (the client's
// IPv6 default route through the responder side, an IPv6 host beyond it): the responder carries
// IPv4 only (or `selectors`).
class HoldIkev2 : public ::testing::Test {
protected:
    static inline const QString kFarHost6 = QStringLiteral("2001:db8:beef::1");

    static testing::Ikev2Testbed::Options options(char server, char client, int subnet, QByteArray selectors = {})
    {
        const auto pid = ::getpid();
        const QString serverNs = QStringLiteral("tvx%1%2").arg(QLatin1Char(server)).arg(pid);
        const QString clientNs = QStringLiteral("tvx%1%2").arg(QLatin1Char(client)).arg(pid);
        const QString serverVeth = QStringLiteral("tvx%1v%2").arg(QLatin1Char(server)).arg(pid);
        const QString clientVeth = QStringLiteral("tvx%1v%2").arg(QLatin1Char(client)).arg(pid);
        const QString link6 = QStringLiteral("fd00:%1::").arg(subnet);
        return {.serverLetter = server,
                .clientLetter = client,
                .subnet = subnet,
                .user = kUser,
                .password = kIkev2Password,
                .helperPath = QStringLiteral(TANVEX_HELPER_PATH),
                .quickRetransmits = true,
                .responderIpv6 = false,
                .responderSelectors = std::move(selectors),
                .links = {{"-n", serverNs, "addr", "add", QStringLiteral("10.%1.0.9/24").arg(subnet), "dev", serverVeth},
                          {"-n", serverNs, "addr", "add", kFarHost6 + QStringLiteral("/128"), "dev", "lo"},
                          {"-n", serverNs, "-6", "addr", "add", link6 + QStringLiteral("1/64"), "dev", serverVeth,
                           "nodad"},
                          {"-n", clientNs, "-6", "addr", "add", link6 + QStringLiteral("2/64"), "dev", clientVeth,
                           "nodad"},
                          {"-n", clientNs, "-6", "route", "add", "default", "via", link6 + QStringLiteral("1")}},
                .defaultRoute = true};
    }

    explicit HoldIkev2(testing::Ikev2Testbed::Options o) : m_subnet(o.subnet), bed(std::move(o)) {}

    int m_subnet;
    testing::Ikev2Testbed bed;
    std::unique_ptr<platform::vpnprofile::VPNProfileManagerImpl> profiles;
    OutsideTraffic outside;
    Sender sender;
    Sender sender6;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(bed.start());
        if (IsSkipped()) {
            return;
        }
        profiles = testing::ikev2Profiles(bed, kIkev2Password);
        ASSERT_NO_FATAL_FAILURE(outside.start(bed.serverNamespace(), {bed.responderAddress()}));
    }
    void TearDown() override
    {
        if (profiles) {
            profiles->stopVPNTunnel();
            waitUntil([&] { return profiles->status() == VPNStatus::disconnected; });
        }
        profiles.reset();
        outside.stop();
        bed.stop();
    }

    [[nodiscard]] bool pingsFromClient(const QString& host) const { return testing::pingsFrom(bed.clientNamespace(), host); }
    // Connected, the senders sending to the far hosts of both families.
    void connectAndSend()
    {
        ASSERT_TRUE(testing::connectIkev2(*profiles, bed, QString::fromLatin1(kUser))) << bed.logs();
        ASSERT_TRUE(pingsFromClient(TunnelTestbed::farHost())) << bed.logs();
        ASSERT_NO_FATAL_FAILURE(sender.start(bed.clientNamespace(), TunnelTestbed::farHost(), bed.path("sender.log")));
        ASSERT_NO_FATAL_FAILURE(sender6.start(bed.clientNamespace(), kFarHost6, bed.path("sender6.log")));
    }
    [[nodiscard]] std::string leaked(qsizetype from, const QString& host = TunnelTestbed::farHost()) const
    {
        return outside.since(from, " -> " + host.toLatin1() + " ").join('\n').toStdString();
    }
    [[nodiscard]] QString veth() const { return QStringLiteral("tvx%1v%2").arg(QLatin1Char(clientLetter())).arg(::getpid()); }
    [[nodiscard]] char clientLetter() const { return bed.clientNamespace().at(3).toLatin1(); }
};

class HoldIkev2CharonStopped : public HoldIkev2 {
protected:
    HoldIkev2CharonStopped() : HoldIkev2(options('k', 'l', 181)) {}
};

// charon is stopped (as a hung one is) under the tunnel, and the user disconnects: until the window
// says the tunnel is down nothing goes outside it (IPv6 neither); within seconds it says so, and the
// machine's network is the network's again: the LAN's gateway and a host outside answer.
TEST_F(HoldIkev2CharonStopped, ADisconnectWhileCharonDoesNotAnswerGivesTheNetworkBackAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(connectAndSend());
    const qsizetype connected = outside.mark();
    bed.pauseClientCharon(true);
    auto resume = qScopeGuard([&] { bed.pauseClientCharon(false); });
    QElapsedTimer elapsed;
    elapsed.start();
    profiles->stopVPNTunnel();
    std::string whileUp;
    std::string whileUp6;
    while (profiles->status() != VPNStatus::disconnected && elapsed.elapsed() < 30000) {
        whileUp = leaked(connected);
        whileUp6 = leaked(connected, kFarHost6);
        letTrafficFlow(100);
    }
    ASSERT_EQ(profiles->status(), VPNStatus::disconnected) << bed.logs();
    EXPECT_LT(elapsed.elapsed(), 10000) << "the window said the tunnel was up for too long";
    EXPECT_EQ(whileUp, "") << "packets went outside while the window said the tunnel was up";
    EXPECT_EQ(whileUp6, "") << "IPv6 went outside while the window said the tunnel was up";
    EXPECT_TRUE(pingsFromClient(QStringLiteral("10.181.0.1"))) << "the LAN's gateway";
    const qsizetype down = outside.mark();
    EXPECT_TRUE(pingsFromClient(TunnelTestbed::farHost())) << "a host outside";
    EXPECT_TRUE(outside.waitFor(down, " -> " + TunnelTestbed::farHost().toLatin1() + " "))
        << "the traffic is the network's once the tunnel is down";

    bed.pauseClientCharon(false);
    EXPECT_TRUE(testing::soon([&] { return testing::helperRoutes(bed.clientNamespace(), "167").isEmpty(); }))
        << testing::helperRoutes(bed.clientNamespace(), "167").toStdString();
    EXPECT_TRUE(testing::soon([&] { return bed.clientLeftovers().isEmpty(); })) << bed.logs();
}

class HoldIkev2Moves : public HoldIkev2 {
protected:
    HoldIkev2Moves() : HoldIkev2(options('m', 'n', 183)) {}
};

// The laptop moves onto a public subnet while connected, the address and the default route in one
// go: the move is taken, the tunnel comes back by itself, nothing goes around it, and after the
// Disconnect the network's default route is there.
TEST_F(HoldIkev2Moves, AMoveInOneGoOntoAPublicSubnetIsTakenAndTheTunnelComesBack)
{
    ASSERT_NO_FATAL_FAILURE(connectAndSend());
    const qsizetype from = outside.mark();
    ASSERT_NO_FATAL_FAILURE(bed.moveClientAddressTo(QStringLiteral("198.51.100.2"), 24, QStringLiteral("198.51.100.1")));
    ASSERT_TRUE(testing::soon([&] { return profiles->status() == VPNStatus::connected && pingsFromClient(TunnelTestbed::farHost()); },
                              60000))
        << bed.logs();
    EXPECT_EQ(leaked(from), "") << "packets went around the tunnel";
    EXPECT_EQ(leaked(from, kFarHost6), "");
    profiles->stopVPNTunnel();
    ASSERT_TRUE(waitUntil([&] { return profiles->status() == VPNStatus::disconnected; }));
    EXPECT_TRUE(defaultRoute(bed.clientNamespace()).contains(QLatin1String("via 198.51.100.1")))
        << defaultRoute(bed.clientNamespace()).toStdString();
    EXPECT_TRUE(pingsFromClient(TunnelTestbed::farHost()));
}

class HoldIkev2Lan : public HoldIkev2 {
protected:
    HoldIkev2Lan() : HoldIkev2(options('o', 'p', 185)) {}
};

// A /8 lease: the local network is the /16 around the machine's address, the rest of the lease goes
// into the tunnel; sockets bound to the uplink (any user's, root's) reach nothing outside but the
// LAN, also no name server there.
TEST_F(HoldIkev2Lan, AWideLeaseAndBoundSocketsTakeNothingAroundTheTunnel)
{
    ASSERT_NO_FATAL_FAILURE(bed.moveClientAddressTo(QStringLiteral("10.185.0.2"), 8, QStringLiteral("10.185.0.1")));
    ASSERT_NO_FATAL_FAILURE(connectAndSend());
    EXPECT_TRUE(routeGet(bed.clientNamespace(), QStringLiteral("10.250.0.9")).contains(QLatin1String("table 220")))
        << routeGet(bed.clientNamespace(), QStringLiteral("10.250.0.9")).toStdString();
    EXPECT_TRUE(pingsFromClient(QStringLiteral("10.185.0.9"))) << "the LAN host";

    const QString serverVeth = QStringLiteral("tvxov%1").arg(::getpid());
    ASSERT_EQ(testing::run(QStringLiteral("ip"), {"netns", "exec", bed.serverNamespace(), "sysctl", "-qw",
                                                  QStringLiteral("net.ipv4.conf.%1.proxy_arp=1").arg(serverVeth)})
                  .code,
              0);
    const qsizetype from = outside.mark();
    for (const QStringList& how : {QStringList{"--unicast-if", "--as-nobody"}, QStringList{"--bind-to-device"}}) {
        const auto sent = runScript(bed.clientNamespace(), "bound_sender.py",
                                    QStringList{"--device", veth()} + how +
                                        QStringList{TunnelTestbed::farHost() + QStringLiteral(":9"),
                                                    QStringLiteral("10.185.0.1:53"), QStringLiteral("10.185.0.9:9"),
                                                    QStringLiteral("[%1]:9").arg(kFarHost6)});
        EXPECT_EQ(sent.code, 0) << sent.output.toStdString();
    }
    ASSERT_TRUE(outside.waitFor(from, " -> 10.185.0.9 ")) << "the LAN is reached";
    EXPECT_EQ(outside.since(from, " port 9").join('\n').toStdString().find("203.0.113.1"), std::string::npos)
        << outside.since(from).join('\n').toStdString();
    EXPECT_EQ(leaked(from, kFarHost6), "");
    EXPECT_EQ(outside.since(from, " port 53").join('\n').toStdString(), "") << "a lookup went around the tunnel";
}

class HoldIkev2Narrowed : public HoldIkev2 {
protected:
    HoldIkev2Narrowed() : HoldIkev2(options('q', 's', 187, "10.189.0.0/24")) {}
};

// A responder that narrows its traffic selectors to one network: the tunnel takes that network, and
// holds nothing else: the rest of the network is reached as without the tunnel.
TEST_F(HoldIkev2Narrowed, NarrowedSelectorsHoldNothingElse)
{
    ASSERT_TRUE(testing::connectIkev2(*profiles, bed, QString::fromLatin1(kUser))) << bed.logs();
    EXPECT_TRUE(bed.pingsAcross()) << "the network behind the responder, through the tunnel";
    EXPECT_TRUE(pingsFromClient(TunnelTestbed::farHost())) << "the rest of the network\n" << bed.logs();
    EXPECT_TRUE(pingsFromClient(kFarHost6));
    EXPECT_FALSE(testing::helperRoutes(bed.clientNamespace(), "167").contains(QLatin1String("unreachable")))
        << testing::helperRoutes(bed.clientNamespace(), "167").toStdString();
}

} // namespace
} // namespace tanvex::extension
