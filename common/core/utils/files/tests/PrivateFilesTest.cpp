#include "common/core/utils/files/PrivateFiles.h"
#include "common/core/utils/files/WholeWrites.h"
#include "common/core/utils/files/tests/FileAge.h"
#include "common/core/utils/files/tests/SyncFaults.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef TANVEX_TEST_QSTRING_PRINTTO
#define TANVEX_TEST_QSTRING_PRINTTO
// Readable QString values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
#endif

namespace tanvex::common::utils {
namespace {


// The permission bits of a file or folder.
mode_t modeOf(const QString& path)
{
    struct stat st{};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

void setMode(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

bool touch(const QString& path, const QByteArray& content = {})
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

class PrivateFilesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString at(const char* name) const { return dir.filePath(QLatin1String(name)); }
};

// Sets the process's umask for the life of the object.
class Umask {
public:
    explicit Umask(mode_t mask) : m_previous(::umask(mask)) {}
    ~Umask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

TEST_F(PrivateFilesTest, AFolderIsMadeOrTightenedToItsOwnerOnly)
{
    const Umask usual(022);
    ASSERT_TRUE(makePrivateFolder(at("a/b/c")));
    EXPECT_EQ(modeOf(at("a/b/c")), 0700U);
    EXPECT_EQ(modeOf(at("a/b")), 0700U) << "every folder made on the way";
    EXPECT_EQ(modeOf(at("a")), 0700U);

    ASSERT_TRUE(QDir().mkpath(at("open")));
    setMode(at("open"), 0755);
    ASSERT_TRUE(makePrivateFolder(at("open")));
    EXPECT_EQ(modeOf(at("open")), 0700U);
}

// A folder that is there only loses what others may do: one its owner made stricter stays so.
TEST_F(PrivateFilesTest, AFolderKeepsAModeItsOwnerMadeStricter)
{
    struct Case {
        mode_t before;
        mode_t after;
    };
    for (const Case c : {Case{0500, 0500}, Case{0300, 0300}, Case{0000, 0000}, Case{0550, 0500}, Case{0777, 0700}}) {
        SCOPED_TRACE(c.before);
        ASSERT_TRUE(QDir().mkpath(at("kept")));
        setMode(at("kept"), c.before);
        EXPECT_TRUE(makePrivateFolder(at("kept")));
        EXPECT_EQ(modeOf(at("kept")), c.after);
        setMode(at("kept"), 0700);
        ASSERT_TRUE(QDir().rmdir(at("kept")));
    }
}

TEST_F(PrivateFilesTest, AFileIsMadeEmptyOrTightenedAndKeepsItsContent)
{
    ASSERT_TRUE(makePrivateFile(at("new/settings.ini")));
    EXPECT_EQ(modeOf(at("new/settings.ini")), 0600U);
    EXPECT_EQ(modeOf(at("new")), 0700U);
    EXPECT_EQ(QFileInfo(at("new/settings.ini")).size(), 0);

    ASSERT_TRUE(touch(at("loose.db"), "data"));
    setMode(at("loose.db"), 0644);
    ASSERT_TRUE(makePrivateFile(at("loose.db")));
    EXPECT_EQ(modeOf(at("loose.db")), 0600U);
    QFile kept(at("loose.db"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "data");

    EXPECT_TRUE(restrictToOwner(at("missing"))) << "nothing to do for a file that does not exist";
    EXPECT_FALSE(QFile::exists(at("missing")));
}

// Others lose their permissions; the owner keeps a file read-only that was made so.
TEST_F(PrivateFilesTest, AReadOnlyFileStaysReadOnly)
{
    ASSERT_TRUE(touch(at("drevo.db"), "data"));
    setMode(at("drevo.db"), 0444);
    ASSERT_TRUE(makePrivateFile(at("drevo.db")));
    EXPECT_EQ(modeOf(at("drevo.db")), 0400U);
}

TEST_F(PrivateFilesTest, AnAtomicReplacementKeepsTheMode)
{
    ASSERT_TRUE(makePrivateFile(at("keys.ini")));
    QSaveFile replacement(at("keys.ini"));
    ASSERT_TRUE(replacement.open(QIODevice::WriteOnly));
    replacement.write("secret=1\n");
    ASSERT_TRUE(replacement.commit());
    EXPECT_EQ(modeOf(at("keys.ini")), 0600U);
}

TEST_F(PrivateFilesTest, TheUsersOwnFoldersAreNeverChanged)
{
    const QByteArray home = qgetenv("HOME");
    ASSERT_TRUE(QDir().mkpath(at("home/Documents")));
    setMode(at("home"), 0755);
    setMode(at("home/Documents"), 0755);
    qputenv("HOME", QFile::encodeName(at("home")));
    const bool folderOk = bool(makePrivateFolder(at("home")));
    const bool fileOk = bool(makePrivateFile(at("home/Documents/drevo.db")));
    qputenv("HOME", home);
    EXPECT_TRUE(folderOk);
    EXPECT_TRUE(fileOk);
    EXPECT_EQ(modeOf(at("home")), 0755U);
    EXPECT_EQ(modeOf(at("home/Documents")), 0755U);
    EXPECT_EQ(modeOf(at("home/Documents/drevo.db")), 0600U);
}

// The application's data folder sits in the organisation's folder under the shared data folder:
// both are ours, also when an earlier version made the organisation's folder open to others;
// the shared folder is the user's. Outside the user's folders, a folder that was there is left.
TEST_F(PrivateFilesTest, TheOrganisationsFolderAboveIsOursTheSharedOneAndOthersAreNot)
{
    const Umask usual(022);
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    ASSERT_TRUE(QDir().mkpath(at("share/Tanvex")));
    setMode(at("share"), 0755);
    setMode(at("share/Tanvex"), 0755);
    // The shared data folder the variable names (the test mode's own would be under the home).
    QStandardPaths::setTestModeEnabled(false);
    qputenv("XDG_DATA_HOME", QFile::encodeName(at("share")));
    const bool made = bool(makePrivateFolder(at("share/Tanvex/Tanvex/Documents")));
    data.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", data);
    QStandardPaths::setTestModeEnabled(true);
    ASSERT_TRUE(made);
    EXPECT_EQ(modeOf(at("share")), 0755U);
    for (const char* folder : {"share/Tanvex", "share/Tanvex/Tanvex", "share/Tanvex/Tanvex/Documents"}) {
        EXPECT_EQ(modeOf(at(folder)), 0700U) << folder;
    }

    ASSERT_TRUE(QDir().mkpath(at("project")));
    setMode(at("project"), 0755);
    ASSERT_TRUE(makePrivateFolder(at("project/build/out")));
    EXPECT_EQ(modeOf(at("project")), 0755U) << "not made here and not under a shared folder";
    EXPECT_EQ(modeOf(at("project/build")), 0700U);
}

TEST_F(PrivateFilesTest, FilesMadeWhileOwnerOnlyCreationLivesAreTheOwnersOnly)
{
    const Umask usual(022);
    {
        const OwnerOnlyCreation ownerOnly;
        QLockFile lock(at("s.conf.lock"));
        ASSERT_TRUE(lock.tryLock(0));
        EXPECT_EQ(modeOf(at("s.conf.lock")), 0600U);
        ASSERT_TRUE(QDir().mkdir(at("inner")));
        EXPECT_EQ(modeOf(at("inner")), 0700U);
    }
    ASSERT_TRUE(touch(at("after")));
    EXPECT_EQ(modeOf(at("after")), 0644U) << "the mask is put back";
}

// What a write of `path` that was killed before its rename left beside it: its temporary file,
// written whole. Made by a write in a child process that ends there.
QString leftoverOfAKilledWrite(const QString& path, const QByteArray& content)
{
    const QDir folder = QFileInfo(path).absoluteDir();
    const QStringList before = folder.entryList(QDir::Files | QDir::Hidden);
    const pid_t child = ::fork();
    if (child == 0) {
        testing::endAtTheNextFileSync();
        (void)writeWholeFile(path, content);
        ::_exit(1);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write was not ended at its sync";
    QStringList made = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : before) {
        made.removeOne(name);
    }
    EXPECT_EQ(made.size(), 1) << made.join(u' ').toStdString();
    return made.value(0);
}

// Another user's file (root gives it to nobody); false where this process may not.
bool giveToAnotherUser(const QString& path)
{
    return ::geteuid() == 0 && ::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
}

// The start removed any "<name>.<six letters or digits>" beside a file it writes: the user's
// "settings.ini.backup", another user's file of that shape. Only the temporary files of writes
// go: regular files of exactly their shape that this process's user made; not a link or a folder
// of that name, not another user's, not one of the shape earlier versions gave them.
TEST_F(PrivateFilesTest, LeftoversOfAnInterruptedWriteAreRemovedAndNothingElse)
{
    ASSERT_TRUE(touch(at("settings.ini"), "a=1\n"));
    const QStringList leftovers = {leftoverOfAKilledWrite(at("settings.ini"), "a=2\n"),
                                   leftoverOfAKilledWrite(at("settings.ini"), "a=3\n"),
                                   QStringLiteral("settings.ini.tanvex-partial-0000zzZZ")};
    ASSERT_TRUE(leftovers[0].startsWith(QStringLiteral("settings.ini.tanvex-partial-"))) << leftovers[0].toStdString();
    ASSERT_TRUE(touch(at("settings.ini.tanvex-partial-0000zzZZ")));
    QStringList kept = {"settings.ini", "settings.ini.backup", "settings.ini.bundle", "settings.ini.update",
                        "settings.ini.lock", "settings.ini.Ab12Cd", "settings.ini.tanvex-partial-Ab12Cd3",
                        "settings.ini.tanvex-partial-Ab12Cd345", "settings.ini.tanvex-partial-Ab-2Cd34",
                        "settings.ini.tanvex-partial-", "other.ini.tanvex-partial-Ab12Cd34",
                        "settings.initanvex-partial-Ab12Cd34", ".settings.ini.tanvex-partial-Ab12Cd34"};
    for (const QString& name : kept) {
        ASSERT_TRUE(touch(dir.filePath(name), "mine")) << name.toStdString();
    }
    ASSERT_TRUE(QFile::link(at("settings.ini.backup"), at("settings.ini.tanvex-partial-L1nk0000")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("settings.ini.tanvex-partial-F0lder00")));
    kept << "settings.ini.tanvex-partial-L1nk0000" << "settings.ini.tanvex-partial-F0lder00";
    if (touch(at("settings.ini.tanvex-partial-0therUsr")) && giveToAnotherUser(at("settings.ini.tanvex-partial-0therUsr"))) {
        kept << "settings.ini.tanvex-partial-0therUsr";
    } else {
        QFile::remove(at("settings.ini.tanvex-partial-0therUsr"));
    }

    EXPECT_EQ(removeInterruptedWrites(at("settings.ini")), leftovers.size());
    QStringList left =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    kept.sort();
    EXPECT_EQ(left, kept);
    EXPECT_EQ(QFile(at("settings.ini.backup")).size(), 4) << "what the link named is untouched";
}

// A writer that names its files itself (downloads under their own names) has its folder cleaned
// of the temporary files of those names only: a verified download ("Tanvex-2.0.bundle") is none,
// nor is anything else a user keeps there.
TEST_F(PrivateFilesTest, AFolderIsCleanedOfTheTemporariesOfTheNamesItsWriterWrites)
{
    const QRegularExpression downloads(QStringLiteral("[A-Za-z0-9][A-Za-z0-9._-]*"));
    const QStringList leftovers = {"app-2.0.img.tanvex-partial-Ab12Cd34", "update-2.bin.tanvex-partial-zz00zz00"};
    const QStringList kept = {"Tanvex-2.0.bundle",     "Tanvex-2.0.update",    "app-2.0.img",
                              "app-2.0.img.Ab12Cd",    "notes.backup",         "photo.heic12",
                              ".app.img.tanvex-partial-Ab12Cd34", "app img.tanvex-partial-Ab12Cd34"};
    for (const QString& name : leftovers + kept) {
        ASSERT_TRUE(touch(dir.filePath(name))) << name.toStdString();
    }

    EXPECT_EQ(removeInterruptedWrites(dir.path(), downloads), 2);
    QStringList left =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(removeInterruptedWrites(QString(), downloads), 0) << "no folder is no folder (not the working one)";
}

// The names a write gives its temporary files are the shape the clean-up knows, and no other.
TEST_F(PrivateFilesTest, TheTemporaryNamesAreThoseWritesGive)
{
    QStringView target;
    EXPECT_TRUE(isTemporaryName(u"keychain.json.tanvex-partial-Ab12Cd34", &target));
    EXPECT_EQ(target, u"keychain.json");
    for (const char16_t* other : {u"keychain.json.Ab12Cd", u"keychain.json.backup", u".tanvex-partial-Ab12Cd34",
                                  u"keychain.json.tanvex-partial-Ab12Cd3", u"keychain.json.tanvex-partial-Ab12Cd3\u00e9",
                                  u"keychain.json.tanvex-partial-Ab12Cd34.backup"}) {
        EXPECT_FALSE(isTemporaryName(QStringView(other))) << QStringView(other).toString().toStdString();
    }
    ASSERT_TRUE(touch(at("keychain.json")));
    const QString left = leftoverOfAKilledWrite(at("keychain.json"), "{}");
    EXPECT_TRUE(isTemporaryName(left, &target)) << left.toStdString();
    EXPECT_EQ(target, u"keychain.json");
}

} // namespace
} // namespace tanvex::common::utils
