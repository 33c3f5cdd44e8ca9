/*
 * Checks what the providers of the main, countries, personal-servers and sign-up screens answer
 * when their sources are fakes. A test sets values on the shared fakes, runs get() to its end on a
 * virtual clock, casts the ScreenConfig to the expected class and compares fields, at times also
 * how often the language or the permission was asked for. The main-screen fixture builds a new
 * provider for a call, so only the fakes carry state between calls. The countries provider instead
 * keeps rows built in a scope, so those tests must wait for the rows before they read the answer.
 */
#include "app/navigation/providers/MainArgsProvider.h"
#include "app/navigation/providers/ServerArgsProviders.h"
#include "app/navigation/providers/SignUpArgsProvider.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "app/ui/servers/model/PersonalServerItem.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/remote_config/condition/ConditionParser.h"

#include <gtest/gtest.h>

// Lets gtest print a QString as readable text in a failure. It stands in the global namespace
// beside QString because gtest finds PrintTo through the namespace of the argument's type.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tanvex::app::navigation {
namespace {

using common::account::AccessTier;
using common::account::AuthMethod;
using common::coroutines::OwnedScope;
using common::coroutines::processEventsUntil;
using common::coroutines::runTest;
using common::coroutines::ScopedVirtualClock;
using common::coroutines::settle;
using common::remote_config::BannerModel;
using common::remote_config::BannerType;
using common::remote_config::ConditionPredicate;
using common::remote_config::ConditionVpnState;
using common::text::TextString;
using common::vpn::VPNState;
using ui::servers::ServerOptionItem;
using namespace testing;

// A condition that holds only while the VPN is in `state`.
common::remote_config::ConditionPredicatePtr whileVpn(ConditionVpnState::Kind state)
{
    return std::make_shared<const ConditionPredicate>(std::vector<ConditionPredicate::Rule>{
        ConditionPredicate::VpnRule{ConditionPredicate::Operator::Equal, ConditionVpnState{state}}});
}

// An entry without a condition gets a predicate with no rules, which the tests below rely on to
// pass in any VPN state.
BannerModel banner(BannerType type, std::optional<QString> data, qint32 priority, QString action,
                   common::remote_config::ConditionPredicatePtr condition = {})
{
    BannerModel b;
    b.type = type;
    b.data = std::move(data);
    b.priority = priority;
    b.action = std::move(action);
    b.condition =
        condition ? condition : std::make_shared<const ConditionPredicate>(std::vector<ConditionPredicate::Rule>{});
    // Built from b.action because the parameter was moved from above. The action "first" gives the
    // metric "m_first".
    b.metricName = QStringLiteral("m_") + b.action;
    return b;
}

// The button has no "zh" text on purpose, so one banner can show both a translated text and the
// fallback to English.
constexpr const char* kInfo =
    R"({"text":{"en":"Hello","zh":"你好"},"button":{"en":"Go"},"accent":"#FF112233","user_borders":false})";

// Holds the fakes and builds the provider on demand. A test changes a fake and calls args() again
// to see the answer for the new data.
class MainArgsProviderTest : public ::testing::Test {
protected:
    MainArgsProvider provider()
    {
        return MainArgsProvider({configs, servers, vpn, locale, accounts, names, permissions});
    }
    // Runs one get() to completion and returns its result as VPNArgs. The check is an EXPECT
    // because gtest's ASSERT macros work only in functions that return void.
    std::shared_ptr<const VPNArgs> args(common::presentation::AnyValue params = {})
    {
        // The provider is a named local so that it outlives the task that get() returns.
        auto p = provider();
        const ScreenConfig config = runTest(*clock, p.get(std::move(params)));
        auto vpnArgs = std::dynamic_pointer_cast<const VPNArgs>(config);
        EXPECT_NE(vpnArgs, nullptr);
        return vpnArgs;
    }

