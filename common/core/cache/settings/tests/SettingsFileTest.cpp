#include "common/core/cache/settings/ObservableSettings.h"

#include "common/core/cache/settings/tests/FileSizeLimit.h"

#include "common/core/result/Error.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/utils/files/ExclusiveLock.h"
#include "common/core/utils/files/tests/AsOrdinaryUser.h"
#include "common/core/utils/files/tests/FileAge.h"
#include "common/core/utils/files/tests/NoLocks.h"
#include "tests/support/LoggedMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <functional>
#include <future>
#include <mutex>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// A sync of a file that a test holds up: fsync() of a regular file waits while a HeldSync lives
// (the calls go on to the C library's fsync otherwise).
namespace {
struct SyncHold {
    std::mutex mutex;
    std::condition_variable changed;
    bool armed = false;
    bool holding = false;
};
SyncHold& syncHold()
{
    static SyncHold hold;
    return hold;
}
} // namespace

extern "C" int fsync(int fd)
{
    using Fsync = int (*)(int);
    static const auto next = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat st{};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        SyncHold& hold = syncHold();
        std::unique_lock lock(hold.mutex);
        if (hold.armed) {
            hold.holding = true;
            hold.changed.notify_all();
            hold.changed.wait(lock, [&] { return !hold.armed; });
            hold.holding = false;
        }
    }
    return next(fd);
}

namespace tanvex::common::settings {
namespace {

using testing::FileSizeLimit;

// While it lives, the first write to sync its file is held up in that sync (its thread asleep).
class HeldSync {
public:
    HeldSync()
    {
        const std::lock_guard lock(syncHold().mutex);
        syncHold().armed = true;
    }
    ~HeldSync()
    {
        {
            const std::lock_guard lock(syncHold().mutex);
            syncHold().armed = false;
        }
        syncHold().changed.notify_all();
    }
    HeldSync(const HeldSync&) = delete;
    HeldSync& operator=(const HeldSync&) = delete;

    // Whether a write is held up in its sync now (waiting for one, within a bound far beyond need).
    [[nodiscard]] bool reached() const
    {
        std::unique_lock lock(syncHold().mutex);
        return syncHold().changed.wait_for(lock, std::chrono::seconds(60), [] { return syncHold().holding; });
    }
};
using utils::testing::makeOlder;

mode_t modeOf(const QString& path)
{
    struct stat st{};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Stores `value` under `key` in a process of its own: another running copy of the program.
void putInAnotherProcess(const QString& path, const QString& key, const QString& value)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 1;
        try {
            ObservableSettings(path).putString(key, value);
            code = 0;
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// The settings hold the service's shared OpenVPN material, private key included.
class SettingsFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("config/Tanvex"));
    QString path = folder + QStringLiteral("/settings.ini");
};

TEST_F(SettingsFileTest, ANewFileIsReadableByItsOwnerOnlyInAPrivateFolder)
{
    ObservableSettings settings(path);
    settings.putString(QStringLiteral("openvpn_config"), QStringLiteral("<key>...</key>"));
    EXPECT_EQ(modeOf(path), 0600U);
    EXPECT_EQ(modeOf(folder), 0700U);
    settings.putString(QStringLiteral("other"), QStringLiteral("x"));
    EXPECT_EQ(modeOf(path), 0600U) << "each write keeps the mode";
}

TEST_F(SettingsFileTest, AnExistingOpenFileIsTightenedAndKeepsItsValues)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(writeFile(path, "[General]\nkept=yes\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);

    ObservableSettings settings(path);
    EXPECT_EQ(modeOf(path), 0600U);
    EXPECT_EQ(modeOf(folder), 0700U);
    EXPECT_EQ(settings.getStringOrNull(QStringLiteral("kept")), QStringLiteral("yes"));
}

TEST_F(SettingsFileTest, TemporariesOfAnInterruptedWriteAreRemovedAtTheNextStart)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(writeFile(path, "[General]\nkept=yes\n"));
    for (const char* leftover : {"settings.ini.tanvex-partial-Xb3kQz00", "settings.ini.tanvex-partial-00000000"}) {
        ASSERT_TRUE(writeFile(folder + u'/' + QLatin1String(leftover), "[General]\nsecret=half\n"));
    }
    // The user's own files beside it stay, one of the shape of an earlier version's leftovers too.
    const QStringList users = {"settings.ini.backup", "settings.ini.bak", "settings.ini.Xb3kQz"};
    for (const QString& name : users) {
        ASSERT_TRUE(writeFile(folder + u'/' + name, "mine"));
    }

    ObservableSettings settings(path);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"settings.ini"} + users);
    EXPECT_EQ(settings.getStringOrNull(QStringLiteral("kept")), QStringLiteral("yes"));
}

