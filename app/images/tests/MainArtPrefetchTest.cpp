/*
 * Runs MainArtPrefetch against a fake prefetcher and a fake language source on a virtual clock, so
 * load times are exact and no picture is read. Each prefetch call is recorded with its start time
 * and images, and the tests advance the clock and compare the records. Failures of the launched
 * work arrive through the application's non-fatal sink, which the fixture collects in reports.
 * Since that work runs on the shared application scope, the fixture lets it finish before it is
 * torn down.
 */
#include "app/images/MainArtPrefetch.h"
#include "common/core/app/App.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/StateFlow.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tanvex::app {
namespace {

using namespace common::coroutines;
using common::images::ImageData;
using common::images::ImageResource;

// Keeps one language code that tests set directly; the region is derived from it, so setRegion has
// nothing to store.
class FakeLocaleManager final : public common::utils::LocaleManager {
public:
    explicit FakeLocaleManager(QString initial) : code(std::move(initial)) {}
    MutableStateFlow<QString> code;

    [[nodiscard]] StateFlow<QString> locale() const override { return code.asStateFlow(); }
    [[nodiscard]] Flow<QString> region() const override
    {
        return map(code.asFlow(), [](QString c) { return common::utils::countryCodeFromLocale(c); });
    }
    Task<bool> isChinese() override { co_return code.value() == QStringLiteral("zh"); }
    Task<QString> currentLocale() override { co_return code.value(); }
    Task<QString> currentRegion() override { co_return common::utils::countryCodeFromLocale(code.value()); }
    Task<void> setLocale(QString lang) override
    {
        code.setValue(std::move(lang));
        co_return;
    }
    Task<void> setRegion(QString) override { co_return; }
};

// Records each call with its virtual start time; a call takes `loadMs` of virtual time, or fails
// at once when `failure` is set.
class FakePrefetcher final : public common::images::Prefetcher {
public:
    struct Call {
        qint64 startedAt;
        std::vector<ImageData> images;
        bool done = false;
    };
    qint64 loadMs = 100;
    std::optional<std::string> failure;
    std::vector<std::shared_ptr<Call>> calls;

    Task<void> prefetchImages(std::vector<ImageData>) override
    {
        // Reaching this overload fails the test, which pins the task to prefetchLocalImages.
        ADD_FAILURE() << "the app's pictures never wait for a network";
        co_return;
    }
    Task<void> prefetchLocalImages(std::vector<ImageData> images) override
    {
        // Shared between the list and this coroutine: another call may make the vector grow while
        // this one is suspended, and a reference into it would then dangle. It is recorded before
        // the failure check, so a failing call is counted too.
        auto call = std::make_shared<Call>(Call{clock().monotonicMs(), std::move(images)});
        calls.push_back(call);
        if (failure) {
            throw std::runtime_error(*failure);
        }
        co_await delay(loadMs);
        // Reached only after the delay, so done tells a finished load from one that is merely
        // started.
        call->done = true;
    }
};

// Gives the ids in list order. A value that is no app resource fails the test but still adds an
// empty id, so the positions of the others hold.
std::vector<QString> resIds(const std::vector<ImageData>& images)
{
    std::vector<QString> out;
    for (const ImageData& data : images) {
        const auto* resource = std::get_if<ImageResource>(&data);
        EXPECT_TRUE(resource && resource->resolverId == QStringLiteral("common_xpl"))
            << common::images::describe(data).toStdString();
        out.push_back(resource ? resource->resId : QString());
    }
    return out;
}

class MainArtPrefetchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink gets an exception_ptr, and the message can be read only by throwing it again.
        common::app::setNonFatalSink([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                reports.emplace_back(ex.what());
            }
        });
    }
    void TearDown() override
    {
        // Ten loads, 1000 ms with the default, is far more than the two a run makes. The sink
        // captures this fixture, so it is cleared only after work that could still report has
        // ended.
        clock->advanceBy(10 * prefetcher->loadMs); // nothing of a test outlives it
        common::app::setNonFatalSink({});
    }
    void useLocale(const QString& code) { localeManager->code.setValue(code); }

    // The order matters: the clock is created first and destroyed last, and the task is built from
    // the two fakes declared above it.
    ScopedVirtualClock clock;
    std::vector<std::string> reports;
    std::shared_ptr<FakePrefetcher> prefetcher = std::make_shared<FakePrefetcher>();
    std::shared_ptr<FakeLocaleManager> localeManager = std::make_shared<FakeLocaleManager>(QStringLiteral("en"));
    MainArtPrefetch task{prefetcher, localeManager};
};

// Compared as a whole vector, so the order of the pictures is checked along with their names.
const std::vector<QString> kMainScreen{QStringLiteral("ic_status_idle"), QStringLiteral("ic_status_connected"),
                                       QStringLiteral("ic_status_error"), QStringLiteral("bg_status_connecting"),
                                       QStringLiteral("bg_main")};

