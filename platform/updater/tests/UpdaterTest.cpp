#include "platform/updater/Updater.h"

#include "common/core/coroutines/Clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

class RecordingDelegate final : public UpdaterDelegate {
public:
    QString feedURLString() override { return feed; }
    bool willInstallUpdateOnQuit(const AppcastItem&, const QString&, std::function<void()>) override
    {
        ++ready;
        return true;
    }
    void didNotFindUpdate(const Error& error) override { notFound.push_back(error.message); }
    void didAbortWithError(const Error& error) override { aborted.push_back(error.message); }

    QString feed;
    int ready = 0;
    QStringList notFound;
    QStringList aborted;
};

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
    delegate.feed = QStringLiteral("http://updates.example.com/appcast.xml");
    UpdaterOptions options;
    options.runningVersion = QStringLiteral("1.0.0");
    options.checkIntervalMs = 1000;
    Updater updater(options);
    updater.setDelegate(&delegate);
    updater.start();
    updater.setAutomaticallyChecksForUpdates(true);
    EXPECT_TRUE(delegate.notFound.isEmpty()) << "no report inside the asking call";
    EXPECT_TRUE(updater.isChecking());
    settle(*clock);
    ASSERT_EQ(delegate.notFound.size(), 1);
    EXPECT_TRUE(delegate.notFound.front().startsWith(QStringLiteral("Only https addresses are accepted")));
    clock->advanceBy(1000);
    settle(*clock);
    EXPECT_EQ(delegate.notFound.size(), 2);
    updater.setAutomaticallyChecksForUpdates(false);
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
    const QStringList kept = {"Tanvex-2.0.AppImage", "Tanvex-2.0.bundle", "Tanvex-2.0.update",
                              "Tanvex-2.0.AppImage.Ab12Cd", "notes.backup", "photo.heic12", "notes.txt",
                              ".Tanvex.tanvex-partial-Ab12Cd00"};
    for (const QString& name : kept + QStringList{"Tanvex-2.0.AppImage.tanvex-partial-Ab12Cd00",
                                                  "update-2.0.bin.tanvex-partial-z9Z9z9z9"}) {
        ASSERT_TRUE(touch(QDir(downloads).filePath(name)));
    }
    ASSERT_TRUE(touch(dir.filePath(QStringLiteral("Tanvex-2.0.AppImage.tanvex-partial-Ab12Cd00"))));
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));

    for (const QString& folder : {QString(), downloads}) {
        UpdaterOptions options;
        options.downloadDir = folder;
        Updater updater(options);
        updater.start();
    }
    ASSERT_TRUE(QDir::setCurrent(working));
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(filesIn(downloads), expected);
    EXPECT_EQ(filesIn(dir.path()), QStringList{"Tanvex-2.0.AppImage.tanvex-partial-Ab12Cd00"})
        << "the working folder was cleaned";
}
