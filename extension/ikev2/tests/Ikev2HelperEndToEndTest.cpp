// The helper's IKEv2 profile on real programs, in the IKEv2 bed: a strongSwan responder in one
// network namespace; in the other the client-side charon and the helper, driven over its socket
// through the system VPN profile store. Needs root; skips otherwise. Every wait is bounded.

#include "extension/ikev2/ViciMessage.h"
#include "platform/vpnprofile/VPNProfileManagerImpl.h"
#include "tests/support/tunnel_testbed/Ikev2Profile.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTimer>

#include <csignal>
#include <unistd.h>

namespace tanvex::extension {
namespace {

using platform::tunnel::VPNStatus;
using platform::vpnprofile::VPNProfileError;
using tanvex::testing::waitUntil;

constexpr const char* kUser = "alice";
constexpr const char* kPassword = "ike s3cret \"pass\\word";

class Ikev2HelperEndToEnd : public ::testing::Test {
protected:
    explicit Ikev2HelperEndToEnd(
        tanvex::testing::Ikev2Testbed::Options options = {.serverLetter = 't',
                                                          .clientLetter = 'u',
                                                          .subnet = 247,
                                                          .user = kUser,
                                                          .password = kPassword,
                                                          .helperPath = QStringLiteral(TANVEX_HELPER_PATH)})
        : bed(std::move(options))
    {
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(bed.start());
        if (IsSkipped()) {
            return;
        }
        profiles = newProfiles();
    }

    void TearDown() override
    {
        profiles.reset();
        bed.stop();
    }

    [[nodiscard]] std::unique_ptr<platform::vpnprofile::VPNProfileManagerImpl> newProfiles() const
    {
        return tanvex::testing::ikev2Profiles(bed, kPassword);
    }

    // Saves the profile for the bed's responder and starts it; true once it is connected.
    bool connects() { return tanvex::testing::connectIkev2(*profiles, bed, QLatin1String(kUser)); }

    // What the client-side charon holds of ours: IKE SAs, connections, secrets, authorities.
    [[nodiscard]] QStringList ours() const
    {
        QStringList out = bed.clientLeftovers();
        out.removeIf([](const QString& line) { return !line.contains(QLatin1String("tanvex-ikev2")); });
        return out;
    }

    // Looks at charon a moment apart until `done` holds, under the one bound of the tunnel tests:
    // only charon tells when the helper has taken something out.
    template <class P>
    bool charonSoonShows(P done) const
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (!done()) {
            if (elapsed.elapsed() > tanvex::testing::kRealTimeLimitMs) {
                return false;
            }
            QTimer pause;
            pause.setSingleShot(true);
            pause.start(50);
            waitUntil([&] { return !pause.isActive(); });
        }
        return true;
    }

    tanvex::testing::Ikev2Testbed bed;
    std::unique_ptr<platform::vpnprofile::VPNProfileManagerImpl> profiles;
};

// The responder goes away without a word (killed). The client's charon notices by dead peer
// detection, the status says reasserting while charon connects again, and the tunnel is up again
// by itself once the responder is back; when it does not come back, charon gives up and the
// connection ends with nothing of ours left in charon or in its routing table. The client-side
// charon gives up on a silent server within seconds here; dead peer detection asks after 30 s.
class Ikev2ReconnectEndToEnd : public Ikev2HelperEndToEnd {
protected:
    Ikev2ReconnectEndToEnd()
        : Ikev2HelperEndToEnd({.serverLetter = 'a',
                               .clientLetter = 'b',
                               .subnet = 205,
                               .user = kUser,
                               .password = kPassword,
                               .helperPath = QStringLiteral(TANVEX_HELPER_PATH),
                               .quickRetransmits = true,
                               .helperArguments = {"--reconnect-limit", "20"}})
    {
    }

    // The client-side charon has told the responder of its addresses once the tunnel is up (an
    // exchange of its own); after it, the tunnel is quiet, and only dead peer detection would
    // notice the responder going away.
    void waitUntilQuiet()
    {
        ASSERT_TRUE(charonSoonShows([&] { return bed.charonLogged("client", "parsed INFORMATIONAL response"); }))
            << bed.logs();
    }

