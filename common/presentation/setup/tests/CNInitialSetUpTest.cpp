/*
 * Runs CNInitialSetUp against fakes on a virtual clock and checks which screens come out, in what
 * order and at what time. A test sets delays, flags and the connection on the fakes, calls make(),
 * and then usually lets runSetUp move the clock until setUp returns. Tests that change the texts
 * or the connection midway launch setUp themselves and step the clock by hand. By default the
 * services are ready at once, a cohort is stored and the device is online, so a test sets just
 * what differs.
 */
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/utils/LocaleManager.h"
#include "common/presentation/setup/CNInitialSetUp.h"

#include <gtest/gtest.h>

using namespace tanvex::common;
using namespace tanvex::common::coroutines;
using namespace tanvex::common::presentation;

namespace {

struct Screen {
    QString name;
    friend bool operator==(const Screen&, const Screen&) = default;
};
QString toString(const Screen& s)
{
    return s.name;
}

std::vector<QString> names(const std::vector<ScreenConfiguration>& screens)
{
    std::vector<QString> out;
    for (const auto& s : screens) {
        // An entry that holds no Screen shows as ?, so the comparison fails in a readable way and
        // no null pointer is followed.
        out.push_back(s.as<Screen>() ? s.as<Screen>()->name : QStringLiteral("?"));
    }
    return out;
}

class Identity final : public utils::AppIdentity {
public:
    bool tv = false;
    bool whiteLogic = false;
    qint32 analyticsProjectId() const override { return 1; }
    QString appName() const override { return QStringLiteral("Tanvex"); }
    QString appTitle() const override { return QStringLiteral("tanvex"); }
    QString applicationVersion() const override { return QStringLiteral("1.0.0"); }
    QString configAuthorizationKey() const override { return QStringLiteral("k"); }
    utils::ConfigScheme configScheme() const override { return utils::LegacyConfigScheme{QStringLiteral("x")}; }
    utils::Platform platform() const override { return utils::Platform::MacOS; }
    QString versionSuffix() const override { return QStringLiteral("t"); }
    bool isTv() const override { return tv; }
    bool hasWhiteLogic() const override { return whiteLogic; }
};

class Locale final : public utils::LocaleManager {
public:
    MutableStateFlow<QString> code{QStringLiteral("en")};
    StateFlow<QString> locale() const override { return code.asStateFlow(); }
    Flow<QString> region() const override { return code.asFlow(); }
    Task<bool> isChinese() override { co_return false; }
    Task<QString> currentLocale() override { co_return code.value(); }
    Task<QString> currentRegion() override { co_return QString(); }
    Task<void> setLocale(QString) override { co_return; }
    Task<void> setRegion(QString) override { co_return; }
};

class Texts final : public TextResolver {
public:
    // Set to false, it holds back awaitInitialSetup until a test sets it to true.
    MutableStateFlow<bool> ready{true};
    QString id() const override { return QStringLiteral("common"); }
    Task<void> awaitInitialSetup() override
    {
        auto r = ready;
        co_await r.waitUntil([](bool v) { return v; });
    }
    QString get(const QString&, const QString&, const QStringList&) const override { return {}; }
    Result<QString> resolve(const QString&, const QString&, const QStringList&) const override { return QString(); }
};

class NoOverrides final : public TextOverridesSource {
public:
    Flow<TextOverrides> overrideStrings() const override { return flowOf<TextOverrides>({TextOverrides{}}); }
};

class Configs final : public SetupConfigStore {
public:
    bool cohort = true;
    bool isWhite = false;
    // A state flow, so a collector gets the current list at once, even when it is empty.
    MutableStateFlow<QStringList> images{QStringList{}};
    Task<bool> hasMainCohort() override { co_return cohort; }
    Task<bool> white() override { co_return isWhite; }
    Flow<QStringList> remoteImages() const override { return images.asFlow(); }
};

// Ready after `readyAfterMs` (or never, when negative); counts the waits.
class Waitable {
public:
    qint64 readyAfterMs = 0;
    // Counts the waits begun, including those cancelled before their end; 0 means that the service
    // was never asked.
    int waits = 0;
    Task<void> wait()
    {
        ++waits;
        if (readyAfterMs < 0) {
            // 1'000'000'000 ms are more than eleven days, far beyond the 60 s limit and the 200 s
            // that runSetUp allows.
            co_await delay(1'000'000'000);
        }
        co_await delay(readyAfterMs);
    }
};

class Loader final : public SetupConfigLoader, public Waitable {
public:
    Task<void> awaitInitialSetup() override { return wait(); }
};

class Account final : public SetupAccount, public Waitable {
public:
    bool noTier = false;
    Task<void> awaitUserFetching() override { return wait(); }
    Task<bool> accessTierIsNone() override { co_return noTier; }
};

class Network final : public SetupConnectivity {
public:
    MutableStateFlow<bool> connected{true};
    StateFlow<bool> isConnected() const override { return connected.asStateFlow(); }
};

class Navigator final : public CNSetupNavigator {
public:
    Task<ScreenConfiguration> mainArgs() override { co_return Screen{QStringLiteral("main")}; }
    ScreenConfiguration remoteArgs(const ScreenConfiguration& d) override
    {
        // The prefix shows that the destination went through remoteArgs. A test's destination has
        // to hold a Screen, whose name is read here.
        return Screen{QStringLiteral("remote:") + d.as<Screen>()->name};
    }
    std::optional<ScreenConfiguration> signInArgs() override
    {
        return ScreenConfiguration(Screen{QStringLiteral("signIn")});
    }
    Task<ScreenConfiguration> wwArgs() override { co_return Screen{QStringLiteral("ww")}; }
};

class Permission final : public utils::PlatformPermissionManager::Adapter {
public:
    int tracking = 0;
    Task<bool> requestTrackingPermission() override
    {
        ++tracking;
        co_return true;
    }
};

class Prefetcher final : public RemoteImagePrefetcher {
public:
    std::vector<QStringList> started;
    int finished = 0;
    Task<void> prefetchWebImages(QStringList urls) override
    {
        // Noted before the delay, while `finished` is raised after it: a cancelled prefetch shows
        // up in `started` alone.
        started.push_back(urls);
        co_await delay(1000);
        ++finished;
    }
};

class CNInitialSetUpTest : public ::testing::Test {
protected:
    // To be called after setting the fakes that matter from the start, as the constructor already
    // begins to collect the image list.
    std::unique_ptr<CNInitialSetUp> make()
    {
        return std::make_unique<CNInitialSetUp>(strings, configs, loader, navigator, prefetcher, account, permission,
                                                network, identity, *scope);
    }
    // Runs setUp; returns the screens and when they were chosen.
    std::pair<std::vector<QString>, qint64> runSetUp(CNInitialSetUp& setup, qint64 budgetMs = 200'000)
    {
        std::optional<std::vector<ScreenConfiguration>> screens;
        qint64 at = -1;
        scope->launch([&]() -> Task<void> {
            screens = co_await setup.setUp();
            at = clock->monotonicMs();
        });
        // Moves on in steps of 100 ms until setUp has returned. The default budget of 200 s leaves
        // room for the 60 s limit. Without a result the caller gets an empty list and -1.
        for (qint64 t = 0; t < budgetMs && !screens; t += 100) {
            clock->advanceBy(100);
        }
        return {screens ? names(*screens) : std::vector<QString>{}, at};
    }

    ScopedVirtualClock clock;
    OwnedScope scope;
    std::shared_ptr<Texts> texts = std::make_shared<Texts>();
    std::shared_ptr<StringsManager> strings =
        std::make_shared<StringsManager>(std::make_shared<Locale>(), nullptr, std::make_shared<NoOverrides>(),
                                         std::vector<std::shared_ptr<TextResolver>>{texts}, *scope);
    std::shared_ptr<Configs> configs = std::make_shared<Configs>();
    std::shared_ptr<Loader> loader = std::make_shared<Loader>();
    std::shared_ptr<Account> account = std::make_shared<Account>();
    std::shared_ptr<Network> network = std::make_shared<Network>();
    std::shared_ptr<Navigator> navigator = std::make_shared<Navigator>();
    std::shared_ptr<Permission> permission = std::make_shared<Permission>();
    std::shared_ptr<Prefetcher> prefetcher = std::make_shared<Prefetcher>();
    std::shared_ptr<Identity> identity = std::make_shared<Identity>();
};

TEST_F(CNInitialSetUpTest, TextsThatNeverArriveStopTheWaitAfter60Seconds)
{
    texts->ready.setValue(false);
    auto setup = make();
    auto [screens, at] = runSetUp(*setup);
    EXPECT_EQ(at, 60'000);
    EXPECT_EQ(screens, (std::vector<QString>{QStringLiteral("main")}));
    // The account is asked only after the texts, so a wait that never got past them leaves its
    // count at 0.
    EXPECT_EQ(account->waits, 0);
}

TEST_F(CNInitialSetUpTest, WithAStoredCohortTheAccountGetsAtMost3Seconds)
{
    account->readyAfterMs = 10'000;
    auto setup = make();
    auto [screens, at] = runSetUp(*setup);
    // The account would need 10 s and is given 3 s; the screens are then chosen without waiting
    // for it any longer.
    EXPECT_EQ(at, 3'000);
    EXPECT_EQ(loader->waits, 0);
    EXPECT_EQ(permission->tracking, 1);
}

TEST_F(CNInitialSetUpTest, FirstLaunchWaitsForTheLoaderAndTheAccount)
{
    configs->cohort = false;
    loader->readyAfterMs = 4'000;
    account->readyAfterMs = 5'000;
    auto setup = make();
    auto [screens, at] = runSetUp(*setup);
    // 4 s for the loader and then 5 s for the account; waiting for both side by side would give 5
    // s.
    EXPECT_EQ(at, 9'000);
    EXPECT_EQ(screens, (std::vector<QString>{QStringLiteral("main")}));
}

TEST_F(CNInitialSetUpTest, FirstLaunchOfflineWaitsOnlyForTheTexts)
{
    configs->cohort = false;
    loader->readyAfterMs = -1; // would never end
    network->connected.setValue(false);
    texts->ready.setValue(false);
    auto setup = make();
    std::optional<std::vector<ScreenConfiguration>> screens;
    scope->launch([&]() -> Task<void> { screens = co_await setup->setUp(); });
    // Being offline does not cut short the wait for the texts; only the part that follows it ends
    // early.
    clock->advanceBy(2'000);
    EXPECT_FALSE(screens);
    texts->ready.setValue(true);
    // No time passes here: once the texts are ready, the loader's wait is cancelled at once
    // because the device is already offline.
    clock->runCurrent();
    ASSERT_TRUE(screens);
    EXPECT_EQ(names(*screens), (std::vector<QString>{QStringLiteral("main")}));
}

TEST_F(CNInitialSetUpTest, LosingTheConnectionEndsTheFirstLaunchWait)
{
    configs->cohort = false;
    loader->readyAfterMs = -1;
    auto setup = make();
    std::optional<std::vector<ScreenConfiguration>> screens;
    scope->launch([&]() -> Task<void> { screens = co_await setup->setUp(); });
    clock->advanceBy(5'000);
    EXPECT_FALSE(screens);
    // The loader is not going to finish and the 60 s are far from over, so the lost connection is
    // what ends the wait at 5 s.
    network->connected.setValue(false);
    clock->runCurrent();
    EXPECT_TRUE(screens);
}

TEST_F(CNInitialSetUpTest, WithWhiteLogicTheFirstLaunchWaitIgnoresTheConnection)
{
    identity->whiteLogic = true;
    configs->cohort = false;
    loader->readyAfterMs = 30'000;
    network->connected.setValue(false);
    auto setup = make();
    auto [screens, at] = runSetUp(*setup);
    // The connection is down from the start, yet the loader gets its full 30 s, which are still
    // within the overall limit.
    EXPECT_EQ(at, 30'000);
}

TEST_F(CNInitialSetUpTest, WhiteGivesTheOtherFlavourAloneWithoutAskingForTracking)
{
    configs->isWhite = true;
    // A TV without an account and a stored destination would each add a screen. Both are set here
    // to show that the white flag overrules them.
    identity->tv = true;
    account->noTier = true;
    auto setup = make();
    setup->setInitialDestination(Screen{QStringLiteral("faq")});
    auto [screens, at] = runSetUp(*setup);
    EXPECT_EQ(screens, (std::vector<QString>{QStringLiteral("ww")}));
    EXPECT_EQ(permission->tracking, 0);
}

TEST_F(CNInitialSetUpTest, ATvWithoutAnAccountSignsInAndTheDestinationComesLast)
{
    identity->tv = true;
    account->noTier = true;
    auto setup = make();
    setup->setInitialDestination(Screen{QStringLiteral("faq")});
    EXPECT_EQ(runSetUp(*setup).first,
              (std::vector<QString>{QStringLiteral("main"), QStringLiteral("signIn"), QStringLiteral("remote:faq")}));
    // The second object has no destination of its own and the account now has a tier, so just the
    // main screen is left.
    account->noTier = false;
    auto other = make();
    EXPECT_EQ(runSetUp(*other).first, (std::vector<QString>{QStringLiteral("main")}));
}

TEST_F(CNInitialSetUpTest, AwaitInitializationReturnsOnlyOnceTheScreensAreChosen)
{
    account->readyAfterMs = 10'000;
    auto setup = make();
    bool initialised = false;
    // Launched before setUp, so that it has to wait for the flag instead of finding it already
    // set.
    scope->launch([&]() -> Task<void> {
        co_await setup->awaitInitialization();
        initialised = true;
    });
    auto [screens, at] = runSetUp(*setup);
    EXPECT_TRUE(initialised);
    EXPECT_EQ(at, 3'000);
}

TEST_F(CNInitialSetUpTest, ImagesArePrefetchedOncePerListAndANewListCancelsTheRunningPrefetch)
{
    // The empty list runs from 0 to 1000 ms and finishes. 1.png starts at 1000 and is cancelled at
    // 1500, when 2.png starts; that one finishes at 2500. Setting 2.png again at 3500 changes
    // nothing. So three prefetches start and two finish.
    auto setup = make();
    clock->runCurrent();
    EXPECT_EQ(prefetcher->started, (std::vector<QStringList>{QStringList{}})); // an empty list prefetches an empty list
    clock->advanceBy(1000);
    configs->images.setValue({QStringLiteral("https://a/1.png")});
    clock->advanceBy(500);
    configs->images.setValue({QStringLiteral("https://a/2.png")});
    clock->advanceBy(2000);
    configs->images.setValue({QStringLiteral("https://a/2.png")}); // unchanged: nothing new
    clock->advanceBy(2000);
    ASSERT_EQ(prefetcher->started.size(), 3u);
    EXPECT_EQ(prefetcher->finished, 2); // the first URL list was cut short
}

} // namespace
