// The rules and routes beside a tunnel that keep the machine's traffic with it, on real programs in
// network namespaces. Nothing goes around a tunnel, also while it connects again: a sender in the
// client's namespace keeps sending to hosts beyond the uplink while the network hands out routes
// (a DHCP server's classless static routes, a router advertisement's route information, routes of
// another program's from before the connect) and while the tunnel is made to reconnect (the
// uplink's address moves; the server goes away and comes back), and what arrives at the uplink's far
// end outside the tunnel (anything but the tunnel's own packets to its server) is counted there.
// The local network stays reachable, and every end leaves no rule or route of the helper's.
// Needs root; skips otherwise.

#include "platform/tunnel/IPCConnection.h"
#include "platform/tunnel/VPNManager.h"

#include "tests/support/tunnel_testbed/BedClients.h"
#include "tests/support/tunnel_testbed/Ikev2Profile.h"
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTimer>

#include <csignal>

namespace tanvex::extension {
namespace {

using namespace platform::tunnel;
using tanvex::testing::OutsideTraffic;
using tanvex::testing::TunnelTestbed;
using tanvex::testing::waitUntil;
using vici::Section;

constexpr const char* kUser = "alice";
constexpr const char* kPassword = "s3cret pass";

using testing::OpenVpnClient;
using testing::pings;
using testing::Sender;

class TunnelHoldOpenVpn : public ::testing::Test {
protected:
    // The server is behind the uplink's gateway and takes the default route (def1); its keepalive
    // is long, so that only the helper has openvpn connect again. The profile keeps its device
    // across openvpn's restarts, as the service's profiles do.
    TunnelTestbed bed{{.serverLetter = 'e',
                       .clientLetter = 'f',
                       .subnet = 213,
                       .user = kUser,
                       .password = kPassword,
                       .helperPath = QStringLiteral(TANVEX_HELPER_PATH),
                       .serverLines = "push \"redirect-gateway def1\"\nkeepalive 10 300\n",
                       .routed = true}};
    OpenVpnClient client;
    OutsideTraffic outside;
    Sender sender;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(bed.start());
        if (IsSkipped()) {
            return;
        }
        ASSERT_NO_FATAL_FAILURE(client.configure(bed, kUser, kPassword, bed.clientConfigBody("persist-tun\n") + bed.caBlock()));
        ASSERT_NO_FATAL_FAILURE(outside.start(bed.serverNamespace(), {bed.serverAddress()}));
    }

