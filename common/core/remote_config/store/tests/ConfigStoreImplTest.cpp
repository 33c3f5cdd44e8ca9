#include "common/core/remote_config/store/ConfigStoreImpl.h"

#include "common/core/cache/settings/WWKeys.h"
#include "common/core/cache/settings/tests/TempSettings.h"
#include "common/core/remote_config/store/ConfigKeys.h"
#include "common/core/remote_config/store/DecodeCachingSettingsProperty.h"
#include "common/core/remote_config/store/Links.h"
#include "common/core/remote_config/store/tests/ConfigTestSupport.h"
#include "common/core/utils/UrlUtils.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

namespace tanvex::common::remote_config {
namespace {

using settings::WWKeys;
using testing::TestIdentity;

class ConfigStoreImplTest : public settings::testing::TempSettings {
protected:
    std::shared_ptr<ConfigStoreImpl> makeStore()
    {
        return std::make_shared<ConfigStoreImpl>(store, ConditionParser(), identity);
    }
    // Stores a cohort whose item is `item` (JSON text) as the loader would.
    void storeItem(const char* item)
    {
        layer->putString(QStringLiteral("MainConfig"),
                         QStringLiteral(R"({"id":"a","weight":100,"item":%1})").arg(QString::fromUtf8(item)));
    }

