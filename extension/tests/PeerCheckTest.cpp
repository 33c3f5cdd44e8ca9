#include "extension/IPCListener.h"
#include "extension/PacketTunnelProvider.h"
#include "extension/PeerPolicy.h"
#include "extension/SocketFolder.h"
#include "extension/TunnelProfileStore.h"

#include "platform/tunnel/HelperClient.h"
#include "platform/tunnel/MessageFraming.h"
#include "platform/tunnel/TunnelMessageCodec.h"
#include "platform/tunnel/VPNManager.h"
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tanvex::extension {
namespace {

namespace ipc = platform::tunnel::ipc;

TEST(PeerPolicy, AllowsOnlyListedUsersAndGroupMembers)
{
    PeerPolicy policy;
    EXPECT_FALSE(policy.allows(PeerCredentials{1, 0, 0, {}})) << "an empty policy refuses even root";
    policy.uids = {1000};
    policy.gids = {2000};
    struct Row {
        PeerCredentials peer;
        bool allowed;
    };
    const Row rows[] = {
        {{1, 1000, 1000, {}}, true},      {{1, 1001, 2000, {}}, true}, {{1, 1001, 1001, {5, 2000}}, true},
        {{1, 1001, 1001, {5, 6}}, false}, {{1, 0, 0, {0}}, false},     {{1, 65534, 65534, {}}, false},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(policy.allows(r.peer), r.allowed) << "uid " << r.peer.uid << " gid " << r.peer.gid;
    }
}

TEST(PeerPolicy, TheKernelNamesThePeer)
{
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    const auto peer = peerCredentials(fds[0]);
    ::close(fds[0]);
    ::close(fds[1]);
    ASSERT_TRUE(peer.has_value());
    EXPECT_EQ(peer->uid, ::geteuid());
    EXPECT_EQ(peer->pid, ::getpid());
}

class ListenerPeerCheck : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString socketPath = dir.filePath(QStringLiteral("helper.sock"));
    TunnelProfileStore store{dir.filePath(QStringLiteral("state"))};
    PacketTunnelProvider provider{store, OpenVpnSettings{}};
    std::unique_ptr<IPCListener> listener;

    void listen(PeerPolicy policy)
    {
        listener = std::make_unique<IPCListener>(IPCListener::Settings{socketPath, std::move(policy), std::nullopt,
                                                                       std::nullopt},
                                                 provider, store, nullptr);
        ASSERT_TRUE(listener->startListener());
        struct stat st{};
        ASSERT_EQ(::stat(QFile::encodeName(socketPath).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0660U);
    }

    // Registers through the application side; the error text, or none when accepted.
    std::optional<QString> registerFromHere()
    {
        platform::tunnel::HelperClient::setHelperUid(::geteuid()); // the helper runs in this process
        platform::tunnel::VPNManager manager(socketPath);
        std::optional<common::Result<ipc::LastDisconnectErrorReply>> r;
        manager.fetchLastDisconnectError([&](auto reply) { r = reply; });
        EXPECT_TRUE(tanvex::testing::waitUntil([&] { return r.has_value(); }));
        if (r && *r) {
            return std::nullopt;
        }
        return r ? r->error().message : QStringLiteral("no answer");
    }
};

TEST_F(ListenerPeerCheck, TheAllowedUserIsServed)
{
    PeerPolicy policy;
    policy.uids.insert(::geteuid());
    listen(policy);
    EXPECT_EQ(registerFromHere(), std::nullopt);
}

TEST_F(ListenerPeerCheck, AnotherUserIsRefused)
{
    if (::geteuid() != 0) {
        // Without root we cannot become another user: refuse ourselves instead.
        PeerPolicy policy;
        policy.uids.insert(::geteuid() + 1);
        listen(policy);
        const auto error = registerFromHere();
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->contains(QLatin1String("may not use the packet-tunnel helper"))) << error->toStdString();
        return;
    }
    PeerPolicy policy;
    policy.uids.insert(0);
    listen(policy);
    // Let anyone reach the socket file, so that only the peer check stands in the way.
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(socketPath).constData(), 0666);

    const QByteArray path = QFile::encodeName(socketPath);
    const QByteArray hello = ipc::frameMessage(ipc::encodeMessage(ipc::ClientEnvelope{1, ipc::RegisterRequest{}}));
    // The child holds the write end of a pipe until it exits: its end is an event here.
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As nobody: connect, say hello, and report what came back (only async-signal-safe calls).
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(10);
        }
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
            ::_exit(11);
        }
        // The helper may have closed the connection already: no SIGPIPE for that.
        [[maybe_unused]] auto w = ::send(fd, hello.constData(), static_cast<std::size_t>(hello.size()), MSG_NOSIGNAL);
        char buffer[4096];
        std::size_t total = 0;
        while (total < sizeof(buffer)) {
            const auto n = ::read(fd, buffer + total, sizeof(buffer) - total);
            if (n <= 0) {
                break; // the helper closed the connection
            }
            total += static_cast<std::size_t>(n);
        }
        const QByteArray got(buffer, static_cast<qsizetype>(total));
        ::_exit(got.contains("\"refused\"") && !got.contains("\"registered\"") ? 0 : 12);
    }
    ::close(ends[1]);
    bool exited = false;
    QSocketNotifier end(ends[0], QSocketNotifier::Read);
    QObject::connect(&end, &QSocketNotifier::activated, [&] { exited = true; });
    const bool ended = tanvex::testing::waitUntil([&] { return exited; });
    ::close(ends[0]);
    int status = 0;
    if (ended) {
        ::waitpid(child, &status, 0);
    } else {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ASSERT_TRUE(ended);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended on signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: setuid failed, 11: connect failed, 12: not refused";
    EXPECT_EQ(listener->clientCount(), 0);
}