    ScopedVirtualClock clock;
    std::shared_ptr<FakeConfigStore> configs = std::make_shared<FakeConfigStore>();
    std::shared_ptr<FakeServersRepository> servers = std::make_shared<FakeServersRepository>();
    std::shared_ptr<FakeVPNManager> vpn = std::make_shared<FakeVPNManager>();
    std::shared_ptr<FakeLocaleManager> locale = std::make_shared<FakeLocaleManager>();
    std::shared_ptr<FakeAccountRepository> accounts = std::make_shared<FakeAccountRepository>();
    std::shared_ptr<FakeAppUtils> names = std::make_shared<FakeAppUtils>();
    std::shared_ptr<FakePermissionManager> permissions = std::make_shared<FakePermissionManager>();
};

// The baseline for the tests below. With no server there is no country to name and with no banners
// no text to choose, so the language is not read; with no account the permission is not requested.
TEST_F(MainArgsProviderTest, WithoutServerAccountAndBannersItGivesTheOptimalRowAndNoFlags)
{
    const auto a = args();
    EXPECT_EQ(a->choice, ServerOptionItem::optimal(false));
    EXPECT_EQ(a->state, VPNState::Idle);
    EXPECT_FALSE(a->hasAccount);
    EXPECT_FALSE(a->showPersonalServersHint);
    EXPECT_EQ(a->promoteText, std::nullopt);
    EXPECT_EQ(a->banner, std::nullopt);
    EXPECT_EQ(a->transition, Transition::Slide);
    EXPECT_EQ(locale->reads, 0);
    EXPECT_EQ(permissions->requests, 0);
}

TEST_F(MainArgsProviderTest, TheServerRowIsTitledWithTheTierAndTheLocalCountryName)
{
    locale->language.setValue("zh");
    // The fake's names are keyed by language and country code, so "zh:DE" answers for DE only
    // while the language is "zh".
    names->names = {{"zh:DE", "德国"}};
    servers->current->value.setValue(makeServer("de1", "DE", AccessTier::Vip, true));
    EXPECT_EQ(args()->choice, ServerOptionItem::server("de1", TextString{"VIP 德国"}, "DE", true, std::nullopt));

    // Without a tier word the separating space stays, so the expected title starts with a blank.
    // FR has no entry in the map and shows the fake's own "FR land".
    servers->current->value.setValue(makeServer("de2", "DE"));
    EXPECT_EQ(args()->choice.title, TextString{" 德国"});
    servers->current->value.setValue(makeServer("fr1", "FR"));
    EXPECT_EQ(args()->choice.title, TextString{" FR land"});
}

// A personal server on the account settles the hint as false without asking for the permission.
// Only an account with none leads to a request, whose answer becomes the hint.
TEST_F(MainArgsProviderTest, TheHintFollowsThePermissionOnlyForAnAccountWithoutPersonalServers)
{
    accounts->stored->value.setValue(makeAccount("a@b.c", std::nullopt, {{"NL", 2, std::nullopt, "x"}}));
    auto a = args();
    EXPECT_TRUE(a->hasAccount);
    EXPECT_EQ(a->promoteText, ui::vpn::VPNUIState::PromoteConfig::Affiliate);
    EXPECT_FALSE(a->showPersonalServersHint);
    EXPECT_EQ(permissions->requests, 0);

    accounts->stored->value.setValue(makeAccount("a@b.c"));
    EXPECT_TRUE(args()->showPersonalServersHint);
    permissions->granted = false;
    EXPECT_FALSE(args()->showPersonalServersHint);
    // Two requests, one for each of the last two args() calls; the first call, with a personal
    // server, added none.
    EXPECT_EQ(permissions->requests, 2);
}

// Compares the pointed-to values, since separate calls build separate objects. Neither a number
// nor a string changes the result.
TEST_F(MainArgsProviderTest, TheParameterIsNotRead)
{
    EXPECT_EQ(*args(), *args(std::int32_t(1)));
    EXPECT_EQ(*args(QStringLiteral("x")), *args());
}

TEST_F(MainArgsProviderTest, BannersReadTheLanguageOnlyWhenThereAreEntries)
{
    // The only entry needs a connected VPN, but the fake is idle, so it is filtered out. The
    // single read shows that the language is fetched before the conditions decide.
    configs->bannerList->value.setValue(
        {banner(BannerType::Image, R"({"en":"https://i"})", 1, "a", whileVpn(ConditionVpnState::Kind::Connected))});
    EXPECT_EQ(args()->banner, std::nullopt);
    EXPECT_EQ(locale->reads, 1); // read although no entry passed
}

TEST_F(MainArgsProviderTest, TheEarliestOfTheHighestPassingPriorityIsChosen)
{
    // Priority 9 fails its condition and drops out before priorities are compared. The two entries
    // with 5 then beat 1, and the tie goes to the one listed earlier, "first". The image data is a
    // JSON string, so the inner quotes belong to the data and not to the resulting address.
    configs->bannerList->value.setValue(
        {banner(BannerType::Image, "\"https://low\"", 1, "low"),
         banner(BannerType::Image, "\"https://first\"", 5, "first"),
         banner(BannerType::Image, "\"https://second\"", 5, "second"),
         banner(BannerType::Image, "\"https://hidden\"", 9, "hidden", whileVpn(ConditionVpnState::Kind::Connected))});
    const auto chosen = args()->banner;
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->action, "first");
    EXPECT_EQ(chosen->metric, "m_first");
    EXPECT_EQ(chosen->actionMetric, std::nullopt);
    EXPECT_EQ(chosen->info, ui::vpn::BannerState::BannerInfo(ui::vpn::BannerState::BannerInfo::Image{
                                common::images::ImageFromWeb{"https://first"}}));
}

// The language is chosen for the text and the button separately: the text has "zh", while the
// button falls back to "en" in the same banner.
TEST_F(MainArgsProviderTest, AnInfoBannerIsShownInTheLanguageOrInEnglish)
{
    configs->bannerList->value.setValue({banner(BannerType::Info, kInfo, 1, "connect")});
    locale->language.setValue("zh");
    const auto chosen = args()->banner;
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->info,
              ui::vpn::BannerState::BannerInfo(
                  ui::vpn::BannerState::BannerInfo::Info{TextString{"你好"}, TextString{"Go"}, "#FF112233", false}));
}

// One unusable info payload; `name` becomes the suffix of the test's name, and an empty `data`
// means the banner carries none.
struct BadInfoCase {
    const char* name;
    std::optional<QString> data;
};

class BadInfoBanner : public MainArgsProviderTest, public ::testing::WithParamInterface<BadInfoCase> {};

TEST_P(BadInfoBanner, GivesNoBannerButTheMainScreenStillOpens)
{
    // The lower info entry that would show is not tried.
    configs->bannerList->value.setValue(
        {banner(BannerType::Info, GetParam().data, 2, "bad"), banner(BannerType::Info, kInfo, 1, "good")});
    // The bad entry has priority 2 and wins over the good one with 1. Parsing comes after the
    // choice, so its failure leaves no banner, yet args() still returns a configuration.
    const auto a = args();
    EXPECT_EQ(a->banner, std::nullopt);
    EXPECT_FALSE(toInfoBanner("en", banner(BannerType::Info, GetParam().data, 2, "bad")));
}

// The cases go from absent data through broken JSON and a wrong JSON type to a missing field and a
// missing translation. Their names use letters only, as gtest accepts just letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(
    Navigation, BadInfoBanner,
    ::testing::Values(BadInfoCase{"NoData", std::nullopt}, BadInfoCase{"NotJson", "{"},
                      BadInfoCase{"NotARecord", "[1]"}, BadInfoCase{"NoButtonMap", R"({"text":{"en":"Hello"}})"},
                      BadInfoCase{"NeitherLanguageNorEnglish", R"({"text":{"de":"Hallo"},"button":{"en":"Go"}})"}),
    [](const auto& info) { return std::string(info.param.name); });

// Pins the order of reads inside get(): banner conditions first, then the permission request, then
// the VPN state for the arguments. The account has no personal servers, because otherwise the
// request would not happen and the callback would not run.
TEST_F(MainArgsProviderTest, TheConditionsSeeTheStateBeforeThePermissionAnswerAndTheArgsTheStateAfter)
{
    accounts->stored->value.setValue(makeAccount("a@b.c"));
    configs->bannerList->value.setValue(
        {banner(BannerType::Image, "\"https://idle\"", 1, "idle", whileVpn(ConditionVpnState::Kind::Idle))});
    // Switches the VPN from idle to connected during the request, so a read before it and one
    // after it give different states.
    permissions->whileAsking = [this] { vpn->vpnState.setValue(VPNState::Connected); };
    const auto a = args();
    EXPECT_EQ(a->state, VPNState::Connected);
    ASSERT_TRUE(a->banner);
    EXPECT_EQ(a->banner->action, "idle");
}

// A source that fails must not turn into a null or a partly filled configuration; the exception
// reaches the caller.
TEST_F(MainArgsProviderTest, AFailingReadFailsGet)
{
    configs->bannerList->failure = QStringLiteral("unreadable");
    auto p = provider();
    EXPECT_THROW(runTest(*clock, p.get()), std::runtime_error);
}

// --- the countries screen ---

class ServersModalArgsProviderTest : public ::testing::Test {
protected:
    // Stores an account because the provider answers null without one. The provider member already
    // exists when this body runs and sees these values through the shared fakes.
    ServersModalArgsProviderTest()
    {
        names->names = {{"en:DE", "Germany"}, {"en:JP", "Japan"}, {"zh:DE", "德国"}};
        accounts->stored->value.setValue(makeAccount("a@b.c"));
    }
    std::shared_ptr<const ServerCountriesArgs> args()
    {
        const ScreenConfig config = runTest(*clock, provider.get());
        return std::dynamic_pointer_cast<const ServerCountriesArgs>(config);
    }
    // Publishes the servers and waits until the provider has built rows from them. Pass at least
    // one model, or the wait cannot succeed. Once rows exist the condition already holds, so a
    // later change needs its own wait, as in the language test.
    void catalogue(QList<common::servers::ServerModel> models)
    {
        holder->list.setValue(std::move(models));
        ASSERT_TRUE(processEventsUntil([&] { return !provider.rows().value().empty(); }));
    }