    void TearDown() override
    {
        client.disconnect();
        outside.stop();
        bed.stop();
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

    // The sender's packets to the far host that went outside the tunnel since `from`.
    [[nodiscard]] std::string leaked(qsizetype from) const
    {
        return outside.since(from, " -> " + TunnelTestbed::farHost().toLatin1() + " ").join('\n').toStdString();
    }
};

// Moved within its subnet, then to another subnet with another gateway, then back: each time the
// tunnel connects again within seconds and the sender's packets go nowhere meanwhile.
TEST_F(TunnelHoldOpenVpn, NothingGoesAroundTheTunnelWhileItConnectsAgainAfterTheUplinksAddressMoved)
{
    ASSERT_NO_FATAL_FAILURE(client.connect());
    ASSERT_TRUE(pings(bed, TunnelTestbed::farHost()));
    ASSERT_NO_FATAL_FAILURE(sender.start(bed.clientNamespace(), TunnelTestbed::farHost(), bed.path("sender.log")));
    const qsizetype connected = outside.mark();
    for (const auto& [network, host] : {std::pair{0, 3}, std::pair{1, 2}, std::pair{0, 2}}) {
        SCOPED_TRACE(QStringLiteral("10.213.%1.%2").arg(network).arg(host).toStdString());
        const qsizetype from = outside.mark();
        ASSERT_NO_FATAL_FAILURE(bed.moveClientAddress(network, host));
        ASSERT_NO_FATAL_FAILURE(expectReconnected());
        EXPECT_TRUE(pings(bed, TunnelTestbed::farHost())) << "the tunnel carries nothing once it is back";
        EXPECT_EQ(leaked(from), "") << "packets went around the tunnel while it connected again";
    }
    EXPECT_TRUE(client.silent.failures.isEmpty()) << client.silent.failures.join('\n').toStdString();
    EXPECT_EQ(leaked(connected), "");
}

// The uplink goes away for a while (its link down): the window says the tunnel is connecting once
// no way out to the server is left past a moment, not when openvpn's keepalive runs out, and the
// tunnel is up again once the uplink is back.
TEST_F(TunnelHoldOpenVpn, AnUplinkGoneSaysReconnectingAndTheTunnelIsBackWithIt)
{
    ASSERT_NO_FATAL_FAILURE(client.connect());
    const QString veth = QStringLiteral("tvxfv%1").arg(::getpid());
    ASSERT_EQ(bed.runInClient({"ip", "link", "set", veth, "down"}).code, 0);
    ASSERT_TRUE(waitUntil([&] { return client.status() == VPNStatus::reasserting; }, 30000))
        << "a tunnel without an uplink still counts as up";
    ASSERT_EQ(bed.runInClient({"ip", "link", "set", veth, "up"}).code, 0);
    ASSERT_EQ(bed.runInClient({"ip", "route", "replace", "default", "via", "10.213.0.1"}).code, 0);
    ASSERT_NO_FATAL_FAILURE(expectReconnected());
    EXPECT_TRUE(pings(bed, TunnelTestbed::farHost()));
    EXPECT_TRUE(client.silent.failures.isEmpty()) << client.silent.failures.join('\n').toStdString();
}

// openvpn killed (it takes out nothing): the host route it made to its server goes with the tunnel.
TEST_F(TunnelHoldOpenVpn, TheRouteOpenvpnMadeToItsServerGoesWhenOpenvpnIsKilled)
{
    const auto hostRoute = [&] {
        return bed.runInClient({"ip", "route", "show", bed.serverAddress() + QStringLiteral("/32")}).output.trimmed();
    };
    EXPECT_EQ(hostRoute(), QString());
    ASSERT_NO_FATAL_FAILURE(client.connect());
    EXPECT_NE(hostRoute(), QString()) << "openvpn routes its server around the tunnel";
    for (const pid_t openvpn : bed.clientOpenvpnProcesses()) {
        ::kill(openvpn, SIGKILL);
    }
    ASSERT_TRUE(waitUntil([&] { return client.status() == VPNStatus::disconnected; }));
    EXPECT_EQ(hostRoute(), QString()) << "openvpn's route to its server outlived it";
}

using testing::helperRoutes;

QString ikev2Routes(const QString& ns)
{
    return helperRoutes(ns, "167");
}

// A server that has the tunnel take the default route's place (redirect-gateway without def1:
// openvpn replaces the uplink's default route): the server stays reachable by openvpn's own host
// route to it, the tunnel carries the traffic, and the default route is the uplink's again after.
TEST(TunnelReplacingTheDefaultRoute, CarriesTheTrafficAndLeavesTheDefaultRouteAsItWas)
{
    TunnelTestbed bed{{.serverLetter = 'y',
                       .clientLetter = 'z',
                       .subnet = 189,
                       .user = kUser,
                       .password = kPassword,
                       .helperPath = QStringLiteral(TANVEX_HELPER_PATH),
                       .serverLines = "push \"redirect-gateway\"\n",
                       .routed = true}};
    ASSERT_NO_FATAL_FAILURE(bed.start());
    if (::testing::Test::IsSkipped()) {
        return;
    }
    OpenVpnClient client;
    ASSERT_NO_FATAL_FAILURE(client.configure(bed, kUser, kPassword, bed.clientConfigBody("persist-tun\n") + bed.caBlock()));
    const auto defaultRoute = [&] { return bed.runInClient({"ip", "route", "show", "default"}).output.trimmed(); };
    const QString before = defaultRoute();
    ASSERT_NO_FATAL_FAILURE(client.connect());
    EXPECT_TRUE(defaultRoute().contains(QLatin1String("dev tun"))) << defaultRoute().toStdString();
    EXPECT_TRUE(pings(bed, TunnelTestbed::farHost()));
    EXPECT_TRUE(
        bed.runInClient({"ip", "route", "get", TunnelTestbed::farHost()}).output.contains(QLatin1String(" dev tun")));
    EXPECT_EQ(client.status(), VPNStatus::connected);
    ASSERT_TRUE(client.disconnect());
    EXPECT_EQ(defaultRoute(), before);
    EXPECT_EQ(helperRoutes(bed.clientNamespace(), "166"), QString());
    bed.stop();
}

// A network that hands out routes, on a bed's link 10.<subnet>.0.0/24 (the server side's end, .1,
// is the router): IPv6 on the link too (fd00:<subnet>::/64, the router ::1), with the halves of
// IPv6's address space through the router from before the connect (another program's, at the
// kernel's default metric); beyond the router two hosts besides TunnelTestbed::farHost() (one
// reached by a /8, one IPv6 host); a host of the LAN beside the router.
class HandingOutNetwork {
public:
    HandingOutNetwork(char serverLetter, char clientLetter, int subnet)
        : m_serverNs(QStringLiteral("tvx%1%2").arg(QLatin1Char(serverLetter)).arg(::getpid())),
          m_clientNs(QStringLiteral("tvx%1%2").arg(QLatin1Char(clientLetter)).arg(::getpid())),
          m_serverVeth(QStringLiteral("tvx%1v%2").arg(QLatin1Char(serverLetter)).arg(::getpid())),
          m_clientVeth(QStringLiteral("tvx%1v%2").arg(QLatin1Char(clientLetter)).arg(::getpid())),
          m_subnet(subnet)
    {
    }

    static inline const QString kSecondFarHost = QStringLiteral("198.18.7.1");
    static inline const QString kFarHost6 = QStringLiteral("2001:db8:beef::1");
    [[nodiscard]] QString router() const { return QStringLiteral("10.%1.0.1").arg(m_subnet); }
    [[nodiscard]] QString lanHost() const { return QStringLiteral("10.%1.0.9").arg(m_subnet); }
    [[nodiscard]] QString router6() const { return QStringLiteral("fd00:%1::1").arg(m_subnet); }

