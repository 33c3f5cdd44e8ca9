/*
 * Exercises the swapping of a resolver file for a VPN tunnel's own and back again, with real
 * files, mounts and D-Bus daemons in temporary folders. The usual path is: a test prepares the
 * resolver file, apply() puts the tunnel's text there and leaves a record in the state folder, and
 * restore() brings the earlier file back and drops the record. A second MachineNameServers over
 * the same state folder plays a helper started again after a kill, so whatever restoring needs has
 * to be on disk. Tests that mount run their body on a thread with a mount namespace of its own,
 * and skip where that cannot be had. Tests of the file watch move a virtual clock by hand, and
 * those of systemd-resolved talk to a fake manager that answers from another thread.
 */
#include "extension/network/NameServers.h"

#include "common/core/coroutines/Clock.h"
#include "tests/support/LoggedMessages.h"
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QNetworkInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <mutex>
#include <optional>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tanvex::extension {
namespace {

// The marker keeps a missing file apart from an empty one. Opening follows links, so a link whose
// target does not exist gives the marker too; tests that use such links compare the link's target
// separately.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// lstat looks at a link itself, and the file type bits stay in the result: a plain file of mode
// 0604 gives S_IFREG | 0604. Those type bits are why 0 can stand for "nothing there".
mode_t modeOf(const QString& path)
{
    struct stat info{};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

// An id of -1 belongs to no file, so a failed look cannot pass for the owner a test expects, such
// as root with group 1.
std::pair<uid_t, gid_t> ownerOf(const QString& path)
{
    struct stat info{};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? std::pair{info.st_uid, info.st_gid}
                                                                    : std::pair{uid_t(-1), gid_t(-1)};
}

// A file renamed over another brings its own inode number along, so an unchanged number shows that
// the file was not replaced, even where the new content would be the same.
ino_t inodeOf(const QString& path)
{
    struct stat info{};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Runs `body` on a thread of its own (a QThread: its event loop may run) in a mount namespace of
// its own whose mounts are private: what it mounts is seen by nobody else and is gone with the
// thread. Gives why it could not.
std::optional<std::string> inAMountNamespaceOfItsOwn(const std::function<void()>& body)
{
    // Written by the thread and read here only after wait(), which is why no lock guards it.
    std::optional<std::string> whyNot;
    const std::unique_ptr<QThread> thread(QThread::create([&] {
        // A thread shares the process's root and working folder; with its own (CLONE_FS) it may
        // have a mount namespace of its own too.
        if (::unshare(CLONE_FS | CLONE_NEWNS) != 0) {
            whyNot = std::string("cannot make a mount namespace: ") + std::strerror(errno);
            return;
        }
        // A new namespace starts as a copy of the old one, and copied mounts can still pass their
        // changes on to it. Making the whole tree private, from the root down (MS_REC), has to
        // come before the body mounts anything, or those mounts could show up outside.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            whyNot = std::string("cannot make the mounts private: ") + std::strerror(errno);
            return;
        }
        // A failing ASSERT in the body leaves the body alone: whyNot stays empty and the caller
        // goes on to its own checks after the thread has ended.
        body();
    }));
    thread->start();
    // The body refers to the caller's local variables, so the thread has to be over before this
    // function returns.
    thread->wait();
    return whyNot;
}

// A mount on `target` in the calling thread's mount namespace. Uses gtest assertions.
void mountOrFail(const QString& source, const QString& target, const char* type, unsigned long flags,
                 const char* options = nullptr)
{
    // ASSERT returns from this helper only. Callers wrap it in ASSERT_NO_FATAL_FAILURE, without
    // which a test would go on as if the mount were there.
    ASSERT_EQ(::mount(QFile::encodeName(source).constData(), QFile::encodeName(target).constData(), type, flags,
                      options),
              0)
        << target.toStdString() << ": " << std::strerror(errno);
}

// Marks the folder at `folder` immutable (nothing can be made, renamed or removed in it), or takes
// the mark off; false (errno set) when its file system has no such mark.
bool markImmutable(const QString& folder, bool immutable)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    // The flags are read first so that the folder's other flags survive: only the immutable bit is
    // set or cleared in what was read. If the read fails, `done` is false and the short circuit
    // below keeps the made-up 0 from being written.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    // close() may change errno, and the caller prints the reason with strerror, so the value of
    // the failed call is kept across it.
    const int error = errno;
    ::close(fd);
    errno = error;
    return done;
}

// The folder at `folder` read-only from now on, in the calling thread's mount namespace.
void makeReadOnly(const QString& folder)
{
    // Two steps are needed because a bind mount ignores the read-only flag when it is first made.
    // The folder is bound onto itself to become a mount point, then that one mount is remounted
    // read-only. The file system below stays writable through its other mounts.
    ASSERT_NO_FATAL_FAILURE(mountOrFail(folder, folder, nullptr, MS_BIND));
    ASSERT_NO_FATAL_FAILURE(mountOrFail(QString(), folder, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY));
}

// A push with exactly one server, as most tests need. QHostAddress parses the text, so an IPv6
// address would do as well.
TunnelNameServers pushed(const char* server, QStringList domains = {})
{
    return TunnelNameServers{{QHostAddress(QLatin1String(server))}, std::move(domains)};
}

// resolved as the name servers see it: whether it takes the lookups, and what it was told.
class FakeResolved final : public ResolvedLinks {
public:
    // Chooses the branch under test: true sends the name servers to the link through set(), false
    // has the resolver file replaced.
    bool takesLookups = false;
    // Makes set() fail after the call has been written down, so a test sees both the attempt and
    // the refusal.
    bool refuses = false;
    QStringList calls;
    bool manages(const QString&) override { return takesLookups; }
    common::Result<void> set(int index, const TunnelNameServers& dns) override
    {
        calls << QStringLiteral("set %1 %2 %3").arg(index).arg(dns.servers.first().toString(), dns.domains.join(u','));
        if (refuses) {
            return common::failure(common::ErrorKind::Io, QStringLiteral("systemd-resolved refused SetLinkDNS"));
        }
        return {};
    }
    common::Result<void> revert(int index) override
    {
        calls << QStringLiteral("revert %1").arg(index);
        return {};
    }
};

class MachineNameServersTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The members below are built from one another in the order they are declared: `state` and
    // `resolver` need `dir`, and `saved` needs `state`. Moving one above what it uses would read a
    // member not yet constructed.
    QString state = dir.filePath(QStringLiteral("state"));
    QString resolver = dir.filePath(QStringLiteral("resolv.conf"));
    // The record of what has to come back. Tests use its presence as a sign: it is there while
    // something is still to be restored, and gone once that is done or nothing was changed.
    QString saved = state + QStringLiteral("/name-servers.json");
    // Shared by the objects that make() gives, so calls from before and after a "restart" end up
    // in one list.
    std::shared_ptr<FakeResolved> resolved = std::make_shared<FakeResolved>();

    void SetUp() override { ASSERT_TRUE(QDir().mkpath(state)); }
    // A new object each time, with the same paths and nothing remembered from the one before. That
    // is what lets make().restore() stand for the start of a helper after an earlier one was
    // killed.
    MachineNameServers make() { return MachineNameServers(state, resolver, resolved); }
};

// What the resolver path held before the tunnel, made again: each must come back as it was.
struct Original {
    const char* name;
    // Returns nothing so that it may use ASSERT macros, which need a void function; the caller has
    // to check for a fatal failure itself.
    std::function<void(const QString&)> make;
};