    // The statuses the profile goes through from now on.
    void recordStatuses()
    {
        profiles->addStatusObserver([this]() { statuses.push_back(profiles->status()); });
    }
    [[nodiscard]] bool went(VPNStatus status) const
    {
        return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
    }

    std::vector<VPNStatus> statuses;
};

TEST_F(Ikev2ReconnectEndToEnd, AResponderThatGoesAwayAndComesBackHasTheTunnelUpAgainByItself)
{
    ASSERT_TRUE(connects()) << bed.logs();
    ASSERT_TRUE(bed.pingsAcross()) << bed.logs();
    ASSERT_NO_FATAL_FAILURE(waitUntilQuiet());
    recordStatuses();
    bed.killResponder();
    ASSERT_NO_FATAL_FAILURE(bed.startResponderAgain());
    ASSERT_TRUE(waitUntil([&] { return profiles->status() != VPNStatus::connected; }))
        << "the tunnel to a responder that forgot it still counts as up\n"
        << bed.logs();
    EXPECT_EQ(profiles->status(), VPNStatus::reasserting);
    ASSERT_TRUE(waitUntil([&] {
        const VPNStatus s = profiles->status();
        return s == VPNStatus::connected || s == VPNStatus::disconnected;
    }));
    ASSERT_EQ(profiles->status(), VPNStatus::connected) << bed.logs();
    EXPECT_TRUE(went(VPNStatus::reasserting));
    EXPECT_TRUE(bed.pingsAcross()) << bed.logs();
    profiles->stopVPNTunnel();
    ASSERT_TRUE(waitUntil([&] { return profiles->status() == VPNStatus::disconnected; })) << bed.logs();
    EXPECT_EQ(bed.clientLeftovers(), QStringList()) << bed.logs();
}

TEST_F(Ikev2ReconnectEndToEnd, AResponderThatDoesNotComeBackEndsTheConnectionLeavingNothing)
{
    ASSERT_TRUE(connects()) << bed.logs();
    recordStatuses();
    bed.killResponder();
    ASSERT_TRUE(waitUntil([&] { return profiles->status() == VPNStatus::disconnected; })) << bed.logs();
    EXPECT_TRUE(went(VPNStatus::reasserting)) << "charon tried to connect again first";
    EXPECT_TRUE(charonSoonShows([&] { return ours().isEmpty(); })) << ours().join('\n').toStdString();
    EXPECT_EQ(bed.clientRoutesInCharonsTable(), QStringList()) << bed.logs();
}

// A stop while the responder is gone: charon does not wait on it, and once the stop is answered
// the tunnel is down (no SA of ours, nothing in charon's routing table) though the responder
// never answered the delete.
TEST_F(Ikev2ReconnectEndToEnd, AStopOfATunnelWhoseResponderIsGoneEndsItAtOnce)
{
    ASSERT_TRUE(connects()) << bed.logs();
    ASSERT_NO_FATAL_FAILURE(waitUntilQuiet());
    bed.killResponder();
    const qsizetype before = bed.charonLog("client").size();
    profiles->stopVPNTunnel();
    ASSERT_TRUE(waitUntil([&] { return profiles->status() == VPNStatus::disconnected; })) << bed.logs();
    EXPECT_EQ(ours(), QStringList()) << bed.logs();
    EXPECT_EQ(bed.clientRoutesInCharonsTable(), QStringList()) << bed.logs();
    // charon asks a server again after a second here: it did not wait that long for the delete.
    const QByteArray sinceTheStop = bed.charonLog("client").mid(before);
    EXPECT_TRUE(sinceTheStop.contains("generating INFORMATIONAL request")) << "no delete was sent\n" << bed.logs();
    EXPECT_FALSE(sinceTheStop.contains("retransmit 1 of request")) << "charon waited on the gone responder\n"
                                                                   << bed.logs();
}

// Every end of an IKEv2 tunnel takes out of charon's routing table what the tunnel put there,
// with IPsec in the kernel and in user space (charon's tun device) alike.
class Ikev2UserSpaceEndToEnd : public Ikev2HelperEndToEnd {
protected:
    Ikev2UserSpaceEndToEnd()
        : Ikev2HelperEndToEnd({.serverLetter = 'c',
                               .clientLetter = 'd',
                               .subnet = 209,
                               .user = kUser,
                               .password = kPassword,
                               .helperPath = QStringLiteral(TANVEX_HELPER_PATH),
                               .quickRetransmits = true,
                               .userSpaceIpsec = true})
    {
    }
};

// The tunnel's address moved while it was up (charon follows it to the new one): charon leaves
// its route around the tunnel to the server in its table when the SA goes, and the helper takes it
// out.
TEST_F(Ikev2UserSpaceEndToEnd, ADisconnectAfterTheAddressMovedLeavesNothingInCharonsRoutingTable)
{
    ASSERT_TRUE(connects()) << bed.logs();
    ASSERT_NO_FATAL_FAILURE(bed.moveClientAddress(3));
    ASSERT_TRUE(charonSoonShows([&] { return bed.charonLogged("client", "from 10.209.0.3["); }))
        << "charon did not follow the address\n"
        << bed.logs();
    profiles->stopVPNTunnel();
    ASSERT_TRUE(waitUntil([&] { return profiles->status() == VPNStatus::disconnected; })) << bed.logs();
    EXPECT_TRUE(bed.clientRoutesInCharonsTable().isEmpty())
        << bed.clientRoutesInCharonsTable().join('\n').toStdString() << "\n"
        << bed.logs();
    EXPECT_EQ(ours(), QStringList()) << bed.logs();
}

TEST_F(Ikev2UserSpaceEndToEnd, ADisconnectLeavesNothingInCharonsRoutingTable)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(connects()) << bed.logs();
        EXPECT_TRUE(bed.pingsAcross()) << bed.logs();
        // The default route through charon's device, and the server's route around it.
        EXPECT_EQ(bed.clientRoutesInCharonsTable().size(), 2)
            << bed.clientRoutesInCharonsTable().join('\n').toStdString();
        profiles->stopVPNTunnel();
        ASSERT_TRUE(waitUntil([&] { return profiles->status() == VPNStatus::disconnected; })) << bed.logs();
        EXPECT_EQ(bed.clientRoutesInCharonsTable(), QStringList()) << bed.logs();
    }
}