    // The bed's further `ip` commands.
    [[nodiscard]] QList<QStringList> links() const
    {
        return {{"-n", m_serverNs, "addr", "add", kSecondFarHost + QStringLiteral("/32"), "dev", "lo"},
                {"-n", m_serverNs, "addr", "add", kFarHost6 + QStringLiteral("/128"), "dev", "lo"},
                {"-n", m_serverNs, "addr", "add", lanHost() + QStringLiteral("/24"), "dev", m_serverVeth},
                {"-n", m_serverNs, "-6", "addr", "add", router6() + QStringLiteral("/64"), "dev", m_serverVeth,
                 "nodad"},
                {"-n", m_clientNs, "-6", "addr", "add", QStringLiteral("fd00:%1::2/64").arg(m_subnet), "dev",
                 m_clientVeth, "nodad"},
                {"-n", m_clientNs, "-6", "route", "add", "::/1", "via", router6(), "metric", "1024"},
                {"-n", m_clientNs, "-6", "route", "add", "8000::/1", "via", router6(), "metric", "1024"}};
    }

    // What a DHCP client installs for a lease's classless static routes (a /24 and a /8), and a
    // router advertisement's route information (a /64), all through the router. Uses gtest
    // assertions.
    void handOut() const
    {
        const QList<QStringList> routes{{"-n", m_clientNs, "route", "replace", "203.0.113.0/24", "via", router(),
                                         "proto", "dhcp"},
                                        {"-n", m_clientNs, "route", "replace", "198.0.0.0/8", "via", router(), "proto",
                                         "dhcp"},
                                        {"-n", m_clientNs, "-6", "route", "replace", "2001:db8:beef::/64", "via",
                                         router6(), "proto", "ra"}};
        for (const QStringList& args : routes) {
            const auto r = testing::run(QStringLiteral("ip"), args);
            ASSERT_EQ(r.code, 0) << args.join(u' ').toStdString() << ": " << r.output.toStdString();
        }
    }

    // The hosts beyond the router that the senders send to.
    [[nodiscard]] static QStringList farHosts() { return {TunnelTestbed::farHost(), kSecondFarHost, kFarHost6}; }

    // What went outside the tunnel to the hosts beyond the router since `from`.
    [[nodiscard]] static std::string leaked(const OutsideTraffic& outside, qsizetype from)
    {
        QList<QByteArray> out;
        for (const QString& host : farHosts()) {
            out += outside.since(from, " -> " + host.toLatin1() + " ");
        }
        return out.join('\n').toStdString();
    }

private:
    QString m_serverNs;
    QString m_clientNs;
    QString m_serverVeth;
    QString m_clientVeth;
    int m_subnet;
};

// Senders to each host beyond the router, from the client's namespace.
class Senders {
public:
    void start(const QString& ns, const std::function<QString(const char*)>& logPath)
    {
        int i = 0;
        for (const QString& host : HandingOutNetwork::farHosts()) {
            m_senders.emplace_back(std::make_unique<Sender>());
            const std::string name = "sender-" + std::to_string(i++) + ".log";
            ASSERT_NO_FATAL_FAILURE(m_senders.back()->start(ns, host, logPath(name.c_str())));
        }
    }

private:
    std::vector<std::unique_ptr<Sender>> m_senders;
};

// IKEv2, with the client's default route through the responder's end of the link: the responder
// goes away (it restarts, or it is killed and the client's charon finds it dead, with
// retransmissions of a second here) and charon connects again under a new IKE SA; until the tunnel
// is up again, or the attempt has ended, nothing goes around it.
// An IKEv2 bed with the helper, and the application's profile store on it.
class Ikev2Tunnel : public ::testing::Test {
protected:
    static constexpr const char* kIkev2Password = "ike s3cret";

    explicit Ikev2Tunnel(testing::Ikev2Testbed::Options options) : bed(std::move(options)) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(bed.start());
        if (!IsSkipped()) {
            profiles = testing::ikev2Profiles(bed, kIkev2Password);
        }
    }
    void TearDown() override
    {
        if (profiles) {
            profiles->stopVPNTunnel();
            waitUntil([&] { return profiles->status() == VPNStatus::disconnected; });
        }
        profiles.reset();
        bed.stop();
    }
    [[nodiscard]] bool connects() { return testing::connectIkev2(*profiles, bed, QString::fromLatin1(kUser)); }