TEST_F(MachineNameServersTest, TheResolverFileIsTheTunnelsWhileUpAndComesBackExactlyAsItWas)
{
    // The cases differ in what could be lost. Mode 0604 is neither the 0644 of the tunnel's file
    // nor a usual default, so a forgotten mode shows. The empty file and the missing one must not
    // be taken for each other. The link names a target that is not there, so it can come back only
    // as a link.
    const Original originals[] = {
        {"a file with its mode",
         [](const QString& path) {
             ASSERT_TRUE(testing::writeFile(path, "nameserver 192.168.1.1\noptions edns0\n"));
             ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0604), 0);
         }},
        {"an empty file", [](const QString& path) { ASSERT_TRUE(testing::writeFile(path, "")); }},
        {"a link",
         [](const QString& path) { ASSERT_TRUE(QFile::link(QStringLiteral("../run/somewhere/resolv.conf"), path)); }},
        {"nothing", [](const QString&) {}},
    };
    for (const auto& original : originals) {
        SCOPED_TRACE(original.name);
        // Clears what the previous round left, which the "nothing" case depends on. For a link
        // this removes the link, not its target. In the first round there is nothing to remove,
        // and the result is ignored.
        QFile::remove(resolver);
        ASSERT_NO_FATAL_FAILURE(original.make(resolver));
        const QByteArray before = contentOf(resolver);
        const mode_t mode = modeOf(resolver);
        // Empty for anything but a link, so the comparison after the restore also shows that a
        // plain file did not come back as a link.
        const QString target = QFileInfo(resolver).symLinkTarget();
        {
            MachineNameServers dns = make();
            EXPECT_TRUE(dns.apply(pushed("10.8.0.1", {QStringLiteral("corp.example")}), QStringLiteral("tun0"), 7));
            EXPECT_EQ(contentOf(resolver), "# The name servers of the VPN tunnel. The file that was here comes back "
                                           "when the tunnel ends.\nnameserver 10.8.0.1\nsearch corp.example\n");
            EXPECT_FALSE(QFileInfo(resolver).isSymLink()) << "the link itself is replaced, not what it names";
            EXPECT_EQ(modeOf(resolver), S_IFREG | 0644) << "a new file renamed over it, not the old one written";
            EXPECT_TRUE(QFile::exists(saved));
            // A new push after a restart of openvpn's own replaces it again.
            EXPECT_TRUE(dns.apply(pushed("10.8.0.53"), QStringLiteral("tun0"), 7));
            EXPECT_TRUE(contentOf(resolver).contains("nameserver 10.8.0.53\n"));
            dns.restore();
        }
        EXPECT_EQ(contentOf(resolver), before);
        EXPECT_EQ(modeOf(resolver), mode);
        EXPECT_EQ(QFileInfo(resolver).symLinkTarget(), target);
        EXPECT_FALSE(QFile::exists(saved));
        // The fake writes down set and revert calls, so an empty list means that the link was left
        // alone while the resolver file was in use.
        EXPECT_TRUE(resolved->calls.isEmpty());
    }
}

TEST_F(MachineNameServersTest, AHelperThatWasKilledPutsTheFileBackAtItsNextStart)
{
    ASSERT_TRUE(testing::writeFile(resolver, "nameserver 192.168.1.1\n"));
    // The temporary object is destroyed at the end of this statement. The next line expects the
    // tunnel's file still in place, so destruction by itself must not restore anything.
    EXPECT_TRUE(make().apply(pushed("10.8.0.1"), QStringLiteral("tun0"), 7)); // and the helper dies
    EXPECT_TRUE(contentOf(resolver).contains("10.8.0.1"));
    make().restore();
    EXPECT_EQ(contentOf(resolver), "nameserver 192.168.1.1\n");
    // The first restore dropped the record, so this one has nothing to act on and must leave the
    // file as it is.
    make().restore();
    EXPECT_EQ(contentOf(resolver), "nameserver 192.168.1.1\n") << "nothing to put back a second time";
}

TEST_F(MachineNameServersTest, TheNextStartRemovesWhatAKilledWriteLeftBesideTheFileAndNothingElse)
{
    ASSERT_TRUE(testing::writeFile(resolver, "nameserver 192.168.1.1\n"));
    // The name has eight letters and digits after the "partial" marker. The names below each miss
    // that in one way: a different suffix, no "partial", or a tail of five characters. The
    // clean-up therefore has to match the whole pattern, not just the start of it.
    const QString leftover = resolver + QStringLiteral(".tanvex-partial-Ab12Cd34");
    const QStringList others{resolver + QStringLiteral(".backup"), resolver + QStringLiteral(".tanvex-Ab12Cd"),
                             resolver + QStringLiteral(".tanvex-partial-short")};
    ASSERT_TRUE(testing::writeFile(leftover, "nameserver 10.8.0.1\n"));
    for (const QString& other : others) {
        ASSERT_TRUE(testing::writeFile(other, "mine\n"));
    }
    // There was no apply(), hence no record: the clean-up of leftovers has to happen even when
    // there is no file to bring back.
    make().restore(); // the start of a helper that was killed while it wrote
    EXPECT_FALSE(QFileInfo::exists(leftover));
    for (const QString& other : others) {
        EXPECT_EQ(contentOf(other), "mine\n") << qPrintable(other);
    }
    EXPECT_EQ(contentOf(resolver), "nameserver 192.168.1.1\n");
}

TEST_F(MachineNameServersTest, AFileThatReplacedTheTunnelsMeanwhileStays)
{
    ASSERT_TRUE(testing::writeFile(resolver, "nameserver 192.168.1.1\n"));
    MachineNameServers dns = make();
    EXPECT_TRUE(dns.apply(pushed("10.8.0.1"), QStringLiteral("tun0"), 7));
    ASSERT_TRUE(testing::writeFile(resolver, "nameserver 172.16.0.1\n")); // the network manager's, newer
    dns.restore();
    EXPECT_EQ(contentOf(resolver), "nameserver 172.16.0.1\n");
    EXPECT_FALSE(QFile::exists(saved));
}

TEST_F(MachineNameServersTest, AFileThatReplacedTheTunnelsIsTheOneBackOnceTheTunnelsNameServersAreSetAgain)
{
    // What the network's manager put in place of the tunnel's file when the machine's network and
    // its name servers changed.
    const Original replacements[] = {
        {"a file with its mode",
         [](const QString& path) {
             ASSERT_TRUE(testing::writeFile(path, "# the new network's\nnameserver 172.16.0.1\n"));
             ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
         }},
        {"a link",
         [](const QString& path) { ASSERT_TRUE(QFile::link(QStringLiteral("../run/new-network/resolv.conf"), path)); }},
    };
    // Both ways to end are tried with both replacements, since a killed helper's successor knows
    // the newer file from the record alone. That works only if the second apply() brought the
    // record up to date on disk.
    for (const bool killed : {false, true}) {
        for (const auto& replacement : replacements) {
            SCOPED_TRACE(std::string(replacement.name) + (killed ? ", a killed helper's next start" : ", the end"));
            QFile::remove(resolver);
            ASSERT_TRUE(testing::writeFile(resolver, "nameserver 192.168.1.1\n"));
            // An optional, so that the object can be destroyed in the middle of the round without
            // a restore(), as if its process had been killed.
            std::optional<MachineNameServers> dns;
            dns.emplace(state, resolver, resolved);
            EXPECT_TRUE(dns->apply(pushed("10.8.0.1"), QStringLiteral("tun0"), 7));
            // Removed first because the link case creates its link at this very path, and creating
            // a link fails where something already exists.
            ASSERT_TRUE(QFile::remove(resolver));
            ASSERT_NO_FATAL_FAILURE(replacement.make(resolver));
            const QByteArray newer = contentOf(resolver);
            const mode_t mode = modeOf(resolver);
            const QString target = QFileInfo(resolver).symLinkTarget();

            // openvpn connected anew (after a restart of its own): the tunnel's file goes back in place.
            EXPECT_TRUE(dns->apply(pushed("10.8.0.1"), QStringLiteral("tun0"), 7));
            EXPECT_TRUE(contentOf(resolver).contains("nameserver 10.8.0.1\n")) << contentOf(resolver).toStdString();
            EXPECT_FALSE(QFileInfo(resolver).isSymLink());
            if (killed) {
                dns.reset();
                make().restore();
            } else {
                dns->restore();
            }
            EXPECT_EQ(contentOf(resolver), newer) << "the file of before the tunnel came back, not the newer one";
            EXPECT_EQ(modeOf(resolver), mode);
            EXPECT_EQ(QFileInfo(resolver).symLinkTarget(), target);
            EXPECT_FALSE(QFile::exists(saved));
        }
    }
}

