#include "common/core/utils/files/ExclusiveLock.h"
#include "common/core/utils/files/tests/FileAge.h"
#include "common/core/utils/files/tests/NoLocks.h"
#include "tests/support/LoggedMessages.h"

#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <future>
#include <vector>

namespace tanvex::common::utils {
namespace {

using testing::makeOlder;

class ExclusiveLockTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString lockPath = dir.filePath(QStringLiteral("s.conf.lock"));
};

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// A child process that takes the lock at `path`, says so through a pipe and then waits to be
// ended (it never lets go on its own).
pid_t holdInAChild(const QString& path)
{
    int ready[2];
    if (::pipe(ready) != 0) {
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        ExclusiveLock lock(path);
        const auto taken = lock.tryLock();
        const char said = taken && *taken ? 'y' : 'n';
        (void)!::write(ready[1], &said, 1);
        while (true) {
            ::pause();
        }
    }
    ::close(ready[1]);
    char said = 0;
    const bool held = ::read(ready[0], &said, 1) == 1 && said == 'y';
    ::close(ready[0]);
    if (!held) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return -1;
    }
    return child;
}

void endChild(pid_t child, int signal)
{
    ::kill(child, signal);
    ::waitpid(child, nullptr, 0);
}

TEST_F(ExclusiveLockTest, IsTakenLetGoAndLeavesNoFile)
{
    ExclusiveLock lock(lockPath);
    ASSERT_EQ(lock.tryLock(), true);
    EXPECT_TRUE(lock.isLocked());
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(lockPath).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600U) << "the lock file is its owner's";
    EXPECT_EQ(st.st_size, 0);

    ExclusiveLock other(lockPath);
    EXPECT_EQ(other.tryLock(), false) << "another taker in the same process";
    lock.unlock();
    EXPECT_FALSE(QFile::exists(lockPath));
    EXPECT_EQ(other.tryLock(), true);
}

// A holder in another process keeps the lock while it lives; killed, it holds nothing.
TEST_F(ExclusiveLockTest, AKilledHolderHoldsNothing)
{
    const pid_t holder = holdInAChild(lockPath);
    ASSERT_GT(holder, 0);
    ExclusiveLock lock(lockPath);
    EXPECT_EQ(lock.tryLock(), false);
    endChild(holder, SIGKILL);
    EXPECT_TRUE(QFile::exists(lockPath)) << "the killed holder left its file";
    EXPECT_EQ(lock.tryLock(), true);
}

// What a holder that was killed, or one of an older kind (QLockFile's content), left at the
// path: nothing holds it, so it is taken at once whatever it says and whatever its age.
struct Leftover {
    const char* name;
    QByteArray content;
    int ageSeconds;
};

void PrintTo(const Leftover& l, std::ostream* os)
{
    *os << l.name;
}

class LeftoverLockTest : public ExclusiveLockTest, public ::testing::WithParamInterface<Leftover> {};

TEST_P(LeftoverLockTest, IsTakenAtOnce)
{
    ASSERT_TRUE(writeFile(lockPath, GetParam().content));
    makeOlder(lockPath, GetParam().ageSeconds);
    ExclusiveLock lock(lockPath);
    EXPECT_EQ(lock.tryLock(), true);
    lock.unlock();
    EXPECT_FALSE(QFile::exists(lockPath));
}

QByteArray lockNaming(qint64 pid)
{
    return QByteArray::number(pid) + "\nTanvex\n" + QSysInfo::machineHostName().toUtf8() + "\n";
}

