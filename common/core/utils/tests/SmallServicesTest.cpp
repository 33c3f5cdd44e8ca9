#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/AppNotificationsManager.h"
#include "common/core/utils/AppPaths.h"
#include "common/core/utils/AppWebLauncher.h"
#include "common/core/utils/DeeplinkHandlingUseCase.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/core/utils/LocaleManagerImpl.h"
#include "common/core/utils/LoggedOutMarker.h"
#include "common/core/utils/OverrideImagesUseCaseImpl.h"
#include "common/core/utils/PlatformPermissionManager.h"
#include "common/core/utils/SystemLocaleInfo.h"
#include "common/core/utils/files/tests/WriteFaults.h"
#include "common/core/utils/tests/FakeStoredSetting.h"
#include "tests/support/LoggedMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace tanvex::common;
using namespace tanvex::common::coroutines;
using namespace tanvex::common::utils;
using text::LoadingInfo;

namespace {

class LoadingIndicationTest : public ::testing::Test {
protected:
    ScopedVirtualClock clock;
    OwnedScope scope;
    LoadingIndicationManager manager;
    std::vector<std::optional<QString>> shown;

    void watch()
    {
        scope->launch(manager.loadingInfo().collect([this](std::optional<LoadingInfo> info) {
            shown.push_back(info ? std::optional<QString>(text::toString(*info->message)) : std::nullopt);
        }));
    }
};

TEST_F(LoadingIndicationTest, NestedLoadingsShowTheNewestThenTheOneBefore)
{
    watch();
    scope->launch([this]() -> Task<void> {
        co_await manager.withLoading<void>(text::textString("A"), [](LoadingIndicationManager* m) -> Task<void> {
            co_await delay(100);
            co_await m->withLoading<void>(text::textString("B"), []() -> Task<void> { co_await delay(100); }());
            co_await delay(100);
        }(&manager));
    });
    clock->advanceBy(300);
    const std::vector<std::optional<QString>> expected{std::nullopt, "A", "B", "A", std::nullopt};
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(manager.activeLoadings().isEmpty());
}

TEST_F(LoadingIndicationTest, WithLoadingRemovesItsEntryOnFailureAndCancellation)
{
    auto failing = scope->async([this]() -> Task<int> {
        co_return co_await manager.withLoading<int>(std::nullopt, []() -> Task<int> {
            co_await delay(10);
            throw std::runtime_error("no");
        }());
    });
    auto cancelled = scope->launch([this]() -> Task<void> {
        co_await manager.withLoading<void>(text::textString("C"), []() -> Task<void> { co_await delay(1000); }());
    });
    EXPECT_EQ(manager.activeLoadings().size(), 2);
    clock->advanceBy(10);
    EXPECT_TRUE(failing.isCompleted());
    EXPECT_EQ(manager.activeLoadings().size(), 1);
    cancelled.cancel();
    EXPECT_TRUE(manager.activeLoadings().isEmpty());
    EXPECT_EQ(manager.loadingInfo().value(), std::nullopt);
    EXPECT_THROW(runTest(*clock, failing.await()), std::runtime_error);
}

TEST_F(LoadingIndicationTest, RemovingAnUnknownLoadingLeavesTheListAndShowsTheLastActive)
{
    const LoadingInfo a = manager.addLoading({text::textString("a"), 1});
    manager.addLoading({text::textString("b"), 2});
    manager.removeLoading({text::textString("zz"), 3});
    EXPECT_EQ(manager.activeLoadings().size(), 2);
    EXPECT_EQ(manager.loadingInfo().value()->startedAt, 2);
    manager.removeLoading({text::textString("b"), 2});
    EXPECT_EQ(manager.loadingInfo().value(), a);
}

TEST_F(LoadingIndicationTest, ConcurrentAddsAndRemovesLoseNothing)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < 200; ++i) {
                const LoadingInfo info{text::textString(QString::number(t)), t * 1000 + i};
                manager.addLoading(info);
                if (i % 2 == 0) {
                    manager.removeLoading(info);
                }
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(manager.activeLoadings().size(), 400);
    ASSERT_TRUE(processEventsUntil([this] { return manager.loadingInfo().value().has_value(); }));
}