    testing::Ikev2Testbed bed;
    std::unique_ptr<platform::vpnprofile::VPNProfileManagerImpl> profiles;
};

class TunnelHoldIkev2 : public Ikev2Tunnel {
protected:
    TunnelHoldIkev2()
        : Ikev2Tunnel({.serverLetter = 'm',
                       .clientLetter = 'n',
                       .subnet = 203,
                       .user = kUser,
                       .password = kIkev2Password,
                       .helperPath = QStringLiteral(TANVEX_HELPER_PATH),
                       .quickRetransmits = true,
                       .defaultRoute = true})
    {
    }
    OutsideTraffic outside;
    Sender sender;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Ikev2Tunnel::SetUp());
        if (!IsSkipped()) {
            ASSERT_NO_FATAL_FAILURE(outside.start(bed.serverNamespace(), {bed.responderAddress()}));
        }
    }
    void TearDown() override
    {
        Ikev2Tunnel::TearDown();
        outside.stop();
    }

    [[nodiscard]] bool pingsFarHost() const { return testing::pingsFrom(bed.clientNamespace(), TunnelTestbed::farHost()); }

    // Connected, carrying the sender's packets to the far host.
    void connectAndSend()
    {
        ASSERT_TRUE(connects()) << bed.logs();
        ASSERT_TRUE(pingsFarHost()) << bed.logs();
        ASSERT_NO_FATAL_FAILURE(sender.start(bed.clientNamespace(), TunnelTestbed::farHost(), bed.path("sender.log")));
    }

    [[nodiscard]] std::string leaked(qsizetype from) const
    {
        return outside.since(from, " -> " + TunnelTestbed::farHost().toLatin1() + " ").join('\n').toStdString();
    }
};

// The responder restarts (it ends its SAs as it goes) and is back once the client's charon has
// asked it in vain for a while.
TEST_F(TunnelHoldIkev2, NothingGoesAroundTheTunnelWhileItConnectsAgainToAResponderThatCameBack)
{
    ASSERT_NO_FATAL_FAILURE(connectAndSend());
    const qsizetype from = outside.mark();
    const qsizetype logged = bed.charonLog("client").size();
    bed.stopResponder();
    ASSERT_TRUE(waitUntil([&] { return profiles->status() != VPNStatus::connected; })) << bed.logs();
    ASSERT_TRUE(testing::soon([&] { return bed.charonLog("client").mid(logged).contains("retransmit 1 of request"); }))
        << bed.logs();
    ASSERT_NO_FATAL_FAILURE(bed.startResponderAgain());
    ASSERT_TRUE(waitUntil([&] {
        const VPNStatus s = profiles->status();
        return s == VPNStatus::connected || s == VPNStatus::disconnected;
    }));
    ASSERT_EQ(profiles->status(), VPNStatus::connected) << bed.logs();
    EXPECT_TRUE(pingsFarHost()) << "the tunnel carries nothing once it is back\n" << bed.logs();
    EXPECT_EQ(leaked(from), "") << "packets went around the tunnel while it connected again";
}

// The attempt to connect again ends (here after 20 s) when the responder stays away; until then
// nothing goes around the tunnel, and once it has ended nothing of the helper's routes is left.
class TunnelHoldIkev2Ends : public TunnelHoldIkev2 {
protected:
    TunnelHoldIkev2Ends() { bed.setHelperArguments({"--reconnect-limit", "20"}); }
};

TEST_F(TunnelHoldIkev2Ends, NothingGoesAroundTheTunnelWhileItTriesAResponderThatStaysAway)
{
    ASSERT_NO_FATAL_FAILURE(connectAndSend());
    const qsizetype from = outside.mark();
    bed.killResponder();
    ASSERT_TRUE(waitUntil([&] { return profiles->status() == VPNStatus::reasserting; })) << bed.logs();
    // What went outside while the tunnel was connecting again, as seen a moment before its end (the
    // watch at the far end sees a packet in far less): after the end the sender's packets go
    // outside, as nothing holds them any more.
    std::string whileReasserting;
    std::string before;
    while (profiles->status() == VPNStatus::reasserting) {
        whileReasserting = before;
        before = leaked(from);
        QTimer pause;
        pause.setSingleShot(true);
        pause.start(200);
        waitUntil([&] { return !pause.isActive() || profiles->status() != VPNStatus::reasserting; });
    }
    EXPECT_EQ(profiles->status(), VPNStatus::disconnected) << bed.logs();
    EXPECT_EQ(whileReasserting, "") << "packets went around the tunnel while it tried to connect again";
    EXPECT_EQ(ikev2Routes(bed.clientNamespace()), QString()) << "the helper's routes outlived the tunnel";
    EXPECT_EQ(bed.clientRoutesInCharonsTable(), QStringList()) << bed.logs();
}

// After a move onto another network (charon follows the address), a Disconnect, and the move
// back, a Connect carries packets again, each time: packets to the server go around the tunnel,
// not into it.
class TunnelIkev2Moves : public Ikev2Tunnel {
protected:
    TunnelIkev2Moves()
        : Ikev2Tunnel({.serverLetter = 'o',
                       .clientLetter = 'p',
                       .subnet = 207,
                       .user = kUser,
                       .password = kIkev2Password,
                       .helperPath = QStringLiteral(TANVEX_HELPER_PATH),
                       .quickRetransmits = true,
                       .userSpaceIpsec = true})
    {
    }
};

