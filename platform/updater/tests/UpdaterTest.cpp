/*
 * Runs the updater as a whole, from the feed address its delegate gives to the reports it makes
 * back. The scheduling tests use a virtual clock and feeds that are refused, so they need no
 * server and no real waiting. The clean-up test only starts updaters over prepared folders. The
 * download tests run a full check against a local HTTPS server in real time, with a feed signed by
 * a test key, then start a second updater on the same folder to see that the stored file survives.
 */
#include "platform/updater/Updater.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/utils/files/WholeWrites.h"
#include "tests/support/https_test_server/HttpsTestServer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <openssl/evp.h>

#include <memory>

#ifndef TANVEX_TEST_QSTRING_PRINTTO
#define TANVEX_TEST_QSTRING_PRINTTO
// Readable QString values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
#endif

using namespace tanvex::platform::updater;
using tanvex::common::Error;
using tanvex::common::coroutines::ScopedVirtualClock;

namespace {

// Keeps what the updater reports so that tests can count it afterwards. The updater gets a plain
// pointer to it, so a test declares it before the updater and it is destroyed after it.
class RecordingDelegate final : public UpdaterDelegate {
public:
    QString feedURLString() override { return feed; }
    bool willInstallUpdateOnQuit(const AppcastItem&, const QString& path, std::function<void()>) override
    {
        ++ready;
        readyPaths.push_back(path);
        return true;
    }
    void didNotFindUpdate(const Error& error) override { notFound.push_back(error.message); }
    void didAbortWithError(const Error& error) override { aborted.push_back(error.message); }

    QString feed;
    int ready = 0;
    QStringList readyPaths;
    QStringList notFound;
    QStringList aborted;
};

// Alternates between Qt's events and the clock's due work, since either may queue more of the
// other. Ten rounds bound the loop; tests move time themselves with advanceBy.
void settle(tanvex::common::coroutines::VirtualClock& clock)
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        clock.runCurrent();
    }
}

} // namespace

TEST(Updater, ChecksLaterThanAskedAndAgainEveryInterval)
{
    ScopedVirtualClock clock;
    RecordingDelegate delegate;
    // A plain http address is refused with a report, so each finished check adds exactly one entry
    // to notFound.
    delegate.feed = QStringLiteral("http://updates.example.com/appcast.xml");
    UpdaterOptions options;
    options.runningVersion = QStringLiteral("1.0.0");
    options.checkIntervalMs = 1000;
    Updater updater(options);
    updater.setDelegate(&delegate);
    updater.start();
    // Switching automatic checks on already makes a check due, but its report must come later,
    // from the event loop, never inside this call.
    updater.setAutomaticallyChecksForUpdates(true);
    EXPECT_TRUE(delegate.notFound.isEmpty()) << "no report inside the asking call";
    EXPECT_TRUE(updater.isChecking());
    settle(*clock);
    ASSERT_EQ(delegate.notFound.size(), 1);
    EXPECT_TRUE(delegate.notFound.front().startsWith(QStringLiteral("Only https addresses are accepted")));
    // One full interval of 1000 ms passes, so the count goes from 1 to 2.
    clock->advanceBy(1000);
    settle(*clock);
    EXPECT_EQ(delegate.notFound.size(), 2);
    updater.setAutomaticallyChecksForUpdates(false);
    // Five intervals pass with automatic checks off, and the count must stay at 2.
    clock->advanceBy(5000);
    settle(*clock);
    EXPECT_EQ(delegate.notFound.size(), 2);
    EXPECT_EQ(delegate.ready, 0);
    EXPECT_TRUE(delegate.aborted.isEmpty());
}

TEST(Updater, AskingWhileACheckIsDueStartsNoSecondOne)
{
    ScopedVirtualClock clock;
    RecordingDelegate delegate;
    delegate.feed = QStringLiteral("not a url");
    Updater updater(UpdaterOptions{});
    updater.setDelegate(&delegate);
    updater.checkForUpdatesInBackground();
    // The first check has not run yet, as nothing has been settled, so this call must join it: one
    // report, not two.
    updater.checkForUpdatesInBackground();
    settle(*clock);
    EXPECT_EQ(delegate.notFound.size(), 1);
}

namespace {
bool touch(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("download") == 8;
}

// Hidden files are listed too, because one of the names that must be kept starts with a dot.
// Sorting makes the result comparable with a sorted list of expected names.
QStringList filesIn(const QString& folder)
{
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    return files;
}
} // namespace