// Where the socket may be made: only in a folder that nobody but the helper's user can write
// in, since whoever can write there could swap the socket for a link before its owner is set.
// An existing folder keeps its mode.
class SocketFolder : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TunnelProfileStore store{dir.filePath(QStringLiteral("state"))};
    PacketTunnelProvider provider{store, OpenVpnSettings{}};

    common::Result<void> listenIn(const QString& folder, std::optional<uid_t> owner = std::nullopt,
                                  std::optional<gid_t> group = std::nullopt)
    {
        PeerPolicy policy;
        policy.uids.insert(::geteuid());
        listener = std::make_unique<IPCListener>(IPCListener::Settings{folder + QStringLiteral("/tunnel.sock"), policy,
                                                                       owner, group},
                                                 provider, store, nullptr);
        return listener->startListener();
    }

    static mode_t modeOf(const QString& path)
    {
        struct stat st{};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        return st.st_mode & 07777;
    }

    std::unique_ptr<IPCListener> listener;
};

TEST_F(SocketFolder, OnlyAFolderNobodyElseCanWriteInIsUsed)
{
    struct Case {
        const char* name;
        mode_t mode;
        bool anotherOwner; // the folder belongs to nobody (65534): needs root
        bool used;
    };
    const Case cases[] = {
        {"Private", 0700, false, true},        {"ReadableByAll", 0755, false, true},
        {"GroupWritable", 0775, false, false}, {"WritableByOthers", 0757, false, false},
        {"WorldWritable", 0777, false, false}, {"StickyLikeTmp", 01777, false, false},
        {"AnotherUsers", 0755, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.anotherOwner && ::geteuid() != 0) {
            continue; // only root can give a folder away
        }
        const QString folder = dir.filePath(QLatin1String(c.name));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QByteArray native = QFile::encodeName(folder);
        ASSERT_EQ(::chmod(native.constData(), c.mode), 0);
        if (c.anotherOwner) {
            ASSERT_EQ(::chown(native.constData(), 65534, 65534), 0);
        }
        const auto r = listenIn(folder);
        EXPECT_EQ(modeOf(folder), c.mode) << "the folder's mode is left as it was";
        if (c.used) {
            ASSERT_TRUE(r) << r.error().message.toStdString();
            EXPECT_EQ(modeOf(folder + QStringLiteral("/tunnel.sock")), 0660U);
            continue;
        }
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().kind, common::ErrorKind::InvalidArgument);
        EXPECT_TRUE(r.error().message.contains(
            QStringLiteral("refusing the socket's folder %1: it must belong to uid %2 (the helper's user) and be "
                           "writable by nobody else")
                .arg(folder)
                .arg(::geteuid())))
            << r.error().message.toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/tunnel.sock"))) << "no socket was made there";
    }
}

TEST_F(SocketFolder, AMissingFolderIsMadeReachableByAllAndWritableByTheHelperOnly)
{
    const QString folder = dir.filePath(QStringLiteral("run/helper"));
    const mode_t previous = ::umask(077); // as in the helper
    const auto r = listenIn(folder);
    ::umask(previous);
    ASSERT_TRUE(r) << r.error().message.toStdString();
    EXPECT_EQ(modeOf(folder), 0755U);
    EXPECT_EQ(modeOf(folder + QStringLiteral("/tunnel.sock")), 0660U);
}

