// The resolver file around the helper's IKEv2 profile, on real programs: the IKEv2 bed with the
// client-side charon's resolve plugin on, as Debian sets charon up (it writes the name server the
// responder assigns into the resolver file itself), and one resolver file for charon and the helper:
// that of an /etc of the test's own (an overlay in a mount namespace of the test's: the machine's
// resolver file is never written). While connected, lookups are answered through the tunnel; after
// every end (a disconnect, charon killed, the helper killed and its watch, its next start or the
// clean-up after it) the resolver file is the network's again: its bytes, mode and owner, or the
// link, also where it is a file mounted on the resolver's path. Needs root; skips otherwise.

#include "extension/ikev2/Ikev2ResolverFile.h"
#include "platform/vpnprofile/VPNProfileManagerImpl.h"
#include "tests/support/FileState.h"
#include "tests/support/tunnel_testbed/BedClients.h"
#include "tests/support/tunnel_testbed/Ikev2Profile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace tanvex::extension {
namespace {

using platform::tunnel::VPNStatus;
using tanvex::testing::Ikev2Testbed;
using tanvex::testing::PrivateEtc;
using tanvex::testing::RunResult;
using tanvex::testing::waitUntil;
using tanvex::testing::contentOf;
using tanvex::testing::describe;
using tanvex::testing::FileState;
using tanvex::testing::stateOf;
using tanvex::testing::Watcher;

constexpr const char* kUser = "alice";
constexpr const char* kPassword = "ike s3cret";
constexpr int kSubnet = 217;

// A process's arguments, as /proc lists them.
QStringList commandLineOf(pid_t pid)
{
    QStringList out;
    for (const QByteArray& word : contentOf(QStringLiteral("/proc/%1/cmdline").arg(pid)).split('\0')) {
        if (!word.isEmpty()) {
            out << QString::fromLocal8Bit(word);
        }
    }
    return out;
}

// The ends of a connection after which the resolver file must be the network's.
enum class End {
    Disconnect,
    DisconnectWhileCharonIsStopped,
    CharonKilled,
    HelperKilled,
    HelperAndWatchKilledNextStart,
    HelperAndWatchKilledCleanUp
};

const char* nameOf(End end)
{
    switch (end) {
    case End::Disconnect: return "a disconnect";
    case End::DisconnectWhileCharonIsStopped: return "a disconnect while charon is stopped";
    case End::CharonKilled: return "charon killed";
    case End::HelperKilled: return "the helper killed (its watch)";
    case End::HelperAndWatchKilledNextStart: return "the helper and its watch killed (its next start)";
    case End::HelperAndWatchKilledCleanUp: return "the helper and its watch killed (the clean-up)";
    }
    return "?";
}

class Ikev2NameServers : public ::testing::Test {
protected:
    PrivateEtc etc;
    std::unique_ptr<Ikev2Testbed> bed;
    std::unique_ptr<platform::vpnprofile::VPNProfileManagerImpl> profiles;
    Watcher nameServer;
    QString resolver;
    FileState before;

    // Makes the helper's /etc, the network's resolver file there (`arrange` then makes what the test
    // needs of it, before charon and the helper start), the bed and its name server.
    void startWith(const std::function<void()>& arrange = {})
    {
        ASSERT_NO_FATAL_FAILURE(etc.start());
        if (IsSkipped()) {
            return;
        }
        // The machine's resolver, on the local network outside the tunnel (the responder's end of the
        // link); a mode and group of its own, so that putting it back must keep them.
        resolver = etc.path(QStringLiteral("resolv.conf"));
        ASSERT_TRUE(testing::writeFile(resolver, networksFile()));
        ASSERT_EQ(::chmod(QFile::encodeName(resolver).constData(), 0640), 0);
        ASSERT_EQ(::chown(QFile::encodeName(resolver).constData(), 0, 1), 0);
        if (arrange) {
            ASSERT_NO_FATAL_FAILURE(arrange());
        }
        before = stateOf(resolver);
        bed = std::make_unique<Ikev2Testbed>(Ikev2Testbed::Options{.serverLetter = 'g',
                                                                   .clientLetter = 'h',
                                                                   .subnet = kSubnet,
                                                                   .user = kUser,
                                                                   .password = kPassword,
                                                                   .helperPath = QStringLiteral(TANVEX_HELPER_PATH),
                                                                   .clientResolves = true,
                                                                   .mountsEnter = etc.enter()});
        ASSERT_NO_FATAL_FAILURE(bed->start());
        if (IsSkipped()) {
            return;
        }
        ASSERT_NO_FATAL_FAILURE(
            nameServer.start(bed->serverNamespace(), {QStringLiteral(TANVEX_PYTHON_PATH),
                                                      QStringLiteral(TANVEX_TINY_DNS), bed->poolNetwork()}));
        profiles = tanvex::testing::ikev2Profiles(*bed, kPassword);
    }

    void TearDown() override
    {
        profiles.reset();
        if (bed) {
            bed->stop();
        }
    }

