#include "common/core/utils/AppInfoProvider.h"
#include "common/core/utils/Platform.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

using namespace tanvex::common;
using namespace tanvex::common::utils;

namespace {

// A macOS identity with the values of the shipped app.
class MacIdentity final : public AppIdentity {
public:
    explicit MacIdentity(Environment env = Environment::Prod) : m_env(env) {}
    qint32 analyticsProjectId() const override { return 830; }
    QString apiAppTitle() const override { return QStringLiteral("default"); }
    QString appName() const override { return QStringLiteral("Tanvex"); }
    QString appTitle() const override { return QStringLiteral("tanvex"); }
    QString applicationVersion() const override { return QStringLiteral("2.3.1"); }
    QString configAuthorizationKey() const override { return QStringLiteral("key"); }
    ConfigScheme configScheme() const override { return StandardConfigScheme{}; }
    Environment environment() const override { return m_env; }
    bool hasWhiteLogic() const override { return false; }
    Platform platform() const override { return Platform::MacOS; }
    QString versionSuffix() const override { return QStringLiteral("zem"); }

private:
    Environment m_env;
};

// Runs first in a whole-binary run: nothing has set the identity yet.
TEST(IdentityTest, ReadingTheIdentityOrPlatformBeforeItIsSetNamesTheProperty)
{
    try {
        (void)identity();
        FAIL();
    } catch (const app::UninitializedPropertyError& e) {
        EXPECT_EQ(e.property(), QStringLiteral("identity"));
    }
    EXPECT_THROW((void)platform(), app::UninitializedPropertyError);
    // The platform stays uncomputed, so a later read succeeds.
    setIdentity(std::make_shared<MacIdentity>());
    EXPECT_EQ(platform(), Platform::MacOS);
    EXPECT_EQ(identity().appName(), QStringLiteral("Tanvex"));
}

TEST(IdentityTest, InterfaceDefaultsOfTheMacIdentity)
{
    const MacIdentity mac;
    EXPECT_EQ(mac.apiKey(), QStringLiteral("macos"));
    EXPECT_EQ(mac.platformMetricKey(), QStringLiteral("MacOS"));
    EXPECT_EQ(mac.platformApiKey(), QStringLiteral("MacOS"));
    EXPECT_EQ(mac.platformSupportKey(), QStringLiteral("MacOS"));
    EXPECT_EQ(mac.configName(), QStringLiteral("tanvex"));
    EXPECT_EQ(mac.configVersion(), QStringLiteral("prod"));
    EXPECT_FALSE(mac.isTv());
    EXPECT_TRUE(mac.supportFormEnabled());
    EXPECT_TRUE(mac.deviceConfigKeys().isEmpty());
    EXPECT_EQ(mac.vpnErrorHold(), std::chrono::seconds(3));
}

TEST(IdentityTest, PreviewIdentity)
{
    const auto preview = AppIdentityPreview::instance();
    EXPECT_EQ(preview->apiAppTitle(), QStringLiteral("tanvex"));
    EXPECT_EQ(preview->apiKey(), QStringLiteral("android"));
    EXPECT_EQ(preview->platformApiKey(), QStringLiteral("android"));
    EXPECT_TRUE(preview->hasWhiteLogic());
    EXPECT_EQ(configCoordinates(*preview, ConfigType::Main), (ConfigCoordinates{"main", "nilyhyk_8.8"}));
}

struct CoordinatesCase {
    Environment env;
    const char* version;
};

void PrintTo(const CoordinatesCase& c, std::ostream* os)
{
    *os << envKey(c.env).toStdString();
}

class ConfigCoordinatesTest : public ::testing::TestWithParam<CoordinatesCase> {};

TEST_P(ConfigCoordinatesTest, StandardSchemeUsesNameAndEnvironmentVersion)
{
    const MacIdentity mac(GetParam().env);
    EXPECT_EQ(configCoordinates(mac, ConfigType::Main), (ConfigCoordinates{"tanvex_main", GetParam().version}));
}

INSTANTIATE_TEST_SUITE_P(Environments, ConfigCoordinatesTest,
                         ::testing::Values(CoordinatesCase{Environment::Dev, "dev"},
                                           CoordinatesCase{Environment::Test, "test"},
                                           CoordinatesCase{Environment::Stage, "test"},
                                           CoordinatesCase{Environment::Prod, "prod"}));

TEST(IdentityTest, TextForms)
{
    EXPECT_EQ(toString(ConfigScheme(LegacyConfigScheme{"k"})), QStringLiteral("Legacy(configKey=k)"));
    EXPECT_EQ(toString(ConfigScheme(StandardConfigScheme{})), QStringLiteral("Standard"));
    EXPECT_EQ(toString(ConfigCoordinates{"a", "b"}), QStringLiteral("ConfigCoordinates(appName=a, appVersion=b)"));
}

struct EnvCase {
    std::optional<QString> name;
    Environment expected;
};

void PrintTo(const EnvCase& c, std::ostream* os)
{
    if (c.name)
        ::tanvex::test::printText(*c.name, os);
    else
        *os << "no name";
}

class EnvironmentOfTest : public ::testing::TestWithParam<EnvCase> {};

TEST_P(EnvironmentOfTest, MatchesKeysIgnoringCaseElseProd)
{
    EXPECT_EQ(environmentOf(GetParam().name), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Names, EnvironmentOfTest,
                         ::testing::Values(EnvCase{"PROD", Environment::Prod}, EnvCase{"staging", Environment::Prod},
                                           EnvCase{"stage", Environment::Stage}, EnvCase{"Dev", Environment::Dev},
                                           EnvCase{"test", Environment::Test}, EnvCase{std::nullopt, Environment::Prod},
                                           EnvCase{"", Environment::Prod}));

struct VersionCase {
    const char* one;
    const char* other;
    int expected;
};

void PrintTo(const VersionCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.one, os);
    *os << " vs ";
    ::tanvex::test::printText(c.other, os);
}

class CompareVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(CompareVersionTest, ComparesNumericPartsFromTheLeft)
{
    const auto& c = GetParam();
    EXPECT_EQ(compareVersionWith(c.one, c.other), c.expected) << c.one << " vs " << c.other;
    EXPECT_EQ(isVersionAtLeast(c.one, c.other), c.expected >= 0);
    EXPECT_EQ(isVersionLessThan(c.one, c.other), c.expected < 0);
}

INSTANTIATE_TEST_SUITE_P(Versions, CompareVersionTest,
                         ::testing::Values(VersionCase{"2.0", "10.0", -1}, VersionCase{"1.0.1", "1.0", 1},
                                           VersionCase{"", "0", 0}, VersionCase{"1.2", "1.2.0", 0},
                                           VersionCase{"1.10", "1.9", 1}, VersionCase{"1.x", "1.0", 0},
                                           VersionCase{"3", "3.0.1", -1}, VersionCase{"1.2.3", "1.2.3", 0}));

class PlatformChoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The platform is fixed by its first read: the running platform of these tests is macOS.
        setIdentity(std::make_shared<MacIdentity>());
        ASSERT_EQ(platform(), Platform::MacOS);
    }
};

