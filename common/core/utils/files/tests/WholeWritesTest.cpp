#include "common/core/utils/files/WholeWrites.h"

#include "common/core/utils/files/tests/AsOrdinaryUser.h"
#include "common/core/utils/files/tests/SyncFaults.h"
#include "common/core/utils/files/tests/WriteFaults.h"
#include "tests/support/LoggedMessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// What fsync() is asked to sync while a test watches: the calls go on to the C library's fsync, and
// for each folder synced the test learns which one it was and what the watched file held then.
namespace {

struct FolderSync {
    dev_t device;
    ino_t node;
    QByteArray watchedHeld;
};

struct SyncWatch {
    std::mutex mutex;
    QByteArray watched; // empty: nothing is recorded
    std::vector<FolderSync> folders;
    int folderError = 0; // what a folder's sync gives, 0: what it does
    bool endAtFileSync = false;
};

SyncWatch& syncWatch()
{
    static SyncWatch watch;
    return watch;
}

QByteArray rawContentOf(const QByteArray& path)
{
    QByteArray content;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return "<missing>";
    }
    char buffer[4096];
    for (ssize_t n = 0; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        content.append(buffer, n);
    }
    ::close(fd);
    return content;
}

} // namespace

extern "C" int fsync(int fd)
{
    using Fsync = int (*)(int);
    static const auto next = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    SyncWatch& watch = syncWatch();
    int folderError = 0;
    {
        const std::lock_guard lock(watch.mutex);
        struct stat st{};
        const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
        if (!watch.watched.isEmpty() && folder) {
            watch.folders.push_back({st.st_dev, st.st_ino, rawContentOf(watch.watched)});
        }
        if (watch.endAtFileSync && !folder) {
            ::_exit(0);
        }
        folderError = folder ? watch.folderError : 0;
    }
    const int synced = next(fd);
    if (synced == 0 && folderError != 0) {
        errno = folderError;
        return -1;
    }
    return synced;
}

namespace tanvex::common::utils::testing {

FailingFolderSyncs::FailingFolderSyncs(int error)
{
    const std::lock_guard lock(syncWatch().mutex);
    syncWatch().folderError = error;
}

FailingFolderSyncs::~FailingFolderSyncs()
{
    const std::lock_guard lock(syncWatch().mutex);
    syncWatch().folderError = 0;
}

void endAtTheNextFileSync()
{
    const std::lock_guard lock(syncWatch().mutex);
    syncWatch().endAtFileSync = true;
}

} // namespace tanvex::common::utils::testing

namespace tanvex::common::utils {
namespace {

using testing::AsOrdinaryUser;
using testing::FaultyFolder;
using testing::WriteFault;

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

mode_t modeOf(const QString& path)
{
    struct stat st{};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

QByteArray textOf(qsizetype size, char letter)
{
    QByteArray text(size, letter);
    text.back() = '\n';
    return text;
}

// A file in a folder of a temporary folder.
template <class Base>
class FileInAFolder : public Base {
protected:
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("data"));
    QString path = folder + QStringLiteral("/keychain.json");
    QString name = QFileInfo(path).fileName();
};

using WholeFileTest = FileInAFolder<::testing::Test>;

TEST_F(WholeFileTest, ReplacesTheFileKeepingItsModeOrTakingTheOneAskedFor)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    // Larger than the buffer of a QFile too.
    const QByteArray big = textOf(100 * 1024, 'b');
    ASSERT_TRUE(writeWholeFile(path, "first\n"));
    EXPECT_EQ(contentOf(path), "first\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(writeWholeFile(path, big));
    EXPECT_EQ(contentOf(path), big);
    EXPECT_EQ(modeOf(path), 0640U) << "the old file's mode stays";

    ASSERT_TRUE(writeWholeFile(path, "", {QFileDevice::ReadOwner | QFileDevice::WriteOwner}));
    EXPECT_EQ(contentOf(path), "");
    EXPECT_EQ(modeOf(path), 0600U);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

TEST_F(WholeFileTest, ALinkStaysAndTheFileItNamesIsReplaced)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString real = folder + QStringLiteral("/real.json");
    ASSERT_TRUE(writeWholeFile(real, "old"));
    ASSERT_TRUE(QFile::link(real, path));
    ASSERT_TRUE(writeWholeFile(path, "new"));
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(contentOf(real), "new");
}

// While it lives, the folders fsync() is asked to sync, each with what `path` held then.
class FolderSyncs {
public:
    explicit FolderSyncs(const QString& path)
    {
        const std::lock_guard lock(syncWatch().mutex);
        syncWatch().watched = QFile::encodeName(path);
        syncWatch().folders.clear();
    }
    ~FolderSyncs()
    {
        const std::lock_guard lock(syncWatch().mutex);
        syncWatch().watched.clear();
    }
    FolderSyncs(const FolderSyncs&) = delete;
    FolderSyncs& operator=(const FolderSyncs&) = delete;

