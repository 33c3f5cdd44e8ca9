#include "common/core/cache/settings/ObservableSettings.h"

#include "common/core/cache/settings/tests/FileSizeLimit.h"

#include "common/core/result/Error.h"
#include "common/core/utils/files/FileLock.h"
#include "common/core/utils/files/tests/AsOrdinaryUser.h"
#include "common/core/utils/files/tests/FileAge.h"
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

#include <chrono>
#include <cstring>
#include <ctime>
#include <future>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tanvex::common::settings {
namespace {

using testing::FileSizeLimit;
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
    for (const char* leftover : {"settings.ini.Xb3kQz", "settings.ini.000000"}) {
        ASSERT_TRUE(writeFile(folder + u'/' + QLatin1String(leftover), "[General]\nsecret=half\n"));
    }
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/settings.ini.bak"), "mine"));

    ObservableSettings settings(path);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"settings.ini", "settings.ini.bak"}));
    EXPECT_EQ(settings.getStringOrNull(QStringLiteral("kept")), QStringLiteral("yes"));
}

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

// A writer of another copy holds the lock and does not let go (a stopped process, say). The main
// thread waits for it once, as long as the start may: neither a settings object opened later nor
// a later write on the main thread waits again (each looks at the lock once), and the warning
// comes once. A write elsewhere still waits, and lands when the lock is let go of; the main thread
// waits for it again from then on.
TEST_F(SettingsFileTest, ALockAStuckWriterHoldsHoldsUpTheMainThreadOnce)
{
    ObservableSettings settings(path);
    settings.putString(QStringLiteral("kept"), QStringLiteral("yes"));
    const QByteArray before = contentOf(path);
    utils::FileLock stuck(path + QStringLiteral(".lock"));
    ASSERT_EQ(stuck.tryLock(), true);
    const tests::LoggedMessages logged;

    EXPECT_THROW(settings.putString(QStringLiteral("main"), QStringLiteral("x")), ErrorException);
    OpenCount attempts(folder, QStringLiteral("settings.ini.lock"));
    const ObservableSettings later(path);
    EXPECT_EQ(later.getStringOrNull(QStringLiteral("kept")), QStringLiteral("yes"));
    try {
        settings.putString(QStringLiteral("main"), QStringLiteral("x"));
        ADD_FAILURE() << "the write reported success";
    } catch (const ErrorException& e) {
        EXPECT_TRUE(e.error().message.contains(QStringLiteral("since an earlier wait gave up")))
            << e.error().message.toStdString();
    }
    EXPECT_EQ(attempts.opens(), 2) << "the main thread waited again";
    EXPECT_EQ(contentOf(path), before);
    EXPECT_EQ(logged.containing(QStringLiteral("does not let go")).size(), 1) << logged.all().join(u'\n').toStdString();

    auto elsewhere = std::async(std::launch::async,
                                [&settings] { settings.putString(QStringLiteral("background"), QStringLiteral("y")); });
    EXPECT_TRUE(attempts.moreThan(4)) << "the write elsewhere did not wait";
    stuck.unlock();
    ASSERT_EQ(elsewhere.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_NO_THROW(elsewhere.get());

    // Taken again since: the main thread waits for it again.
    ASSERT_EQ(stuck.tryLock(), true);
    const int seen = attempts.opens();
    EXPECT_THROW(settings.putString(QStringLiteral("main"), QStringLiteral("z")), ErrorException);
    EXPECT_GT(attempts.opens(), seen + 1);
    stuck.unlock();
    settings.putString(QStringLiteral("main"), QStringLiteral("z"));
    EXPECT_EQ(ObservableSettings(path).keys(), (QStringList{"background", "kept", "main"}));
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
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/settings.ini.Xb3kQz"), "[General]\nsecret=half\n"));
    const QString lock = path + QStringLiteral(".lock");
    ASSERT_TRUE(writeFile(lock, GetParam().content()));
    makeOlder(lock, GetParam().ageSeconds);

    ObservableSettings settings(path);
    EXPECT_FALSE(QFile::exists(lock)) << "still there after the start";
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/settings.ini.Xb3kQz")));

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