TEST_F(PlatformChoiceTest, ExpressionsAssignThePendingValueLeftToRight)
{
    EXPECT_EQ(android(1, 2).apple(End), 2);
    EXPECT_EQ(android(1, 2).ios(3).macOS(End), 3);
    EXPECT_EQ(macOS(7, 8).android(End), 7);
    // macOS never assigned: the value names the slot.
    try {
        (void)android(1, 2).ios(End);
        FAIL();
    } catch (const app::UninitializedPropertyError& e) {
        EXPECT_EQ(e.property(), QStringLiteral("macOS"));
    }
}

TEST_F(PlatformChoiceTest, BuilderRunsTheRunningPlatformsRoutine)
{
    EXPECT_EQ(withPlatform<int>([](PlatformBuilder<int>& b) {
                  b.android([] { return 1; });
                  b.apple([] { return 2; });
              }),
              2);
    EXPECT_EQ(withPlatform<QString>(QStringLiteral("x"),
                                    [](PlatformBuilder<QString>& b, const QString& s) {
                                        b.mobile([] { return QString(); });
                                        b.macos([s] { return s + s; });
                                    }),
              QStringLiteral("xx"));
    try {
        (void)withPlatform<int>([](PlatformBuilder<int>& b) { b.mobile([] { return 1; }); });
        FAIL();
    } catch (const app::UninitializedPropertyError& e) {
        EXPECT_EQ(e.property(), QStringLiteral("macos"));
    }
}

TEST(PlusTest, CallsBothRoutinesInOrderWithTheSameArgument)
{
    std::vector<int> seen;
    auto both = plus<int>([&](int v) { seen.push_back(v); }, [&](int v) { seen.push_back(v * 10); });
    both(3);
    EXPECT_EQ(seen, (std::vector<int>{3, 30}));
}

} // namespace