TEST_F(TunnelIkev2Moves, AConnectAfterAMoveADisconnectAndTheMoveBackCarriesPackets)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(connects()) << bed.logs();
        ASSERT_TRUE(bed.pingsAcross()) << bed.logs();
        const qsizetype logged = bed.charonLog("client").size();
        ASSERT_NO_FATAL_FAILURE(bed.moveClientAddress(1, 2));
        ASSERT_TRUE(testing::soon([&] { return bed.charonLog("client").mid(logged).contains("from 10.207.1.2["); }))
            << "charon did not follow the address\n"
            << bed.logs();
        profiles->stopVPNTunnel();
        ASSERT_TRUE(waitUntil([&] { return profiles->status() == VPNStatus::disconnected; })) << bed.logs();
        EXPECT_EQ(ikev2Routes(bed.clientNamespace()), QString());
        ASSERT_NO_FATAL_FAILURE(bed.moveClientAddress(0, 2));
        ASSERT_TRUE(connects()) << bed.logs();
        EXPECT_TRUE(bed.pingsAcross()) << "the tunnel carries nothing: "
                                       << bed.clientRoutesInCharonsTable().join('\n').toStdString() << "\n"
                                       << bed.logs();
        profiles->stopVPNTunnel();
        ASSERT_TRUE(waitUntil([&] { return profiles->status() == VPNStatus::disconnected; })) << bed.logs();
        EXPECT_EQ(bed.clientRoutesInCharonsTable(), QStringList()) << bed.logs();
        EXPECT_EQ(ikev2Routes(bed.clientNamespace()), QString());
    }
}

// The helper and its watch killed together (nothing of theirs runs to take anything out) after the
// tunnel's address moved: the next start takes out the route around the tunnel that charon left in
// its table for the server, which the helper had noted beside its profiles.
TEST_F(TunnelIkev2Moves, TheNextStartOfAKilledHelperTakesOutTheRouteCharonLeftForItsServer)
{
    ASSERT_TRUE(connects()) << bed.logs();
    const qsizetype logged = bed.charonLog("client").size();
    ASSERT_NO_FATAL_FAILURE(bed.moveClientAddress(1, 2));
    ASSERT_TRUE(testing::soon([&] { return bed.charonLog("client").mid(logged).contains("from 10.207.1.2["); }))
        << bed.logs();
    profiles.reset();
    for (const pid_t pid : testing::processesInNamespace(bed.clientNamespace())) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("com.corvane.pyrelle.OpenVPN")) {
            ::kill(pid, SIGKILL); // the helper and its watch
        }
    }
    bed.killHelper();
    // What the helper's connection left in charon ends with charon's own SA: the route stays.
    Section terminate;
    terminate.set("ike", "tanvex-ikev2").set("force", "yes").set("timeout", "500");
    (void)bed.clientCommand("terminate", terminate);
    ASSERT_TRUE(testing::soon([&] { return bed.clientRoutesInCharonsTable().size() == 1; }))
        << "not what charon leaves: " << bed.clientRoutesInCharonsTable().join('\n').toStdString();
    ASSERT_NO_FATAL_FAILURE(bed.restartHelper());
    EXPECT_TRUE(testing::soon([&] { return bed.clientRoutesInCharonsTable().isEmpty(); }))
        << bed.clientRoutesInCharonsTable().join('\n').toStdString() << "\n"
        << bed.logs();
}

// A responder that goes away without a word, with charon's own retransmissions (about three minutes
// before charon would give up on a request): the helper notices within about a minute (dead peer
// detection asks after 30 s of silence; a request left unanswered for 15 s is enough), the status
// says reasserting, and the helper's own new IKE SA is up once the responder is back.
class TunnelIkev2SilentServer : public Ikev2Tunnel {
protected:
    TunnelIkev2SilentServer()
        : Ikev2Tunnel({.serverLetter = 'u',
                       .clientLetter = 'v',
                       .subnet = 197,
                       .user = kUser,
                       .password = kIkev2Password,
                       .helperPath = QStringLiteral(TANVEX_HELPER_PATH)})
    {
    }
};

TEST_F(TunnelIkev2SilentServer, AResponderThatStopsAnsweringIsNoticedWithinAboutAMinute)
{
    ASSERT_TRUE(connects()) << bed.logs();
    // charon has told the responder of its addresses (an exchange of its own): quiet from here on.
    ASSERT_TRUE(testing::soon([&] { return bed.charonLogged("client", "parsed INFORMATIONAL response"); }))
        << bed.logs();
    bed.killResponder();
    EXPECT_TRUE(waitUntil([&] { return profiles->status() == VPNStatus::reasserting; }, 65000))
        << "a server that stopped answering still counts as up a minute later\n"
        << bed.logs();
    ASSERT_NO_FATAL_FAILURE(bed.startResponderAgain());
    ASSERT_TRUE(waitUntil([&] {
        const VPNStatus s = profiles->status();
        return s == VPNStatus::connected || s == VPNStatus::disconnected;
    }));
    EXPECT_EQ(profiles->status(), VPNStatus::connected) << bed.logs();
    EXPECT_TRUE(bed.pingsAcross()) << bed.logs();
}

