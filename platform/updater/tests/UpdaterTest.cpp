#include "platform/updater/Updater.h"

#include "common/core/coroutines/Clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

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