// What may take the settings file's place and cannot be read as one: the text of a write that was
// lost running on into a block of zeros, bytes that are no text at all, a folder. Each failed every
// write of the run, or was replaced by what little was read of it. It is kept aside whole, said
// once, and the settings go on in a sound file with what could be read.
struct DamagedSettings {
    const char* name;
    // Makes the damaged file at `path`.
    std::function<void(const QString& path)> make;
    // The value of "kept" read from it, if any.
    std::optional<QString> kept;
};

void PrintTo(const DamagedSettings& d, std::ostream* os)
{
    *os << d.name;
}

class DamagedSettingsTest : public SettingsFileTest, public ::testing::WithParamInterface<DamagedSettings> {};

// Bytes no reader makes sense of (NULs among them, and no UTF-8).
QByteArray garbage(int size)
{
    QByteArray bytes(size, '\0');
    quint32 x = 2463534242u;
    for (char& c : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x & 0xff);
    }
    return bytes;
}

TEST_P(DamagedSettingsTest, IsKeptAsideWholeAndTheSettingsGoOnInASoundFile)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    GetParam().make(path);
    const QByteArray before = contentOf(path);
    const bool wasFolder = QFileInfo(path).isDir();

    const tests::LoggedMessages logged;
    std::optional<ObservableSettings> settings(std::in_place, path);
    EXPECT_EQ(settings->getStringOrNull(QStringLiteral("kept")), GetParam().kept);
    const QStringList aside = QDir(folder).entryList({QStringLiteral("settings.ini.damaged-*")},
                                                     QDir::AllEntries | QDir::Hidden | QDir::System);
    ASSERT_EQ(aside.size(), 1)
        << QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').toStdString();
    const QString kept = QDir(folder).filePath(aside.front());
    if (wasFolder) {
        EXPECT_TRUE(QFileInfo(kept + QStringLiteral("/inside")).isDir()) << "kept as it was";
    } else {
        EXPECT_EQ(contentOf(kept), before) << "kept whole";
    }
    const QStringList said = logged.containing(path);
    ASSERT_EQ(said.size(), 1) << logged.all().join(u'\n').toStdString();
    EXPECT_TRUE(said.front().contains(QStringLiteral("kept as ") + kept)) << said.front().toStdString();

    // A write lands, in a file of its owner's alone, and a later start reads it with the rest.
    settings->putString(QStringLiteral("written"), QStringLiteral("after"));
    settings.reset();
    ASSERT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(modeOf(path), 0600U);
    const ObservableSettings later(path);
    EXPECT_EQ(later.getStringOrNull(QStringLiteral("written")), QStringLiteral("after"));
    EXPECT_EQ(later.getStringOrNull(QStringLiteral("kept")), GetParam().kept);
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("settings.ini.damaged-*")}, QDir::AllEntries | QDir::Hidden),
              aside)
        << "the sound file was taken for damaged";
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSettingsTest,
    ::testing::Values(
        DamagedSettings{"TextRunningIntoZeros",
                        [](const QString& path) {
                            ASSERT_TRUE(writeFile(path, "[General]\nkept=yes\n" + QByteArray(4096, '\0')));
                        },
                        QStringLiteral("yes")},
        DamagedSettings{"NoText", [](const QString& path) { ASSERT_TRUE(writeFile(path, garbage(8192))); },
                        std::nullopt},
        DamagedSettings{"Folder",
                        [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside"))); },
                        std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A disk that fills up while the settings are saved: Qt's own save writes most of a 20 KB file
// on the way and the rest when it closes it, and took a short last write for a whole file.
TEST_F(SettingsFileTest, AWriteThatCannotBeStoredWholeFailsAndLeavesTheFileAsItWas)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    QByteArray text = "[General]\n";
    for (int i = 0; i < 200; ++i) {
        text += "key" + QByteArray::number(1000 + i) + '=' + QByteArray(90, 'x') + '\n';
    }
    ASSERT_TRUE(writeFile(path, text));
    ObservableSettings settings(path);
    const QByteArray before = contentOf(path);
    ASSERT_EQ(before, text);

    {
        const FileSizeLimit full(rlim_t(before.size() - 100));
        try {
            settings.putLong(QStringLiteral("count"), 5);
            ADD_FAILURE() << "the write reported success";
        } catch (const ErrorException& e) {
            EXPECT_EQ(e.error().kind, ErrorKind::Io);
        }
    }
    EXPECT_EQ(contentOf(path), before) << "the file is as it was";
    EXPECT_EQ(settings.getLongOrNull(QStringLiteral("count")), std::nullopt) << "the value is put back";
    EXPECT_EQ(settings.keys().size(), 200);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"settings.ini"}) << "no temporary file is left";

    // With room again the write lands, and nothing else is lost.
    settings.putLong(QStringLiteral("count"), 6);
    EXPECT_EQ(contentOf(path), "[General]\ncount=6\n" + before.sliced(std::strlen("[General]\n")));
}