INSTANTIATE_TEST_SUITE_P(Cases, LeftoverLockTest,
                         ::testing::Values(Leftover{"EmptyJustMade", {}, 0}, Leftover{"EmptyFiveSecondsOld", {}, 5},
                                           Leftover{"EmptyAnHourOld", {}, 3600},
                                           Leftover{"EmptyFromTheFuture", {}, -60},
                                           Leftover{"NamingThisLiveProcess", lockNaming(::getpid()), 0},
                                           Leftover{"NamingAnotherMachine", "4242\nTanvex\nfar-away\n", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A lock file an earlier version left open to others (or with bits it never needed) is its
// owner's alone once the lock is taken: what the owner could read and write stays, the rest goes.
struct OpenLockFile {
    const char* name;
    mode_t left;
    mode_t taken;
};

void PrintTo(const OpenLockFile& f, std::ostream* os)
{
    *os << f.name;
}

class OpenLockFileTest : public ExclusiveLockTest, public ::testing::WithParamInterface<OpenLockFile> {};

TEST_P(OpenLockFileTest, IsTightenedToItsOwnersOnceTaken)
{
    ASSERT_TRUE(writeFile(lockPath, {}));
    const QByteArray native = QFile::encodeName(lockPath);
    ASSERT_EQ(::chmod(native.constData(), GetParam().left), 0);
    ExclusiveLock lock(lockPath, ExclusiveLock::LockFile::Kept);
    ASSERT_EQ(lock.tryLock(), true);
    EXPECT_FALSE(lock.isReadOnly());
    lock.unlock();
    struct stat st{};
    ASSERT_EQ(::stat(native.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, GetParam().taken) << "mode 0" << std::oct << (st.st_mode & 07777);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, OpenLockFileTest,
    ::testing::Values(OpenLockFile{"ReadableByAll", 0644, 0600}, OpenLockFile{"WritableByAll", 0666, 0600},
                      OpenLockFile{"OfTheGroup", 0660, 0600}, OpenLockFile{"ReadableByOthersOnly", 0604, 0600},
                      OpenLockFile{"Executable", 0755, 0600}, OpenLockFile{"SetUserId", 04600, 0600}),
    [](const auto& info) { return std::string(info.param.name); });

// A holder of the older kind (QLockFile: the file made first, its flock taken next) holds the
// lock too.
TEST_F(ExclusiveLockTest, AQLockFileHolderHoldsIt)
{
    QLockFile old(lockPath);
    ASSERT_TRUE(old.tryLock(0));
    ExclusiveLock lock(lockPath);
    EXPECT_EQ(lock.tryLock(), false);
    old.unlock();
    EXPECT_EQ(lock.tryLock(), true);
}

// A symbolic link at the path is not followed: the lock fails and says why, and what the link
// names is not touched.
TEST_F(ExclusiveLockTest, ASymbolicLinkInItsPlaceIsNotFollowed)
{
    const QString target = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(writeFile(target, "mine"));
    ASSERT_TRUE(QFile::link(target, lockPath));
    ExclusiveLock lock(lockPath);
    const auto taken = lock.tryLock();
    ASSERT_FALSE(taken.has_value());
    EXPECT_TRUE(taken.error().message.contains(lockPath)) << taken.error().message.toStdString();
    EXPECT_FALSE(lock.isLocked());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "mine");
}

// A folder where no file may be made: the lock fails and says why.
TEST_F(ExclusiveLockTest, ALockFileThatCannotBeMadeIsAFailure)
{
    ExclusiveLock lock(dir.filePath(QStringLiteral("missing/s.conf.lock")));
    const auto taken = lock.tryLock();
    ASSERT_FALSE(taken.has_value());
    EXPECT_TRUE(taken.error().message.contains(QStringLiteral("No such file or directory")))
        << taken.error().message.toStdString();
}

// Many processes, each counting up in one file under the lock, read, add one, write: every step
// is counted. Each holder removes the lock file as it lets go, so a taker often opens a file that
// is gone once it holds it; such a lock holds nothing and is taken again.
TEST_F(ExclusiveLockTest, TakersOfManyProcessesTakeTurns)
{
    constexpr int kProcesses = 8;
    constexpr int kSteps = 300;
    const QByteArray counter = QFile::encodeName(dir.filePath(QStringLiteral("counter")));
    ASSERT_TRUE(writeFile(QFile::decodeName(counter), "0"));
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int code = 0;
            for (int i = 0; i < kSteps && code == 0; ++i) {
                ExclusiveLock lock(lockPath);
                const bool waiting = (p % 2) == 0;
                if (waiting) {
                    code = lock.lock() ? 0 : 2;
                } else {
                    while (true) {
                        const auto taken = lock.tryLock();
                        if (!taken) {
                            code = 2;
                            break;
                        }
                        if (*taken) {
                            break;
                        }
                        ::sched_yield();
                    }
                }
                if (code != 0) {
                    break;
                }
                char text[32] = {};
                const int in = ::open(counter.constData(), O_RDONLY);
                const ssize_t n = ::read(in, text, sizeof text - 1);
                ::close(in);
                const long value = n > 0 ? std::strtol(text, nullptr, 10) : -1;
                const QByteArray next = QByteArray::number(qlonglong(value + 1));
                const int out = ::open(counter.constData(), O_WRONLY | O_TRUNC);
                code = ::write(out, next.constData(), size_t(next.size())) == next.size() ? 0 : 3;
                ::close(out);
            }
            ::_exit(code);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    QFile file(QFile::decodeName(counter));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toInt(), kProcesses * kSteps);
    EXPECT_FALSE(QFile::exists(lockPath));
}

// Who holds the lock: nobody, a thread of this process, another process; not a holder that was
// killed (its file stays, and holds nothing).
TEST_F(ExclusiveLockTest, TellsWhoHoldsIt)
{
    EXPECT_EQ(ExclusiveLock::holderOf(lockPath), std::nullopt);
    ExclusiveLock mine(lockPath);
    ASSERT_EQ(mine.tryLock(), true);
    const std::optional<LockHolder> here = ExclusiveLock::holderOf(lockPath);
    ASSERT_TRUE(here.has_value());
    EXPECT_TRUE(here->inThisProcess);
    EXPECT_EQ(here->pid, ::getpid());
    EXPECT_EQ(here->thread, ::gettid());
    mine.unlock();
    EXPECT_EQ(ExclusiveLock::holderOf(lockPath), std::nullopt);

    const pid_t other = holdInAChild(lockPath);
    ASSERT_GT(other, 0);
    const std::optional<LockHolder> there = ExclusiveLock::holderOf(lockPath);
    ASSERT_TRUE(there.has_value());
    EXPECT_FALSE(there->inThisProcess);
    EXPECT_EQ(there->pid, other);
    endChild(other, SIGKILL);
    ASSERT_TRUE(QFile::exists(lockPath));
    EXPECT_EQ(ExclusiveLock::holderOf(lockPath), std::nullopt);
}

// Runs `body` in a child process: what it gives (0 when all its checks held), 100 + the signal
// that ended it.
int inAChild(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Where the file system has no flock (each fails with "No locks available"), the lock was never
// taken. The lock of the open file (fcntl) holds it instead: processes still take turns, and a
// killed holder holds nothing.
TEST_F(ExclusiveLockTest, WhereTheFileSystemHasNoFlockTheOpenFileLockKeepsProcessesApart)
{
    const int status = inAChild([&] {
        if (!testing::refuseLocks(false)) {
            return 10;
        }
        const int probe = ::open(QFile::encodeName(dir.filePath(QStringLiteral("probe"))).constData(),
                                 O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (::flock(probe, LOCK_EX) == 0 || errno != ENOLCK) {
            return 11;
        }
        const pid_t holder = holdInAChild(lockPath);
        if (holder <= 0) {
            return 12;
        }
        ExclusiveLock lock(lockPath);
        if (lock.tryLock() != false) {
            return 13;
        }
        endChild(holder, SIGKILL);
        if (lock.tryLock() != true) {
            return 14;
        }
        return 0;
    });
    EXPECT_EQ(status, 0);
}

// Where the file system takes no lock at all, every write that took the lock failed ("No locks
// available"). The lock says so once and keeps this process's takers apart, and what it guards
// goes on being written.
TEST_F(ExclusiveLockTest, WhereTheFileSystemTakesNoLocksItSaysSoOnceAndKeepsThisProcesssTakersApart)
{
    const int status = inAChild([&] {
        if (!testing::refuseLocks(true)) {
            return 10;
        }
        const tests::LoggedMessages logged;
        ExclusiveLock first(lockPath);
        ExclusiveLock second(lockPath);
        for (int round = 0; round < 3; ++round) {
            if (first.tryLock() != true || second.tryLock() != false) {
                return 11;
            }
            first.unlock();
            if (QFile::exists(lockPath)) {
                return 12;
            }
        }
        if (!first.lock()) {
            return 13;
        }
        auto waiting = std::async(std::launch::async, [&] { return second.lock().has_value(); });
        if (waiting.wait_for(std::chrono::milliseconds(200)) != std::future_status::timeout) {
            return 14;
        }
        first.unlock();
        if (!waiting.get() || !second.isLocked()) {
            return 15;
        }
        second.unlock();
        return logged.containing(QStringLiteral("takes no locks")).size() == 1 ? 0 : 16;
    });
    EXPECT_EQ(status, 0);
}

} // namespace
} // namespace tanvex::common::utils