// Another connection on the same charon (another program's), to the same server, whose tunnel
// carries the server's subnet: charon routes around that tunnel to the server too, with the route
// it keeps in its table for ours. Our disconnect leaves that route to the other connection, whose
// tunnel would otherwise take its own packets to the server.
TEST_F(Ikev2UserSpaceEndToEnd, ARouteToTheServerThatAnotherConnectionOfCharonsNeedsStaysAfterOurDisconnect)
{
    ASSERT_TRUE(connects()) << bed.logs();
    const auto aroundTheTunnel = [&] {
        const QStringList routes = bed.clientRoutesInCharonsTable();
        return std::any_of(routes.begin(), routes.end(), [&](const QString& route) {
            const QStringList words = route.split(u' ', Qt::SkipEmptyParts);
            return words.size() >= 2 && words[0] == QLatin1String("throw") && words[1] == bed.responderAddress();
        });
    };
    ASSERT_TRUE(aroundTheTunnel()) << bed.clientRoutesInCharonsTable().join('\n').toStdString();

    // The other connection: its own login and secret, an address of the server's pool, a tunnel to
    // the server's subnet.
    using vici::Section;
    Section local;
    local.set("auth", "eap").set("eap_id", kUser);
    Section remote;
    remote.set("auth", "pubkey").set("id", bed.serverName().toUtf8());
    Section child;
    child.list("remote_ts", {bed.responderAddress().section(u'.', 0, 2).toUtf8() + ".0/24"})
        .set("start_action", "none");
    Section children;
    children.section("other", child);
    Section conn;
    conn.set("version", "2")
        .list("remote_addrs", {bed.responderAddress().toUtf8()})
        .list("vips", {"0.0.0.0"})
        .section("local", local)
        .section("remote", remote)
        .section("children", children);
    Section load;
    load.section("other", conn);
    const auto loaded = bed.clientCommand("load-conn", load);
    ASSERT_TRUE(loaded) << loaded.error().message.toStdString();
    Section secret;
    secret.set("id", "other-secret").set("type", "EAP").set("data", kPassword).list("owners", {kUser});
    const auto stored = bed.clientCommand("load-shared", secret);
    ASSERT_TRUE(stored) << stored.error().message.toStdString();
    Section initiate;
    initiate.set("child", "other").set("ike", "other").set("timeout", "30000");
    const auto initiated = bed.clientCommand("initiate", initiate);
    ASSERT_TRUE(initiated) << "the other connection did not come up: " << initiated.error().message.toStdString()
                           << "\n"
                           << bed.logs();
    const QStringList both = bed.clientRoutesInCharonsTable();

    profiles->stopVPNTunnel();
    ASSERT_TRUE(waitUntil([&] { return profiles->status() == VPNStatus::disconnected; })) << bed.logs();
    EXPECT_TRUE(charonSoonShows([&] { return ours().isEmpty(); })) << ours().join('\n').toStdString();
    EXPECT_TRUE(bed.clientSwanctl({"--list-sas", "--ike", "other"}).output.contains(QLatin1String("ESTABLISHED")))
        << bed.logs();
    EXPECT_TRUE(aroundTheTunnel()) << "with both connections:\n"
                                   << both.join('\n').toStdString() << "\nafter our disconnect:\n"
                                   << bed.clientRoutesInCharonsTable().join('\n').toStdString() << "\n"
                                   << bed.logs();
}