class WebLauncherTest : public ::testing::Test {
protected:
    ScopedVirtualClock clock;
    std::optional<QString> token;
    QString link = QStringLiteral("https://web.example/signin?lang=en");
    std::vector<QString> opened;

    AppWebLauncher launcher{[this]() -> Task<std::optional<QString>> { co_return token; },
                            [this]() -> Task<QString> { co_return link; },
                            [this](const QString& url) { opened.push_back(url); },
                            QStringLiteral("https://web.example/")};
};

TEST_F(WebLauncherTest, SignedInAccountOpensTheProfileWithItsToken)
{
    token = QStringLiteral("t+k/=");
    runTest(*clock, launcher.invoke());
    EXPECT_EQ(opened, std::vector<QString>{"https://web.example/signin/profile?lang=en&xvrsh=t%2Bk%2F%3D"});
}

TEST_F(WebLauncherTest, WithoutATokenOrWithoutHttpsThePlainLinkOpens)
{
    for (const std::optional<QString>& t :
         {std::optional<QString>(), std::optional<QString>(""), std::optional<QString>("  ")}) {
        token = t;
        runTest(*clock, launcher.invoke());
    }
    token = QStringLiteral("secret");
    link = QStringLiteral("http://web.example/signin");
    runTest(*clock, launcher.invoke());
    const std::vector<QString> expected{"https://web.example/signin?lang=en", "https://web.example/signin?lang=en",
                                        "https://web.example/signin?lang=en", "http://web.example/signin"};
    EXPECT_EQ(opened, expected);
}

TEST_F(WebLauncherTest, ALinkOffTheServicesWebSiteOpensWithoutTheToken)
{
    token = QStringLiteral("secret");
    link = QStringLiteral("https://evil.test/steal");
    runTest(*clock, launcher.invoke());
    EXPECT_EQ(opened, std::vector<QString>{"https://evil.test/steal"});
}

struct AccountPageCase {
    const char* name;
    const char* site;
    const char* link;
    const char* opened;
};

void PrintTo(const AccountPageCase& c, std::ostream* os)
{
    *os << c.link << " on " << c.site;
}

class AccountPageUrlTest : public ::testing::TestWithParam<AccountPageCase> {};

TEST_P(AccountPageUrlTest, TheTokenGoesOnlyToTheServicesOwnWebSite)
{
    const AccountPageCase& c = GetParam();
    const Result<QString> url =
        AppWebLauncher::accountPageUrl(QString::fromUtf8(c.link), QStringLiteral("t"), QString::fromUtf8(c.site));
    ASSERT_TRUE(url.has_value()) << c.link;
    EXPECT_EQ(url->toStdString(), c.opened);
}

constexpr const char* kSite = "https://tanvex.example/login";
constexpr const char* kFake = "https://127.0.0.1:4443/";