// IPv6 beside a tunnel that carries only IPv4: blocked whatever IPv6 the uplink has when the tunnel
// comes up or gets later (a router's advertisement, DHCPv6, IPv6 turned on at the router), whatever
// routes of the main table would take it (the halves of IPv6's address space through the router,
// as the block's own once were), and blocked again at once when something takes a rule of the
// block out meanwhile. The uplink has IPv6 on its link but no IPv6 default route when the tunnel
// comes up.
class TunnelIpv6Later : public ::testing::Test {
protected:
    static constexpr int kSubnet = 211;
    static inline const QString kIpv6Host = QStringLiteral("2001:db8:beef::1");
    static inline const QString kNetwork = QStringLiteral("fd00:%1::").arg(kSubnet);

    static TunnelTestbed makeBed()
    {
        const auto pid = ::getpid();
        const QString serverNs = QStringLiteral("tvxs%1").arg(pid);
        const QString clientNs = QStringLiteral("tvxt%1").arg(pid);
        return TunnelTestbed(
            {.serverLetter = 's',
             .clientLetter = 't',
             .subnet = kSubnet,
             .user = kUser,
             .password = kPassword,
             .helperPath = QStringLiteral(TANVEX_HELPER_PATH),
             .serverLines = "push \"redirect-gateway def1\"\n",
             .links = {{"-n", serverNs, "addr", "add", kIpv6Host + QStringLiteral("/128"), "dev", "lo"},
                       {"-n", serverNs, "-6", "addr", "add", kNetwork + QStringLiteral("1/64"), "dev",
                        QStringLiteral("tvxsv%1").arg(pid), "nodad"},
                       {"-n", clientNs, "-6", "addr", "add", kNetwork + QStringLiteral("2/64"), "dev",
                        QStringLiteral("tvxtv%1").arg(pid), "nodad"},
                       {"-n", clientNs, "route", "add", "default", "via", QStringLiteral("10.%1.0.1").arg(kSubnet)}}});
    }

    TunnelTestbed bed = makeBed();
    OpenVpnClient client;
    OutsideTraffic outside;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(bed.start());
        if (IsSkipped()) {
            return;
        }
        ASSERT_NO_FATAL_FAILURE(client.configure(bed, kUser, kPassword, bed.clientConfigBody() + bed.caBlock()));
        ASSERT_NO_FATAL_FAILURE(outside.start(bed.serverNamespace(), {bed.serverAddress()}));
    }

    void TearDown() override
    {
        client.disconnect();
        outside.stop();
        bed.stop();
    }

    [[nodiscard]] bool pingsIpv6() const
    {
        return bed.runInClient({"ping", "-6", "-c", "1", "-W", "1", kIpv6Host}).code == 0;
    }
    // The helper's IPv6 rule that answers "no route" to the rest, as `ip -6 rule` shows it.
    [[nodiscard]] QString blockRule() const
    {
        for (const QString& line : bed.runInClient({"ip", "-6", "rule", "show"}).output.split(u'\n')) {
            if (line.contains(QLatin1String(" proto 166")) && line.contains(QLatin1String("unreachable")) &&
                !line.contains(QLatin1String("dport"))) {
                return line.trimmed();
            }
        }
        return {};
    }
    [[nodiscard]] std::string leaked(qsizetype from) const
    {
        return outside.since(from, " -> " + kIpv6Host.toLatin1() + " ").join('\n').toStdString();
    }
};

TEST_F(TunnelIpv6Later, Ipv6ThatArrivesAfterTheConnectOrABlockTakenOutMeanwhileGoesNowhere)
{
    ASSERT_NO_FATAL_FAILURE(client.connect());
    const qsizetype from = outside.mark();
    ASSERT_TRUE(bed.runInClient({"ip", "-6", "route", "add", "default", "via", kNetwork + QStringLiteral("1")}).code ==
                0);
    EXPECT_FALSE(pingsIpv6()) << "IPv6 that arrived after the connect went around the tunnel";
    EXPECT_EQ(leaked(from), "");

    // Routes in the main table that would take IPv6 around the tunnel (another program's, an
    // administrator's) take nothing.
    for (const char* half : {"::/1", "8000::/1"}) {
        ASSERT_EQ(bed.runInClient({"ip", "-6", "route", "add", half, "via", kNetwork + QStringLiteral("1")}).code, 0);
    }
    const qsizetype halves = outside.mark();
    EXPECT_FALSE(pingsIpv6());
    EXPECT_EQ(leaked(halves), "");

    // Something takes the block out (another program, an administrator): it is back at once.
    const QString rule = blockRule();
    ASSERT_FALSE(rule.isEmpty());
    const QString priority = rule.section(u':', 0, 0);
    ASSERT_EQ(bed.runInClient({"ip", "-6", "rule", "del", "priority", priority}).code, 0);
    ASSERT_TRUE(testing::soon([&] { return !blockRule().isEmpty(); })) << "the block is not back";
    const qsizetype back = outside.mark();
    EXPECT_FALSE(pingsIpv6());
    EXPECT_EQ(leaked(back), "");

    ASSERT_TRUE(client.disconnect());
    EXPECT_EQ(helperRoutes(bed.clientNamespace(), "166"), QString());
    EXPECT_TRUE(pingsIpv6()) << "IPv6 is not back after the tunnel";
}

