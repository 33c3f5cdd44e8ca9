/*
 * Runs SparkleUpdateManager against a local HTTPS service that serves the feed and the download.
 * start() builds a manager, waits for its first check to end and hands it to the test, which then
 * reads the outcome from three places: the ready callbacks gathered in `reports`, the paths passed
 * to the installer in `installed`, and the files in the `updates` folder. The service is shared by
 * the tests of a suite, while the cache folder and the two records are new for each test. The
 * parameterised tests at the end put write faults on the `updates` folder before or after a first
 * good download.
 */
#include "shell/SparkleUpdateManager.h"

#include "FakeService.h"

#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/files/tests/WriteFaults.h"
#include "tests/support/LoggedMessages.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <QSslConfiguration>

#include <sys/stat.h>

#ifndef TANVEX_TEST_QSTRING_PRINTTO
#define TANVEX_TEST_QSTRING_PRINTTO
// Readable QString values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
#endif

using namespace tanvex::shell;
using tanvex::common::coroutines::processEventsUntil;

namespace {

mode_t modeOf(const QString& path)
{
    // Zeroed because the EXPECT below does not stop the function: a failed stat then gives mode 0,
    // which matches neither of the modes expected by the callers.
    struct stat st{};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    // st_mode also carries the file type. A private folder reads as 040700, and the mask leaves
    // 0700 to compare.
    return st.st_mode & 07777;
}

class SparkleUpdateManagerTest : public ::testing::Test {
protected:
    // Runs once per suite, and the parameterised suite below inherits it, so that suite gets a
    // service of its own after this one is deleted.
    static void SetUpTestSuite() { s_service = new FakeService(); }
    static void TearDownTestSuite()
    {
        delete s_service;
        s_service = nullptr;
    }
    // A fatal failure here makes GoogleTest skip the test body, so no test uses a service that is
    // not running.
    void SetUp() override { ASSERT_TRUE(s_service->ready()) << "the fake service did not start"; }

    tanvex::platform::updater::UpdaterOptions options(QString publicKey)
    {
        tanvex::platform::updater::UpdaterOptions o;
        o.runningVersion = QStringLiteral("1.0.0");
        o.publicKeyBase64 = std::move(publicKey);
        o.downloadDir = m_cache.filePath(QStringLiteral("updates"));
        const QList<QSslCertificate> anchors = QSslCertificate::fromPath(s_service->text("ca_file"));
        // The certificates are captured by value because the manager calls this after options()
        // has returned. They replace the default CA list, so a connection verifies only against
        // the CA file of the fake service.
        o.tlsConfiguration = [anchors](const QString&) -> std::optional<QSslConfiguration> {
            QSslConfiguration c = QSslConfiguration::defaultConfiguration();
            c.setCaCertificates(anchors);
            return c;
        };
        // Records the path instead of installing anything. It holds `this`, as the ready callback
        // in start() does, so a manager must not outlive the fixture; the tests keep theirs in
        // locals of the test body.
        o.installer = [this](const QString& path) { installed.push_back(path); };
        return o;
    }

    // A manager reading `stored` as "AppCastUrl"; waits for its first check to end.
    std::unique_ptr<SparkleUpdateManager> start(QString publicKey, std::optional<QString> stored)
    {
        // The second argument is the default feed, used when `stored` is empty. It differs from
        // the fake service's feed, so a test can tell from feedURLString() which of the two was
        // taken.
        auto manager = std::make_unique<SparkleUpdateManager>(options(std::move(publicKey)),
                                                              QStringLiteral("https://127.0.0.1:1/macos/appcast.xml"),
                                                              [stored] { return stored; });
        manager->setOnUpdateReady([this](bool ready) { reports.push_back(ready); });
        // The wait ends at once when no check is running, so it relies on the first check having
        // begun by now. EXPECT is used because ASSERT cannot return from a function that yields a
        // value.
        EXPECT_TRUE(processEventsUntil([&] { return !manager->updater().isChecking(); }, 30000));
        return manager;
    }

    // The stored setting may come wrapped in double quotes. The first test checks that
    // feedURLString() gives the address back without them.
    static QString quotedFeed() { return QLatin1Char('"') + s_service->text("appcast_url") + QLatin1Char('"'); }

    static FakeService* s_service;
    QTemporaryDir m_cache;
    // One entry per callback, in order: a ready update that is later cleared leaves {true, false}.
    // Managers started in the same test append to the same vector.
    std::vector<bool> reports;
    QStringList installed;
};

FakeService* SparkleUpdateManagerTest::s_service = nullptr;

} // namespace

