#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/LocaleManagerImpl.h"
#include "common/core/utils/SystemLocaleInfo.h"
#include "common/core/utils/TextVariantContainer.h"
#include "common/core/utils/tests/FakeStoredSetting.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

using namespace tanvex::common;
using namespace tanvex::common::coroutines;
using namespace tanvex::common::utils;

namespace {

struct LocaleCase {
    const char* preferred;
    const char* cc;
    const char* lang;
    bool isEn;
    bool isCn;
    const char* normalized;
};

void PrintTo(const LocaleCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.preferred, os);
}

class SystemLocaleInfoTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(SystemLocaleInfoTest, DerivesRegionAndNormalizedLanguage)
{
    const auto& c = GetParam();
    const SystemLocaleInfo info = systemLocaleInfoFor(QString::fromLatin1(c.preferred));
    EXPECT_EQ(info.cc, QString::fromLatin1(c.cc));
    EXPECT_EQ(info.lang, QString::fromLatin1(c.lang));
    EXPECT_EQ(info.isEnLang, c.isEn);
    EXPECT_EQ(info.isCnLang, c.isCn);
    EXPECT_EQ(info.normalized, QString::fromLatin1(c.normalized));
}

INSTANTIATE_TEST_SUITE_P(Languages, SystemLocaleInfoTest,
                         ::testing::Values(LocaleCase{"zh-Hans-CN", "CN", "zh", false, true, "zh"},
                                           LocaleCase{"zh-Hans", "US", "zh", false, true, "zh"},
                                           LocaleCase{"en-GB", "GB", "en", true, false, "en"},
                                           LocaleCase{"en", "US", "en", true, false, "en"},
                                           LocaleCase{"de_DE", "DE", "de", false, false, "en"},
                                           LocaleCase{"fr", "US", "fr", false, false, "en"},
                                           // a three-letter code containing "en" counts as English
                                           LocaleCase{"ken", "US", "ken", true, false, "en"}));

TEST(SystemLocaleInfoTest, EqualityIgnoresTheDerivedMembersAndTextFormNamesTheFields)
{
    EXPECT_EQ(SystemLocaleInfo("US", "en_US", "en"), SystemLocaleInfo("US", "en_US", "en"));
    EXPECT_NE(SystemLocaleInfo("US", "en_US", "en"), SystemLocaleInfo("GB", "en_US", "en"));
    EXPECT_EQ(toString(SystemLocaleInfo("CN", "zh_CN", "zh")),
              QStringLiteral("SystemLocaleInfo(cc=CN, tag=zh_CN, lang=zh)"));
}

TEST(TextVariantContainerTest, FallsBackToEnglish)
{
    TextVariantContainer c;
    c.insert(QStringLiteral("en"), QStringLiteral("Hello"));
    c.insert(QStringLiteral("cn"), QStringLiteral("你好"));
    EXPECT_EQ(c.text("cn"), QStringLiteral("你好"));
    EXPECT_EQ(c.text("zh"), QStringLiteral("Hello"));
    EXPECT_EQ(c.cn(), QStringLiteral("你好"));
    EXPECT_EQ(TextVariantContainer::singleValueStringContainer("x").text("zh"), QStringLiteral("x"));
    EXPECT_EQ(TextVariantContainer().text("en"), std::nullopt);
    EXPECT_EQ(TextVariantContainer().en(), std::nullopt);

    const auto decoded = json::fromJson<TextVariantContainer>(QByteArray(R"({"en":"a","cn":"b"})"));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->cn(), QStringLiteral("b"));
}

class LocaleManagerTest : public ::testing::Test {
protected:
    void SetUp() override { useSystemLanguage("en-US"); }
    void TearDown() override { setPreferredLanguages({}); }

    static void useSystemLanguage(const char* tag)
    {
        const QString language = QString::fromLatin1(tag);
        setPreferredLanguages([language] { return QStringList{language}; });
    }