    [[nodiscard]] static QByteArray networksFile()
    {
        return QStringLiteral("# the local network's resolver\nnameserver 10.%1.0.1\nsearch outside.test\n"
                              "options timeout:2 attempts:2\n")
            .arg(kSubnet)
            .toUtf8();
    }
    // The line charon puts on top of the resolver file.
    [[nodiscard]] QByteArray charonsLine() const
    {
        return "nameserver " + bed->nameServer().toLatin1() + "   # by strongSwan\n";
    }

    [[nodiscard]] bool connects() { return tanvex::testing::connectIkev2(*profiles, *bed, QLatin1String(kUser)); }

    // Where a lookup of "host" went: "inside" or "outside" (by the answer), and what the name
    // server was asked.
    std::pair<QString, QByteArray> lookUp()
    {
        const qsizetype from = nameServer.size();
        const RunResult r =
            etc.run({QStringLiteral("ip"), "netns", "exec", bed->clientNamespace(), "getent", "ahostsv4", "host"});
        if (r.code == 0) {
            nameServer.waitFor(from, "side\n");
        }
        const QString where = r.output.startsWith(QLatin1String("198.51.100.2 "))   ? QStringLiteral("inside")
                              : r.output.startsWith(QLatin1String("198.51.100.1 ")) ? QStringLiteral("outside")
                                                                                    : r.output;
        return {where, nameServer.since(from)};
    }

    // The helper's watch in the client's namespace (its program with --clean-up-after).
    [[nodiscard]] QList<pid_t> watches() const
    {
        QList<pid_t> out;
        for (const pid_t pid : tanvex::testing::processesInNamespace(bed->clientNamespace())) {
            if (commandLineOf(pid).contains(QStringLiteral("--clean-up-after"))) {
                out << pid;
            }
        }
        return out;
    }

    // The helper's record of the network's resolver file.
    [[nodiscard]] QString statePath() const
    {
        return bed->path("helper-state/") + QLatin1String(Ikev2ResolverFile::kStateFile);
    }

    [[nodiscard]] bool isTheNetworks() const
    {
        return tanvex::testing::soon([&] { return stateOf(resolver) == before; }, 30000);
    }

    // Ends the connection as `end` says; returns once the helper (started again where it was
    // killed) has done what it does at that end.
    void endConnection(End end)
    {
        switch (end) {
        case End::Disconnect:
            profiles->stopVPNTunnel();
            ASSERT_TRUE(waitUntil([&] { return profiles->status() == VPNStatus::disconnected; })) << bed->logs();
            break;
        case End::DisconnectWhileCharonIsStopped: {
            // The helper lets go of the tunnel within seconds whatever charon does, and the network's
            // file is back with the network's routes; charon, once it goes on, takes its name server
            // out of that file as it takes the SA down (making the file anew), and the helper makes
            // it the network's again.
            bed->pauseClientCharon(true);
            auto resume = qScopeGuard([&] { bed->pauseClientCharon(false); });
            profiles->stopVPNTunnel();
            ASSERT_TRUE(waitUntil([&] { return profiles->status() == VPNStatus::disconnected; })) << bed->logs();
            EXPECT_EQ(stateOf(resolver), before) << "not back while charon is stopped: " << describe(stateOf(resolver));
            bed->pauseClientCharon(false);
            EXPECT_TRUE(tanvex::testing::soon([&] { return !QFile::exists(statePath()); }))
                << "the helper did not end the connection in charon\n"
                << bed->logs();
            break;
        }
        case End::CharonKilled:
            bed->killClientCharon();
            ASSERT_TRUE(waitUntil([&] { return profiles->status() == VPNStatus::disconnected; })) << bed->logs();
            EXPECT_TRUE(isTheNetworks()) << "the file is charon's after the helper saw the end: "
                                         << describe(stateOf(resolver));
            // A charon started again does not change it.
            ASSERT_NO_FATAL_FAILURE(bed->startClientCharonAgain());
            break;
        case End::HelperKilled:
            profiles.reset();
            bed->killHelper();
            EXPECT_TRUE(isTheNetworks()) << "the watch did not put it back: " << describe(stateOf(resolver));
            ASSERT_TRUE(tanvex::testing::soon([&] { return watches().isEmpty(); })) << "the watch did not end";
            ASSERT_NO_FATAL_FAILURE(bed->restartHelper());
            profiles = tanvex::testing::ikev2Profiles(*bed, kPassword);
            break;
        case End::HelperAndWatchKilledNextStart:
        case End::HelperAndWatchKilledCleanUp: {
            // Nothing of the helper's runs to clean up: the helper is held first, so that it starts
            // no watch again. Never 0 or 1: kill() would take those for this run's own process group
            // or for every process.
            const auto helper = pid_t(bed->helperProcessId());
            ASSERT_GT(helper, 1);
            const QStringList command = commandLineOf(helper);
            ASSERT_GT(command.size(), 1);
            ::kill(helper, SIGSTOP);
            for (const pid_t watch : watches()) {
                ::kill(watch, SIGKILL);
            }
            profiles.reset();
            bed->killHelper();
            EXPECT_TRUE(contentOf(resolver).startsWith(charonsLine())) << "nothing was left to put back";
            if (end == End::HelperAndWatchKilledCleanUp) {
                const RunResult cleanUp =
                    etc.run(QStringList{QStringLiteral("ip"), "netns", "exec", bed->clientNamespace()} + command +
                            QStringList{QStringLiteral("--clean-up")});
                EXPECT_EQ(cleanUp.code, 0) << cleanUp.output.toStdString();
                EXPECT_EQ(stateOf(resolver), before)
                    << "the clean-up did not put it back: " << describe(stateOf(resolver));
            }
            ASSERT_NO_FATAL_FAILURE(bed->restartHelper());
            EXPECT_TRUE(isTheNetworks()) << "the next start did not put it back: " << describe(stateOf(resolver));
            profiles = tanvex::testing::ikev2Profiles(*bed, kPassword);
            break;
        }
        }
    }