INSTANTIATE_TEST_SUITE_P(
    Links, AccountPageUrlTest,
    ::testing::Values(
        AccountPageCase{"TheSitesSignInPage", kSite, "https://tanvex.example/login",
                        "https://tanvex.example/login/profile?xvrsh=t"},
        AccountPageCase{"AnotherPageOfTheSite", kSite, "https://tanvex.example/en/web?x=1",
                        "https://tanvex.example/en/web/profile?x=1&xvrsh=t"},
        AccountPageCase{"TheHostInCapitals", kSite, "HTTPS://Tanvex.EXAMPLE/login",
                        "https://tanvex.example/login/profile?xvrsh=t"},
        AccountPageCase{"TheDefaultPortSpelledOut", kSite, "https://tanvex.example:443/login",
                        "https://tanvex.example:443/login/profile?xvrsh=t"},
        AccountPageCase{"TheFakeServicesOwnHost", kFake, "https://127.0.0.1:4443/web/login",
                        "https://127.0.0.1:4443/web/login/profile?xvrsh=t"},
        AccountPageCase{"AnotherHost", kSite, "https://evil.test/steal", "https://evil.test/steal"},
        AccountPageCase{"AHostThatEndsLikeTheSite", kSite, "https://tanvex.example.evil.test/login",
                        "https://tanvex.example.evil.test/login"},
        AccountPageCase{"ASubDomain", kSite, "https://evil.tanvex.example/login", "https://evil.tanvex.example/login"},
        AccountPageCase{"TheSiteAsUserName", kSite, "https://tanvex.example@evil.test/login",
                        "https://tanvex.example@evil.test/login"},
        AccountPageCase{"TheHostWithATrailingDot", kSite, "https://tanvex.example./login",
                        "https://tanvex.example./login"},
        AccountPageCase{"PlainHttp", kSite, "http://tanvex.example/login", "http://tanvex.example/login"},
        AccountPageCase{"AnotherPort", kSite, "https://tanvex.example:8443/login", "https://tanvex.example:8443/login"},
        AccountPageCase{"AnotherPortOfTheFakesHost", kFake, "https://127.0.0.1:4444/web/login",
                        "https://127.0.0.1:4444/web/login"},
        AccountPageCase{"TheFakesHostOnTheDefaultPort", kFake, "https://127.0.0.1/web/login",
                        "https://127.0.0.1/web/login"},
        AccountPageCase{"NoSite", "", "https://tanvex.example/login", "https://tanvex.example/login"},
        AccountPageCase{"ASiteThatIsNotHttps", "http://tanvex.example/", "http://tanvex.example/login",
                        "http://tanvex.example/login"}),
    [](const ::testing::TestParamInfo<AccountPageCase>& info) { return std::string(info.param.name); });

TEST_F(WebLauncherTest, ALinkThatIsNoUrlOpensNothingAndFails)
{
    token = QStringLiteral("t");
    link = QStringLiteral("::not a link");
    EXPECT_THROW(runTest(*clock, launcher.invoke()), ErrorException);
    EXPECT_TRUE(opened.empty());
}

class OverrideImagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setPreferredLanguages([] { return QStringList{"en-US"}; });
    }
    void TearDown() override { setPreferredLanguages({}); }

    static OverrideImages images(std::initializer_list<std::tuple<const char*, const char*, const char*>> rows)
    {
        OverrideImages out;
        for (const auto& [key, lang, url] : rows) {
            TextVariantContainer c = out.value(QString::fromLatin1(key));
            c.insert(QString::fromLatin1(lang), QString::fromLatin1(url));
            out.insert(QString::fromLatin1(key), c);
        }
        return out;
    }

    ScopedVirtualClock clock;
    std::shared_ptr<FakeStoredSetting<std::optional<QString>>> locale =
        std::make_shared<FakeStoredSetting<std::optional<QString>>>();
    MutableStateFlow<OverrideImages> store{
        images({{"banner", "en", "https://img/en.png"}, {"banner", "zh", "https://img/zh.png"}})};
};

TEST_F(OverrideImagesTest, FollowsTheLanguageAndTheConfigurationAndCachesPerKey)
{
    auto manager = std::make_shared<LocaleManagerImpl>(locale);
    OverrideImagesUseCaseImpl useCase(manager, store.asFlow());
    auto banner = useCase.overrideImage(QStringLiteral("banner"));
    EXPECT_EQ(banner.value(), QStringLiteral("https://img/en.png"));
    EXPECT_EQ(useCase.overrideImage(QStringLiteral("missing")).value(), std::nullopt);

    runTest(*clock, manager->setLocale(QStringLiteral("zh")));
    EXPECT_EQ(banner.value(), QStringLiteral("https://img/zh.png"));

    store.setValue(images({{"banner", "en", "https://img/new.png"}}));
    EXPECT_EQ(banner.value(), QStringLiteral("https://img/new.png")); // no zh entry: English

    auto again = useCase.overrideImage(QStringLiteral("banner"));
    store.setValue(images({}));
    EXPECT_EQ(again.value(), std::nullopt);
    EXPECT_EQ(banner.value(), std::nullopt); // the same stream
    EXPECT_EQ(useCase.overrideImages().value().first, QStringLiteral("zh"));
}