    // What the file held when `folder` was synced, each time it was.
    [[nodiscard]] QList<QByteArray> heldAtSyncsOf(const QString& folder) const
    {
        struct stat st{};
        EXPECT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
        const std::lock_guard lock(syncWatch().mutex);
        QList<QByteArray> held;
        for (const FolderSync& sync : syncWatch().folders) {
            if (sync.device == st.st_dev && sync.node == st.st_ino) {
                held.append(sync.watchedHeld);
            }
        }
        return held;
    }
};

// A power loss after a write could bring the old file back: the rename was left in the memory.
// The folder that holds the replaced file (the one a link names, for a link) is synced after the
// rename, once.
TEST_F(WholeFileTest, TheFolderIsSyncedAfterTheRenameSoTheNewFileSurvivesAPowerLoss)
{
    const QString other = dir.filePath(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(other));
    const QString real = other + QStringLiteral("/real.json");
    ASSERT_TRUE(writeWholeFile(path, "old"));
    ASSERT_TRUE(writeWholeFile(real, "old"));
    ASSERT_TRUE(QFile::link(real, folder + QStringLiteral("/link.json")));
    const struct {
        const char* name;
        QString path;
        QString replaced;
    } cases[] = {
        {"a file", path, folder},
        {"a link", folder + QStringLiteral("/link.json"), other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = QFileInfo(c.path).canonicalFilePath();
        const FolderSyncs syncs(target);
        ASSERT_TRUE(writeWholeFile(c.path, "new"));
        EXPECT_EQ(syncs.heldAtSyncsOf(c.replaced), QList<QByteArray>{"new"});
    }
}

// The folder's sync failed after the rename (the disk's input/output error): the new content was
// in place, yet the write said it was not stored, and its caller kept the state of the old one
// (an account record against secrets already written). The write is stored; the failed sync is
// logged, with the file and the cause.
TEST_F(WholeFileTest, AFolderSyncThatFailsAfterTheRenameIsLoggedAndTheWriteIsStored)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(writeWholeFile(path, "old"));
    const tests::LoggedMessages logged;
    {
        const testing::FailingFolderSyncs failing;
        const Result<void> written = writeWholeFile(path, "new");
        EXPECT_TRUE(written) << written.error().message.toStdString();
    }
    EXPECT_EQ(contentOf(path), "new");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    const QStringList told = logged.containing(QStringLiteral("could not be synced"));
    ASSERT_EQ(told.size(), 1) << logged.all().join(u'\n').toStdString();
    EXPECT_TRUE(told.front().contains(path)) << told.front().toStdString();
    EXPECT_TRUE(told.front().contains(QStringLiteral("Input/output error"))) << told.front().toStdString();
}

// What cannot be written as the program's user: the old file stays and the cause is named.
TEST_F(WholeFileTest, AFileOrFolderThatMayNotBeWrittenIsNamedAsTheCause)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0); // the way in stays open
    ASSERT_TRUE(writeWholeFile(path, "old"));
    const QString locked = folder + QStringLiteral("/locked.json");
    ASSERT_TRUE(writeWholeFile(locked, "kept", {QFileDevice::ReadOwner}));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    {
        const AsOrdinaryUser user(folder);
        for (const QString& target : {path, locked}) {
            const Result<void> written = writeWholeFile(target, "new");
            ASSERT_FALSE(written) << target.toStdString();
            EXPECT_EQ(written.error().kind, ErrorKind::Io);
            EXPECT_EQ(written.error().code, EACCES);
            EXPECT_EQ(written.error().message, QStringLiteral("Permission denied"));
        }
    }
    EXPECT_EQ(contentOf(path), "old");
    EXPECT_EQ(contentOf(locked), "kept");
}

struct FaultCase {
    WriteFault fault;
    qsizetype oldSize;
    qsizetype newSize;
    rlim_t limit; // for the file size limit
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << testing::nameOf(c.fault) << " " << c.oldSize << " -> " << c.newSize;
}

using WholeFileFaultTest = FileInAFolder<::testing::TestWithParam<FaultCase>>;