    // Connects and ends the connection each way in turn: lookups go through the tunnel while it is
    // up, and to the network's name server after each end, whose file is back as it was.
    // `whileConnected`: what the resolver file holds while connected.
    void connectAndEndEachWay(const std::function<QByteArray()>& whileConnected)
    {
        ASSERT_EQ(lookUp().first, QStringLiteral("outside")) << "the network's resolver answers";
        for (const End end :
             {End::Disconnect, End::DisconnectWhileCharonIsStopped, End::HelperKilled,
              End::HelperAndWatchKilledNextStart, End::HelperAndWatchKilledCleanUp, End::CharonKilled}) {
            SCOPED_TRACE(nameOf(end));
            ASSERT_TRUE(connects()) << bed->logs();
            EXPECT_EQ(contentOf(resolver), whileConnected()) << "charon did not write its name server";
            const auto [where, asked] = lookUp();
            EXPECT_EQ(where, QStringLiteral("inside")) << "the lookup went around the tunnel\n" << bed->logs();
            EXPECT_FALSE(asked.contains(" outside\n")) << asked.toStdString();

            ASSERT_NO_FATAL_FAILURE(endConnection(end));
            EXPECT_EQ(stateOf(resolver), before) << describe(stateOf(resolver)) << "\n" << bed->logs();
            EXPECT_EQ(lookUp().first, QStringLiteral("outside"));
            EXPECT_FALSE(QFile::exists(statePath()));
        }
    }
};

TEST_F(Ikev2NameServers, LookupsGoThroughTheTunnelWhileConnectedAndTheResolverFileIsTheNetworksAfterEveryEnd)
{
    ASSERT_NO_FATAL_FAILURE(startWith());
    if (IsSkipped()) {
        return;
    }
    // charon makes the file anew, its line on top of the network's: its own mode and owner.
    ASSERT_NO_FATAL_FAILURE(connectAndEndEachWay([&] { return charonsLine() + networksFile(); }));
}

TEST_F(Ikev2NameServers, AResolverFileMountedOnTheResolversPathIsTheNetworksAfterEveryEnd)
{
    // As in a container: a file of elsewhere mounted on /etc/resolv.conf, which charon cannot
    // replace (it cuts it before it reads it). The mount is made before charon and the helper start.
    QString mounted;
    ASSERT_NO_FATAL_FAILURE(startWith([&] {
        mounted = etc.path(QStringLiteral("host-resolv.conf"));
        ASSERT_TRUE(testing::writeFile(mounted, networksFile()));
        ASSERT_EQ(::chmod(QFile::encodeName(mounted).constData(), 0640), 0);
        ASSERT_EQ(::chown(QFile::encodeName(mounted).constData(), 0, 1), 0);
        const RunResult r = etc.run({"mount", "--bind", "/etc/host-resolv.conf", "/etc/resolv.conf"});
        ASSERT_EQ(r.code, 0) << r.output.toStdString();
    }));
    if (IsSkipped()) {
        return;
    }
    ASSERT_NO_FATAL_FAILURE(connectAndEndEachWay([&] { return charonsLine(); }));
    EXPECT_EQ(stateOf(mounted), before) << "not the mounted file itself: " << describe(stateOf(mounted));
}

TEST_F(Ikev2NameServers, ALinkOnTheResolversPathIsALinkAgainAfterEveryEnd)
{
    // As resolvconf or a network manager keeps it: a link to the network's file in a folder of its
    // own (here in the helper's /etc, so that nothing of the machine's is written).
    ASSERT_NO_FATAL_FAILURE(startWith([&] {
        const RunResult r = etc.run({"sh", "-c",
                                     "mkdir /etc/tvx-network && mv /etc/resolv.conf /etc/tvx-network/resolv.conf && "
                                     "ln -s tvx-network/resolv.conf /etc/resolv.conf"});
        ASSERT_EQ(r.code, 0) << r.output.toStdString();
        ASSERT_TRUE(QFileInfo(resolver).isSymLink());
    }));
    if (IsSkipped()) {
        return;
    }
    ASSERT_NO_FATAL_FAILURE(connectAndEndEachWay([&] { return charonsLine() + networksFile(); }));
    EXPECT_EQ(contentOf(etc.path(QStringLiteral("tvx-network/resolv.conf"))), networksFile());
}

} // namespace
} // namespace tanvex::extension