// The client's IPv6 routes (in any table) and rules that the helper added for IKEv2.
QString ikev2Routes(const QString& clientNamespace)
{
    QString out = tanvex::testing::run(QStringLiteral("ip"),
                                       {"-n", clientNamespace, "-6", "route", "show", "table", "all", "proto", "167"})
                      .output;
    for (const QString& rule : tanvex::testing::run(QStringLiteral("ip"), {"-n", clientNamespace, "-6", "rule", "show"})
                                   .output.split(u'\n')) {
        if (rule.contains(QLatin1String(" proto 167"))) {
            out += rule + u'\n';
        }
    }
    return out.trimmed();
}

TEST_F(Ikev2HelperEndToEnd, AHelperKilledWithTheTunnelUpLeavesNothingOfOursInCharon)
{
    ASSERT_TRUE(connects()) << bed.logs();
    ASSERT_TRUE(bed.pingsAcross()) << bed.logs();
    EXPECT_TRUE(tanvex::testing::run(QStringLiteral("ip"), {"-n", bed.clientNamespace(), "route", "get", "2001:db8::1"})
                    .output.contains(QLatin1String(" table 220 ")))
        << "the SA carries IPv6: the tunnel takes it";
    const QStringList held = ours();
    ASSERT_TRUE(held.contains(QStringLiteral("shared secret: tanvex-ikev2")) &&
                held.contains(QStringLiteral("authority: tanvex-ikev2-ca-0")) &&
                held.filter(QStringLiteral("--list-sas")).size() == 1)
        << held.join('\n').toStdString();

    profiles.reset();
    bed.killHelper();
    // The tunnel ends with the helper that started it: its watch takes everything out at once.
    EXPECT_TRUE(charonSoonShows([&] { return ours().isEmpty(); })) << "left in charon by a killed helper:\n"
                                                                   << ours().join('\n').toStdString() << "\n"
                                                                   << bed.logs();
    EXPECT_EQ(ikev2Routes(bed.clientNamespace()), QString()) << "the helper's routes outlived it";
    EXPECT_FALSE(bed.pingsAcross()) << "the tunnel outlived the helper";
    ASSERT_NO_FATAL_FAILURE(bed.restartHelper());
    EXPECT_TRUE(charonSoonShows([&] { return ours().isEmpty(); })) << "left in charon:\n"
                                                                   << ours().join('\n').toStdString() << "\n"
                                                                   << bed.logs();
    EXPECT_EQ(bed.clientLeftovers(), QStringList()) << "nor anything else";
    EXPECT_FALSE(bed.pingsAcross()) << "the tunnel is down";

    profiles = newProfiles();
    std::optional<std::optional<VPNProfileError>> loaded;
    profiles->loadFromPreferences([&](std::optional<VPNProfileError> e) { loaded = e; });
    ASSERT_TRUE(waitUntil([&] { return loaded.has_value(); }));
    EXPECT_EQ(profiles->status(), VPNStatus::disconnected) << "the helper says what charon has";

    // The profile the killed helper kept connects again, and its stop leaves nothing either.
    ASSERT_TRUE(connects()) << bed.logs();
    EXPECT_TRUE(bed.pingsAcross()) << bed.logs();
    profiles->stopVPNTunnel();
    ASSERT_TRUE(waitUntil([&] { return profiles->status() == VPNStatus::disconnected; })) << bed.logs();
    EXPECT_EQ(bed.clientLeftovers(), QStringList()) << bed.logs();
}