TEST_F(MachineNameServersTest, AResolverFileThatIsAMountPointIsWrittenInPlaceAndPutBackInPlace)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to mount";
    }
    // The file a container's runtime mounts on the resolver's path: no rename can replace it.
    const QString mounted = dir.filePath(QStringLiteral("host-resolv.conf"));
    const QByteArray original = "nameserver 192.168.1.1\noptions edns0\n";
    const QByteArray underneath = "the file under the mount\n";
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "a killed helper's next start" : "the end");
        ASSERT_TRUE(testing::writeFile(mounted, original));
        ASSERT_EQ(::chmod(QFile::encodeName(mounted).constData(), 0604), 0);
        // Group 1 differs from the group 0 set further down, so a restore that forgets the owner
        // is noticed.
        ASSERT_EQ(::chown(QFile::encodeName(mounted).constData(), 0, 1), 0);
        ASSERT_TRUE(testing::writeFile(resolver, underneath));
        const auto whyNot = inAMountNamespaceOfItsOwn([&] {
            // With the bind mount both paths name the same file. Renaming over a mount point
            // fails, which leaves writing into the file as the way to change it.
            ASSERT_EQ(::mount(QFile::encodeName(mounted).constData(), QFile::encodeName(resolver).constData(), nullptr,
                              MS_BIND, nullptr),
                      0)
                << std::strerror(errno);
            std::optional<MachineNameServers> dns;
            dns.emplace(state, resolver, resolved);
            EXPECT_TRUE(dns->apply(pushed("10.8.0.1"), QStringLiteral("tun0"), 7));
            EXPECT_TRUE(contentOf(resolver).contains("nameserver 10.8.0.1\n")) << contentOf(resolver).toStdString();
            EXPECT_EQ(contentOf(mounted), contentOf(resolver)) << "not written into the mounted file";
            // Compare the replaced file of the first test, which gets mode 0644: here no new file
            // is made, so the mode of the mounted one has to stay.
            EXPECT_EQ(modeOf(resolver), S_IFREG | 0604) << "written in place, it keeps its mode meanwhile";
            // openvpn connected anew.
            EXPECT_TRUE(dns->apply(pushed("10.8.0.53"), QStringLiteral("tun0"), 7));
            EXPECT_TRUE(contentOf(resolver).contains("nameserver 10.8.0.53\n")) << contentOf(resolver).toStdString();
            // Its mode and owner come back too, whoever changed them meanwhile.
            ASSERT_EQ(::chmod(QFile::encodeName(resolver).constData(), 0600), 0);
            ASSERT_EQ(::chown(QFile::encodeName(resolver).constData(), 0, 0), 0);
            if (killed) {
                dns.reset();
                make().restore();
            } else {
                dns->restore();
            }
            EXPECT_EQ(contentOf(resolver), original);
        });
        // The skip ends the whole test, not just this round. It has to be issued here because a
        // return inside the body would leave the body alone.
        if (whyNot) {
            GTEST_SKIP() << *whyNot;
        }
        // Seen from outside that namespace: the mounted file is back as it was, in place, and the
        // file under the mount point was never touched.
        EXPECT_EQ(contentOf(mounted), original);
        EXPECT_EQ(modeOf(mounted), S_IFREG | 0604);
        EXPECT_EQ(ownerOf(mounted), (std::pair{uid_t(0), gid_t(1)}));
        // The mount existed in the thread's namespace and went away with it, so this path shows
        // the covered file again. Different content here would mean that a write had gone
        // underneath the mount.
        EXPECT_EQ(contentOf(resolver), underneath);
        EXPECT_FALSE(QFile::exists(saved));
        // A temporary file left behind would carry the resolver's name with a suffix and so be
        // listed here. The state folder is not listed, as the filter takes files and no folders.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
                  (QStringList{QStringLiteral("host-resolv.conf"), QStringLiteral("resolv.conf")}))
            << "something was left beside the resolver file";
    }
}

// The in-place tests' file systems: `folder` a tmpfs of `options` (in the calling thread's mount
// namespace). Uses gtest assertions.
void smallDisk(const QString& folder, const char* options)
{
    // The folder itself outlives the thread, but the tmpfs and its files vanish with the
    // namespace, so the next round starts with an empty disk. mkpath succeeds for a folder that
    // already exists.
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_NO_FATAL_FAILURE(mountOrFail(QStringLiteral("tvx-small"), folder, "tmpfs", 0, options));
}

// A resolver file larger than a page of the small disks (4,096 bytes), and smaller than two.
QByteArray largeResolverFile()
{
    QByteArray out = "nameserver 192.168.1.1\noptions edns0\n";
    // The first two lines are 37 bytes and each added line is 59, so 102 additions give 6,055
    // bytes: one page and part of a second.
    while (out.size() < 6000) {
        out += "# the local network's resolver, written by its DHCP client\n";
    }
    return out;
}

TEST_F(MachineNameServersTest, ARestoreInPlaceThatRunsOutOfSpaceIsWrittenWholeAtTheNextEndOrStart)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to mount";
    }
    // The resolver file is a file of a small disk mounted on its path (written in place), and that
    // disk fills up while the tunnel is up: the original, larger than the tunnel's file, no longer
    // fits when it is written back.
    const QString disk = dir.filePath(QStringLiteral("small"));
    const QString mounted = disk + QStringLiteral("/resolv.conf");
    const QString filler = disk + QStringLiteral("/filler");
    const QByteArray original = largeResolverFile();
    // The exact text that apply() writes for this push, so that comparing for equality tells the
    // tunnel's file from a cut or mixed one.
    const QByteArray tunnels = MachineNameServers::resolverFileFor(pushed("10.8.0.1"));
    enum class Next { End, KilledHelpersStart, TunnelUpAgain };
    for (const auto& [next, name] :
         {std::pair{Next::End, "the next end"}, std::pair{Next::KilledHelpersStart, "a killed helper's next start"},
          std::pair{Next::TunnelUpAgain, "the tunnel up again, then its end"}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(testing::writeFile(resolver, "the file under the mount\n"));
        const auto whyNot = inAMountNamespaceOfItsOwn([&] {
            ASSERT_NO_FATAL_FAILURE(smallDisk(disk, "size=12k")); // three pages
            ASSERT_TRUE(testing::writeFile(mounted, original));
            ASSERT_EQ(::chmod(QFile::encodeName(mounted).constData(), 0604), 0);
            ASSERT_NO_FATAL_FAILURE(mountOrFail(mounted, resolver, nullptr, MS_BIND));
            std::optional<MachineNameServers> dns;
            dns.emplace(state, resolver, resolved);
            ASSERT_TRUE(dns->apply(pushed("10.8.0.1"), QStringLiteral("tun0"), 7));
            ASSERT_EQ(contentOf(resolver), tunnels);
            // With three pages in all, the tunnel's file takes one and this filler the other two.
            // Writing the original back needs two pages but gets just the one its own file frees,
            // so it stops after the first.
            ASSERT_TRUE(testing::writeFile(filler, QByteArray(8192, 'x'))) << "the disk is not full yet";

            dns->restore(); // runs out of space half way
            // Checks the test's own set-up: if the original had fitted after all, the steps below
            // would prove nothing about a restore that was cut short.
            ASSERT_NE(contentOf(resolver), original) << "the disk did not fill up";
            // The resolver file now holds neither the tunnel's text nor the whole original. The
            // record is the one complete copy left, so a failed restore must not drop it.
            EXPECT_TRUE(QFile::exists(saved)) << "what is to come back is kept";
            ASSERT_TRUE(QFile::remove(filler));
            switch (next) {
            case Next::End: dns->restore(); break;
            // The successor has no memory of the failed attempt and must finish it from the
            // record.
            case Next::KilledHelpersStart:
                dns.reset();
                make().restore();
                break;
            // The hardest way on: apply() finds a cut-short original, which looks like a file
            // somebody else put there. Recording it as the newer one would lose the rest of the
            // original for good.
            case Next::TunnelUpAgain:
                EXPECT_TRUE(dns->apply(pushed("10.8.0.1"), QStringLiteral("tun0"), 7));
                EXPECT_EQ(contentOf(resolver), tunnels);
                dns->restore();
                break;
            }
            EXPECT_EQ(contentOf(resolver), original) << "cut short at " << contentOf(resolver).size() << " bytes";
            EXPECT_EQ(modeOf(resolver), S_IFREG | 0604);
            EXPECT_FALSE(QFile::exists(saved));
        });
        if (whyNot) {
            GTEST_SKIP() << *whyNot;
        }
    }
}