TEST_F(SparkleUpdateManagerTest, ANewerSignedUpdateFromTheStoredFeedBecomesReady)
{
    auto manager = start(s_service->text("appcast_public_key"), quotedFeed());
    EXPECT_EQ(manager->feedURLString(), s_service->text("appcast_url"));
    // Compares the whole vector, so a second callback or an early false would fail as well.
    ASSERT_EQ(reports, std::vector<bool>{true});
    EXPECT_TRUE(manager->hasReadyUpdate());
    const QStringList files = QDir(m_cache.filePath(QStringLiteral("updates"))).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(QFileInfo(m_cache.filePath(QStringLiteral("updates/") + files.front())).size(),
              s_service->service().value(QStringLiteral("update_download_size")).toInteger());
    // The download is its user's alone, in a folder of the user's alone.
    EXPECT_EQ(modeOf(m_cache.filePath(QStringLiteral("updates"))), 0700U);
    EXPECT_EQ(modeOf(m_cache.filePath(QStringLiteral("updates/") + files.front())), 0600U);
    // The service's own record of requests confirms that the feed was fetched from it.
    const QJsonArray fetched =
        QJsonDocument::fromJson(
            s_service->control("GET", QStringLiteral("/requests?domain=update&path=/macos/appcast.xml")))
            .array();
    EXPECT_FALSE(fetched.isEmpty());

    ASSERT_TRUE(manager->readyUpdatePath().has_value());
    EXPECT_EQ(QFileInfo(*manager->readyUpdatePath()).fileName(), files.front());

    // No events are processed before the check below, so the installer has to be called before
    // installUpdate() returns.
    manager->installUpdate();
    ASSERT_EQ(installed.size(), 1);
    EXPECT_TRUE(installed.front().endsWith(files.front()));
}

TEST_F(SparkleUpdateManagerTest, ABadSignatureNeverSetsReady)
{
    // Any other key: the download's signature does not verify.
    const QString otherKey = QString::fromLatin1(QByteArray(32, '\x07').toBase64());
    auto manager = start(otherKey, quotedFeed());
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_FALSE(manager->hasReadyUpdate());
    manager->installUpdate();
    EXPECT_TRUE(installed.isEmpty());
    // entryList is also empty for a folder that does not exist, so this holds whether or not the
    // folder was made before the signature failed.
    EXPECT_TRUE(QDir(m_cache.filePath(QStringLiteral("updates"))).entryList(QDir::Files).isEmpty());
}

TEST_F(SparkleUpdateManagerTest, NoSigningKeyOrAPlainHttpFeedOffersNothing)
{
    auto unsignedManager = start(QString(), quotedFeed());
    EXPECT_FALSE(unsignedManager->hasReadyUpdate());
    // The second manager reports into the same vector, so the first one's entries are dropped to
    // let the exact comparison below speak for the plain HTTP feed alone.
    reports.clear();
    QString plain = s_service->text("appcast_url");
    plain.replace(QStringLiteral("https://"), QStringLiteral("http://"));
    auto plainManager = start(s_service->text("appcast_public_key"), plain);
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_FALSE(plainManager->hasReadyUpdate());
}

TEST_F(SparkleUpdateManagerTest, ACheckThatFindsNothingClearsAReadyUpdate)
{
    auto manager = start(s_service->text("appcast_public_key"), quotedFeed());
    ASSERT_TRUE(manager->hasReadyUpdate());
    // Calls the updater's callback directly, in place of a second check that ends without a
    // result. It must withdraw the earlier update: the flag, the path and what installUpdate()
    // would hand over.
    manager->didNotFindUpdate(tanvex::common::Error(tanvex::common::ErrorKind::NotFound, QStringLiteral("none")));
    EXPECT_FALSE(manager->hasReadyUpdate());
    EXPECT_FALSE(manager->readyUpdatePath().has_value());
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
    manager->installUpdate();
    EXPECT_TRUE(installed.isEmpty());
}

TEST_F(SparkleUpdateManagerTest, WithoutAStoredFeedTheDefaultIsUsed)
{
    auto manager = start(s_service->text("appcast_public_key"), std::nullopt);
    EXPECT_EQ(manager->feedURLString(), QStringLiteral("https://127.0.0.1:1/macos/appcast.xml"));
    // A check of the default feed that yields no update still reports, with a single false.
    EXPECT_EQ(reports, std::vector<bool>{false});
}

namespace {

using tanvex::common::utils::testing::FaultyFolder;
using tanvex::common::utils::testing::WriteFault;

class SparkleUpdateFaultTest : public SparkleUpdateManagerTest, public ::testing::WithParamInterface<WriteFault> {};

// The system's texts for EFBIG and ENOSPC. Any fault other than the file size limit is expected to
// end as a full disk.
QString faultCause(WriteFault fault)
{
    return fault == WriteFault::FileSizeLimit ? QStringLiteral("File too large")
                                              : QStringLiteral("No space left on device");
}

} // namespace