// The helper's routes in the client's namespace, in any table, of both families.
QStringList helperRoutes(const QString& clientNamespace)
{
    QStringList out;
    for (const char* family : {"-4", "-6"}) {
        out += tanvex::testing::run(QStringLiteral("ip"),
                                    {"-n", clientNamespace, family, "route", "show", "table", "all", "proto", "167"})
                   .output.split(u'\n', Qt::SkipEmptyParts);
    }
    return out;
}

// The helper's rules in the client's namespace, of both families.
QStringList helperRules(const QString& clientNamespace)
{
    QStringList out;
    for (const char* family : {"-4", "-6"}) {
        for (const QString& line :
             tanvex::testing::run(QStringLiteral("ip"), {"-n", clientNamespace, family, "rule", "show"})
                 .output.split(u'\n', Qt::SkipEmptyParts)) {
            if (line.contains(QLatin1String(" proto 167"))) {
                out << line;
            }
        }
    }
    return out;
}

// charon is stopped (as a hung one is) under the tunnel, and the user stops the tunnel: within
// seconds the helper lets go of it whatever charon does (its hold goes, the network's routes come
// before charon's table, which still leads into the tunnel), and the window says the tunnel is down
// as it is for the traffic; once charon goes on and lets go of the connection, nothing of ours is
// left.
TEST_F(Ikev2HelperEndToEnd, AStopWhileCharonIsStoppedLetsGoOfTheTunnelWithinSeconds)
{
    ASSERT_TRUE(connects()) << bed.logs();
    ASSERT_FALSE(helperRoutes(bed.clientNamespace()).isEmpty()) << "the hold";
    const auto routeBehind = [&] {
        return tanvex::testing::run(QStringLiteral("ip"),
                                    {"-n", bed.clientNamespace(), "route", "get", bed.addressBehindResponder()})
            .output;
    };
    bed.pauseClientCharon(true);
    auto resume = qScopeGuard([&] { bed.pauseClientCharon(false); });
    QElapsedTimer elapsed;
    elapsed.start();
    profiles->stopVPNTunnel();
    ASSERT_TRUE(waitUntil([&] { return profiles->status() == VPNStatus::disconnected; })) << bed.logs();
    EXPECT_LT(elapsed.elapsed(), 5000) << "the helper held on past its bound";
    EXPECT_EQ(helperRoutes(bed.clientNamespace()), QStringList()) << "the hold is out";
    EXPECT_FALSE(routeBehind().contains(QLatin1String("table 220"))) << "charon's table still takes the traffic: "
                                                                      << routeBehind().toStdString();
    EXPECT_FALSE(bed.pingsAcross()) << "the tunnel is down for the traffic";

    bed.pauseClientCharon(false);
    EXPECT_TRUE(charonSoonShows([&] { return ours().isEmpty(); })) << ours().join(u'\n').toStdString();
    EXPECT_TRUE(charonSoonShows([&] { return helperRules(bed.clientNamespace()).isEmpty(); }))
        << helperRules(bed.clientNamespace()).join(u'\n').toStdString();
    EXPECT_EQ(helperRoutes(bed.clientNamespace()), QStringList());
}