    std::shared_ptr<TestIdentity> identity = std::make_shared<TestIdentity>();
};

TEST_F(ConfigStoreImplTest, NothingStoredGivesEveryFallback)
{
    const auto configs = makeStore();
    EXPECT_TRUE(await(configs->appLinks()->get()).entries.isEmpty());
    EXPECT_TRUE(await(configs->overrideStrings()->get()).isEmpty());
    EXPECT_TRUE(await(configs->overrideImages()->get()).isEmpty());
    EXPECT_TRUE(await(configs->banners()->get()).isEmpty());
    EXPECT_TRUE(await(configs->menuExtraOptions()->get()).isEmpty());
    EXPECT_TRUE(await(configs->remoteImages()->get()).isEmpty());
    EXPECT_FALSE(await(configs->inAppUpdate()->get()).has_value());
    EXPECT_FALSE(await(configs->mainCohort()->get()).has_value());
    EXPECT_TRUE(await(configs->metricParams()).isEmpty());
    EXPECT_FALSE(await(configs->isAutoRegistrationEnabled()));
    EXPECT_FALSE(await(configs->appLink(QStringLiteral("web_login"))).has_value());
    EXPECT_EQ(await(configs->support()), SupportModel::Default());
    EXPECT_EQ(await(configs->getApiDomains()), *WWKeys::ApiDomains().defaultValue());
    EXPECT_EQ(await(configs->getApiDomainsMtls()), *WWKeys::ApiDomainsMtls().defaultValue());
    EXPECT_EQ(await(configs->getTrackingDomains()), *WWKeys::TrackingDomains().defaultValue());
}

struct DomainsCase {
    const char* name;
    const char* item;
    std::optional<QStringList> stored; // under "api_domains"
    QStringList expected; // empty: the built-in list
};

void PrintTo(const DomainsCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.item, os);
    if (c.stored)
        *os << ", stored " << c.stored->join(u',').toStdString();
}

class ConfigStoreDomainsTest : public ConfigStoreImplTest, public ::testing::WithParamInterface<DomainsCase> {};

TEST_P(ConfigStoreDomainsTest, RemoteListElseStoredElseBuiltIn)
{
    const DomainsCase& c = GetParam();
    storeItem(c.item);
    if (c.stored) {
        await(store->set(WWKeys::ApiDomains(), *c.stored));
    }
    const QStringList expected = c.expected.isEmpty() ? *WWKeys::ApiDomains().defaultValue() : c.expected;
    EXPECT_EQ(await(makeStore()->getApiDomains()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConfigStoreDomainsTest,
    ::testing::Values(
        DomainsCase{"EmptyRemoteListGivesBuiltIn", R"({"api_domains":[]})", std::nullopt, {}},
        DomainsCase{"EmptyRemoteListGivesStored", R"({"api_domains":[]})", QStringList{"https://s"}, {"https://s"}},
        DomainsCase{"AbsentRemoteListGivesStored", "{}", QStringList{"https://s"}, {"https://s"}},
        DomainsCase{"RemoteListWins", R"({"api_domains":["https://r"]})", QStringList{"https://s"}, {"https://r"}},
        DomainsCase{"UnreadableCohortGivesStored",
                    R"({"is_auto_registration":null})",
                    QStringList{"https://s"},
                    {"https://s"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigStoreImplTest, LinksKeepKnownTypesAndAnyKeyCanBeAskedFor)
{
    storeItem(R"({"links":{"web_login":"A","other":"B","email_support":"E"}})");
    const auto configs = makeStore();
    const AppLinks links = await(configs->appLinks()->get());
    EXPECT_EQ(links.entries, (QList<std::pair<LinkType, QString>>{{LinkType::OfficialWebSite, QStringLiteral("A")},
                                                                  {LinkType::Email, QStringLiteral("E")}}));
    EXPECT_EQ(await(configs->appLink(QStringLiteral("other"))), QStringLiteral("B"));
    EXPECT_EQ(await(emailSupportLink(configs)), QStringLiteral("E"));
    EXPECT_EQ(await(webSignInLink(configs)), QStringLiteral("A"));
}

TEST_F(ConfigStoreImplTest, BuiltInLinksWhenNothingIsConfiguredAndEmptyLinkKept)
{
    const auto configs = makeStore();
    const QString signIn = await(webSignInLink(configs));
    EXPECT_TRUE(signIn.startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(await(webSupportLink(configs)).startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(await(emailSupportLink(configs)).contains(u'@'));
    storeItem(R"({"links":{"web_login":""}})");
    EXPECT_EQ(await(webSignInLink(configs)), QString());
    EXPECT_TRUE(await(webSupportLink(configs)).startsWith(QStringLiteral("https://")));
}

TEST_F(ConfigStoreImplTest, TheServiceWebSiteHoldsTheBuiltInSignInLinkUnlessAnotherIsStored)
{
    const QString builtIn = serviceWebSite(*layer);
    EXPECT_TRUE(utils::isOnSite(QUrl(builtIn), QUrl(await(webSignInLink(makeStore())))));
    // The configuration's links name no site.
    storeItem(R"({"links":{"web_login":"https://evil.test/","service_web_site":"https://evil.test/"}})");
    EXPECT_EQ(serviceWebSite(*layer), builtIn);
    layer->putString(QStringLiteral("service_web_site"), QStringLiteral("https://127.0.0.1:4443/"));
    EXPECT_EQ(serviceWebSite(*layer), QStringLiteral("https://127.0.0.1:4443/"));
    layer->putString(QStringLiteral("service_web_site"), QStringLiteral("  "));
    EXPECT_EQ(serviceWebSite(*layer), builtIn);
}

TEST_F(ConfigStoreImplTest, SupportSectionWithOnlyDomain)
{
    storeItem(R"({"zendesk":{"domain":"D"}})");
    EXPECT_EQ(await(makeStore()->support()), (SupportModel{QString(), QString(), QStringLiteral("D")}));
}

TEST_F(ConfigStoreImplTest, ValuesDerivedFromTheStoredItem)
{
    storeItem(R"({"is_auto_registration":true,"metric_params":{"k":"v"},
        "in_app_update":{"type":"force","link":"L","app_version":"3.0"},
        "banners":[{"type":"info","priority":2}],"menu_extra_options":[{"action":"go"}],
        "override_strings":{"hello":{"en":"Hi"}}})");
    const auto configs = makeStore();
    EXPECT_TRUE(await(configs->isAutoRegistrationEnabled()));
    const StringMap params = await(configs->metricParams());
    EXPECT_EQ(params.size(), 1);
    EXPECT_EQ(await(configs->metricParams()), params);
    EXPECT_EQ(await(configs->inAppUpdate()->get()), (InAppUpdateModel{InAppUpdateModel::InAppUpdateMethod::Force,
                                                                      QStringLiteral("L"), QStringLiteral("3.0")}));
    const QList<BannerModel> banners = await(configs->banners()->get());
    ASSERT_EQ(banners.size(), 1);
    EXPECT_EQ(banners[0].type, BannerType::Info);
    EXPECT_EQ(banners[0].priority, 2);
    ASSERT_EQ(await(configs->menuExtraOptions()->get()).size(), 1);
    EXPECT_EQ(*await(configs->overrideStrings()->get()).find(u"hello")->find(u"en"), QStringLiteral("Hi"));
}

struct WhiteCase {
    const char* name;
    bool whiteLogic;
    bool passed;
    bool cohortStored;
    bool expected;
};

void PrintTo(const WhiteCase& c, std::ostream* os)
{
    *os << "whiteLogic=" << c.whiteLogic << " passed=" << c.passed << " cohortStored=" << c.cohortStored;
}

class ConfigStoreWhiteTest : public ConfigStoreImplTest, public ::testing::WithParamInterface<WhiteCase> {};

TEST_P(ConfigStoreWhiteTest, White)
{
    const WhiteCase& c = GetParam();
    identity->whiteLogic = c.whiteLogic;
    await(store->set(ConfigKeys::PassedCNCheck(), c.passed));
    if (c.cohortStored) {
        storeItem("{}");
    }
    EXPECT_EQ(await(makeStore()->white()->get()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ConfigStoreWhiteTest,
                         ::testing::Values(WhiteCase{"WhiteLogicFirstLaunch", true, false, false, true},
                                           WhiteCase{"WhiteLogicPassedCheck", true, true, false, false},
                                           WhiteCase{"WhiteLogicCohortStored", true, false, true, false},
                                           WhiteCase{"NoWhiteLogic", false, false, false, false},
                                           WhiteCase{"NoWhiteLogicCohortStored", false, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigStoreImplTest, WhiteFlowTurnsFalseWhenTheFirstCohortIsStored)
{
    identity->whiteLogic = true;
    const auto configs = makeStore();
    const auto seen = collect(configs->white()->flow());
    await(configs->mainCohort()->set(MainCohort{QStringLiteral("a"), 1.0f, {}}));
    EXPECT_EQ(*seen, (std::vector<bool>{true, false}));
}

TEST_F(ConfigStoreImplTest, DecodeCachingDecodesEachTextOnceAndFallsBackOnBadText)
{
    const auto property = std::make_shared<DecodeCachingSettingsProperty<std::optional<MainCohort>, MainCohort>>(
        *store, ConfigKeys::MainConfig());
    EXPECT_FALSE(await(property->get()).has_value());

    layer->putString(QStringLiteral("MainConfig"), QStringLiteral(R"({"weight":1,"item":{}})"));
    EXPECT_FALSE(await(property->get()).has_value());
    const auto cached = property->cached();
    ASSERT_NE(cached, nullptr);
    EXPECT_FALSE(await(property->get()).has_value());
    EXPECT_EQ(property->cached(), cached); // the same text is not decoded again

    const MainCohort cohort{QStringLiteral("b"), 33.3f, {}};
    await(property->set(cohort));
    EXPECT_EQ(await(property->get()), cohort);
    EXPECT_NE(property->cached(), cached);
    EXPECT_TRUE(layer->getStringOrNull(QStringLiteral("MainConfig"))->startsWith(QStringLiteral(R"({"id":"b")")));
}

TEST_F(ConfigStoreImplTest, KeysAreStoredInTheirKinds)
{
    const auto configs = makeStore();
    EXPECT_FALSE(await(store->get(ConfigKeys::PassedCNCheck())));
    await(store->set(ConfigKeys::PassedCNCheck(), true));
    await(configs->appCastUrl()->set(QStringLiteral("https://feed")));
    EXPECT_EQ(layer->getBooleanOrNull(QStringLiteral("passed_cn_check")), true);
    EXPECT_EQ(layer->getStringOrNull(QStringLiteral("AppCastUrl")), QStringLiteral("\"https://feed\""));
}

} // namespace
} // namespace tanvex::common::remote_config