// Two running copies on one file, and the disk full for one write of the first: that write
// leaves nothing behind that a later one stores over what the second copy wrote meanwhile.
TEST_F(SettingsFileTest, AFailedWriteLeavesNothingThatOverwritesAnotherCopysLaterWrite)
{
    ObservableSettings first(path);
    first.putString(QStringLiteral("server"), QStringLiteral("a1"));
    {
        const FileSizeLimit full(rlim_t(contentOf(path).size()));
        EXPECT_THROW(first.putString(QStringLiteral("server"), QStringLiteral("a2, longer than the room")),
                     ErrorException);
    }
    EXPECT_EQ(first.getStringOrNull(QStringLiteral("server")), QStringLiteral("a1")) << "the value is put back";

    putInAnotherProcess(path, QStringLiteral("server"), QStringLiteral("b"));
    EXPECT_EQ(contentOf(path), "[General]\nserver=b\n");

    first.putString(QStringLiteral("other"), QStringLiteral("z"));
    EXPECT_EQ(contentOf(path), "[General]\nother=z\nserver=b\n");
    EXPECT_EQ(first.getStringOrNull(QStringLiteral("server")), QStringLiteral("b")) << "read with the write";
}

// A write of one key reads in what another copy stored meanwhile: the listeners of those keys
// are told, as those of the written key are, and end on the stored values.
TEST_F(SettingsFileTest, KeysAWriteReadsInFromAnotherCopyNotifyTheirListeners)
{
    ObservableSettings mine(path);
    mine.putString(QStringLiteral("theirs"), QStringLiteral("1"));
    mine.putString(QStringLiteral("gone"), QStringLiteral("x"));
    std::vector<std::optional<QString>> theirs;
    std::vector<std::optional<QString>> gone;
    const auto onTheirs = mine.addListener<QString>(
        QStringLiteral("theirs"), [&](std::optional<QString> v) { theirs.push_back(v); }, false);
    const auto onGone =
        mine.addListener<QString>(QStringLiteral("gone"), [&](std::optional<QString> v) { gone.push_back(v); }, false);

    ObservableSettings other(path);
    other.putString(QStringLiteral("theirs"), QStringLiteral("2"));
    other.remove(QStringLiteral("gone"));
    mine.putString(QStringLiteral("mine"), QStringLiteral("x"));

    EXPECT_EQ(theirs, (std::vector<std::optional<QString>>{QStringLiteral("2")}));
    EXPECT_EQ(gone, (std::vector<std::optional<QString>>{std::nullopt}));
    mine.putString(QStringLiteral("mine"), QStringLiteral("y"));
    EXPECT_EQ(theirs.size(), 1u) << "nothing new: no second notice";
}

// Writes of two threads through one copy wait for each other at the file's lock: none is lost.
TEST_F(SettingsFileTest, WritesOfTwoThreadsThroughOneCopyLoseNothing)
{
    ObservableSettings settings(path);
    const auto writes = [&settings](const QString& prefix) {
        for (int i = 0; i < 100; ++i) {
            settings.putInt(prefix + QString::number(i), i);
        }
    };
    std::thread other(writes, QStringLiteral("other"));
    writes(QStringLiteral("main"));
    other.join();
    EXPECT_EQ(settings.keys().size(), 200);
    EXPECT_EQ(ObservableSettings(path).keys(), settings.keys());
}

// Clearing removes every key of the file, also one another copy stored after this copy's last
// read.
TEST_F(SettingsFileTest, ClearRemovesAlsoTheKeysAnotherCopyStored)
{
    ObservableSettings mine(path);
    mine.putString(QStringLiteral("mine"), QStringLiteral("1"));
    putInAnotherProcess(path, QStringLiteral("theirs"), QStringLiteral("2"));

    mine.clear();
    EXPECT_EQ(contentOf(path), "");
    EXPECT_TRUE(mine.keys().isEmpty());
    EXPECT_TRUE(ObservableSettings(path).keys().isEmpty());
}