// charon is killed under the tunnel: the helper takes its routes out (and the one charon left in its
// table), and the program's profile store is told why the connection ended (charon stopped), before
// it says disconnected.
TEST_F(Ikev2HelperEndToEnd, ACharonKilledUnderTheTunnelIsToldToTheProfileStoreWithWhy)
{
    using platform::tunnel::TunnelNotice;
    std::vector<TunnelNotice> notices;
    std::optional<VPNStatus> toldAt;
    profiles->addNoticeObserver([&](TunnelNotice n) {
        notices.push_back(n);
        toldAt = profiles->status();
    });
    ASSERT_TRUE(connects()) << bed.logs();
    bed.killClientCharon();
    ASSERT_TRUE(waitUntil([&] { return profiles->status() == VPNStatus::disconnected; })) << bed.logs();
    EXPECT_EQ(notices, std::vector{TunnelNotice::CharonStopped});
    EXPECT_EQ(toldAt, VPNStatus::connected);
    EXPECT_TRUE(charonSoonShows([&] { return helperRoutes(bed.clientNamespace()).isEmpty(); }))
        << helperRoutes(bed.clientNamespace()).join(u'\n').toStdString();
    // The route around the tunnel that charon put in its table goes too: no charon is left to
    // hold an SA that needs it.
    EXPECT_TRUE(charonSoonShows([&] { return bed.clientRoutesInCharonsTable().isEmpty(); }))
        << bed.clientRoutesInCharonsTable().join(u'\n').toStdString();
}

// The helper is killed with the connection up: the program's profile store is told once that the
// connection ended because the helper stopped, and nothing more when the helper is back and the
// store follows it again.
TEST_F(Ikev2HelperEndToEnd, AHelperKilledWithTheTunnelUpIsToldToTheProfileStoreOnce)
{
    using platform::tunnel::TunnelNotice;
    std::vector<TunnelNotice> notices;
    profiles->addNoticeObserver([&](TunnelNotice n) { notices.push_back(n); });
    const auto toldStopped = [&] { return std::count(notices.begin(), notices.end(), TunnelNotice::HelperStopped); };
    ASSERT_TRUE(connects()) << bed.logs();
    EXPECT_EQ(toldStopped(), 0);

    bed.killHelper();
    ASSERT_TRUE(waitUntil([&] { return profiles->status() == VPNStatus::invalid; })) << bed.logs();
    EXPECT_EQ(toldStopped(), 1);
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(), TunnelNotice::HelperStopped);
    EXPECT_TRUE(charonSoonShows([&] { return ours().isEmpty(); })) << "left in charon by a killed helper:\n"
                                                                   << ours().join('\n').toStdString();

    ASSERT_NO_FATAL_FAILURE(bed.restartHelper());
    ASSERT_TRUE(waitUntil([&] { return profiles->status() == VPNStatus::disconnected; }))
        << "the store did not follow the helper that is back\n"
        << bed.logs();
    EXPECT_EQ(toldStopped(), 1) << "told again";
}