    ScopedVirtualClock clock;
    OwnedScope scope;
    std::shared_ptr<FakeServersListHolder> holder = std::make_shared<FakeServersListHolder>();
    std::shared_ptr<FakeServersRepository> servers = std::make_shared<FakeServersRepository>();
    std::shared_ptr<FakeLocaleManager> locale = std::make_shared<FakeLocaleManager>();
    std::shared_ptr<FakeAppUtils> names = std::make_shared<FakeAppUtils>();
    std::shared_ptr<FakeAccountRepository> accounts = std::make_shared<FakeAccountRepository>();
    // Declared last because its initializer uses the scope and the fakes above; it is also
    // destroyed before them.
    ServersModalArgsProvider provider{{holder, servers, locale, names, accounts}, *scope};
};

// Starts get() before any server is known. It must stay pending instead of answering with empty
// lists, and complete once the list arrives.
TEST_F(ServersModalArgsProviderTest, WaitsForTheFirstServersThenAnswers)
{
    common::coroutines::Deferred<ScreenConfig> pending = scope->async(provider.get());
    settle(*clock);
    EXPECT_FALSE(pending.isCompleted());
    holder->list.setValue({makeServer("1", "DE")});
    ASSERT_TRUE(processEventsUntil([&] { return pending.isCompleted(); }));
    const auto a = std::dynamic_pointer_cast<const ServerCountriesArgs>(pending.takeCompleted());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->general.size(), 1);
    EXPECT_EQ(a->general[0].title, TextString{"Germany"});
    EXPECT_TRUE(a->vip.isEmpty());
    EXPECT_TRUE(a->personalServersAvailable);
    EXPECT_EQ(a->selectedId, std::nullopt);
}