// OpenVPN, with a network that hands out routes: while the tunnel is up, while it connects again
// (the server gone, the uplink's address moved, the network's routes handed out again with the new
// lease), nothing the senders send to the hosts beyond the router goes outside the tunnel, and the
// LAN host and the router answer; at the end no rule or route of the helper's is left.
class TunnelHandedOutRoutesOpenVpn : public ::testing::Test {
protected:
    static constexpr int kSubnet = 215;
    HandingOutNetwork network{'g', 'h', kSubnet};
    TunnelTestbed bed{{.serverLetter = 'g',
                       .clientLetter = 'h',
                       .subnet = kSubnet,
                       .user = kUser,
                       .password = kPassword,
                       .helperPath = QStringLiteral(TANVEX_HELPER_PATH),
                       .serverLines = "push \"redirect-gateway def1\"\nkeepalive 10 300\n",
                       .routed = true,
                       .links = network.links()}};
    OpenVpnClient client;
    OutsideTraffic outside;
    Senders senders;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(bed.start());
        if (IsSkipped()) {
            return;
        }
        ASSERT_NO_FATAL_FAILURE(client.configure(bed, kUser, kPassword, bed.clientConfigBody("persist-tun\n") + bed.caBlock()));
        ASSERT_NO_FATAL_FAILURE(outside.start(bed.serverNamespace(), {bed.serverAddress()}));
    }
    void TearDown() override
    {
        client.disconnect();
        outside.stop();
        bed.stop();
    }
    // IPv6 beyond the router does not answer (the tunnel carries none); the LAN host and the
    // router do, outside the tunnel: once the watch at the far end has seen the LAN host's packets,
    // it has seen all that went outside before them.
    void expectLocalNetworkOnly()
    {
        EXPECT_NE(bed.runInClient({"ping", "-c", "1", "-W", "1", HandingOutNetwork::kFarHost6}).code, 0);
        const qsizetype from = outside.mark();
        EXPECT_TRUE(pings(bed, network.router()));
        EXPECT_TRUE(pings(bed, network.lanHost()));
        EXPECT_TRUE(outside.waitFor(from, " -> " + network.lanHost().toLatin1() + " "));
    }
};

TEST_F(TunnelHandedOutRoutesOpenVpn, RoutesTheNetworkHandsOutTakeNothingAroundTheTunnel)
{
    ASSERT_NO_FATAL_FAILURE(client.connect());
    const qsizetype connected = outside.mark();
    ASSERT_NO_FATAL_FAILURE(network.handOut());
    ASSERT_NO_FATAL_FAILURE(senders.start(bed.clientNamespace(), [&](const char* name) { return bed.path(name); }));
    EXPECT_TRUE(pings(bed, TunnelTestbed::farHost())) << "the tunnel carries it";
    EXPECT_TRUE(pings(bed, HandingOutNetwork::kSecondFarHost));
    expectLocalNetworkOnly();
    EXPECT_EQ(HandingOutNetwork::leaked(outside, connected), "") << "packets went around the tunnel";

    bed.stopServer();
    const qsizetype reconnecting = outside.mark();
    ASSERT_NO_FATAL_FAILURE(bed.moveClientAddress(0, 3));
    ASSERT_NO_FATAL_FAILURE(network.handOut());
    ASSERT_TRUE(waitUntil([&] { return client.status() != VPNStatus::connected; })) << "the tunnel still counts as up";
    EXPECT_NE(bed.runInClient({"ping", "-c", "2", "-W", "1", TunnelTestbed::farHost()}).code, 0);
    EXPECT_EQ(client.status(), VPNStatus::reasserting);
    expectLocalNetworkOnly();
    EXPECT_EQ(HandingOutNetwork::leaked(outside, reconnecting), "")
        << "packets went around the tunnel while it connected again";

    ASSERT_NO_FATAL_FAILURE(bed.startServerAgain());
    ASSERT_TRUE(waitUntil(
        [&] { return client.status() == VPNStatus::connected || client.status() == VPNStatus::disconnected; }));
    ASSERT_EQ(client.status(), VPNStatus::connected);
    EXPECT_TRUE(pings(bed, TunnelTestbed::farHost()));
    expectLocalNetworkOnly();
    EXPECT_EQ(HandingOutNetwork::leaked(outside, connected), "");
    ASSERT_TRUE(client.disconnect());
    EXPECT_EQ(helperRoutes(bed.clientNamespace(), "166"), QString());
}

// The helper killed while it holds the tunnel's traffic (it takes nothing out): its next start
// takes out every rule and route of the hold, of both families, and the network's routes are the
// way again.
TEST_F(TunnelHandedOutRoutesOpenVpn, TheNextStartOfAKilledHelperTakesTheHoldOut)
{
    ASSERT_NO_FATAL_FAILURE(client.connect());
    ASSERT_NE(helperRoutes(bed.clientNamespace(), "166"), QString());
    client.manager.reset();
    client.ipc.reset();
    bed.killHelper();
    ASSERT_NO_FATAL_FAILURE(bed.restartHelper());
    EXPECT_EQ(helperRoutes(bed.clientNamespace(), "166"), QString());
    EXPECT_TRUE(testing::soon([&] { return bed.openvpnProcessesInTheClientNamespace() == 0; }));
    EXPECT_TRUE(pings(bed, TunnelTestbed::farHost())) << "the machine is offline after the helper's next start";
    EXPECT_TRUE(pings(bed, HandingOutNetwork::kFarHost6));
}

