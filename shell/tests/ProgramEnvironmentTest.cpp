#include "shell/ProgramEnvironment.h"

#include "common/core/cache/database/MainDatabase.h"
#include "common/core/cache/settings/ObservableSettings.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/LoggedOutMarker.h"
#include "common/presentation/images/ImageLoader.h"
#include "common/presentation/images/ResourceImageLoader.h"
#include "platform/analytics/AnalyticsClient.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tanvex::shell {
namespace {

// The helper's socket is the extension's default one unless the variable names another.
TEST(ProgramEnvironmentTest, TheHelperSocketIsTheDefaultUnlessTheVariableNamesOne)
{
    const QString id = QStringLiteral("com.corvane.pyrelle.OpenVPN");
    // The test main's socket (where nothing listens) again afterwards, for the tests after this one.
    const QByteArray before = qgetenv(kHelperSocketVariable);
    qunsetenv(kHelperSocketVariable);
    EXPECT_EQ(helperSocketPath(id), QStringLiteral("/run/com.corvane.pyrelle.OpenVPN/tunnel.sock"));
    qputenv(kHelperSocketVariable, "/nonexistent/walk/helper.sock");
    EXPECT_EQ(helperSocketPath(id), QStringLiteral("/nonexistent/walk/helper.sock"));
    qputenv(kHelperSocketVariable, before);
}

mode_t modeOf(const QString& path)
{
    struct stat st{};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

// The program's folders under a home folder of the test's own, with the usual mask (022), for
// the life of the object.
class TemporaryHome {
public:
    TemporaryHome() : m_home(qgetenv("HOME")), m_mask(::umask(022))
    {
        qputenv("HOME", QFile::encodeName(m_dir.path()));
    }
    ~TemporaryHome()
    {
        qputenv("HOME", m_home);
        ::umask(m_mask);
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

private:
    QTemporaryDir m_dir;
    QByteArray m_home;
    mode_t m_mask;
};

// Everything the program's storage makes under its data, cache and configuration folders
// (those of the organisation, which hold the program's) is its user's alone: every folder 0700
// and every file 0600, the folders Qt's image cache makes in its folder too.
TEST(ProgramEnvironmentTest, EverythingTheProgramStoresIsItsUsersOnly)
{
    const TemporaryHome home;
    makeProgramFoldersPrivate();

    common::coroutines::ScopedVirtualClock clock;
    QString settingsFolder;
    common::coroutines::runTest(*clock, common::utils::writeLoggedOutMarker());
    platform::EventLogAnalyticsClient(platform::EventLogAnalyticsClient::defaultPath())
        .logEvent(QStringLiteral("started"), {});
    {
        const auto images = common::images::ImageLoaderBuilder::forPlatform()
                                .resources(std::make_shared<common::images::ResourceImageLoader>(
                                    common::images::ResourceImageLoader::IgnoredBytesCount,
                                    std::vector<std::shared_ptr<common::images::ImageBytesProvider>>{}))
                                .build();
        const auto database = common::database::MainDatabase::create(*common::database::MainDatabase::defaultPath());
        common::coroutines::runTest(*clock, database->write([](common::database::SqliteConnection& c) {
            c.execSQL(u"INSERT INTO metrics VALUES ('m1',830,'ApiEvents','{}')");
        }));
        const auto settings = common::settings::ObservableSettings::standard();
        settings->putString(QStringLiteral("stored"), QStringLiteral("yes"));
        // "<organisation>/<application>.conf" in the configuration folder
        settingsFolder = QFileInfo(settings->fileName()).path();
    }
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();

    QStringList roots;
    for (const auto location : {QStandardPaths::AppDataLocation, QStandardPaths::CacheLocation}) {
        roots.append(QFileInfo(QStandardPaths::writableLocation(location)).path());
    }
    roots.append(settingsFolder);
    int files = 0;
    for (const QString& root : roots) {
        EXPECT_EQ(modeOf(root), 0700U) << root.toStdString();
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const bool folder = QFileInfo(path).isDir();
            files += folder ? 0 : 1;
            EXPECT_EQ(modeOf(path), folder ? 0700U : 0600U) << path.toStdString();
        }
    }
    EXPECT_GE(files, 4) << "the marker, the event log, the database and the settings";
}

} // namespace
} // namespace tanvex::shell