TEST_F(MachineNameServersTest, AWriteInPlaceThatFailsHalfWayPutsTheFileThatWasThereBackAndSaysSo)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to mount";
    }
    // The tunnel's file is larger than the space left on the small disk of the mounted file.
    TunnelNameServers many;
    // The addresses run from fd00::1:1 to fd00::1:12c, as 300 is 12c in hexadecimal. A line for
    // one takes at least 21 bytes, so the file passes 6,300 bytes.
    for (int i = 1; i <= 300; ++i) {
        many.servers.append(QHostAddress(QStringLiteral("fd00::1:%1").arg(i, 0, 16)));
    }
    ASSERT_GT(MachineNameServers::resolverFileFor(many).size(), 4096);
    const QString disk = dir.filePath(QStringLiteral("small"));
    const QString mounted = disk + QStringLiteral("/resolv.conf");
    const QByteArray original = "nameserver 192.168.1.1\noptions edns0\n";
    ASSERT_TRUE(testing::writeFile(resolver, "the file under the mount\n"));
    const auto whyNot = inAMountNamespaceOfItsOwn([&] {
        ASSERT_NO_FATAL_FAILURE(smallDisk(disk, "size=8k")); // two pages
        ASSERT_TRUE(testing::writeFile(mounted, original));
        ASSERT_EQ(::chmod(QFile::encodeName(mounted).constData(), 0604), 0);
        // Takes one of the two pages and leaves the other to the resolver file, which therefore
        // cannot grow beyond 4,096 bytes. The tunnel's file fails after its first page, when the
        // original has already been overwritten.
        ASSERT_TRUE(testing::writeFile(disk + QStringLiteral("/filler"), QByteArray(4096, 'x')));
        ASSERT_NO_FATAL_FAILURE(mountOrFail(mounted, resolver, nullptr, MS_BIND));

        MachineNameServers dns = make();
        // The result must be false although the file looks untouched afterwards: the caller has to
        // learn that the tunnel's name servers are not in use.
        EXPECT_FALSE(dns.apply(many, QStringLiteral("tun0"), 7));
        EXPECT_EQ(contentOf(resolver), original);
        EXPECT_EQ(modeOf(resolver), S_IFREG | 0604);
        EXPECT_FALSE(QFile::exists(saved)) << "nothing was changed";
        // After the failed apply() no record is left, so restoring must be without effect.
        dns.restore();
        EXPECT_EQ(contentOf(resolver), original);
    });
    if (whyNot) {
        GTEST_SKIP() << *whyNot;
    }
}

TEST_F(MachineNameServersTest, AResolverFileInAFolderThatTakesNoNewFileIsWrittenInPlace)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to mount";
    }
    // As in a container whose root is read-only: the resolver's folder takes no temporary file,
    // and the resolver file is a file of elsewhere mounted there; or a folder made immutable.
    const QString folder = dir.filePath(QStringLiteral("etc"));
    const QString host = dir.filePath(QStringLiteral("host"));
    enum class Folder { ReadOnly, NoFileLeft, Immutable };
    // Whether the mounted file shares a file system with its folder is varied because comparing
    // device numbers would notice the first kind of mount and miss the second.
    enum class Mounted { FromAnotherFileSystem, FromTheFoldersFileSystem, No };
    const struct {
        const char* name;
        Folder folder;
        Mounted mounted;
    } cases[] = {
        {"a file of another file system mounted in a read-only folder", Folder::ReadOnly,
         Mounted::FromAnotherFileSystem},
        {"a file of the folder's own file system bound in a read-only folder", Folder::ReadOnly,
         Mounted::FromTheFoldersFileSystem},
        {"a file of another file system mounted in a folder with no file left", Folder::NoFileLeft,
         Mounted::FromAnotherFileSystem},
        {"a file in an immutable folder", Folder::Immutable, Mounted::No},
    };
    const QByteArray original = "nameserver 192.168.1.1\noptions edns0\n";
    // Kept apart from whyNot so that a file system without the immutable mark does not skip on the
    // spot: the round is still cleaned up, and the skip is reported after the loop.
    std::optional<std::string> notHere;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Changes the fixture's member, so make() below builds its object for this path and not
        // for the one in the test's top folder.
        resolver = folder + QStringLiteral("/resolv.conf");
        const QString mounted = c.mounted == Mounted::FromAnotherFileSystem ? host + QStringLiteral("/host-resolv.conf")
                                : c.mounted == Mounted::FromTheFoldersFileSystem
                                    ? dir.filePath(QStringLiteral("host-resolv.conf"))
                                    : resolver;
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir().mkpath(host));
        const auto whyNot = inAMountNamespaceOfItsOwn([&] {
            // The host's disk has to be mounted before the file is written: mounted later, it
            // would cover that file.
            if (c.mounted == Mounted::FromAnotherFileSystem) {
                ASSERT_NO_FATAL_FAILURE(smallDisk(host, "size=64k"));
            }
            if (c.folder == Folder::NoFileLeft) {
                // Two files: the folder itself and the resolver file.
                ASSERT_NO_FATAL_FAILURE(smallDisk(folder, "size=64k,nr_inodes=2"));
            } else if (c.folder == Folder::Immutable) {
                ASSERT_NO_FATAL_FAILURE(smallDisk(folder, "size=64k")); // the mark goes with it
            }
            // Must come before the folder is made read-only, since the mount point has to exist as
            // a file and could not be created afterwards.
            ASSERT_TRUE(
                testing::writeFile(resolver, c.mounted == Mounted::No ? original : "the file under the mount\n"));
            if (c.folder == Folder::ReadOnly) {
                ASSERT_NO_FATAL_FAILURE(makeReadOnly(folder));
            }
            if (c.mounted != Mounted::No) {
                ASSERT_TRUE(testing::writeFile(mounted, original));
                // Mounting changes no folder entry, so it works in a read-only folder as well. The
                // bound file stays writable even when it comes from the folder's own file system,
                // because read-only was set on the folder's mount and not on the file system.
                ASSERT_NO_FATAL_FAILURE(mountOrFail(mounted, resolver, nullptr, MS_BIND));
            }
            ASSERT_EQ(::chmod(QFile::encodeName(mounted).constData(), 0604), 0);
            // The mark on a folder forbids adding, renaming and removing its entries, but not
            // writing into a file that is already there. This is the one case in which the
            // resolver file is no mount point and still has to be written in place.
            if (c.folder == Folder::Immutable && !markImmutable(folder, true)) {
                notHere = std::string("cannot make a folder immutable: ") + std::strerror(errno);
                return;
            }

            MachineNameServers dns = make();
            EXPECT_TRUE(dns.apply(pushed("10.8.0.1"), QStringLiteral("tun0"), 7));
            EXPECT_EQ(contentOf(resolver), MachineNameServers::resolverFileFor(pushed("10.8.0.1")));
            EXPECT_EQ(contentOf(mounted), contentOf(resolver)) << "not written into the mounted file";
            dns.restore();
            EXPECT_EQ(contentOf(resolver), original);
            EXPECT_EQ(modeOf(mounted), S_IFREG | 0604);
            EXPECT_FALSE(QFile::exists(saved));
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                      QStringList{QStringLiteral("resolv.conf")})
                << "something was left beside the resolver file";
            if (c.folder == Folder::Immutable) {
                EXPECT_TRUE(markImmutable(folder, false));
            }
        });
        if (whyNot) {
            GTEST_SKIP() << *whyNot;
        }
        // The mounts ended with the thread, so what is removed here is the plain folder
        // underneath. The next case needs it gone to start from the same state.
        ASSERT_TRUE(QDir(folder).removeRecursively());
        QFile::remove(dir.filePath(QStringLiteral("host-resolv.conf")));
    }
    if (notHere) {
        GTEST_SKIP() << *notHere;
    }
}

TEST_F(MachineNameServersTest, ALinkInAFolderThatTakesNoNewFileIsNeverWrittenThrough)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to mount";
    }
    // The resolver path is a link in a read-only folder: it cannot be replaced, and what it names is
    // not the resolver file to write.
    const QString folder = dir.filePath(QStringLiteral("etc"));
    // Lies outside the read-only folder and can be written, so nothing but the code's own refusal
    // keeps the tunnel's text out of it.
    const QString named = dir.filePath(QStringLiteral("elsewhere.conf"));
    resolver = folder + QStringLiteral("/resolv.conf");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(testing::writeFile(named, "nameserver 192.168.1.1\n"));
    // Made before the folder turns read-only, since afterwards no link could be created in it.
    ASSERT_TRUE(QFile::link(named, resolver));
    const auto whyNot = inAMountNamespaceOfItsOwn([&] {
        ASSERT_NO_FATAL_FAILURE(makeReadOnly(folder));
        MachineNameServers dns = make();
        EXPECT_FALSE(dns.apply(pushed("10.8.0.1"), QStringLiteral("tun0"), 7));
        EXPECT_EQ(contentOf(named), "nameserver 192.168.1.1\n") << "written through the link";
        EXPECT_EQ(QFileInfo(resolver).symLinkTarget(), named);
        EXPECT_FALSE(QFile::exists(saved));
        // A restore after the refused apply() must not write through the link either.
        dns.restore();
        EXPECT_EQ(contentOf(named), "nameserver 192.168.1.1\n");
    });
    if (whyNot) {
        GTEST_SKIP() << *whyNot;
    }
}