// IKEv2, with the same network: the tunnel (charon's table) takes what goes beyond the router, the
// local network stays outside it (the LAN host's packets are seen on the LAN), and while charon
// connects again to a responder that restarts nothing goes anywhere but the server and the LAN.
class TunnelHandedOutRoutesIkev2 : public Ikev2Tunnel {
protected:
    static constexpr int kSubnet = 193;
    TunnelHandedOutRoutesIkev2()
        : Ikev2Tunnel({.serverLetter = 'w',
                       .clientLetter = 'x',
                       .subnet = kSubnet,
                       .user = kUser,
                       .password = kIkev2Password,
                       .helperPath = QStringLiteral(TANVEX_HELPER_PATH),
                       .quickRetransmits = true,
                       .links = HandingOutNetwork('w', 'x', kSubnet).links(),
                       .defaultRoute = true})
    {
    }
    HandingOutNetwork network{'w', 'x', kSubnet};
    OutsideTraffic outside;
    Senders senders;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Ikev2Tunnel::SetUp());
        if (!IsSkipped()) {
            ASSERT_NO_FATAL_FAILURE(outside.start(bed.serverNamespace(), {bed.responderAddress()}));
        }
    }
    void TearDown() override
    {
        Ikev2Tunnel::TearDown();
        outside.stop();
    }
    [[nodiscard]] bool pingsFromClient(const QString& host) const { return testing::pingsFrom(bed.clientNamespace(), host); }
    // The LAN host and the router answer, and the LAN host's packets go on the LAN, not into the
    // tunnel: once the watch at the far end has seen them, it has seen all that went outside before.
    void expectLocalNetwork()
    {
        const qsizetype from = outside.mark();
        EXPECT_TRUE(pingsFromClient(network.router()));
        EXPECT_TRUE(pingsFromClient(network.lanHost())) << bed.logs();
        EXPECT_TRUE(outside.waitFor(from, " -> " + network.lanHost().toLatin1() + " "))
            << "the LAN host was reached through the tunnel";
    }
};

TEST_F(TunnelHandedOutRoutesIkev2, RoutesTheNetworkHandsOutTakeNothingAroundTheTunnelAndTheLanStaysOutsideIt)
{
    ASSERT_TRUE(connects()) << bed.logs();
    const qsizetype connected = outside.mark();
    ASSERT_NO_FATAL_FAILURE(network.handOut());
    ASSERT_NO_FATAL_FAILURE(senders.start(bed.clientNamespace(), [&](const char* name) { return bed.path(name); }));
    EXPECT_TRUE(pingsFromClient(TunnelTestbed::farHost())) << "the tunnel carries it\n" << bed.logs();
    EXPECT_TRUE(pingsFromClient(HandingOutNetwork::kSecondFarHost));
    expectLocalNetwork();
    EXPECT_EQ(HandingOutNetwork::leaked(outside, connected), "") << "packets went around the tunnel";

    const qsizetype logged = bed.charonLog("client").size();
    const qsizetype reconnecting = outside.mark();
    bed.stopResponder();
    ASSERT_TRUE(waitUntil([&] { return profiles->status() != VPNStatus::connected; })) << bed.logs();
    ASSERT_TRUE(testing::soon([&] { return bed.charonLog("client").mid(logged).contains("retransmit 1 of request"); }))
        << bed.logs();
    EXPECT_NE(testing::run(QStringLiteral("ip"), {"netns", "exec", bed.clientNamespace(), "ping", "-c", "2", "-W", "1",
                                                  TunnelTestbed::farHost()})
                  .code,
              0);
    EXPECT_EQ(profiles->status(), VPNStatus::reasserting);
    expectLocalNetwork();
    EXPECT_EQ(HandingOutNetwork::leaked(outside, reconnecting), "")
        << "packets went around the tunnel while it connected again";
    ASSERT_NO_FATAL_FAILURE(bed.startResponderAgain());
    ASSERT_TRUE(waitUntil([&] {
        const VPNStatus s = profiles->status();
        return s == VPNStatus::connected || s == VPNStatus::disconnected;
    }));
    ASSERT_EQ(profiles->status(), VPNStatus::connected) << bed.logs();
    EXPECT_TRUE(pingsFromClient(TunnelTestbed::farHost())) << bed.logs();
    expectLocalNetwork();
    EXPECT_EQ(HandingOutNetwork::leaked(outside, connected), "");
    profiles->stopVPNTunnel();
    ASSERT_TRUE(waitUntil([&] { return profiles->status() == VPNStatus::disconnected; })) << bed.logs();
    EXPECT_EQ(ikev2Routes(bed.clientNamespace()), QString());
}

} // namespace
} // namespace tanvex::extension