// Copies of the program in processes of their own, writing at the same time, each through
// settings objects of its own that it opens while the others write: every key lands.
TEST_F(SettingsFileTest, WritesOfManyCopiesAtOnceLoseNothing)
{
    constexpr int kCopies = 6;
    constexpr int kWrites = 40;
    ObservableSettings(path).putString(QStringLiteral("kept"), QStringLiteral("yes"));
    std::vector<pid_t> copies;
    for (int c = 0; c < kCopies; ++c) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int code = 0;
            try {
                for (int i = 0; i < kWrites; ++i) {
                    ObservableSettings copy(path);
                    copy.putInt(QStringLiteral("copy%1_%2").arg(c).arg(i), i);
                }
            } catch (...) {
                code = 1;
            }
            ::_exit(code);
        }
        copies.push_back(child);
    }
    for (const pid_t child : copies) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    const ObservableSettings after(path);
    EXPECT_EQ(after.keys().size(), kCopies * kWrites + 1);
    EXPECT_EQ(after.getStringOrNull(QStringLiteral("kept")), QStringLiteral("yes"));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".lock")));
}

// Counts how often one file of a folder is opened, from now on (through inotify).
class OpenCount {
public:
    OpenCount(const QString& folder, const QString& name)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), m_name(QFile::encodeName(name))
    {
        EXPECT_GE(m_fd, 0);
        EXPECT_GE(::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN | IN_CLOSE), 0);
    }
    ~OpenCount() { ::close(m_fd); }
    OpenCount(const OpenCount&) = delete;
    OpenCount& operator=(const OpenCount&) = delete;

    [[nodiscard]] int opens()
    {
        read();
        return m_opens;
    }
    // Waits (for the opens themselves, within a bound far beyond need) until more than `n` are seen.
    [[nodiscard]] bool moreThan(int n)
    {
        for (int turn = 0; turn < 600 && opens() <= n; ++turn) {
            pollfd ready{m_fd, POLLIN, 0};
            ::poll(&ready, 1, 100);
        }
        return opens() > n;
    }

private:
    void read()
    {
        alignas(inotify_event) char buffer[8192];
        ssize_t n = 0;
        while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_OPEN) != 0 && event->len > 0 && m_name == event->name) {
                    ++m_opens;
                }
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

    int m_fd;
    QByteArray m_name;
    int m_opens = 0;
};

// A copy of the program in a process of its own that holds the settings' lock until it is told
// to let go, meanwhile asleep (no sign of work) or working (it runs). It is in a process group of
// its own, as a copy started elsewhere is: what is sent to the test runner's group (all the tests
// of a run share it, and one may signal it) neither continues nor ends it.
class LockHolder {
public:
    enum class Meanwhile { Sleeps, Works };

    LockHolder(const QString& lockPath, Meanwhile meanwhile)
    {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        // A socket, not a pipe: telling a holder that is gone fails, and does not end the test.
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_letGo), 0);
        m_pid = ::fork();
        EXPECT_GE(m_pid, 0) << "no holder: " << std::strerror(errno);
        if (m_pid == 0) {
            ::setpgid(0, 0);
            ::close(ready[0]);
            ::close(m_letGo[1]);
            utils::ExclusiveLock lock(lockPath);
            const auto taken = lock.tryLock();
            const char said = taken && *taken ? 'y' : 'n';
            (void)!::write(ready[1], &said, 1);
            if (meanwhile == Meanwhile::Works) {
                ::fcntl(m_letGo[0], F_SETFL, O_NONBLOCK);
            }
            char go = 0;
            while (::read(m_letGo[0], &go, 1) < 0 && (errno == EAGAIN || errno == EINTR)) {
            }
            lock.unlock();
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(m_letGo[0]);
        char said = 0;
        EXPECT_TRUE(::read(ready[0], &said, 1) == 1 && said == 'y') << "the holder did not take the lock";
        ::close(ready[0]);
    }
    ~LockHolder()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_letGo[1]);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    [[nodiscard]] pid_t pid() const { return m_pid; }
    // Stopped as a terminal's Ctrl+Z stops it.
    void stop()
    {
        ASSERT_GT(m_pid, 0) << "no holder";
        ASSERT_EQ(::kill(m_pid, SIGSTOP), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(m_pid, &status, WUNTRACED), m_pid);
        if (!WIFSTOPPED(status)) {
            m_pid = -1; // ended, and taken: its number may be another process's by now
            FAIL() << "the holder ended before it was stopped: status " << status;
        }
    }
    void letGo()
    {
        ASSERT_GT(m_pid, 0) << "no holder";
        ::kill(m_pid, SIGCONT);
        EXPECT_EQ(::send(m_letGo[1], "x", 1, MSG_NOSIGNAL), 1) << "the holder is gone: " << std::strerror(errno);
        int status = 0;
        EXPECT_EQ(::waitpid(m_pid, &status, 0), m_pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_letGo[2] = {-1, -1};
};

// While it lives, virtual time passes as writes look at the lock: `stepMs` at each opening of
// the lock file (a wait looks at it every 50 ms of real time), so that a wait on the main thread
// ends by the clock it measures its patience with, however slow or loaded the machine.
class TimePassesAsTheLockIsTried {
public:
    TimePassesAsTheLockIsTried(coroutines::VirtualClock& clock, const QString& folder, const QString& lockName,
                               qint64 stepMs = 100)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), m_name(QFile::encodeName(lockName))
    {
        EXPECT_GE(::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN | IN_CLOSE), 0);
        m_thread = std::thread([this, &clock, stepMs] {
            alignas(inotify_event) char buffer[8192];
            while (!m_stop.load()) {
                pollfd ready{m_fd, POLLIN, 0};
                if (::poll(&ready, 1, 20) <= 0) {
                    continue;
                }
                for (ssize_t n = 0; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
                    for (ssize_t at = 0; at < n;) {
                        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                        if ((event->mask & IN_OPEN) != 0 && event->len > 0 && m_name == event->name) {
                            clock.advanceBy(stepMs);
                        }
                        at += ssize_t(sizeof(inotify_event) + event->len);
                    }
                }
            }
        });
    }
    ~TimePassesAsTheLockIsTried()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }
    TimePassesAsTheLockIsTried(const TimePassesAsTheLockIsTried&) = delete;
    TimePassesAsTheLockIsTried& operator=(const TimePassesAsTheLockIsTried&) = delete;

