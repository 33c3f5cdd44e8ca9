#include "common/core/di/CNDI_apple.h"
#include "common/core/di/CNUtilsModule_apple.h"
#include "common/core/di/Registry.h"
#include "common/core/utils/AppInfoProviderImpl.h"
#include "common/core/utils/AppUtilsImpl.h"
#include "common/core/utils/tests/FakeStoredSetting.h"

#include <gtest/gtest.h>

using namespace tanvex::common;
using namespace tanvex::common::di;

namespace {

class NullDeviceUtils final : public utils::DeviceUtils {
public:
    QString deviceModel() const override { return QStringLiteral("Mac14,2"); }
    QString deviceOSVersion() const override { return QStringLiteral("14.0.0"); }
    void copyText(const QString&) override {}
    coroutines::Task<bool> saveImage(QString, QByteArray) override { co_return false; }
};

class NullNative final : public utils::NativeAppleUtils {
public:
    QString deviceId() override { return QStringLiteral("id"); }
    QString format(const QString& s, const QStringList&) override { return s; }
    std::optional<QByteArray> gunzip(const QByteArray&) override { return std::nullopt; }
};

// What the macOS module, the attach module and the settings wiring provide.
std::shared_ptr<const Module> hostModule()
{
    return Module::create([](Module& m) {
        m.single<utils::DeviceUtils>([] { return std::make_shared<NullDeviceUtils>(); });
        m.single<utils::NativeAppleUtils>([] { return std::make_shared<NullNative>(); });
        m.single<utils::DeviceIdSetting>(
            [] { return std::make_shared<utils::FakeStoredSetting<std::optional<QString>>>(); });
    });
}

TEST(PlatformModulesTest, AppUtilsAndAppInfoAreNewPerLookup)
{
    auto registry = Registry::start({platformCNUtilsModule(), cnPlatformModule(), hostModule()});
    auto info1 = registry->get<utils::AppInfoProvider>();
    auto info2 = registry->get<utils::AppInfoProvider>();
    ASSERT_NE(info1, nullptr);
    EXPECT_NE(info1, info2);
    EXPECT_NE(dynamic_cast<utils::AppInfoProviderImpl*>(info1.get()), nullptr);
    EXPECT_EQ(info1->deviceModel(), QStringLiteral("MacBook Air (M2, 2022)"));

    auto utils1 = registry->get<utils::AppUtils>();
    EXPECT_NE(utils1, registry->get<utils::AppUtils>());
    EXPECT_NE(dynamic_cast<utils::AppUtilsImpl*>(utils1.get()), nullptr);
}

TEST(PlatformModulesTest, ModuleValuesAreBuiltOnce)
{
    EXPECT_EQ(platformCNUtilsModule(), platformCNUtilsModule());
    EXPECT_EQ(cnPlatformModule(), cnPlatformModule());
}

} // namespace
