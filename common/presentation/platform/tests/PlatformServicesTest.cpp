/*
 * Tests the macOS utilities, the update helper and the app identity through their public calls,
 * with fakes for the save panel and the updater. Image saves are coroutines that need a running
 * event loop, while the clipboard timing runs on a virtual clock. Two pieces of state belong to
 * the whole process: the clipboard, on which a test may find what an earlier one left, and the
 * main bundle, which the identity test saves and puts back.
 */
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/MainBundle.h"
#include "common/core/utils/files/tests/WriteFaults.h"
#include "common/presentation/platform/MacAppUpdateHelper.h"
#include "common/presentation/platform/MacOSAppIdentity.h"
#include "common/presentation/platform/MacOSPlatformUtils.h"
#include "platform/browser/tests/FakeDesktopOpener.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tanvex::common;
using namespace tanvex::common::coroutines;
using namespace tanvex::common::presentation;
using tanvex::platform::browser::testing::FakeSavePanel;

namespace {

// A plain 4 x 4 image, whose dimensions are checked after the save. Its short encoding also gives
// the fault test its byte limit.
QByteArray pngBytes()
{
    QImage img(4, 4, QImage::Format_ARGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// Runs one save to its end on the event loop. A save that does not finish fails the expectation
// and counts as false. The name passed here is not the one offered to the user: the panel is asked
// with qr_image.png.
bool runSave(MacOSPlatformUtils& utils, QByteArray bytes)
{
    std::optional<bool> saved;
    OwnedScope scope;
    scope->launch([&, bytes]() -> Task<void> { saved = co_await utils.saveImage(QStringLiteral("ignored"), bytes); });
    EXPECT_TRUE(processEventsUntil([&]() { return saved.has_value(); }));
    return saved.value_or(false);
}

TEST(MacOSPlatformUtilsTest, DeviceFactsAndClipboard)
{
    MacOSPlatformUtils utils(std::make_shared<FakeSavePanel>());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(utils.deviceOSVersion()).hasMatch())
        << utils.deviceOSVersion().toStdString();
    (void)utils.deviceModel();
    utils.copyText(QStringLiteral("invite code 42"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("invite code 42"));
}

TEST(MacOSPlatformUtilsTest, ASecretIsMarkedForTheClipboardManagersAndLeavesAfterAMinuteIfStillOurs)
{
    ScopedVirtualClock clock;
    MacOSPlatformUtils utils(std::make_shared<FakeSavePanel>());
    QClipboard* clipboard = QGuiApplication::clipboard();

    utils.copySecret(QStringLiteral("pass-7261"));
    ASSERT_NE(clipboard->mimeData(), nullptr);
    EXPECT_EQ(clipboard->text(), QStringLiteral("pass-7261"));
    EXPECT_EQ(clipboard->mimeData()->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
    clock->advanceBy(MacOSPlatformUtils::SecretClipboardMs - 1);
    EXPECT_EQ(clipboard->text(), QStringLiteral("pass-7261"));
    clock->advanceBy(1);
    EXPECT_TRUE(clipboard->text().isEmpty()) << "the password stays on the clipboard";

    // Something else copied since: it stays.
    utils.copySecret(QStringLiteral("pass-7261"));
    clipboard->setText(QStringLiteral("the user's own text"));
    // The time set for the secret still runs out here, but the clipboard no longer holds the
    // secret, so nothing may be cleared.
    clock->advanceBy(MacOSPlatformUtils::SecretClipboardMs);
    EXPECT_EQ(clipboard->text(), QStringLiteral("the user's own text"));

    // A second secret restarts the minute; plain copies are never taken away.
    utils.copySecret(QStringLiteral("first"));
    clock->advanceBy(30'000);
    utils.copySecret(QStringLiteral("second"));
    clock->advanceBy(30'000);
    EXPECT_EQ(clipboard->text(), QStringLiteral("second"));
    clock->advanceBy(30'000);
    EXPECT_TRUE(clipboard->text().isEmpty());
    utils.copyText(QStringLiteral("invite code 42"));
    EXPECT_FALSE(clipboard->mimeData()->hasFormat(QStringLiteral("x-kde-passwordManagerHint")));
    clock->advanceBy(MacOSPlatformUtils::SecretClipboardMs);
    EXPECT_EQ(clipboard->text(), QStringLiteral("invite code 42"));
}

TEST(MacOSPlatformUtilsTest, SavesAPngWhereTheUserChose)
{
    QTemporaryDir dir;
    auto panel = std::make_shared<FakeSavePanel>();
    MacOSPlatformUtils utils(panel);
    EXPECT_FALSE(runSave(utils, QByteArray("not an image")));
    EXPECT_TRUE(panel->suggested.isEmpty()); // no panel for bytes that are no image
    // The fake panel has no answer yet, which counts as a cancelled dialog; the suggested name is
    // recorded all the same.
    EXPECT_FALSE(runSave(utils, pngBytes())); // cancelled
    EXPECT_EQ(panel->suggested, QStringList{QStringLiteral("qr_image.png|png")});
    panel->answer = dir.filePath(QStringLiteral("qr.png"));
    EXPECT_TRUE(runSave(utils, pngBytes()));
    EXPECT_EQ(QImage(*panel->answer).size(), QSize(4, 4));
    panel->answer = dir.filePath(QStringLiteral("missing/folder/qr.png"));
    EXPECT_FALSE(runSave(utils, pngBytes())); // the write failed: no success
}

class SaveImageFaultTest : public ::testing::TestWithParam<utils::testing::WriteFault> {};

// The image was saved through a file that took a short last flush for a whole one: a full disk
// put an empty picture in place of the one the user had there, and the save said it worked.
TEST_P(SaveImageFaultTest, AnImageThatCannotBeSavedWholeFailsAndTheChosenFileStaysAsItWas)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Pictures"));
    utils::testing::FaultyFolder faulty(GetParam(), folder);
    if (!faulty.usable()) {
        GTEST_SKIP() << "a small disk of its own needs root";
    }
    auto panel = std::make_shared<FakeSavePanel>();
    panel->answer = folder + QStringLiteral("/qr.png");
    MacOSPlatformUtils utils(panel);
    // This save comes before the fault begins, so its bytes are the contents that the failed save
    // has to leave alone.
    ASSERT_TRUE(runSave(utils, pngBytes()));
    QFile file(*panel->answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    QImage larger(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The channels vary over the picture and stay within 0 to 255: x * 4 reaches 252 at x
            // = 63, and the product is taken modulo 256.
            larger.setPixel(x, y, qRgba(x * 4, y * 4, (x * y) % 256, 255)); // does not compress to nothing
        }
    }
    QByteArray largerPng;
    QBuffer buffer(&largerPng);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && larger.save(&buffer, "PNG"));
    // Secures the premise of the test: under a limit of before.size() bytes, a picture more than
    // twice that long cannot be written whole.
    ASSERT_GT(largerPng.size(), 2 * before.size());

    faulty.begin(rlim_t(before.size()));
    EXPECT_FALSE(runSave(utils, largerPng)) << "the save reported success";
    faulty.end();
    // QFile opens by name, so this reads whatever is at that path now, even a file that has
    // replaced the first one.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before) << "the file is as it was";
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"qr.png"}) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveImageFaultTest, ::testing::ValuesIn(utils::testing::kWriteFaults),
                         [](const auto& info) { return utils::testing::nameOf(info.param); });

class RecordingUpdater final : public MacSparkleDelegate {
public:
    int installs = 0;
    int downloads = 0;
    void installUpdate() override { ++installs; }
    void startDownloading() override { ++downloads; }
};

TEST(MacAppUpdateHelperTest, ReadyFollowsTheUpdaterAndRequestsAreForwarded)
{
    ScopedVirtualClock clock;
    auto updater = std::make_shared<RecordingUpdater>();
    MacAppUpdateHelperImpl helper(updater);
    EXPECT_FALSE(helper.updateReady().value());
    std::vector<bool> seen;
    OwnedScope scope;
    // The collector gets the current value, false, first. The second true is no change and is not
    // passed on, so three calls of setUpdateReady add only two values.
    scope->launch(helper.updateReady().collect([&](bool v) { seen.push_back(v); }));
    helper.setUpdateReady(true);
    helper.setUpdateReady(true);
    helper.setUpdateReady(false);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    helper.update(); // without a ready update the updater decides (it does nothing)
    helper.startDownloadingIfNotInProgress();
    helper.startDownloadingIfNotInProgress();
    EXPECT_EQ(updater->installs, 1);
    // The helper passes both download requests on and does not filter the second one itself.
    EXPECT_EQ(updater->downloads, 2);
}

// Fills in the product's own values. The platform, version, environment and device keys come from
// the base class and are what the test below looks at.
class TestIdentity final : public MacOSAppIdentity {
public:
    qint32 analyticsProjectId() const override { return 1; }
    QString appName() const override { return QStringLiteral("Tanvex"); }
    QString appTitle() const override { return QStringLiteral("tanvex"); }
    QString configAuthorizationKey() const override { return QStringLiteral("k"); }
    utils::ConfigScheme configScheme() const override { return utils::LegacyConfigScheme{QStringLiteral("x")}; }
    QString platformMetricKey() const override { return QStringLiteral("MacOS"); }
    QString versionSuffix() const override { return QStringLiteral("t"); }
};

TEST(MacOSAppIdentityTest, ValuesFromTheBundle)
{
    // The bundle is global to the process, so it is kept here and restored on the last line. The
    // checks in between are EXPECT, which do not leave the test early.
    const auto saved = utils::mainBundle();
    TestIdentity identity;
    utils::setMainBundle({QStringLiteral("com.corvane.pyrelle"), {}});
    EXPECT_EQ(identity.platform(), utils::Platform::MacOS);
    // Without a version entry the answer is the text "null" and not an empty string; likewise a
    // missing AppEnv counts as Prod.
    EXPECT_EQ(identity.applicationVersion(), QStringLiteral("null"));
    EXPECT_EQ(identity.environment(), utils::Environment::Prod);
    utils::setMainBundle({QStringLiteral("com.corvane.pyrelle"),
                          {{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.4.1")},
                           {QStringLiteral("AppEnv"), QStringLiteral("STAGE")}}});
    EXPECT_EQ(identity.applicationVersion(), QStringLiteral("2.4.1"));
    EXPECT_EQ(identity.environment(), utils::Environment::Stage);
    EXPECT_EQ(identity.deviceConfigKeys().isEmpty(), !isAppleSiliconHardware());
    utils::setMainBundle(saved);
}

TEST(MacOSAppIdentityTest, AppleSiliconByArchitectureOrTranslation)
{
    EXPECT_TRUE(appleSiliconFrom(true, std::nullopt));
    // A build that is not ARM but is reported as translated still runs on Apple silicon; a report
    // of 0 means that it is not translated.
    EXPECT_TRUE(appleSiliconFrom(false, 1));
    EXPECT_FALSE(appleSiliconFrom(false, 0));
    EXPECT_FALSE(appleSiliconFrom(false, std::nullopt)); // the query failed (an Intel Mac)
    // Without a translation report, Apple silicon is what a 64-bit ARM build runs on.
    EXPECT_EQ(isAppleSiliconHardware(), QSysInfo::buildCpuArchitecture() == QStringLiteral("arm64"));
}

} // namespace