private:
    int m_fd;
    QByteArray m_name;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The virtual time `action` takes.
template <class Action>
qint64 virtualTimeOf(const coroutines::VirtualClock& clock, Action&& action)
{
    const qint64 before = clock.monotonicMs();
    action();
    return clock.monotonicMs() - before;
}

// What a write on the main thread says when it fails.
template <class Action>
QString failureOf(Action&& action)
{
    try {
        action();
    } catch (const ErrorException& e) {
        return e.error().message;
    }
    return QStringLiteral("<no failure>");
}

// The writer of another copy holds the lock and does not let go (a stopped process). The main
// thread waits for it once, as long as the start may (2 s): neither a settings object opened
// later nor a later write on the main thread waits again (each looks at the lock once), and the
// warning comes once and names the holder. A write elsewhere still waits, and lands when the lock
// is let go of; the main thread waits for a new holder again.
TEST_F(SettingsFileTest, ALockAStuckWriterHoldsHoldsUpTheMainThreadOnce)
{
    coroutines::ScopedVirtualClock clock;
    ObservableSettings settings(path);
    settings.putString(QStringLiteral("kept"), QStringLiteral("yes"));
    const QByteArray before = contentOf(path);
    const QString lockPath = path + QStringLiteral(".lock");
    const TimePassesAsTheLockIsTried passing(*clock, folder, QStringLiteral("settings.ini.lock"));
    auto stuck = std::make_unique<LockHolder>(lockPath, LockHolder::Meanwhile::Sleeps);
    stuck->stop();
    const tests::LoggedMessages logged;

    QString why;
    const qint64 waited = virtualTimeOf(*clock, [&] {
        why = failureOf([&] { settings.putString(QStringLiteral("main"), QStringLiteral("x")); });
    });
    EXPECT_GE(waited, 2000) << "the main thread did not wait for it";
    EXPECT_LT(waited, 3000);
    EXPECT_TRUE(why.contains(QStringLiteral("a stopped process (pid %1)").arg(stuck->pid()))) << why.toStdString();

    OpenCount attempts(folder, QStringLiteral("settings.ini.lock"));
    const ObservableSettings later(path);
    EXPECT_EQ(later.getStringOrNull(QStringLiteral("kept")), QStringLiteral("yes"));
    why = failureOf([&] { settings.putString(QStringLiteral("main"), QStringLiteral("x")); });
    EXPECT_TRUE(why.contains(QStringLiteral("since an earlier wait gave up"))) << why.toStdString();
    EXPECT_EQ(attempts.opens(), 2) << "the main thread waited again";
    EXPECT_EQ(contentOf(path), before);
    const QStringList warned = logged.containing(QStringLiteral("does not let go"));
    ASSERT_EQ(warned.size(), 1) << logged.all().join(u'\n').toStdString();
    EXPECT_TRUE(warned.front().contains(QStringLiteral("a stopped process (pid %1)").arg(stuck->pid())))
        << warned.front().toStdString();

    auto elsewhere = std::async(std::launch::async,
                                [&settings] { settings.putString(QStringLiteral("background"), QStringLiteral("y")); });
    EXPECT_TRUE(attempts.moreThan(4)) << "the write elsewhere did not wait";
    stuck->letGo();
    ASSERT_EQ(elsewhere.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_NO_THROW(elsewhere.get());

    // Taken again since, by another holder: the main thread waits for it again.
    stuck = std::make_unique<LockHolder>(lockPath, LockHolder::Meanwhile::Sleeps);
    const int seen = attempts.opens();
    EXPECT_GE(virtualTimeOf(*clock,
                            [&] {
                                EXPECT_THROW(settings.putString(QStringLiteral("main"), QStringLiteral("z")),
                                             ErrorException);
                            }),
              2000);
    EXPECT_GT(attempts.opens(), seen + 1);
    stuck->letGo();
    settings.putString(QStringLiteral("main"), QStringLiteral("z"));
    EXPECT_EQ(ObservableSettings(path).keys(), (QStringList{"background", "kept", "main"}));
}

// A holder that works (a copy whose write takes long on a loaded disk) is waited for, also on the
// main thread, for longer than the 2 s after which the wait gave up on any holder.
TEST_F(SettingsFileTest, AHolderThatWorksIsWaitedFor)
{
    coroutines::ScopedVirtualClock clock;
    ObservableSettings settings(path);
    const TimePassesAsTheLockIsTried passing(*clock, folder, QStringLiteral("settings.ini.lock"));
    LockHolder busy(path + QStringLiteral(".lock"), LockHolder::Meanwhile::Works);
    const qint64 start = clock->monotonicMs();
    auto letGo = std::async(std::launch::async, [&] {
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (clock->monotonicMs() - start < 5000 && std::chrono::steady_clock::now() < bound) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        busy.letGo();
    });

    EXPECT_NO_THROW(settings.putString(QStringLiteral("main"), QStringLiteral("x")));
    letGo.get();
    EXPECT_GE(clock->monotonicMs() - start, 5000);
    EXPECT_EQ(ObservableSettings(path).getStringOrNull(QStringLiteral("main")), QStringLiteral("x"));
}

// While a write of one settings object on another thread waited for a stuck holder (its 11 s), every
// write of that object on the main thread waited behind it for 2 s: four writes, 8 s of a frozen
// window. The main thread waits once for the holder it finds stuck, and then not again.
TEST_F(SettingsFileTest, TheMainThreadWaitsOnceBehindABackgroundWriteThatWaitsForAStuckHolder)
{
    coroutines::ScopedVirtualClock clock;
    ObservableSettings settings(path);
    const TimePassesAsTheLockIsTried passing(*clock, folder, QStringLiteral("settings.ini.lock"));
    LockHolder stuck(path + QStringLiteral(".lock"), LockHolder::Meanwhile::Sleeps);
    stuck.stop();
    OpenCount attempts(folder, QStringLiteral("settings.ini.lock"));
    auto background = std::async(std::launch::async, [&settings] {
        settings.putString(QStringLiteral("background"), QStringLiteral("y"));
    });
    ASSERT_TRUE(attempts.moreThan(1)) << "the background write does not wait";

    QString why;
    const qint64 first = virtualTimeOf(*clock, [&] {
        why = failureOf([&] { settings.putString(QStringLiteral("main0"), QStringLiteral("x")); });
    });
    EXPECT_LE(first, 2500);
    EXPECT_TRUE(why.contains(QStringLiteral("an earlier write of this process is still waiting for its lock")))
        << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("a stopped process (pid %1)").arg(stuck.pid()))) << why.toStdString();
    const qint64 later = virtualTimeOf(*clock, [&] {
        for (int i = 1; i < 4; ++i) {
            EXPECT_THROW(settings.putString(QStringLiteral("main%1").arg(i), QStringLiteral("x")), ErrorException);
        }
    });
    EXPECT_LE(later, 1000) << "the main thread waited again";
    EXPECT_EQ(background.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
        << "the background write gave up on the holder as the main thread does";

    stuck.letGo();
    ASSERT_EQ(background.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_NO_THROW(background.get());
    EXPECT_EQ(ObservableSettings(path).keys(), QStringList{"background"});
}

// The holder a failure names is the true one: this process's other settings object over the
// file (its write held up in its sync), not "another process".
TEST_F(SettingsFileTest, AFailureNamesThisProcesssOtherSettingsObjectAsTheHolder)
{
    coroutines::ScopedVirtualClock clock;
    ObservableSettings mine(path);
    ObservableSettings other(path);
    const TimePassesAsTheLockIsTried passing(*clock, folder, QStringLiteral("settings.ini.lock"));
    std::future<void> held;
    {
        const HeldSync sync;
        held =
            std::async(std::launch::async, [&other] { other.putString(QStringLiteral("other"), QStringLiteral("y")); });
        ASSERT_TRUE(sync.reached());
        const tests::LoggedMessages logged;
        const QString why = failureOf([&] { mine.putString(QStringLiteral("mine"), QStringLiteral("x")); });
        EXPECT_TRUE(why.contains(QStringLiteral("another settings object of this process holds its lock")))
            << why.toStdString();
        EXPECT_FALSE(why.contains(QStringLiteral("another process"))) << why.toStdString();
        EXPECT_EQ(logged.containing(QStringLiteral("another settings object of this process holds the lock")).size(), 1)
            << logged.all().join(u'\n').toStdString();
    }
    ASSERT_EQ(held.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_NO_THROW(held.get());
    mine.putString(QStringLiteral("mine"), QStringLiteral("x"));
    EXPECT_EQ(ObservableSettings(path).keys(), (QStringList{"mine", "other"}));
}

// Where the file system takes no locks (no flock, no lock of the open file), every write failed
// with "No locks available". Writes land, and that other copies are not kept apart is said once.
TEST_F(SettingsFileTest, WhereTheFileSystemTakesNoLocksWritesLandAndItIsSaidOnce)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 1;
        if (utils::testing::refuseLocks(true)) {
            const tests::LoggedMessages logged;
            try {
                ObservableSettings settings(path);
                for (int i = 0; i < 3; ++i) {
                    settings.putInt(QStringLiteral("key%1").arg(i), i);
                }
                const bool all = ObservableSettings(path).keys().size() == 3;
                code = all && logged.containing(QStringLiteral("takes no locks")).size() == 1 ? 0 : 2;
            } catch (...) {
                code = 3;
            }
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// A folder its owner made read-only stays so: the settings in it are read, and a write fails
// and changes nothing.
TEST_F(SettingsFileTest, AFolderItsOwnerMadeReadOnlyStaysSoAndIsNotWrittenTo)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(writeFile(path, "[General]\nkept=yes\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0); // for the ordinary user
    {
        const utils::testing::AsOrdinaryUser ordinary(folder);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
        ObservableSettings settings(path);
        EXPECT_EQ(settings.getStringOrNull(QStringLiteral("kept")), QStringLiteral("yes"));
        EXPECT_THROW(settings.putString(QStringLiteral("new"), QStringLiteral("x")), ErrorException);
        EXPECT_EQ(settings.getStringOrNull(QStringLiteral("new")), std::nullopt);
        EXPECT_EQ(modeOf(folder), 0500U);
    }
    EXPECT_EQ(contentOf(path), "[General]\nkept=yes\n");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.ini"});
}

// How a disk fills up: the file size limit, or a disk (a small tmpfs of its own) with room only
// for the lock file.
enum class Fill { SizeLimit, FullDisk };

struct FailedWrite {
    const char* name;
    Fill fill;
    int valueChars; // within Qt's 16 kB write buffer, or past it
    const char* cause;
};

void PrintTo(const FailedWrite& c, std::ostream* os)
{
    *os << c.name;
}

class FailedWriteCauseTest : public SettingsFileTest, public ::testing::WithParamInterface<FailedWrite> {};

// Leaves `folder` on a disk of its own, with room for one small file more.
bool fillUpAFreshDisk(const QString& folder)
{
    const QByteArray native = QFile::encodeName(folder);
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", native.constData(), "tmpfs", 0, "size=256k,mode=0700") != 0) {
        return false;
    }
    const QString spare = folder + QStringLiteral("/spare");
    if (!writeFile(spare, "x")) {
        return false;
    }
    QFile filler(folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return false;
    }
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    filler.close();
    return QFile::remove(spare);
}

// A write that cannot be stored says why, in its process: on a full disk or past the size limit.
TEST_P(FailedWriteCauseTest, NamesTheCause)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        QByteArray said = "no failure";
        try {
            if (GetParam().fill == Fill::FullDisk && !fillUpAFreshDisk(folder)) {
                said = "skip: no disk of its own";
            } else {
                ObservableSettings settings(path);
                settings.putString(QStringLiteral("kept"), QString(200, u'k'));
                std::optional<testing::FileSizeLimit> limit;
                if (GetParam().fill == Fill::SizeLimit) {
                    limit.emplace(rlim_t(QFileInfo(path).size() + 20)); // room for the lock file
                }
                settings.putString(QStringLiteral("new"), QString(GetParam().valueChars, u'v'));
            }
        } catch (const ErrorException& e) {
            said = e.error().message.toUtf8();
        } catch (...) {
            said = "another failure";
        }
        (void)!::write(pipeFds[1], said.constData(), size_t(said.size()));
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    QByteArray said;
    char buffer[512];
    for (ssize_t n = 0; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, n);
    }
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (said.startsWith("skip")) {
        GTEST_SKIP() << said.toStdString();
    }
    EXPECT_TRUE(said.startsWith("Cannot write the settings file")) << said.toStdString();
    EXPECT_TRUE(said.contains(GetParam().cause)) << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedWriteCauseTest,
    ::testing::Values(FailedWrite{"PastTheSizeLimitInOneBuffer", Fill::SizeLimit, 100, "File too large"},
                      FailedWrite{"PastTheSizeLimitPastTheBuffer", Fill::SizeLimit, 40000, "File too large"},
                      FailedWrite{"FullDiskInOneBuffer", Fill::FullDisk, 100, "No space left on device"},
                      FailedWrite{"FullDiskPastTheBuffer", Fill::FullDisk, 40000, "No space left on device"}),
    [](const auto& info) { return std::string(info.param.name); });

// The program's own settings file is the one the native format names (existing users' files).
TEST_F(SettingsFileTest, TheProgramsFileIsTheNativeFormatsFile)
{
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
    const QString native = QSettings(QSettings::NativeFormat, QSettings::UserScope,
                                     QCoreApplication::organizationName(), QCoreApplication::applicationName())
                               .fileName();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(native).absolutePath()));
    ASSERT_TRUE(writeFile(native, "[General]\nkept=yes\n"));
    const auto settings = ObservableSettings::standard();
    qputenv("HOME", home);
    EXPECT_EQ(settings->fileName(), native);
    EXPECT_EQ(settings->getStringOrNull(QStringLiteral("kept")), QStringLiteral("yes"));
}