// The tunnel's name servers applied with time on a virtual clock, the resolver file's changes made
// as a network's manager or DHCP client makes them.
class ResolverFileWatchTest : public MachineNameServersTest {
protected:
    // Timers wait until a test advances this clock, so settling times are checked to the
    // millisecond without real waiting.
    common::coroutines::ScopedVirtualClock clock;
    const QByteArray tunnels = MachineNameServers::resolverFileFor(pushed("10.8.0.1"));

    // What changed is heard, then `ms` pass.
    void pass(qint64 ms)
    {
        // The order matters: pending file notifications are handled first, so that the waits they
        // start count from the present time. The second round of events lets the work run that
        // fell due when the clock moved. With the clock moved first, a wait would begin too late
        // and seem to need longer.
        QCoreApplication::processEvents();
        clock->advanceBy(ms);
        QCoreApplication::processEvents();
    }
};

// A file written beside `path`, given its mode and group, and renamed over it.
void renameOver(const QString& path, const QByteArray& content, mode_t mode = 0644, gid_t group = 0)
{
    // Written in the same folder, as a rename cannot cross file systems. Mode and owner are set
    // before the rename, so the file appears at its final path complete, in a single step.
    const QString written = path + QStringLiteral(".new");
    ASSERT_TRUE(testing::writeFile(written, content));
    ASSERT_EQ(::chmod(QFile::encodeName(written).constData(), mode), 0);
    // Giving a file to another owner needs root. Without it `group` has no effect, and comparisons
    // rely on mode and content.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(written).constData(), 0, group), 0);
    }
    ASSERT_EQ(::rename(QFile::encodeName(written).constData(), QFile::encodeName(path).constData()), 0);
}

// The file at `path` cut and written (as a shell's `>` does), in `steps`.
void writeInPlace(const QString& path, const QList<QByteArray>& steps, const std::function<void()>& between = {})
{
    QFile file(path);
    // Opening already cuts the file, so for two steps the order is: cut, between(), first step,
    // between(), second step. Whoever looks during the first pause finds an empty file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QByteArray& step : steps) {
        if (between) {
            between();
        }
        ASSERT_EQ(file.write(step), step.size());
        // Without the flush both steps could stay in the buffer and reach the file together when
        // it is closed, and a watcher would not see the pauses.
        ASSERT_TRUE(file.flush());
    }
}