    template <class T>
    T run(Task<T> task)
    {
        return runTest(*clock, std::move(task));
    }

    ScopedVirtualClock clock;
    std::shared_ptr<FakeStoredSetting<std::optional<QString>>> setting =
        std::make_shared<FakeStoredSetting<std::optional<QString>>>();
};

struct FreshCase {
    const char* system;
    const char* locale;
    const char* region;
    bool chinese;
};

void PrintTo(const FreshCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.system, os);
}

class FreshInstallationTest : public LocaleManagerTest, public ::testing::WithParamInterface<FreshCase> {};

TEST_P(FreshInstallationTest, FollowsTheSystemLanguage)
{
    useSystemLanguage(GetParam().system);
    LocaleManagerImpl manager(setting);
    EXPECT_EQ(run(manager.currentLocale()), QString::fromLatin1(GetParam().locale));
    EXPECT_EQ(run(manager.currentRegion()), QString::fromLatin1(GetParam().region));
    EXPECT_EQ(run(manager.isChinese()), GetParam().chinese);
    EXPECT_EQ(manager.locale().value(), QString::fromLatin1(GetParam().locale));
}

INSTANTIATE_TEST_SUITE_P(Systems, FreshInstallationTest,
                         ::testing::Values(FreshCase{"zh-Hans", "zh", "cn", true},
                                           FreshCase{"en-US", "en", "gb", false},
                                           FreshCase{"fr-FR", "en", "gb", false}));

struct StoreCase {
    const char* argument;
    bool region; // setRegion instead of setLocale
    const char* stored;
};

void PrintTo(const StoreCase& c, std::ostream* os)
{
    *os << (c.region ? "region " : "locale ");
    ::tanvex::test::printText(c.argument, os);
}

class LocaleWriteTest : public LocaleManagerTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(LocaleWriteTest, StoresOneOfTheTwoLanguages)
{
    LocaleManagerImpl manager(setting);
    const QString arg = QString::fromLatin1(GetParam().argument);
    run(GetParam().region ? manager.setRegion(arg) : manager.setLocale(arg));
    EXPECT_EQ(setting->value(), QString::fromLatin1(GetParam().stored));
}

INSTANTIATE_TEST_SUITE_P(Arguments, LocaleWriteTest,
                         ::testing::Values(StoreCase{"zh", false, "zh"}, StoreCase{"ZH", false, "en"},
                                           StoreCase{"fr", false, "en"}, StoreCase{"en", false, "en"},
                                           StoreCase{"cn", true, "zh"}, StoreCase{"CN", true, "en"},
                                           StoreCase{"gb", true, "en"}));

TEST_F(LocaleManagerTest, StoredChoiceWinsOverTheSystemAndTheStreamFollowsChanges)
{
    useSystemLanguage("zh-CN");
    setting->store(QStringLiteral("en"));
    LocaleManagerImpl manager(setting);
    EXPECT_EQ(run(manager.currentLocale()), QStringLiteral("en"));
    EXPECT_EQ(manager.locale().value(), QStringLiteral("en"));

    std::vector<QString> regions;
    OwnedScope scope;
    scope->launch(manager.region().collect([&](QString r) { regions.push_back(r); }));
    run(manager.setLocale(QStringLiteral("zh")));
    EXPECT_EQ(manager.locale().value(), QStringLiteral("zh"));
    EXPECT_EQ(regions, (std::vector<QString>{"gb", "cn"}));

    // Cleared store: the system language again.
    setting->store(std::nullopt);
    EXPECT_EQ(run(manager.currentLocale()), QStringLiteral("zh"));
}

TEST(CountryCodeFromLocaleTest, OnlyZhIsChina)
{
    EXPECT_EQ(countryCodeFromLocale("zh"), QStringLiteral("cn"));
    for (const char* other : {"en", "", "zh-Hans", "ZH"}) {
        EXPECT_EQ(countryCodeFromLocale(QString::fromLatin1(other)), QStringLiteral("gb")) << other;
    }
}

} // namespace