TEST_F(SocketFolder, ALinkIsNoFolder)
{
    const QString real = dir.filePath(QStringLiteral("real"));
    ASSERT_TRUE(QDir().mkpath(real));
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(real, link));
    const auto r = listenIn(link);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().message.contains(QLatin1String("it must be a folder, not a link")))
        << r.error().message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(real + QStringLiteral("/tunnel.sock")));
}

// Every folder on the way counts too: whoever may write in one could move the socket's folder
// away and put another in its place. Sticky ones (as /tmp) are fine: there nobody else may move
// or remove what is ours.
TEST_F(SocketFolder, TheFoldersOnTheWayMustBeTrustedToo)
{
    struct Case {
        const char* name;
        mode_t mode;
        bool anotherOwner; // the folder on the way belongs to nobody (65534): needs root
        bool used;
    };
    const Case cases[] = {
        {"ReadableByAll", 0755, false, true},     {"Private", 0700, false, true},
        {"StickyLikeTmp", 01777, false, true},    {"GroupWritable", 0775, false, false},
        {"WritableByOthers", 0757, false, false}, {"WorldWritable", 0777, false, false},
        {"AnotherUsers", 0755, true, false},      {"AnotherUsersSticky", 01777, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.anotherOwner && ::geteuid() != 0) {
            continue; // only root can give a folder away
        }
        const QString onTheWay = dir.filePath(QLatin1String(c.name));
        const QString folder = onTheWay + QStringLiteral("/run");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QByteArray native = QFile::encodeName(onTheWay);
        ASSERT_EQ(::chmod(native.constData(), c.mode), 0);
        if (c.anotherOwner) {
            ASSERT_EQ(::chown(native.constData(), 65534, 65534), 0);
        }
        const auto r = listenIn(folder);
        if (c.used) {
            ASSERT_TRUE(r) << r.error().message.toStdString();
            EXPECT_EQ(modeOf(folder + QStringLiteral("/tunnel.sock")), 0660U);
            continue;
        }
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().kind, common::ErrorKind::InvalidArgument);
        EXPECT_TRUE(r.error().message.contains(
            QStringLiteral("refusing the socket's folder %1: %2 on the way to it must belong to root or uid %3 (the "
                           "helper's user) and be writable by nobody else unless it is sticky")
                .arg(folder, onTheWay)
                .arg(::geteuid())))
            << r.error().message.toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/tunnel.sock"))) << "no socket was made there";
    }
}

// A link on the way is followed where nobody else could change it, and its target is checked the
// same way.
TEST_F(SocketFolder, ALinkOnTheWayIsFollowedOnlyWhereNobodyElseCanChangeIt)
{
    const QString real = dir.filePath(QStringLiteral("real"));
    ASSERT_TRUE(QDir().mkpath(real));
    ASSERT_TRUE(QFile::link(QStringLiteral("real"), dir.filePath(QStringLiteral("relative"))));
    ASSERT_TRUE(QFile::link(real, dir.filePath(QStringLiteral("absolute"))));
    for (const char* link : {"relative", "absolute"}) {
        SCOPED_TRACE(link);
        const auto r = listenIn(dir.filePath(QLatin1String(link)) + QStringLiteral("/run"));
        ASSERT_TRUE(r) << r.error().message.toStdString();
        EXPECT_EQ(modeOf(real + QStringLiteral("/run/tunnel.sock")) & 0777, 0660U);
        listener.reset();
    }

    const QString open = dir.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkpath(open));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("../real"), open + QStringLiteral("/link")));
    const auto r = listenIn(open + QStringLiteral("/link/elsewhere"));
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().message.contains(QStringLiteral(": %1 on the way to it must belong").arg(open)))
        << r.error().message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(real + QStringLiteral("/elsewhere")));
}