// The only server is VIP, so the general list stays empty. selectedId comes from the current
// server of the repository, not from the list holder.
TEST_F(ServersModalArgsProviderTest, SplitsTheTiersAndNamesTheCurrentServer)
{
    catalogue({makeServer("v1", "JP", AccessTier::Vip)});
    servers->current->value.setValue(makeServer("v1", "JP", AccessTier::Vip, true));
    const auto a = args();
    EXPECT_TRUE(a->general.isEmpty());
    EXPECT_EQ(a->vip.size(), 1);
    EXPECT_EQ(a->selectedId, "v1");
}

TEST_F(ServersModalArgsProviderTest, FollowsTheLanguageOnceTheRowsAreRebuilt)
{
    catalogue({makeServer("1", "DE")});
    locale->language.setValue("zh");
    // Waits for the new title, since the old "Germany" row would already satisfy a check for
    // non-empty rows. The default passed to value() keeps the lookup valid while the list is
    // empty.
    ASSERT_TRUE(processEventsUntil([&] {
        return provider.rows().value().rows(AccessTier::General).value(0, ServerOptionItem::optimal(false)).title ==
               common::text::TextData(TextString{"德国"});
    }));
    EXPECT_EQ(args()->general[0].title, TextString{"德国"});
}

// The rows are ready before the account is removed, so the null comes from the missing account and
// not from a missing list.
TEST_F(ServersModalArgsProviderTest, NothingWithoutAnAccount)
{
    catalogue({makeServer("1", "DE")});
    accounts->stored->value.setValue(nullptr);
    EXPECT_EQ(runTest(*clock, provider.get()), nullptr);
}