class LoggedOutMarkerTest : public ::testing::Test {
protected:
    void SetUp() override { QDir(libraryPath()).removeRecursively(); }
    void TearDown() override { QDir(libraryPath()).removeRecursively(); }
    ScopedVirtualClock clock;
};

TEST_F(LoggedOutMarkerTest, WriteTestAndClear)
{
    EXPECT_TRUE(loggedOutMarkerPath().endsWith(QStringLiteral("/Library/logged_out.flag")));
    EXPECT_FALSE(runTest(*clock, hasLoggedOutMarker()));
    runTest(*clock, writeLoggedOutMarker());
    EXPECT_TRUE(runTest(*clock, hasLoggedOutMarker()));
    QFile file(loggedOutMarkerPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("1"));
    // Written through a temporary file: nothing else is left beside the marker.
    EXPECT_EQ(QDir(libraryPath()).entryList(QDir::Files | QDir::Hidden), QStringList{"logged_out.flag"});
    runTest(*clock, clearLoggedOutMarker());
    EXPECT_FALSE(runTest(*clock, hasLoggedOutMarker()));
    runTest(*clock, clearLoggedOutMarker()); // a missing marker is fine
}

// A write of the marker killed before its rename left its temporary file for ever.
TEST_F(LoggedOutMarkerTest, TheStartsCleanUpRemovesInterruptedWritesOfTheMarkerAndNothingElse)
{
    ASSERT_TRUE(QDir().mkpath(libraryPath()));
    const QStringList planted{QStringLiteral("logged_out.flag.tanvex-partial-a1B2c3d4"),
                              QStringLiteral("logged_out.flag.tanvex-partial-ZZ9zz9ZZ")};
    const QStringList kept{QStringLiteral("logged_out.flag"), QStringLiteral("pending_crash.log"),
                           QStringLiteral("pending_crash.log.tanvex-partial-a1B2c3d4"),
                           QStringLiteral("logged_out.flag.tanvex-partial-toolong78"),
                           QStringLiteral("logged_out.flag.backup"), QStringLiteral("logged_out.flag.a1B2c3")};
    for (const QString& name : planted + kept) {
        QFile file(QDir(libraryPath()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1");
    }
    runTest(*clock, removeInterruptedLoggedOutMarkerWrites());
    QStringList left = QDir(libraryPath()).entryList(QDir::Files | QDir::Hidden);
    QStringList expected = kept;
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(runTest(*clock, hasLoggedOutMarker()));
}

namespace faults = tanvex::common::utils::testing;

class LoggedOutMarkerFaultTest : public ::testing::TestWithParam<faults::WriteFault> {
protected:
    void SetUp() override { QDir(libraryPath()).removeRecursively(); }
    void TearDown() override { QDir(libraryPath()).removeRecursively(); }
    ScopedVirtualClock clock;
};

// A full disk put an empty marker in place, and the write said nothing.
TEST_P(LoggedOutMarkerFaultTest, AMarkerThatCannotBeWrittenWholeIsNotPutInPlaceAndTheCauseIsLogged)
{
    faults::FaultyFolder faulty(GetParam(), libraryPath());
    if (!faulty.usable()) {
        GTEST_SKIP() << "a small disk of its own needs root";
    }
    const tanvex::tests::LoggedMessages logged;
    faulty.begin(0);
    runTest(*clock, writeLoggedOutMarker());
    faulty.end();
    EXPECT_FALSE(runTest(*clock, hasLoggedOutMarker()));
    EXPECT_EQ(QDir(libraryPath()).entryList(QDir::Files), QStringList{}) << "no temporary file is left";
    const QString cause = GetParam() == faults::WriteFault::FileSizeLimit ? QStringLiteral("File too large")
                                                                          : QStringLiteral("No space left on device");
    EXPECT_EQ(logged.containing(QStringLiteral("Cannot write the logged-out marker")).size(), 1);
    EXPECT_EQ(logged.containing(cause).size(), 1) << logged.all().join(u'\n').toStdString();

    runTest(*clock, writeLoggedOutMarker());
    QFile file(loggedOutMarkerPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("1"));
}

INSTANTIATE_TEST_SUITE_P(Faults, LoggedOutMarkerFaultTest, ::testing::ValuesIn(faults::kWriteFaults),
                         [](const auto& info) { return faults::nameOf(info.param); });

// A sign-in that could not remove the marker said nothing, and the next start signed the user
// out again.
TEST_F(LoggedOutMarkerTest, AMarkerThatCannotBeRemovedStaysAndTheCauseIsLogged)
{
    // The folder is kept from changing: made read-only for its owner, or, for root (whom a mode
    // does not stop), a file system of its own mounted read-only.
    const bool root = ::geteuid() == 0;
    std::optional<faults::SmallDisk> disk;
    if (root) {
        if (!faults::SmallDisk::available()) {
            GTEST_SKIP() << "no mount namespace of our own";
        }
        disk.emplace(libraryPath());
        ASSERT_TRUE(disk->isMounted());
    }
    runTest(*clock, writeLoggedOutMarker());
    ASSERT_TRUE(runTest(*clock, hasLoggedOutMarker()));
    const QByteArray folder = QFile::encodeName(libraryPath());
    if (root) {
        ASSERT_EQ(::mount("tanvex-test", folder.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0)
            << std::strerror(errno);
    } else {
        ASSERT_EQ(::chmod(folder.constData(), 0500), 0);
    }
    const tanvex::tests::LoggedMessages logged;
    runTest(*clock, clearLoggedOutMarker());
    const bool stays = runTest(*clock, hasLoggedOutMarker());
    if (root) {
        EXPECT_EQ(::mount("tanvex-test", folder.constData(), "tmpfs", MS_REMOUNT, nullptr), 0) << std::strerror(errno);
    } else {
        EXPECT_EQ(::chmod(folder.constData(), 0700), 0);
    }
    EXPECT_TRUE(stays);
    const QString cause = root ? QStringLiteral("Read-only file system") : QStringLiteral("Permission denied");
    EXPECT_EQ(logged.containing(QStringLiteral("logged-out marker")),
              QStringList{QStringLiteral("tanvex.utils.marker: Cannot remove the logged-out marker %1: %2")
                              .arg(loggedOutMarkerPath(), cause)});
}

TEST(StubsTest, AdapterGrantsEverythingAndStubsDoNothing)
{
    ScopedVirtualClock clock;
    PlatformPermissionManager::Adapter adapter;
    EXPECT_TRUE(runTest(*clock, adapter.requestGalleryPermission()));
    EXPECT_TRUE(runTest(*clock, adapter.requestNotificationPermission()));
    EXPECT_TRUE(runTest(*clock, adapter.requestSystemExtensionPermission()));
    EXPECT_TRUE(runTest(*clock, adapter.requestTrackingPermission()));
    EXPECT_TRUE(runTest(*clock, adapter.requestVpnPermission()));
    DeeplinkHandlingUseCase::Stub()->handle(QStringLiteral("tanvex://x"));
    AppNotificationsManager::Stub()->show("t", "m", "b", "i", "d");
    AppNotificationsManager::Stub()->hide();
}

} // namespace