// In a sticky folder (as /tmp) whoever owns a link may put another in its place: a link on the way
// is followed only when it belongs to root or the helper's user, wherever it lies.
TEST_F(SocketFolder, ALinkOnTheWayThatAnotherUserOwnsIsNotFollowed)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a link away";
    }
    const QString real = dir.filePath(QStringLiteral("real"));
    ASSERT_TRUE(QDir().mkpath(real));
    struct Case {
        const char* name;
        mode_t folderMode; // of the folder that holds the link
        uid_t linkOwner;
        bool used;
    };
    const Case cases[] = {
        {"StickyRootsLink", 01777, 0, true},
        {"StickyAnotherUsersLink", 01777, 65534, false},
        {"PrivateAnotherUsersLink", 0755, 65534, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString holder = dir.filePath(QLatin1String(c.name));
        ASSERT_TRUE(QDir().mkpath(holder));
        ASSERT_EQ(::chmod(QFile::encodeName(holder).constData(), c.folderMode), 0);
        const QString link = holder + QStringLiteral("/tvx");
        ASSERT_TRUE(QFile::link(QStringLiteral("../real"), link));
        ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), c.linkOwner, c.linkOwner), 0);
        const QString behind = real + u'/' + QLatin1String(c.name);
        const auto r = listenIn(link + u'/' + QLatin1String(c.name));
        if (c.used) {
            ASSERT_TRUE(r) << r.error().message.toStdString();
            EXPECT_EQ(modeOf(behind + QStringLiteral("/tunnel.sock")), 0660U);
            listener.reset();
            continue;
        }
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().kind, common::ErrorKind::InvalidArgument);
        EXPECT_TRUE(r.error().message.contains(
            QStringLiteral("refusing the socket's folder %1/%2: the link %1 on the way to it must belong to root or "
                           "uid 0 (the helper's user), but it belongs to uid 65534")
                .arg(link, QLatin1String(c.name))))
            << r.error().message.toStdString();
        EXPECT_FALSE(QFileInfo::exists(behind)) << "nothing was made behind the link";
    }
}

// The helper removes its socket at its end from the folder it checked, not by the path: a link on
// the way that leads elsewhere by then does not make it remove what is there.
TEST_F(SocketFolder, AtItsEndTheHelperRemovesItsSocketFromTheFolderItChecked)
{
    const QString real = dir.filePath(QStringLiteral("real/run"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere/run"));
    ASSERT_TRUE(QDir().mkpath(real));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString bystander = elsewhere + QStringLiteral("/tunnel.sock");
    ASSERT_TRUE(tanvex::testing::writeFile(bystander, "not the helper's"));
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("real")), link));
    const QString socketPath = link + QStringLiteral("/run/tunnel.sock");

    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedChannels);
    helper.start(QStringLiteral(TANVEX_HELPER_PATH),
                 {QStringLiteral("--allow-user"), QString::number(::geteuid()), QStringLiteral("--socket"), socketPath,
                  QStringLiteral("--state-dir"), dir.filePath(QStringLiteral("helper-state")),
                  QStringLiteral("--run-dir"), dir.filePath(QStringLiteral("helper-run")), QStringLiteral("--vici"),
                  dir.filePath(QStringLiteral("no-charon.vici"))});
    ASSERT_TRUE(helper.waitForStarted(tanvex::testing::kRealTimeLimitMs));
    QString why;
    ASSERT_TRUE(tanvex::testing::waitForHelper(helper, socketPath, why)) << why.toStdString();
    ASSERT_EQ(modeOf(real + QStringLiteral("/tunnel.sock")), 0660U);

    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere")), link));
    helper.terminate();
    ASSERT_TRUE(tanvex::testing::waitUntil([&] { return helper.state() == QProcess::NotRunning; }));
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(helper.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(real + QStringLiteral("/tunnel.sock"))) << "the helper's socket is gone";
    EXPECT_TRUE(QFileInfo::exists(bystander)) << "what the link leads to now is left alone";
}

// The socket is bound in the folder that was checked, through its descriptor: a folder on the way
// that is moved away after the check, with another put in its place, does not redirect it.
TEST_F(SocketFolder, AFolderOnTheWaySwappedAfterTheCheckDoesNotRedirectTheSocket)
{
    const QString a = dir.filePath(QStringLiteral("a"));
    ASSERT_TRUE(QDir().mkpath(a + QStringLiteral("/b")));
    auto folder = ::tanvex::extension::SocketFolder::open(a + QStringLiteral("/b"));
    ASSERT_TRUE(folder) << folder.error().message.toStdString();

    const QString moved = dir.filePath(QStringLiteral("moved"));
    ASSERT_EQ(::rename(QFile::encodeName(a).constData(), QFile::encodeName(moved).constData()), 0);
    ASSERT_TRUE(QDir().mkpath(a + QStringLiteral("/b")));

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    const auto claim = folder->claim("tunnel.sock");
    ASSERT_TRUE(claim) << claim.error().message.toStdString();
    const auto bound = folder->bind(*claim, fd);
    ::close(fd);
    ASSERT_TRUE(bound) << bound.error().message.toStdString();
    struct stat st{};
    ASSERT_EQ(::lstat(QFile::encodeName(moved + QStringLiteral("/b/tunnel.sock")).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral("/b/tunnel.sock"))) << "the folder now at the path has none";
}