TEST_F(MainArtPrefetchTest, SplashAloneFirstThenTheMainScreenOnceItHasLoaded)
{
    const qint64 start = clock->monotonicMs();
    task.execute();
    EXPECT_TRUE(task.started());
    ASSERT_EQ(prefetcher->calls.size(), 1u) << "execute starts the splash prefetch before it returns";
    EXPECT_EQ(resIds(prefetcher->calls[0]->images), std::vector<QString>{QStringLiteral("splash")});

    // With loadMs at 100 this stops at 99 ms, one short of the end of the splash load; the next
    // step of 1 ms completes it.
    clock->advanceBy(prefetcher->loadMs - 1);
    EXPECT_EQ(prefetcher->calls.size(), 1u) << "the main list waits for the splash";
    clock->advanceBy(1);
    ASSERT_EQ(prefetcher->calls.size(), 2u);
    EXPECT_TRUE(prefetcher->calls[0]->done);
    // The second call starts at the very moment the first one ends, with no gap between them.
    EXPECT_EQ(prefetcher->calls[1]->startedAt, start + prefetcher->loadMs);
    EXPECT_EQ(resIds(prefetcher->calls[1]->images), kMainScreen);

    clock->advanceBy(prefetcher->loadMs);
    EXPECT_TRUE(prefetcher->calls[1]->done);
    EXPECT_EQ(prefetcher->calls.size(), 2u);
    EXPECT_TRUE(reports.empty());
}

TEST_F(MainArtPrefetchTest, SecondExecuteStartsNothing)
{
    task.execute();
    task.execute();
    // 300 ms covers both loads, so the third execute comes after the work is done and the second
    // one while it is running.
    clock->advanceBy(3 * prefetcher->loadMs);
    task.execute();
    clock->advanceBy(3 * prefetcher->loadMs);
    EXPECT_EQ(prefetcher->calls.size(), 2u);
}

TEST_F(MainArtPrefetchTest, LanguageIsReadOnceForBothLists)
{
    useLocale(QStringLiteral("zh"));
    task.execute();
    // The splash is still loading here. The second list keeps the "_zh" names, which shows that
    // the language is not read again between the lists.
    useLocale(QStringLiteral("en"));
    clock->advanceBy(prefetcher->loadMs);
    ASSERT_EQ(prefetcher->calls.size(), 2u);
    EXPECT_EQ(resIds(prefetcher->calls[1]->images).front(), QStringLiteral("ic_status_idle_zh"));
}

// `chinese` says whether the keys are expected to carry the "_zh" suffix under this locale.
struct LocaleCase {
    const char* name;
    QString locale;
    bool chinese;
};

void PrintTo(const LocaleCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.locale, os);
}

class MainArtPrefetchLocaleTest : public MainArtPrefetchTest, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(MainArtPrefetchLocaleTest, EveryPrefetchedKeyFollowsTheLanguage)
{
    useLocale(GetParam().locale);
    task.execute();
    // Two loads of virtual time, enough for both lists to be requested and finished.
    clock->advanceBy(2 * prefetcher->loadMs);
    ASSERT_EQ(prefetcher->calls.size(), 2u);

    // For "zh" the splash is expected as "splash_zh", for "zh_CN" as plain "splash".
    const QString suffix = GetParam().chinese ? QStringLiteral("_zh") : QString();
    std::vector<QString> expectedMain;
    for (const QString& k : kMainScreen) {
        expectedMain.push_back(k + suffix);
    }
    EXPECT_EQ(resIds(prefetcher->calls[0]->images), std::vector<QString>{QStringLiteral("splash") + suffix});
    EXPECT_EQ(resIds(prefetcher->calls[1]->images), expectedMain);
}

// The whole code has to be "zh" in upper or lower case: "ZH" and "Zh" count, while "zh_CN" and an
// empty code leave the keys plain.
INSTANTIATE_TEST_SUITE_P(
    Locales, MainArtPrefetchLocaleTest,
    ::testing::Values(LocaleCase{"zh", QStringLiteral("zh"), true}, LocaleCase{"ZH", QStringLiteral("ZH"), true},
                      LocaleCase{"Zh", QStringLiteral("Zh"), true}, LocaleCase{"en", QStringLiteral("en"), false},
                      LocaleCase{"zh_CN", QStringLiteral("zh_CN"), false}, LocaleCase{"empty", QString(), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainArtPrefetchTest, FailureEndsThePrefetchAndReachesTheApplicationScopesHandler)
{
    // Set before execute(), because the first prefetch call already runs inside it.
    prefetcher->failure = "cannot prefetch";
    task.execute(); // returns although the work fails
    clock->advanceBy(3 * prefetcher->loadMs);
    EXPECT_EQ(prefetcher->calls.size(), 1u) << "the main list is not asked for after a failure";
    EXPECT_EQ(reports, std::vector<std::string>{"cannot prefetch"});
    // One failed job must not cancel the scope, which other work of the application shares.
    EXPECT_TRUE(common::app::applicationScope().isActive());
}

} // namespace
} // namespace tanvex::app