// The probe of the fault: on a full cache disk the verified update was left at 0 bytes (at 100 of
// its 168 bytes under a file size limit of 100) under its verified name, and reported ready.
TEST_P(SparkleUpdateFaultTest, AnUpdateThatCannotBeStoredWholeIsNeverReadyNorLeftBehind)
{
    const QString folder = m_cache.filePath(QStringLiteral("updates"));
    FaultyFolder faulty(GetParam(), folder);
    if (!faulty.usable()) {
        GTEST_SKIP() << "a small disk of its own needs root";
    }
    const tanvex::tests::LoggedMessages logged;
    // The limit has to be in force before start(), whose first check already downloads. 100 is
    // below the update's 168 bytes, so it cannot be stored whole.
    faulty.begin(100);
    auto manager = start(s_service->text("appcast_public_key"), quotedFeed());
    faulty.end();
    // Why, once, with the file it was writing.
    const QStringList told = logged.containing(QStringLiteral("Cannot store the update at"));
    ASSERT_EQ(told.size(), 1) << logged.all().join(u'\n').toStdString();
    // `[^/:]+` matches one file name directly in the folder, followed by the cause. The folder is
    // escaped because a path may hold characters special to a pattern, and the two-argument arg()
    // fills both places in one pass, so a `%2` within the path would stay as it is.
    EXPECT_TRUE(told.front().contains(QRegularExpression(
        QStringLiteral("at %1/[^/:]+: %2").arg(QRegularExpression::escape(folder), faultCause(GetParam())))))
        << told.front().toStdString();
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_FALSE(manager->hasReadyUpdate());
    EXPECT_FALSE(manager->readyUpdatePath().has_value());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << "nothing is left under the update's name";
    manager->installUpdate();
    EXPECT_TRUE(installed.isEmpty());

    // With room again the next check stores it whole.
    manager->startDownloading();
    // Waits for the second report, since the failed check has already left one. Counting entries
    // ties the wait to the outcome of this check.
    ASSERT_TRUE(processEventsUntil([&] { return reports.size() == 2; }, 30000));
    EXPECT_EQ(reports.back(), true);
    ASSERT_TRUE(manager->readyUpdatePath().has_value());
    EXPECT_EQ(QFileInfo(*manager->readyUpdatePath()).size(),
              s_service->service().value(QStringLiteral("update_download_size")).toInteger());
}

// The same update found again by a later check (the update helper asks for one as soon as it is
// ready) was written again: with room for one copy but not for a second, or past the file size
// limit, the update that was stored whole was taken for not ready and "Update now" no longer found
// its download.
TEST_P(SparkleUpdateFaultTest, AnUpdateStoredWholeStaysReadyWhenACheckFindsItAgainWithoutRoom)
{
    const QString folder = m_cache.filePath(QStringLiteral("updates"));
    FaultyFolder faulty(GetParam(), folder);
    if (!faulty.usable()) {
        GTEST_SKIP() << "a small disk of its own needs root";
    }
    // The first download runs without a fault, so a whole copy is in place before the limit
    // starts.
    auto manager = start(s_service->text("appcast_public_key"), quotedFeed());
    ASSERT_EQ(reports, std::vector<bool>{true});
    const std::optional<QString> ready = manager->readyUpdatePath();
    ASSERT_TRUE(ready.has_value());

    const tanvex::tests::LoggedMessages logged;
    faulty.begin(100);
    manager->startDownloading();
    ASSERT_TRUE(processEventsUntil([&] { return reports.size() == 2; }, 30000));
    faulty.end();
    EXPECT_EQ(reports.back(), true);
    EXPECT_EQ(manager->readyUpdatePath(), ready);
    EXPECT_EQ(QFileInfo(*ready).size(), s_service->service().value(QStringLiteral("update_download_size")).toInteger());
    // Exactly one file may remain: neither a second copy nor a partial one beside the stored
    // update.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QFileInfo(*ready).fileName()});
    EXPECT_TRUE(logged.containing(QStringLiteral("not taken")).isEmpty()) << logged.all().join(u'\n').toStdString();
}

// Runs both fault tests once for each entry of kWriteFaults, with the fault's name in the test
// name so that a failure shows which one it was.
INSTANTIATE_TEST_SUITE_P(Faults, SparkleUpdateFaultTest,
                         ::testing::ValuesIn(tanvex::common::utils::testing::kWriteFaults),
                         [](const auto& info) { return tanvex::common::utils::testing::nameOf(info.param); });