TEST_F(ResolverFileWatchTest, AChangedResolverFileHasTheTunnelsNameServersBackWithinASecondAndIsTheOneBackAtTheEnd)
{
    // The four ways differ in what a watch gets to see: a new file under the old name, writes into
    // the existing file, a link taking its place, and a moment with nothing at the path. Each has
    // to end in the same result.
    const Original changes[] = {
        {"a file renamed over it",
         [](const QString& path) { renameOver(path, "# the new network's\nnameserver 172.16.0.1\n", 0640, 1); }},
        {"the file written in place",
         [](const QString& path) { writeInPlace(path, {"# renewed\n", "nameserver 172.16.0.2\n"}); }},
        {"a link renamed over it",
         [](const QString& path) {
             ASSERT_TRUE(QFile::link(QStringLiteral("../run/new-network/resolv.conf"), path + QStringLiteral(".new")));
             ASSERT_EQ(::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                                QFile::encodeName(path).constData()),
                       0);
         }},
        {"a link made where it was removed",
         [](const QString& path) {
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(QFile::link(QStringLiteral("../run/new-network/resolv.conf"), path));
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        QFile::remove(resolver);
        ASSERT_TRUE(testing::writeFile(resolver, "nameserver 192.168.1.1\n"));
        MachineNameServers dns = make();
        ASSERT_TRUE(dns.apply(pushed("10.8.0.1"), QStringLiteral("tun0"), 7));
        EXPECT_TRUE(dns.watching());
        // Lets the notifications of apply()'s own write die down, so that what is timed below
        // starts with the change and not with them.
        pass(MachineNameServers::kLongestSettleMs);

        ASSERT_NO_FATAL_FAILURE(change.make(resolver));
        const QByteArray newer = contentOf(resolver);
        const mode_t mode = modeOf(resolver);
        const QString target = QFileInfo(resolver).symLinkTarget();
        // Stops one millisecond short of the quiet time, when the file must still be the changed
        // one; the pass(1) after it reaches the limit exactly.
        pass(MachineNameServers::kSettleMs - 1);
        EXPECT_EQ(modeOf(resolver), mode) << "looked at before the changes were quiet";
        pass(1);
        EXPECT_EQ(contentOf(resolver), tunnels);
        EXPECT_FALSE(QFileInfo(resolver).isSymLink());
        // The tunnel's own write is heard too, and changes nothing.
        const ino_t written = inodeOf(resolver);
        pass(MachineNameServers::kLongestSettleMs);
        EXPECT_EQ(inodeOf(resolver), written) << "written again";
        EXPECT_EQ(clock->pendingTimers(), 0u) << "the tunnel's own writes are heard as changes again and again";

        dns.restore();
        EXPECT_FALSE(dns.watching());
        EXPECT_EQ(contentOf(resolver), newer);
        EXPECT_EQ(modeOf(resolver), mode);
        EXPECT_EQ(QFileInfo(resolver).symLinkTarget(), target);
        EXPECT_FALSE(QFile::exists(saved));
        // The watch ended with the tunnel.
        ASSERT_NO_FATAL_FAILURE(renameOver(resolver, "nameserver 192.168.1.9\n"));
        pass(MachineNameServers::kLongestSettleMs);
        EXPECT_EQ(contentOf(resolver), "nameserver 192.168.1.9\n");
    }
}

TEST_F(ResolverFileWatchTest, AWriterThatTakesItsTimeIsWaitedForButNotForLong)
{
    ASSERT_TRUE(testing::writeFile(resolver, "nameserver 192.168.1.1\n"));
    MachineNameServers dns = make();
    ASSERT_TRUE(dns.apply(pushed("10.8.0.1"), QStringLiteral("tun0"), 7));
    pass(MachineNameServers::kLongestSettleMs);

    // Cut, then written in two steps a while apart: the file is looked at once it is whole.
    const qint64 pause = MachineNameServers::kSettleMs * 4 / 5;
    // Counted in settle times, the cut is at 0, the writes at 0.8 and 1.6, and the check comes
    // just before 2.6. The longest wait has to be greater than that, which matters when either
    // constant is changed.
    ASSERT_NO_FATAL_FAILURE(writeInPlace(resolver, {"# renewed\n", "nameserver 172.16.0.2\n"}, [&] { pass(pause); }));
    pass(MachineNameServers::kSettleMs - 1);
    EXPECT_EQ(contentOf(resolver), "# renewed\nnameserver 172.16.0.2\n") << "looked at while it was written";
    pass(1);
    EXPECT_EQ(contentOf(resolver), tunnels);

    // One that never stops writing is looked at all the same; what it had written then comes back.
    QFile chatty(resolver);
    ASSERT_TRUE(chatty.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The pauses add up to at least the longest wait, and no quiet time ever completes between
    // them, so it is the upper limit that triggers the look.
    for (qint64 waited = 0; waited < MachineNameServers::kLongestSettleMs; waited += pause) {
        ASSERT_TRUE(chatty.write("# still writing\n") > 0 && chatty.flush());
        pass(pause);
    }
    EXPECT_EQ(contentOf(resolver), tunnels);
    dns.restore();
    // How many lines had been written by the time of the look depends on the two constants, so
    // only the beginning is compared.
    EXPECT_TRUE(contentOf(resolver).startsWith("# still writing\n# still writing\n"))
        << contentOf(resolver).toStdString();
}

TEST_F(ResolverFileWatchTest, AResolverFileThatCanNoLongerBeWrittenIsToldOnce)
{
    ASSERT_TRUE(testing::writeFile(resolver, "nameserver 192.168.1.1\n"));
    MachineNameServers dns = make();
    QList<NetworkShortfall> told;
    dns.setShortfallHandler([&](NetworkShortfall shortfall) { told.append(shortfall); });
    ASSERT_TRUE(dns.apply(pushed("10.8.0.1"), QStringLiteral("tun0"), 7));
    pass(MachineNameServers::kLongestSettleMs);
    EXPECT_TRUE(told.isEmpty()) << "the tunnel's own write was told";

    // A folder in its place, and again.
    ASSERT_TRUE(QFile::remove(resolver));
    ASSERT_TRUE(QDir().mkdir(resolver));
    pass(MachineNameServers::kLongestSettleMs);
    EXPECT_EQ(told, QList{NetworkShortfall::NameServersNotSet});
    // A real second change, heard like the first and failing for the same reason. It is the
    // repeated message that must not come, not the repeated attempt.
    ASSERT_TRUE(QDir().rmdir(resolver));
    ASSERT_TRUE(QDir().mkdir(resolver));
    pass(MachineNameServers::kLongestSettleMs);
    EXPECT_EQ(told.size(), 1) << "told again";

    // A file there again: the tunnel's name servers are back, and that file comes back at the end.
    ASSERT_TRUE(QDir().rmdir(resolver));
    ASSERT_NO_FATAL_FAILURE(renameOver(resolver, "nameserver 172.16.0.1\n"));
    pass(MachineNameServers::kLongestSettleMs);
    EXPECT_EQ(contentOf(resolver), tunnels);
    EXPECT_EQ(told.size(), 1);
    // Neither the folder nor the file from before the tunnel comes back: what counts is the last
    // file that the tunnel's one replaced.
    dns.restore();
    EXPECT_EQ(contentOf(resolver), "nameserver 172.16.0.1\n");
}

TEST_F(ResolverFileWatchTest, AnotherProgramThatPutsItsFileBackEachTimeIsFoughtABoundedTimeAndToldOnce)
{
    // Another program's file (a resolvconf hook's, a DHCP client's, a second VPN program's), renamed
    // over whatever is there when that program acts; it looks every tenth of a second.
    const QByteArray theirs = "# the other program's\nnameserver 172.16.0.9\n";
    const qint64 step = 100;
    const qint64 minute = MachineNameServers::kPutBacksWithinMs;
    const int most = MachineNameServers::kMostPutBacks;
    // One that puts its file back whenever it finds another there, and renews it every ten seconds.
    const auto fights = [&](qint64 at, const QByteArray& found) { return found != theirs || at % 10000 == 0; };
    // A network that changes the file a little less often than the bound allows.
    const auto changesOften = [&](qint64 at, const QByteArray&) { return at % (minute / most + 1000) == 0; };
    enum class End { TheEnd, AKilledHelpersStart, ConnectedAnewThenTheEnd };
    const struct {
        const char* name;
        std::function<bool(qint64 at, const QByteArray& found)> acts;
        End end;
        bool fought; // false: every change has the tunnel's file back
    } cases[] = {
        {"a program that fights, then the end", fights, End::TheEnd, true},
        {"a program that fights, then a killed helper's next start", fights, End::AKilledHelpersStart, true},
        {"a program that fights, then openvpn connects anew", fights, End::ConnectedAnewThenTheEnd, true},
        {"a network that changes the file often", changesOften, End::TheEnd, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(resolver);
        ASSERT_TRUE(testing::writeFile(resolver, "nameserver 192.168.1.1\n"));
        std::optional<MachineNameServers> dns;
        dns.emplace(state, resolver, resolved);
        QList<NetworkShortfall> told;
        dns->setShortfallHandler([&](NetworkShortfall shortfall) { told.append(shortfall); });
        ASSERT_TRUE(dns->apply(pushed("10.8.0.1"), QStringLiteral("tun0"), 7));
        pass(MachineNameServers::kLongestSettleMs);
        // Made after the first apply() has settled and anew for each case, so the lines counted
        // below belong to the contest itself.
        const tests::LoggedMessages log;

        // Five minutes of it.
        int changes = 0;
        int putBacks = 0;
        // Turns each return of the tunnel's file into one count: a change clears it, and the first
        // step that finds the tunnel's text again counts and sets it. Later steps with the same
        // text add nothing.
        bool tunnelsThere = true;
        qsizetype linesOnceTold = -1;
        for (qint64 at = 0; at < 5 * minute; at += step) {
            if (c.acts(at, contentOf(resolver))) {
                ++changes;
                ASSERT_NO_FATAL_FAILURE(renameOver(resolver, theirs));
                tunnelsThere = false;
            }
            pass(step);
            if (!tunnelsThere && contentOf(resolver) == tunnels) {
                ++putBacks;
                tunnelsThere = true;
            }
            // Remembers how long the log was when the shortfall was first seen; -1 means that it
            // has not been told so far. An equal length at the end proves that nothing more was
            // logged.
            if (linesOnceTold < 0 && !told.isEmpty()) {
                linesOnceTold = log.all().size();
            }
        }
        const QStringList left = log.containing(QStringLiteral("is left in place"));
        if (c.fought) {
            // The bound holds for the whole run of five windows and not for each: once the file
            // has been left to the other program, the passing of time alone does not start the
            // contest again.
            EXPECT_EQ(putBacks, most);
            EXPECT_GT(changes, most + 20) << "the other program did not go on";
            EXPECT_EQ(contentOf(resolver), theirs) << "the other program's file was not left in place";
            EXPECT_EQ(told, QList{NetworkShortfall::NameServersNotSet});
            EXPECT_EQ(left.size(), 1) << log.all().join(u'\n').toStdString();
            EXPECT_EQ(log.all().size(), linesOnceTold) << "logged on after the file was left in place";
        } else {
            // More changes than the bound are answered over the run, because no single window
            // holds too many. Counting without ever forgetting old put-backs would fail here.
            EXPECT_EQ(putBacks, changes);
            EXPECT_GT(changes, 4 * most);
            EXPECT_TRUE(told.isEmpty());
            EXPECT_TRUE(left.isEmpty());
        }

        // The other program's file in place at the end stays; where the tunnel's is in place, the
        // file it replaced last comes back, which is the other program's here too.
        switch (c.end) {
        case End::TheEnd: dns->restore(); break;
        case End::AKilledHelpersStart:
            dns.reset();
            make().restore();
            break;
        case End::ConnectedAnewThenTheEnd:
            // The tunnel's file goes in again, and is put back again after a change.
            EXPECT_TRUE(dns->apply(pushed("10.8.0.1"), QStringLiteral("tun0"), 7));
            EXPECT_EQ(contentOf(resolver), tunnels);
            pass(MachineNameServers::kLongestSettleMs);
            ASSERT_NO_FATAL_FAILURE(renameOver(resolver, theirs));
            pass(MachineNameServers::kLongestSettleMs);
            EXPECT_EQ(contentOf(resolver), tunnels) << "not put back after openvpn connected anew";
            dns->restore();
            break;
        }
        EXPECT_EQ(contentOf(resolver), theirs);
        EXPECT_FALSE(QFile::exists(saved));
    }
}

TEST_F(ResolverFileWatchTest, AMountedResolverFileWrittenInPlaceByTheNetworkIsHeard)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to mount";
    }
    // Writes into a mounted file reach no watch of the folder it is mounted in.
    const QString mounted = dir.filePath(QStringLiteral("host/resolv.conf"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("host"))));
    ASSERT_TRUE(testing::writeFile(resolver, "the file under the mount\n"));
    const auto whyNot = inAMountNamespaceOfItsOwn([&] {
        ASSERT_NO_FATAL_FAILURE(smallDisk(dir.filePath(QStringLiteral("host")), "size=64k"));
        ASSERT_TRUE(testing::writeFile(mounted, "nameserver 192.168.1.1\n"));
        ASSERT_NO_FATAL_FAILURE(mountOrFail(mounted, resolver, nullptr, MS_BIND));
        // Made on this thread because the mount can be seen only in its namespace. The
        // notifications arrive here too, where pass() handles this thread's events.
        MachineNameServers dns = make();
        ASSERT_TRUE(dns.apply(pushed("10.8.0.1"), QStringLiteral("tun0"), 7));
        EXPECT_TRUE(dns.watching());
        pass(MachineNameServers::kLongestSettleMs);

        // Goes into the file of the other disk through the mounted path. The folder's entries do
        // not change by it, so the mounted file has to be watched itself.
        ASSERT_NO_FATAL_FAILURE(writeInPlace(resolver, {"nameserver 172.16.0.2\n"}));
        pass(MachineNameServers::kLongestSettleMs);
        EXPECT_EQ(contentOf(resolver), tunnels);
        EXPECT_EQ(contentOf(mounted), tunnels);
        dns.restore();
        EXPECT_EQ(contentOf(resolver), "nameserver 172.16.0.2\n");
    });
    if (whyNot) {
        GTEST_SKIP() << *whyNot;
    }
}

