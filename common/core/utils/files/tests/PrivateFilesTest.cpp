#include "common/core/utils/files/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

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

TEST_F(PrivateFilesTest, AFolderIsMadeOrTightenedToItsOwnerOnly)
{
    ASSERT_TRUE(makePrivateFolder(at("a/b/c")));
    EXPECT_EQ(modeOf(at("a/b/c")), 0700U);

    ASSERT_TRUE(QDir().mkpath(at("open")));
    setMode(at("open"), 0755);
    ASSERT_TRUE(makePrivateFolder(at("open")));
    EXPECT_EQ(modeOf(at("open")), 0700U);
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

TEST_F(PrivateFilesTest, LeftoversOfAnInterruptedWriteAreRemovedAndNothingElse)
{
    for (const char* name : {"settings.ini", "settings.ini.Ab12Cd", "settings.ini.zzzzzz", "settings.ini.lock",
                             "settings.ini.bak", "settings.ini.Ab12Cd7", "other.ini.Ab12Cd", "settings.iniAb12Cd"}) {
        ASSERT_TRUE(touch(at(name)));
    }
    EXPECT_EQ(removeInterruptedWrites(at("settings.ini")), 2);
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{"other.ini.Ab12Cd", "settings.ini", "settings.ini.Ab12Cd7", "settings.ini.bak",
                                 "settings.ini.lock", "settings.iniAb12Cd"}));
}

// Where the file system has no anonymous temporary files, QSaveFile (and so QSettings) writes to
// a file named as QTemporaryFile names one after the target; a crash leaves it behind.
TEST_F(PrivateFilesTest, TheTemporaryNamesAreThoseQtGivesAfterTheTarget)
{
    ASSERT_TRUE(touch(at("settings.ini"), "a=1\n"));
    for (int i = 0; i < 3; ++i) {
        QTemporaryFile leftover(at("settings.ini"));
        leftover.setAutoRemove(false);
        ASSERT_TRUE(leftover.open());
        leftover.write("a=2\n");
        // Asking for the name gives the file one (it may start without).
        EXPECT_TRUE(leftover.fileName().startsWith(at("settings.ini.")));
    }
    EXPECT_EQ(removeInterruptedWrites(at("settings.ini")), 3);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"settings.ini"});
}

} // namespace
} // namespace tanvex::common::utils
