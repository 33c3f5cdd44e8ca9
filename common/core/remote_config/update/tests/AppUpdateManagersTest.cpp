#include "common/core/remote_config/update/MacOSAppUpdateManager.h"
#include "common/core/remote_config/update/SimpleAppUpdateManager.h"

#include "common/core/cache/settings/tests/TempSettings.h"
#include "common/core/remote_config/store/ConfigStoreImpl.h"
#include "common/core/remote_config/store/tests/ConfigTestSupport.h"

#include <gtest/gtest.h>

namespace tanvex::common::remote_config {
namespace {

using coroutines::Task;
using testing::TestIdentity;

class FakeHelper final : public MacAppUpdateHelper {
public:
    coroutines::MutableStateFlow<bool> ready{false};
    int downloads = 0;
    int updates = 0;
    coroutines::StateFlow<bool> updateReady() const override { return ready; }
    void startDownloadingIfNotInProgress() override { ++downloads; }
    void update() override { ++updates; }
};

class FakeLoader final : public ConfigLoader {
public:
    coroutines::MutableStateFlow<bool> done{false};
    Task<void> awaitInitialSetup() override
    {
        const coroutines::StateFlow<bool> gate = done;
        co_await gate.waitUntil([](bool d) { return d; });
    }
    Task<Result<void>> updateConfigData(std::optional<ConfigRequest>) override { co_return Result<void>{}; }
    Task<Result<void>> updateMainConfigData(std::optional<ConfigRequest>) override { co_return Result<void>{}; }
};

class AppUpdateManagersTest : public settings::testing::TempSettings {
protected:
    void offer(const char* version)
    {
        MainCohort cohort{QStringLiteral("a"), 1.0f, {}};
        cohort.item.inAppUpdate =
            MainConfigResponse::InAppUpdateResponse{QStringLiteral("regular"), QStringLiteral("https://dl"),
                                                    std::nullopt, QString::fromLatin1(version)};
        await(configs->mainCohort()->set(cohort));
        settle();
    }
    static void settle()
    {
        coroutines::processEventsUntil([] { return false; }, 10);
    }

    std::shared_ptr<TestIdentity> identity = std::make_shared<TestIdentity>(); // running 2.3.0
    std::shared_ptr<ConfigStoreImpl> configs = std::make_shared<ConfigStoreImpl>(store, ConditionParser(), identity);
};

TEST_F(AppUpdateManagersTest, SimpleManagerOffersOnlyNewerVersions)
{
    QStringList opened;
    SimpleAppUpdateManager manager([&opened](const QString& url) { opened.append(url); }, configs, identity, *scope);
    manager.handleUpdate();
    settle();
    EXPECT_TRUE(opened.isEmpty());

    offer("2.3");
    EXPECT_FALSE(manager.inAppUpdate().value().has_value());
    manager.handleUpdate(); // opens the link even though the offer is not newer
    settle();
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://dl")});

    offer("2.10");
    ASSERT_TRUE(manager.inAppUpdate().value().has_value());
    EXPECT_EQ(manager.inAppUpdate().value()->version, QStringLiteral("2.10"));
}

TEST_F(AppUpdateManagersTest, MacManagerDownloadsThenPublishesWhenReady)
{
    auto helper = std::make_shared<FakeHelper>();
    auto loader = std::make_shared<FakeLoader>();
    offer("2.10");
    MacOSAppUpdateManager manager(helper, configs, loader, identity, *scope);
    settle();
    EXPECT_EQ(helper->downloads, 0); // nothing before the initial set-up

    loader->done.setValue(true);
    settle();
    EXPECT_GE(helper->downloads, 1);
    EXPECT_FALSE(manager.inAppUpdate().value().has_value());

    helper->ready.setValue(true);
    settle();
    ASSERT_TRUE(manager.inAppUpdate().value().has_value());
    EXPECT_EQ(manager.inAppUpdate().value()->version, QStringLiteral("2.10"));

    offer("2.3"); // no longer newer: the published offer stays
    EXPECT_TRUE(manager.inAppUpdate().value().has_value());

    manager.handleUpdate();
    EXPECT_EQ(helper->updates, 1);
}

TEST_F(AppUpdateManagersTest, MacManagerIgnoresOffersThatAreNotNewer)
{
    auto helper = std::make_shared<FakeHelper>();
    auto loader = std::make_shared<FakeLoader>();
    loader->done.setValue(true);
    helper->ready.setValue(true);
    offer("2.3");
    MacOSAppUpdateManager manager(helper, configs, loader, identity, *scope);
    settle();
    EXPECT_EQ(helper->downloads, 0);
    EXPECT_FALSE(manager.inAppUpdate().value().has_value());
    manager.handleUpdate(); // always asks the updater
    EXPECT_EQ(helper->updates, 1);
}

} // namespace
} // namespace tanvex::common::remote_config