// The probe of the fault: Qt's save wrote 5,000 bytes under a 1 kB limit, reported success and
// put the 1,024 bytes in place of the old file.
TEST_P(WholeFileFaultTest, AWriteThatCannotLandWholeFailsWithItsCauseAndTheOldFileStays)
{
    const FaultCase& c = GetParam();
    FaultyFolder faulty(c.fault, folder);
    if (!faulty.usable()) {
        GTEST_SKIP() << "a small disk of its own needs root";
    }
    const QByteArray before = textOf(c.oldSize, 'o');
    ASSERT_TRUE(writeWholeFile(path, before));

    faulty.begin(c.limit);
    const Result<void> written = writeWholeFile(path, textOf(c.newSize, 'n'));
    faulty.end();

    ASSERT_FALSE(written) << "the write reported success";
    EXPECT_EQ(written.error().kind, ErrorKind::Io);
    if (c.fault == WriteFault::FileSizeLimit) {
        EXPECT_EQ(written.error().code, EFBIG);
        EXPECT_EQ(written.error().message, QStringLiteral("File too large"));
    } else {
        EXPECT_EQ(written.error().code, ENOSPC);
        EXPECT_EQ(written.error().message, QStringLiteral("No space left on device"));
    }
    EXPECT_EQ(contentOf(path), before) << "the old file is as it was";
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{name}) << "no temporary file is left";

    // With room again the write lands.
    ASSERT_TRUE(writeWholeFile(path, textOf(c.newSize, 'n')));
    EXPECT_EQ(contentOf(path), textOf(c.newSize, 'n'));
}

INSTANTIATE_TEST_SUITE_P(Faults, WholeFileFaultTest,
                         ::testing::Values(FaultCase{WriteFault::FileSizeLimit, 300, 5000, 1024},
                                           FaultCase{WriteFault::FileSizeLimit, 300, 100 * 1024, 64 * 1024},
                                           FaultCase{WriteFault::FileSizeLimit, 300, 5000, 0},
                                           FaultCase{WriteFault::FullDisk, 300, 5000, 0},
                                           FaultCase{WriteFault::FullDisk, 300, 100 * 1024, 0}),
                         [](const auto& info) {
                             const FaultCase& c = info.param;
                             return testing::nameOf(c.fault) + "_" + std::to_string(c.newSize) + "_" +
                                    std::to_string(c.limit);
                         });

using WholeLineTest = FileInAFolder<::testing::TestWithParam<WriteFault>>;

TEST_F(WholeFileTest, LinesAreAppendedToAPrivateFile)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString events = folder + QStringLiteral("/events.jsonl");
    ASSERT_TRUE(appendWholeLine(events, "{\"a\":1}\n"));
    ASSERT_TRUE(appendWholeLine(events, "{\"b\":2}\n"));
    EXPECT_EQ(contentOf(events), "{\"a\":1}\n{\"b\":2}\n");
    EXPECT_EQ(modeOf(events), 0600U);
}

// A part of a line at the end (left by an append that was cut before these were whole) is cut
// off, so the next line stands on its own.
TEST_F(WholeFileTest, APartOfALineAtTheEndIsCutOffBeforeTheNextLine)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString events = folder + QStringLiteral("/events.jsonl");
    const QByteArray whole = "{\"a\":1}\n" + textOf(9000, 'w');
    for (const QByteArray& left : {whole + "{\"half", QByteArray("{\"only half"), whole + QByteArray(5000, 'x')}) {
        QFile f(events);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(left), left.size());
        f.close();
        ASSERT_TRUE(appendWholeLine(events, "{\"b\":2}\n"));
        EXPECT_EQ(contentOf(events), left.left(left.lastIndexOf('\n') + 1) + "{\"b\":2}\n");
    }
}

// The probe of the fault: an append cut by the full disk left half a line, and the next event
// ran on from it into a line that did not parse.
TEST_P(WholeLineTest, AnAppendThatCannotLandWholeIsCutOffAndTheFileKeepsWholeLines)
{
    FaultyFolder faulty(GetParam(), folder);
    if (!faulty.usable()) {
        GTEST_SKIP() << "a small disk of its own needs root";
    }
    const QByteArray before = "{\"first\":1}\n{\"second\":2}\n";
    for (const QByteArray& line : before.split('\n').mid(0, 2)) {
        ASSERT_TRUE(appendWholeLine(path, line + '\n'));
    }
    const QByteArray event = textOf(6000, 'e');
    // Half the event fits (under the limit, and in the last block of the file on the full disk).
    faulty.begin(rlim_t(before.size() + event.size() / 2));
    const Result<void> appended = appendWholeLine(path, event);
    EXPECT_EQ(contentOf(path), before) << "the file keeps whole lines only";
    faulty.end();
    ASSERT_FALSE(appended) << "the append reported success";
    EXPECT_EQ(appended.error().code, GetParam() == WriteFault::FileSizeLimit ? EFBIG : ENOSPC);

    ASSERT_TRUE(appendWholeLine(path, "{\"third\":3}\n"));
    EXPECT_EQ(contentOf(path), before + "{\"third\":3}\n");
}

INSTANTIATE_TEST_SUITE_P(Faults, WholeLineTest, ::testing::ValuesIn(testing::kWriteFaults),
                         [](const auto& info) { return testing::nameOf(info.param); });

} // namespace
} // namespace tanvex::common::utils