// A responder that carries no IPv6 (its child SA has 0.0.0.0/0 only), beside an uplink with IPv6:
// while the tunnel is up, IPv6 goes nowhere; every end, a killed helper's next start included,
// gives it back.
class Ikev2HelperIpv4Only : public Ikev2HelperEndToEnd {
protected:
    static constexpr int kSubnet = 249;
    static QList<QStringList> ipv6Uplink()
    {
        const auto pid = ::getpid();
        const QString server = QStringLiteral("tvxw%1").arg(pid);
        const QString client = QStringLiteral("tvxx%1").arg(pid);
        const QString net = QStringLiteral("fd00:%1::").arg(kSubnet);
        return {{"-n", server, "addr", "add", kIpv6Host + QStringLiteral("/128"), "dev", "lo"},
                {"-n", server, "-6", "addr", "add", net + QStringLiteral("1/64"), "dev",
                 QStringLiteral("tvxwv%1").arg(pid), "nodad"},
                {"-n", client, "-6", "addr", "add", net + QStringLiteral("2/64"), "dev",
                 QStringLiteral("tvxxv%1").arg(pid), "nodad"},
                {"-n", client, "-6", "route", "add", "default", "via", net + QStringLiteral("1")}};
    }
    bool pingsIpv6() const
    {
        return tanvex::testing::run(QStringLiteral("ip"), {"netns", "exec", bed.clientNamespace(), "ping", "-6", "-c",
                                                           "1", "-W", "2", kIpv6Host})
                   .code == 0;
    }
    static inline const QString kIpv6Host = QStringLiteral("2001:db8:beef::1");

    Ikev2HelperIpv4Only()
        : Ikev2HelperEndToEnd({.serverLetter = 'w',
                               .clientLetter = 'x',
                               .subnet = kSubnet,
                               .user = kUser,
                               .password = kPassword,
                               .helperPath = QStringLiteral(TANVEX_HELPER_PATH),
                               .responderIpv6 = false,
                               .links = ipv6Uplink()})
    {
    }
};

TEST_F(Ikev2HelperIpv4Only, Ipv6IsBlockedWhileTheTunnelIsUpAndBackAfterAStopAndAKilledHelpersNextStart)
{
    ASSERT_TRUE(pingsIpv6()) << "the bed's uplink carries IPv6";
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "a killed helper's next start" : "a stop");
        ASSERT_TRUE(connects()) << bed.logs();
        EXPECT_TRUE(bed.pingsAcross()) << bed.logs();
        EXPECT_NE(ikev2Routes(bed.clientNamespace()), QString()) << bed.logs();
        EXPECT_FALSE(pingsIpv6()) << "IPv6 went around the tunnel";
        if (killed) {
            profiles.reset();
            bed.killHelper();
            // The tunnel ends with the helper, and its watch lifts the block.
            EXPECT_TRUE(charonSoonShows([&] { return ikev2Routes(bed.clientNamespace()).isEmpty(); })) << bed.logs();
            ASSERT_NO_FATAL_FAILURE(bed.restartHelper());
            profiles = newProfiles();
        } else {
            profiles->stopVPNTunnel();
            ASSERT_TRUE(waitUntil([&] { return profiles->status() == VPNStatus::disconnected; })) << bed.logs();
        }
        EXPECT_EQ(ikev2Routes(bed.clientNamespace()), QString()) << bed.logs();
        EXPECT_TRUE(pingsIpv6()) << "IPv6 is not back";
    }
}

// Another connection on the same charon, to the same server, logging in with the same name and
// holding no secret of its own, is refused our EAP secret: the responder never sees it succeed.
TEST_F(Ikev2HelperEndToEnd, AnotherConnectionOnTheSameCharonCannotLogInWithOurSecret)
{
    ASSERT_TRUE(connects()) << bed.logs();
    using vici::Section;
    Section local;
    local.set("auth", "eap").set("eap_id", kUser);
    Section remote;
    remote.set("auth", "pubkey").set("id", bed.serverName().toUtf8());
    Section child;
    // Traffic of no concern to ours: the test leaves our tunnel as it is.
    child.list("remote_ts", {"192.0.2.1/32"}).set("start_action", "none");
    Section children;
    children.section("unrelated", child);
    Section conn;
    conn.set("version", "2")
        .list("remote_addrs", {bed.responderAddress().toUtf8()})
        .section("local", local)
        .section("remote", remote)
        .section("children", children);
    Section load;
    load.section("unrelated", conn);
    const auto loaded = bed.clientCommand("load-conn", load);
    ASSERT_TRUE(loaded) << loaded.error().message.toStdString();

    Section initiate;
    initiate.set("child", "unrelated").set("ike", "unrelated").set("timeout", "30000");
    const auto initiated = bed.clientCommand("initiate", initiate);
    EXPECT_FALSE(initiated) << "the other connection logged in with our secret\n" << bed.logs();
    EXPECT_TRUE(bed.charonLogged("client", "no EAP key found")) << bed.logs();
    EXPECT_FALSE(bed.clientSwanctl({"--list-sas", "--ike", "unrelated"}).output.contains(QLatin1String("ESTABLISHED")));
    EXPECT_TRUE(bed.pingsAcross()) << "ours is still up\n" << bed.logs();
}