// The id of a process that has ended.
qint64 deadPid()
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

QByteArray emptyLock()
{
    return {};
}

// What QLockFile writes into its file: the owner's process id, application name and machine name.
QByteArray lockOfEndedProcess()
{
    return QByteArray::number(deadPid()) + "\nTanvex\n" + QSysInfo::machineHostName().toUtf8() + "\n";
}

// The lock this very process writes: what a killed start left when a pid namespace gives the
// next start the same id (Qt itself takes it for the live lock of this process).
QByteArray lockOfThisProcess()
{
    QTemporaryDir dir;
    QLockFile lock(dir.filePath(QStringLiteral("probe.lock")));
    EXPECT_TRUE(lock.tryLock(0));
    return contentOf(dir.filePath(QStringLiteral("probe.lock")));
}

struct LeftLock {
    const char* name;
    QByteArray (*content)();
    int ageSeconds;
};

void PrintTo(const LeftLock& lock, std::ostream* os)
{
    *os << lock.name;
}

class AbandonedLockTest : public SettingsFileTest, public ::testing::WithParamInterface<LeftLock> {};

// A writer killed while it held the lock, a moment or a minute ago: one of this kind (its file
// empty), or one that took it as QLockFile does, right after the lock file was made (nothing in it
// yet) or later (it names the process that has ended, or, in a pid namespace that gives each start
// the same id, the new start itself). No live process holds it: the next start takes it at once,
// cleans up after the interrupted write, and its first write lands on the main thread.
TEST_P(AbandonedLockTest, IsRemovedAtStartAndTheFirstWriteLands)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(writeFile(path, "[General]\nkept=yes\n"));
    ASSERT_TRUE(
        writeFile(folder + QStringLiteral("/settings.ini.tanvex-partial-Xb3kQz00"), "[General]\nsecret=half\n"));
    const QString lock = path + QStringLiteral(".lock");
    ASSERT_TRUE(writeFile(lock, GetParam().content()));
    makeOlder(lock, GetParam().ageSeconds);

    ObservableSettings settings(path);
    EXPECT_FALSE(QFile::exists(lock)) << "still there after the start";
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/settings.ini.tanvex-partial-Xb3kQz00")));

    settings.putString(QStringLiteral("written"), QStringLiteral("now"));
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value(QStringLiteral("written")), QStringLiteral("now"));
    EXPECT_EQ(settings.getStringOrNull(QStringLiteral("kept")), QStringLiteral("yes"));
    EXPECT_FALSE(QFile::exists(lock));
}

INSTANTIATE_TEST_SUITE_P(Leftovers, AbandonedLockTest,
                         ::testing::Values(LeftLock{"EmptyJustLeft", &emptyLock, 0},
                                           LeftLock{"EmptyFiveSecondsOld", &emptyLock, 5},
                                           LeftLock{"EmptyAMinuteOld", &emptyLock, 60},
                                           LeftLock{"OfAnEndedProcess", &lockOfEndedProcess, 60},
                                           LeftLock{"OfThisProcessJustLeft", &lockOfThisProcess, 0},
                                           LeftLock{"OfThisProcess", &lockOfThisProcess, 60}),
                         [](const ::testing::TestParamInfo<LeftLock>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tanvex::common::settings