// What is at the socket's name is replaced only when nothing listens there: a file, or a socket
// left behind (it refuses connections). A socket whose connect fails otherwise (another program's
// datagram or packet socket) may be in use: it stays, and the helper says why it does not start.
TEST_F(SocketFolder, OnlyASocketThatRefusesConnectionsIsTakenForOneLeftBehind)
{
    struct Case {
        const char* name;
        int type;
        bool listens;
        const char* refused; // none: replaced
    };
    const Case cases[] = {
        {"AStreamSocketLeftBehind", SOCK_STREAM, false, nullptr},
        {"AnotherProgramsDatagramSocket", SOCK_DGRAM, false, "connecting to it fails (Protocol wrong type for socket)"},
        {"AnotherProgramsPacketSocket", SOCK_SEQPACKET, true,
         "connecting to it fails (Protocol wrong type for socket)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.filePath(QLatin1String(c.name));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/tunnel.sock");
        const int other = ::socket(AF_UNIX, c.type | SOCK_CLOEXEC, 0);
        ASSERT_GE(other, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, QFile::encodeName(path).constData(), std::size_t(path.size()));
        ASSERT_EQ(::bind(other, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        if (c.listens) {
            ASSERT_EQ(::listen(other, 4), 0);
        } else if (c.type == SOCK_STREAM) {
            ::close(other); // its file stays
        }
        struct stat before{};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &before), 0);

        const auto r = listenIn(folder);
        struct stat after{};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &after), 0);
        if (!c.refused) {
            EXPECT_TRUE(r) << r.error().message.toStdString();
            QString why;
            EXPECT_TRUE(tanvex::testing::acceptsConnections(path, why)) << why.toStdString();
        } else {
            ASSERT_FALSE(r);
            EXPECT_NE(r.error().code, ::tanvex::extension::SocketFolder::kServedElsewhere);
            EXPECT_TRUE(r.error().message.contains(QStringLiteral("refusing to listen at %1: ").arg(path)) &&
                        r.error().message.contains(QLatin1String(c.refused)))
                << r.error().message.toStdString();
            EXPECT_EQ(after.st_ino, before.st_ino) << "the other program's socket was removed";
            ::close(other);
        }
        listener.reset();
    }
}

// The lock beside the socket is the helper's alone: a link at its name, or a file others may
// open (and so hold the lock), is refused, and left as it is.
TEST_F(SocketFolder, TheLockBesideTheSocketIsOnlyEverTheHelpersOwnFile)
{
    struct Case {
        const char* name;
        bool link; // else a file of this mode
        mode_t mode;
        const char* refused;
    };
    const Case cases[] = {
        {"ALink", true, 0, "cannot open the lock"},
        {"AFileOthersMayRead", false, 0644, "nobody else may open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.filePath(QLatin1String(c.name));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString lock = folder + QStringLiteral("/tunnel.sock.lock");
        const QString target = dir.filePath(QStringLiteral("target-%1").arg(QLatin1String(c.name)));
        ASSERT_TRUE(tanvex::testing::writeFile(c.link ? target : lock, "planted"));
        if (c.link) {
            ASSERT_TRUE(QFile::link(target, lock));
        } else {
            ASSERT_EQ(::chmod(QFile::encodeName(lock).constData(), c.mode), 0);
        }
        const auto r = listenIn(folder);
        ASSERT_FALSE(r);
        EXPECT_TRUE(r.error().message.contains(QLatin1String(c.refused))) << r.error().message.toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/tunnel.sock")));
        EXPECT_EQ(QFileInfo(lock).isSymLink(), c.link);
        listener.reset();
    }
}

TEST_F(SocketFolder, TheSocketIsHandedToTheAllowedUserAndGroupWithItsMode)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can hand the socket to another user";
    }
    const QString folder = dir.filePath(QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // A file where the socket goes, as a stale socket would be, is replaced, not handed over.
    const QString bait = dir.filePath(QStringLiteral("bait"));
    QFile baitFile(bait);
    ASSERT_TRUE(baitFile.open(QIODevice::WriteOnly));
    baitFile.close();
    ASSERT_TRUE(QFile::link(bait, folder + QStringLiteral("/tunnel.sock")));
    ASSERT_TRUE(listenIn(folder, uid_t(65534), gid_t(65534)));
    struct stat st{};
    ASSERT_EQ(::lstat(QFile::encodeName(folder + QStringLiteral("/tunnel.sock")).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_uid, 65534U);
    EXPECT_EQ(st.st_gid, 65534U);
    EXPECT_EQ(st.st_mode & 07777, 0660U);
    ASSERT_EQ(::lstat(QFile::encodeName(bait).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 0U) << "the file behind the link keeps its owner";
}

} // namespace
} // namespace tanvex::extension