// The command the program offers for a helper that listens without answering, run by root: it ends
// the helper that serves the program's socket and no other, and starts it again with the options
// it ran with (its charon and its authorities), so that its IKEv2 profile connects as before.
TEST_F(Ikev2HelperEndToEnd, TheRestartCommandEndsOnlyTheStoppedHelperAndStartsItAgainAsItRan)
{
    // Another helper, on a socket of its own.
    QTemporaryDir otherFolder;
    ASSERT_TRUE(otherFolder.isValid());
    const QString otherSocket = otherFolder.filePath(QStringLiteral("helper.sock"));
    QProcess other;
    auto stopOther = qScopeGuard([&] { tanvex::testing::stopProcess(other); });
    ASSERT_NO_FATAL_FAILURE(tanvex::testing::startHelper(other, bed.clientNamespace(),
                                                         QStringLiteral(TANVEX_HELPER_PATH), otherSocket,
                                                         otherFolder.path()));
    profiles.reset();
    const auto stopped = pid_t(bed.helperProcessId());
    ASSERT_GT(stopped, 1); // never this run's own process group, or every process
    ASSERT_EQ(::kill(stopped, SIGSTOP), 0);
    auto resume = qScopeGuard([&] {
        if (bed.helperProcessId() == stopped) {
            ::kill(stopped, SIGCONT);
        }
    });

    // Looked at before it runs: a command that ends other processes is not run here.
    const QString command =
        tanvex::testing::restartCommandFor(QStringLiteral(TANVEX_HELPER_PATH), bed.socketPath(), stopped);
    ASSERT_FALSE(command.isEmpty());

    // In the helper's network namespace, as a terminal there would; in a process group of its own,
    // so that whatever the shell starts ends with the test.
    QProcess terminal;
    terminal.setProcessChannelMode(QProcess::MergedChannels);
    terminal.setStandardOutputFile(bed.path("helper.log"), QIODevice::Append);
    terminal.setChildProcessModifier([] { ::setpgid(0, 0); });
    terminal.start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("exec"), bed.clientNamespace(),
                                          QStringLiteral("/bin/sh"), QStringLiteral("-c"), command});
    ASSERT_TRUE(terminal.waitForStarted(tanvex::testing::kRealTimeLimitMs));
    const auto group = pid_t(terminal.processId());
    auto stopTerminal = qScopeGuard([&] {
        if (terminal.state() == QProcess::NotRunning) {
            return; // what it started ends with the namespace
        }
        ::kill(-group, SIGTERM);
        if (!terminal.waitForFinished(8000)) {
            ::kill(-group, SIGKILL);
            terminal.waitForFinished(3000);
        }
    });
    QString why;
    ASSERT_TRUE(tanvex::testing::waitForHelper(terminal, bed.socketPath(), why)) << why.toStdString() << bed.logs();

    EXPECT_TRUE(waitUntil([&] { return bed.helperProcessId() == 0; })) << "the stopped helper still runs";
    EXPECT_EQ(other.state(), QProcess::Running) << "the other helper was ended";
    EXPECT_TRUE(tanvex::testing::helperAnswersRegistration(otherSocket, why)) << why.toStdString();
    profiles = newProfiles();
    ASSERT_TRUE(connects()) << bed.logs();
    EXPECT_TRUE(bed.pingsAcross()) << bed.logs();
    profiles->stopVPNTunnel();
    EXPECT_TRUE(waitUntil([&] { return profiles->status() == VPNStatus::disconnected; })) << bed.logs();
}

} // namespace
} // namespace tanvex::extension