// A download whose store was cut short (the program killed between writing its temporary file and
// putting it in place) left a whole download beside the others for ever. The updater removes
// those when it starts, and nothing else of its folder; without a folder it removes nothing (not
// from the working folder).
TEST(Updater, StartingRemovesTheTemporaryFilesOfInterruptedStoresOnly)
{
    QTemporaryDir dir;
    const QString downloads = dir.filePath(QStringLiteral("updates"));
    ASSERT_TRUE(QDir().mkpath(downloads));
    // Verified downloads under their own names (".bundle", ".update": once taken for leftovers),
    // and whatever else the user keeps there.
    const QStringList kept = {"Tanvex-2.0.AppImage", "Tanvex-2.0.bundle",
                              "Tanvex-2.0.update",   "Tanvex-2.0.AppImage.Ab12Cd",
                              "notes.backup",        "photo.heic12",
                              "notes.txt",           ".Tanvex.tanvex-partial-Ab12Cd00"};
    // Only these two added names are to be removed. They end in ".tanvex-partial-" and eight
    // characters, as does the hidden name in the kept list, which must stay nevertheless.
    for (const QString& name :
         kept + QStringList{"Tanvex-2.0.AppImage.tanvex-partial-Ab12Cd00", "update-2.0.bin.tanvex-partial-z9Z9z9z9"}) {
        ASSERT_TRUE(touch(QDir(downloads).filePath(name)));
    }
    // Bait for the run without a folder: the name is one that would be removed from the download
    // folder, but it lies in what becomes the working folder.
    ASSERT_TRUE(touch(dir.filePath(QStringLiteral("Tanvex-2.0.AppImage.tanvex-partial-Ab12Cd00"))));
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));

    // The empty folder goes first, while the working folder is the temporary one; an empty path
    // resolved against it would lose the bait file.
    for (const QString& folder : {QString(), downloads}) {
        UpdaterOptions options;
        options.downloadDir = folder;
        Updater updater(options);
        updater.start();
    }
    // The working folder belongs to the whole process, so it is put back before the temporary
    // folder is deleted.
    ASSERT_TRUE(QDir::setCurrent(working));
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(filesIn(downloads), expected);
    EXPECT_EQ(filesIn(dir.path()), QStringList{"Tanvex-2.0.AppImage.tanvex-partial-Ab12Cd00"})
        << "the working folder was cleaned";
}

namespace {

// The Ed25519 key of a fixed seed: its public half, and signatures made with it.
class SigningKey {
public:
    // A fixed seed gives the same key, and so the same signatures, on each run. If the key cannot
    // be made, the pointer is null and the methods below return empty values.
    SigningKey()
        : m_key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                             reinterpret_cast<const unsigned char*>(QByteArray(32, '\x2a').constData()),
                                             32),
                &EVP_PKEY_free)
    {
    }
    [[nodiscard]] QString publicKeyBase64() const
    {
        QByteArray raw(32, '\0');
        std::size_t size = 32;
        if (!m_key ||
            EVP_PKEY_get_raw_public_key(m_key.get(), reinterpret_cast<unsigned char*>(raw.data()), &size) != 1) {
            return {};
        }
        return QString::fromLatin1(raw.toBase64());
    }
    [[nodiscard]] QByteArray sign(const QByteArray& message) const
    {
        QByteArray signature(64, '\0');
        std::size_t size = 64;
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        // No digest is named because Ed25519 does its own hashing. It also signs in one call,
        // without separate update steps.
        if (!m_key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, m_key.get()) != 1 ||
            EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                           reinterpret_cast<const unsigned char*>(message.constData()),
                           std::size_t(message.size())) != 1) {
            return {};
        }
        return signature;
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key;
};

// A download of update 2.0 served under `name`, and the name it is stored under.
struct ServedName {
    const char* name;
    QString served;
    QString stored;
};

// Makes failure messages show the case's name instead of the raw bytes of the struct.
void PrintTo(const ServedName& n, std::ostream* os)
{
    *os << n.name;
}

class DownloadNameTest : public ::testing::TestWithParam<ServedName> {
protected:
    // Declared before the server, which is given its path, so the folder exists first and is
    // deleted last.
    QTemporaryDir pki;
    tanvex::tests::HttpsTestServer server{{{.name = QStringLiteral("updates")}}, pki.path()};
    QTemporaryDir cache;
    SigningKey key;