// --- personal servers and sign-up ---

TEST(PersonalServersArgsProviderTest, RowsFollowTheUsersServersTitledWithTheirCity)
{
    // One provider goes through three stages, which shows that get() reads the data anew: no
    // account gives null, an account without servers gives an empty list, and two servers give two
    // rows in repository order.
    ScopedVirtualClock clock;
    auto servers = std::make_shared<FakeServersRepository>();
    auto accounts = std::make_shared<FakeAccountRepository>();
    PersonalServersArgsProvider provider(servers, accounts);
    EXPECT_EQ(runTest(*clock, provider.get()), nullptr);

    accounts->stored->value.setValue(makeAccount("a@b.c"));
    const auto none = std::dynamic_pointer_cast<const PersonalServersArgs>(runTest(*clock, provider.get()));
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->servers.isEmpty());

    common::servers::PersonalServerBundleModel first{{"NL", 2, std::nullopt, "2030-01-01 00:00:00"},
                                                     makeServer("p1", "NL", AccessTier::Vip)};
    common::servers::PersonalServerBundleModel second{{"US", 2, std::nullopt, "2030-02-01 00:00:00"},
                                                      makeServer("p2", "US", AccessTier::Vip, true)};
    servers->personal.setValue({first, second});
    // The 7 is a parameter that this provider ignores.
    const auto two = std::dynamic_pointer_cast<const PersonalServersArgs>(runTest(*clock, provider.get(7)));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->servers,
              QList<ServerOptionItem>({ui::servers::toPersonalServerItem(first, TextString{"NL city"}),
                                       ui::servers::toPersonalServerItem(second, TextString{"US city"})}));
}

TEST(SignUpArgsProviderTest, StartsOnTheGivenLoginKindWithTheAccountAndPromoFacts)
{
    ScopedVirtualClock clock;
    auto accounts = std::make_shared<FakeAccountRepository>();
    auto configs = std::make_shared<FakeConfigStore>();
    SignUpArgsProvider provider(accounts, configs);
    // Returns a copy of the arguments, so whole values can be compared. The three flags of
    // SignUpArgs are, in order, account stored now, account ever had, and promo field offered.
    const auto get = [&](common::presentation::AnyValue p) {
        return *std::dynamic_pointer_cast<const SignUpArgs>(runTest(*clock, provider.get(std::move(p))));
    };
    EXPECT_EQ(get({}), SignUpArgs(AuthMethod::Phone, false, false, false));
    EXPECT_EQ(get(AuthMethod::Email).method, AuthMethod::Email);
    EXPECT_EQ(get(QStringLiteral("Email")).method, AuthMethod::Phone); // not an AuthMethod: absent

    // Sets only the past account, so just the second flag turns true; the stored-account flag does
    // not follow it.
    accounts->hadAccountBefore = true;
    EXPECT_EQ(get({}), SignUpArgs(AuthMethod::Phone, false, true, false));

    // Until this cohort is set the promo flag is false. Together with the stored account it turns
    // on the two remaining flags.
    common::remote_config::MainCohort cohort;
    cohort.item.isPromoCodeEnabled = true;
    configs->cohort->value.setValue(cohort);
    accounts->stored->value.setValue(makeAccount("a@b.c"));
    EXPECT_EQ(get({}), SignUpArgs(AuthMethod::Phone, true, true, true));
}

} // namespace
} // namespace tanvex::app::navigation