TEST_F(MachineNameServersTest, ApplySaysWhenTheTunnelsNameServersAreNotSetAndChangesNothingThen)
{
    // resolved takes the lookups but refuses the link's settings.
    ASSERT_TRUE(testing::writeFile(resolver, "nameserver 127.0.0.53\n"));
    resolved->takesLookups = true;
    resolved->refuses = true;
    // The refusal must not lead to the resolver file being replaced instead: the file keeps
    // sending lookups to resolved, and apply() reports the failure.
    EXPECT_FALSE(make().apply(pushed("10.8.0.1"), QStringLiteral("tun0"), 7));
    EXPECT_EQ(contentOf(resolver), "nameserver 127.0.0.53\n");
    make().restore();
    EXPECT_FALSE(QFile::exists(saved));

    // No resolver file at the path, but a folder.
    resolved->takesLookups = false;
    ASSERT_TRUE(QFile::remove(resolver));
    ASSERT_TRUE(QDir().mkpath(resolver));
    // A folder can neither be replaced by a renamed file nor be written as one, so apply() has to
    // fail and leave no record of a change it did not make.
    EXPECT_FALSE(make().apply(pushed("10.8.0.1"), QStringLiteral("tun0"), 7));
    EXPECT_TRUE(QFileInfo(resolver).isDir());
    EXPECT_FALSE(QFile::exists(saved));
}

TEST_F(MachineNameServersTest, AServerThatPushesNoNameServerChangesNothing)
{
    ASSERT_TRUE(testing::writeFile(resolver, "nameserver 192.168.1.1\n"));
    MachineNameServers dns = make();
    // A search domain without any server counts as nothing to set, so this is a success and not a
    // shortfall. Neither the file nor the link is touched.
    EXPECT_TRUE(dns.apply(TunnelNameServers{{}, {QStringLiteral("corp.example")}}, QStringLiteral("tun0"), 7))
        << "nothing was to be set";
    dns.restore();
    EXPECT_EQ(contentOf(resolver), "nameserver 192.168.1.1\n");
    EXPECT_FALSE(QFile::exists(saved));
    EXPECT_TRUE(resolved->calls.isEmpty());
}

TEST_F(MachineNameServersTest, WhereResolvedTakesTheLookupsTheTunnelsLinkGetsTheNameServers)
{
    ASSERT_TRUE(testing::writeFile(resolver, "nameserver 127.0.0.53\n"));
    resolved->takesLookups = true;
    // A link that is there (the loopback stands for the tunnel's), and one that went away.
    const int lo = QNetworkInterface::interfaceIndexFromName(QStringLiteral("lo"));
    ASSERT_GT(lo, 0);
    // The device name and the index belong together: a revert is expected for the link that still
    // exists, and none for the one that is gone, where no link is left to revert.
    for (const auto& [device, index, reverted] :
         {std::tuple{QStringLiteral("lo"), lo, true}, std::tuple{QStringLiteral("tvxgone0"), 99999, false}}) {
        SCOPED_TRACE(device.toStdString());
        resolved->calls.clear();
        EXPECT_TRUE(make().apply(pushed("10.8.0.1", {QStringLiteral("corp.example")}), device, index));
        EXPECT_EQ(resolved->calls, QStringList{QStringLiteral("set %1 10.8.0.1 corp.example").arg(index)});
        EXPECT_EQ(contentOf(resolver), "nameserver 127.0.0.53\n") << "resolved's file stays";
        // This object never saw the apply(), so the index it reverts can come only from the record
        // on disk. For the missing link it sends nothing but still has to drop the record.
        make().restore(); // also after a helper that was killed
        EXPECT_EQ(resolved->calls.size(), reverted ? 2 : 1) << resolved->calls.join(u'|').toStdString();
        EXPECT_FALSE(QFile::exists(saved));
    }
}

// systemd-resolved's manager on a bus of the test's own, answering from a thread of its own (as
// resolved is another program): every call is written down with its arguments.
class FakeResolvedManager final : public QDBusVirtualObject {
public:
    // Gives a copy made under the lock, because the list grows on the bus thread while the test
    // reads it on its own.
    QStringList calls() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // The signature is written down along with the values, so a call with the right numbers
        // but wrong D-Bus types fails the comparison too.
        QStringList words{message.member(), message.signature()};
        const QList<QVariant> arguments = message.arguments();
        words << QString::number(arguments.value(0).toInt());
        // Arrays of structures arrive as a QDBusArgument that has to be unpacked in exactly the
        // order of the signature: a(iay) for the servers, and a(sb) for the domains in the other
        // branch.
        if (arguments.size() > 1 && arguments[1].canConvert<QDBusArgument>()) {
            const auto list = arguments[1].value<QDBusArgument>();
            list.beginArray();
            while (!list.atEnd()) {
                list.beginStructure();
                if (message.member() == QLatin1String("SetLinkDNS")) {
                    qint32 family = 0;
                    QByteArray address;
                    list >> family >> address;
                    words << QStringLiteral("%1:%2").arg(family).arg(QString::fromLatin1(address.toHex()));
                } else {
                    QString name;
                    bool routingOnly = false;
                    list >> name >> routingOnly;
                    words << name + (routingOnly ? QStringLiteral("(routing)") : QString());
                }
                list.endStructure();
            }
            list.endArray();
        } else if (arguments.size() > 1) {
            words << arguments[1].toString();
        }
        {
            const QMutexLocker lock(&m_mutex);
            // Written down before the reply is sent, so a caller that has its reply will find the
            // call in calls().
            m_calls << words.join(u' ');
        }
        // The caller waits for an answer. Returning true afterwards tells QtDBus that the message
        // was handled, so it sends no error reply of its own.
        connection.send(message.createReply());
        return true;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_calls;
};

class SystemResolvedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // TearDown() also runs after this skip, so it has to cope with a thread and processes that
        // were never started.
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
            GTEST_SKIP() << "no dbus-daemon";
        }
        ASSERT_TRUE(dir.isValid());
        ASSERT_NO_FATAL_FAILURE(startBus(daemon, QStringLiteral("bus"), address));
    }
    void TearDown() override
    {
        // A blocking call into a thread that does not run would wait for ever, and only some tests
        // start it. The connection is closed on the thread that uses it, while its event loop
        // still runs and before the bus is killed.
        if (thread.isRunning()) {
            QMetaObject::invokeMethod(
                &holder, [] { QDBusConnection::disconnectFromBus(QStringLiteral("fake-resolved")); },
                Qt::BlockingQueuedConnection);
            thread.quit();
            thread.wait();
        }
        for (QProcess* bus : {&daemon, &otherDaemon}) {
            bus->kill();
            bus->waitForFinished();
        }
    }
    // A bus of the test's own at the socket `name` in the test's folder; its address to `out`.
    void startBus(QProcess& bus, const QString& name, QString& out)
    {
        out = QStringLiteral("unix:path=") + dir.filePath(name);
        // --nofork keeps the daemon the direct child of this process, so that kill() in TearDown()
        // reaches the daemon itself.
        bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                  QStringLiteral("--nopidfile"), QStringLiteral("--address=") + out});
        ASSERT_TRUE(bus.waitForStarted());
        // Being started does not mean listening yet; the socket file shows that. The wait ends
        // after 400 looks of 5 ms, about two seconds, and the check below then fails.
        for (int i = 0; i < 400 && !QFileInfo::exists(dir.filePath(name)); ++i) {
            QThread::msleep(5);
        }
        ASSERT_TRUE(QFileInfo::exists(dir.filePath(name))) << "the test bus did not start";
    }
    void startResolved()
    {
        // Objects are moved before the thread starts, from the thread that still owns them.
        // `holder` does nothing itself: it is the target through which code gets run on that
        // thread.
        holder.moveToThread(&thread);
        manager.moveToThread(&thread); // its calls are handled there
        thread.start();
        bool registered = false;
        QMetaObject::invokeMethod(
            &holder,
            [&] {
                QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("fake-resolved"));
                // The object is registered before the name, so whoever finds the service on the
                // bus also finds its object. The blocking call makes both true by the time
                // startResolved() returns, and keeps the captured locals alive meanwhile.
                registered = bus.registerVirtualObject(QStringLiteral("/org/freedesktop/resolve1"), &manager) &&
                             bus.registerService(QStringLiteral("org.freedesktop.resolve1"));
            },
            Qt::BlockingQueuedConnection);
        ASSERT_TRUE(registered);
    }

    // Declared first and so destroyed last, after the processes whose sockets lie in this folder.
    QTemporaryDir dir;
    QString address;
    QProcess daemon;
    QProcess otherDaemon; // a bus where resolved does not run, when a test starts it
    QThread thread;
    QObject holder; // lives in `thread`: the fake's bus is used there
    FakeResolvedManager manager;
};

