#include "common/core/cache/settings/ObservableSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tanvex::common::settings {
namespace {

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

} // namespace
} // namespace tanvex::common::settings