    // Gives the same key and download folder on each call within a test, so a second updater built
    // from it finds what the first one stored.
    [[nodiscard]] UpdaterOptions options() const
    {
        UpdaterOptions o;
        o.runningVersion = QStringLiteral("1.0.0");
        o.publicKeyBase64 = key.publicKeyBase64();
        o.downloadDir = cache.filePath(QStringLiteral("updates"));
        const QList<QSslCertificate> anchors = QSslCertificate::fromPath(server.pkiPath(QStringLiteral("ca_cert")));
        // The certificates are captured by value because the function is called after this method
        // has returned. Adding the test server's own authority here lets its certificate pass the
        // TLS check.
        o.tlsConfiguration = [anchors](const QString&) -> std::optional<QSslConfiguration> {
            QSslConfiguration c = QSslConfiguration::defaultConfiguration();
            c.setCaCertificates(anchors);
            return c;
        };
        return o;
    }
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A download whose own name has the shape of a store's temporary file was stored under it: the
// next start took it for what an interrupted store left and removed it, and the update that was
// ready was gone. It is stored under a name of its version instead, and stays ready over a
// restart; one with a name of its own keeps it.
TEST_P(DownloadNameTest, IsStoredUnderANameTheNextStartKeeps)
{
    const QByteArray payload = "the update's bytes, whole";
    const QString url = server.baseUrl(QStringLiteral("updates")) + QStringLiteral("/") + GetParam().served;
    // Address, length and signature are all derived from the payload that is served, so the update
    // is a valid one and only its name varies between cases.
    const QByteArray feed = R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
  <channel><item><title>Version 2.0</title>
    <enclosure url=")" + url.toUtf8() +
                            R"(" length=")" + QByteArray::number(payload.size()) +
                            R"(" sparkle:version="2.0" sparkle:edSignature=")" + key.sign(payload).toBase64() +
                            R"("/>
  </item></channel>
</rss>)";
    using Reply = tanvex::tests::HttpsTestServer::Reply;
    // The replies stand in the order the updater asks for them: the feed, then the download.
    server.script(QStringLiteral("updates"),
                  {Reply{.contentType = QStringLiteral("application/xml"), .body = feed},
                   Reply{.contentType = QStringLiteral("application/octet-stream"), .body = payload}});

    RecordingDelegate delegate;
    delegate.feed = server.baseUrl(QStringLiteral("updates")) + QStringLiteral("/appcast.xml");
    {
        // The block ends this updater's life before the next one starts, which stands for a
        // restart of the program.
        Updater updater(options());
        updater.setDelegate(&delegate);
        updater.setAutomaticallyDownloadsUpdates(true);
        updater.start();
        updater.checkForUpdatesInBackground();
        // Real sockets: the check's end is waited for under a bound far beyond need.
        QElapsedTimer waited;
        waited.start();
        while (updater.isChecking() && waited.elapsed() < 30'000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        // Tells a finished check from a wait that ran out after 30 seconds.
        ASSERT_FALSE(updater.isChecking());
    }
    ASSERT_EQ(delegate.readyPaths.size(), 1) << delegate.aborted.join(u'\n').toStdString();
    const QString path = delegate.readyPaths.front();
    EXPECT_EQ(QFileInfo(path).dir().path().toStdString(), options().downloadDir.toStdString());
    EXPECT_EQ(QFileInfo(path).fileName().toStdString(), GetParam().stored.toStdString());
    // Asks the same question by the shared rule for temporary names, so the stored name is checked
    // against more than the expected text.
    EXPECT_FALSE(tanvex::common::utils::isTemporaryName(QFileInfo(path).fileName()));

    Updater next(options());
    next.start();
    // A file that is gone reads as empty, so this one comparison catches both a removed and a
    // damaged update.
    EXPECT_EQ(readAll(path).toStdString(), payload.toStdString()) << "the next start removed the ready update";
}

// The last case is served under a temporary form of the very name made from the version,
// "update-2.0.bin", so the temporary file's name and the final name share a stem.
INSTANTIATE_TEST_SUITE_P(Names, DownloadNameTest,
                         ::testing::Values(ServedName{"ItsOwn", QStringLiteral("Tanvex-2.0.AppImage"),
                                                      QStringLiteral("Tanvex-2.0.AppImage")},
                                           ServedName{"OfATemporaryFile",
                                                      QStringLiteral("Tanvex-2.0.AppImage.tanvex-partial-Ab12Cd00"),
                                                      QStringLiteral("update-2.0.bin")},
                                           ServedName{"OfATemporaryFileOfTheVersionsName",
                                                      QStringLiteral("update-2.0.bin.tanvex-partial-z9Z9z9z9"),
                                                      QStringLiteral("update-2.0.bin")}),
                         [](const auto& info) { return std::string(info.param.name); });