TEST_F(SystemResolvedTest, TheTunnelsLinkGetsItsNameServersDomainsAndTheDefaultRouteAndIsRevertedAtTheEnd)
{
    const QString stub = dir.filePath(QStringLiteral("resolv.conf"));
    ASSERT_TRUE(testing::writeFile(stub, "# resolved's stub\nnameserver 127.0.0.53\noptions edns0\n"));
    const QString other = dir.filePath(QStringLiteral("other.conf"));
    ASSERT_TRUE(testing::writeFile(other, "nameserver 192.168.1.1\n"));
    const auto resolved = systemResolved(address);
    // The same object is asked again once the service is up and must then say yes, so a no may not
    // be remembered.
    EXPECT_FALSE(resolved->manages(stub)) << "resolved does not run on this bus yet";
    ASSERT_NO_FATAL_FAILURE(startResolved());
    EXPECT_TRUE(resolved->manages(stub));
    EXPECT_FALSE(resolved->manages(other)) << "the machine's lookups do not go through resolved";

    // One address of each family, as their bytes differ in number and in the family code that goes
    // with them.
    const TunnelNameServers dns{{QHostAddress(QStringLiteral("10.8.0.1")), QHostAddress(QStringLiteral("fd00::53"))},
                                {QStringLiteral("corp.example")}};
    const auto set = resolved->set(7, dns);
    ASSERT_TRUE(set) << set.error().message.toStdString();
    ASSERT_TRUE(resolved->revert(7));
    // The order is part of the check. fd00::53 becomes family 10 (AF_INET6) with sixteen bytes,
    // and the extra domain "." marked as routing-only sends lookups for all other names to this
    // link as well. One RevertLink undoes the three settings.
    EXPECT_EQ(manager.calls(),
              (QStringList{QStringLiteral("SetLinkDNS ia(iay) 7 2:0a080001 10:fd000000000000000000000000000053"),
                           QStringLiteral("SetLinkDomains ia(sb) 7 corp.example .(routing)"),
                           QStringLiteral("SetLinkDefaultRoute ib 7 true"), QStringLiteral("RevertLink i 7")}));
}

TEST_F(SystemResolvedTest, OnlyAResolverFileThatSendsLookupsToResolvedsStubCountsAsResolveds)
{
    ASSERT_NO_FATAL_FAILURE(startResolved());
    const auto resolved = systemResolved(address);
    const QString resolver = dir.filePath(QStringLiteral("resolv.conf"));
    const QString namesTheStub = dir.filePath(QStringLiteral("static-resolv.conf"));
    ASSERT_TRUE(testing::writeFile(namesTheStub, "# resolved's static file\nnameserver 127.0.0.53\noptions edns0\n"));
    const QString namesTheUplinks = dir.filePath(QStringLiteral("uplink-resolv.conf"));
    ASSERT_TRUE(testing::writeFile(namesTheUplinks, "nameserver 192.168.1.1\nnameserver 192.168.1.2\n"));
    // Gives back a function that keeps the bare pointer, which is fine for string literals as they
    // live as long as the program.
    const auto file = [](const char* text) {
        return [text](const QString& path) { ASSERT_TRUE(testing::writeFile(path, text)); };
    };
    const auto link = [](const QString& target) {
        // The target as written, relative ones too.
        return [target](const QString& path) {
            ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
        };
    };
    // One step up for each slash in the cleaned path: a folder /tmp/test-a1 has two, which gives
    // "../../" and with it the root. A relative link built on this reaches /run from wherever the
    // temporary folder lies.
    QString upToTheRoot;
    for (int depth = QDir::cleanPath(dir.path()).count(u'/'); depth > 0; --depth) {
        upToTheRoot += QStringLiteral("../");
    }
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
        bool counts;
    } cases[] = {
        {"a file that names the stub", file("nameserver 127.0.0.53\noptions edns0 trust-ad\n"), true},
        {"a file that names the stub's proxy", file("nameserver 127.0.0.54\n"), true},
        {"a link to resolved's stub file", link(QStringLiteral("/run/systemd/resolve/stub-resolv.conf")), true},
        // As systemd sets it up (../run/systemd/resolve/stub-resolv.conf from /etc), from the test's folder.
        {"a relative link to resolved's stub file",
         link(upToTheRoot + QStringLiteral("run/systemd/resolve/stub-resolv.conf")), true},
        {"a link to a file that names the stub", link(namesTheStub), true},
        {"a link to resolved's file of the uplink's name servers",
         link(QStringLiteral("/run/systemd/resolve/resolv.conf")), false},
        {"a link to a file of the uplink's name servers", link(namesTheUplinks), false},
        {"a file that names the stub and another name server", file("nameserver 127.0.0.53\nnameserver 192.168.1.1\n"),
         false},
        {"a file that names no name server", file("search example.org\n"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(resolver);
        ASSERT_NO_FATAL_FAILURE(c.make(resolver));
        EXPECT_EQ(resolved->manages(resolver), c.counts);
    }
}

TEST_F(SystemResolvedTest, EachBusIsAskedOnItsOwnConnection)
{
    // resolved runs on the fixture's bus, not on the other: asked on the other first, it is still
    // found on its own.
    QString other;
    ASSERT_NO_FATAL_FAILURE(startBus(otherDaemon, QStringLiteral("other-bus"), other));
    ASSERT_NO_FATAL_FAILURE(startResolved());
    const QString stub = dir.filePath(QStringLiteral("resolv.conf"));
    ASSERT_TRUE(testing::writeFile(stub, "nameserver 127.0.0.53\n"));
    // QtDBus keeps connections by name for the whole process, so one name used for both addresses
    // would give back the connection opened first. Asking the buses in turn, and the first one
    // again at the end, would show such a mix-up in either direction.
    EXPECT_FALSE(systemResolved(other)->manages(stub));
    EXPECT_TRUE(systemResolved(address)->manages(stub)) << "asked on the other bus";
    EXPECT_FALSE(systemResolved(other)->manages(stub));
}

TEST(SystemResolvedFile, AResolverFileThatLinksToAFifoDoesNotHoldTheHelperUp)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("planted"));
    const QString resolver = dir.filePath(QStringLiteral("resolv.conf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0) << std::strerror(errno);
    // Opening a FIFO to read normally blocks until somebody opens it to write. Here nobody does,
    // so a plain open of the resolver path would not return.
    ASSERT_TRUE(QFile::link(fifo, resolver));
    // Were the look to wait for a writer of the FIFO, one comes after a while (so that the test
    // ends), and the wait is told.
    std::mutex mutex;
    std::condition_variable done;
    bool returned = false;
    bool heldUp = false;
    std::thread writer([&] {
        std::unique_lock lock(mutex);
        // The condition is checked before waiting, so an answer that came before this thread got
        // going counts too. The result is false only when ten seconds pass without one.
        if (!done.wait_for(lock, std::chrono::seconds(10), [&] { return returned; })) {
            heldUp = true;
            // Opening the other end releases a reader that is stuck, so the test ends with a
            // failure instead of standing still.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
            }
        }
    });
    // No daemon listens at this address, so the answer is no either way. What is tested is that
    // the answer comes at all.
    const bool manages =
        systemResolved(QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-bus")))->manages(resolver);
    {
        // Set under the lock, so the change cannot fall between the writer's check and its going
        // to sleep, where the notification would be lost.
        const std::lock_guard lock(mutex);
        returned = true;
    }
    done.notify_one();
    // Once the thread has been joined, heldUp can be read without the lock.
    writer.join();
    EXPECT_FALSE(heldUp) << "the look waited for a writer of the FIFO";
    EXPECT_FALSE(manages);
}

TEST(TunnelUp, SearchDomainsAreNamesOnly)
{
    for (const char* good : {"example", "corp.example", "a-b.c_d.example", "x1.y2"}) {
        EXPECT_TRUE(isSearchDomain(QLatin1String(good))) << good;
    }
    // One character more than the 63 that DNS allows in a label.
    const QString longLabel(64, u'a');
    // The entry with a line break shows what is at stake: domains go into the "search" line of the
    // resolver file, where such a name would begin a nameserver line of its own. The last entry is
    // 254 characters long, over the 253 of a whole name, and its second label is too long as well.
    for (const QString& bad : {QString(), QStringLiteral("a..b"), QStringLiteral(".a"), QStringLiteral("a-.b"),
                               QStringLiteral("a b"), QStringLiteral("a\nnameserver 1.2.3.4"), QStringLiteral("a/b"),
                               longLabel + QStringLiteral(".example"), QStringLiteral("a.") + QString(252, u'b')}) {
        EXPECT_FALSE(isSearchDomain(bad)) << bad.toStdString();
    }
}

} // namespace
} // namespace tanvex::extension
