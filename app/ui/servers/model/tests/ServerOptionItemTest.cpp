#include "app/navigation/testing/NavigationFakes.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "app/ui/servers/model/Countries.h"
#include "app/ui/servers/model/PersonalServerItem.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/TimeUtils.h"
#include "common/presentation/icons/AppVectorIcons.h"

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tanvex::app::ui::servers {
namespace {

using common::account::AccessTier;
using common::icons::AppVectorIcons;
using common::json::fromJson;
using common::json::toJsonString;
using common::text::TextString;
using navigation::testing::makeServer;

const common::images::ImageData check = common::icons::imageData(AppVectorIcons::Check);

TEST(ServerOptionItemTest, TheIconFollowsTheIdExactlyThenTheCountry)
{
    EXPECT_EQ(ServerOptionItem::server("optimal", TextString{"x"}, "DE", false, std::nullopt).icon,
              CountryIcon(CountryIcon::BestAvailable{}));
    EXPECT_EQ(ServerOptionItem::server("personal", TextString{"x"}, "DE", false, std::nullopt).icon,
              CountryIcon(CountryIcon::Personal{}));
    EXPECT_EQ(ServerOptionItem::server("Optimal", TextString{"x"}, "DE", false, std::nullopt).icon,
              CountryIcon(CountryIcon::RegionalFlag{"DE"}));
    EXPECT_EQ(ServerOptionItem("FR", TextString{"France"}, std::nullopt, std::nullopt, false).countryCode, "FR");
}

TEST(ServerOptionItemTest, FactoriesSetTheirRowsTrailingIcons)
{
    const ServerOptionItem off = ServerOptionItem::optimal(false);
    const ServerOptionItem on = ServerOptionItem::optimal(true);
    EXPECT_EQ(off.trailingIcon, std::nullopt);
    EXPECT_EQ(on.trailingIcon, check);
    EXPECT_EQ(on.countryCode, "optimal");
    EXPECT_EQ(on.description, std::nullopt);
    EXPECT_EQ(on.title, textData(AppString::optimal_server_title));
    const ServerOptionItem personal = ServerOptionItem::personal(TextString{"Personal Servers"});
    EXPECT_FALSE(personal.selected);
    EXPECT_EQ(personal.trailingIcon, common::images::ImageData(common::icons::imageData(AppVectorIcons::Right)));
}

TEST(ServerOptionItemTest, WritesOnlyWhatDiffersFromDefaultsAndDerivedValues)
{
    EXPECT_EQ(
        toJsonString(ServerOptionItem::optimal(true)),
        R"({"id":"optimal","title":{"type":"com.ondrava.common.multiplatform.core.utils.presentation.text.model.TextData.TextResource","resId":"optimal_server_title","resolverId":"common_xpl"},"selected":true,"trailingIcon":)" +
            toJsonString(check) + u'}');
    EXPECT_EQ(
        toJsonString(ServerOptionItem("DE", TextString{"G"}, std::nullopt, std::nullopt, false)),
        R"({"id":"DE","title":{"type":"com.ondrava.common.multiplatform.core.utils.presentation.text.model.TextData.TextString","text":"G"},"selected":false})");
}

constexpr const char* kTitle =
    R"({"type":"com.ondrava.common.multiplatform.core.utils.presentation.text.model.TextData.TextString","text":"G"})";

ServerOptionItem readRow(const QString& json)
{
    const auto r = fromJson<ServerOptionItem>(json.arg(QString::fromUtf8(kTitle)).toUtf8());
    if (!r) {
        ADD_FAILURE() << r.error().message.toStdString();
        return ServerOptionItem::optimal(false);
    }
    return *r;
}

TEST(ServerOptionItemTest, ReadsDerivedValuesAndKeepsAReadIcon)
{
    const ServerOptionItem de = readRow(R"({"id":"DE","title":%1,"selected":false})");
    EXPECT_EQ(de.countryCode, "DE");
    EXPECT_EQ(de.icon, CountryIcon(CountryIcon::RegionalFlag{"DE"}));
    EXPECT_EQ(de.description, std::nullopt);
    EXPECT_EQ(de.trailingIcon, std::nullopt);
    EXPECT_EQ(readRow(R"({"id":"s1","title":%1,"selected":false,"countryCode":"FR"})").icon,
              CountryIcon(CountryIcon::RegionalFlag{"FR"}));

    const ServerOptionItem odd = readRow(
        R"({"id":"DE","title":%1,"selected":false,"icon":{"type":"com.tanvex.xpl.ui.servers.model.CountryIcon.Personal"}})");
    EXPECT_EQ(odd.icon, CountryIcon(CountryIcon::Personal{}));
    EXPECT_EQ(odd, de);
    EXPECT_EQ(odd.hashCode(), de.hashCode());
    EXPECT_EQ(odd.toString(), de.toString());
    EXPECT_TRUE(
        toJsonString(odd).contains(R"("icon":{"type":"com.tanvex.xpl.ui.servers.model.CountryIcon.Personal"})"));

    const auto missing = fromJson<ServerOptionItem>(R"({"id":"DE"})");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "Fields [title, selected] are required for type "
                                       "'com.tanvex.xpl.ui.servers.model.ServerOptionItem', but they were missing at "
                                       "path $");
    EXPECT_FALSE(fromJson<CountryIcon>(R"({"type":"com.tanvex.xpl.ui.servers.model.CountryIcon.RegionalFlag"})"));
}

TEST(CountriesTest, GroupsByTierThenCountryInTheOrderOfFirstAppearance)
{
    navigation::testing::FakeAppUtils names;
    names.names = {{"en:DE", "Germany"}, {"en:FR", "France"}, {"zh:DE", "德国"}};
    const QList<common::servers::ServerModel> models = {makeServer("1", "FR", AccessTier::Vip), makeServer("2", "DE"),
                                                        makeServer("3", "FR", AccessTier::Vip, true),
                                                        makeServer("4", "XX"),
                                                        makeServer("5", "DE", AccessTier::General, true)};
    const TierRows rows = countryRows(models, names, "en");
    ASSERT_EQ(rows.tiers.size(), 2u);
    EXPECT_EQ(rows.tiers[0].first, AccessTier::Vip);
    EXPECT_EQ(rows.tiers[1].first, AccessTier::General);
    const auto chevron = common::images::ImageData(common::icons::imageData(AppVectorIcons::Right));
    EXPECT_EQ(rows.rows(AccessTier::Vip),
              QList<ServerOptionItem>(
                  {ServerOptionItem("FR", TextString{"France"}, std::nullopt, "FR", true, chevron)}));
    EXPECT_EQ(rows.rows(AccessTier::General),
              QList<ServerOptionItem>({ServerOptionItem("DE", TextString{"Germany"}, std::nullopt, "DE", true, chevron),
                                       ServerOptionItem("XX", TextString{""}, std::nullopt, "XX", false, chevron)}));
    EXPECT_TRUE(rows.rows(AccessTier::None).isEmpty());
    EXPECT_EQ(countryRows(models, names, "zh").rows(AccessTier::General)[0].title, TextString{"德国"});
    EXPECT_TRUE(countryRows({}, names, "en").empty());

    common::coroutines::ScopedVirtualClock clock;
    const TierRows background =
        common::coroutines::runTest(*clock,
                                    countries(models, std::make_shared<navigation::testing::FakeAppUtils>(names),
                                              "en"));
    EXPECT_EQ(background, rows);
}

TEST(PersonalServerItemTest, DescribesTheEndOfThePurchase)
{
    common::servers::PersonalServerBundleModel bundle;
    bundle.model = makeServer("p1", "NL", AccessTier::Vip, true);
    bundle.purchase.endAtUtc = "2031-02-03 04:05:06";
    bundle.purchase.endAt = common::utils::getUnixTimeMillis(bundle.purchase.endAtUtc).value();
    const ServerOptionItem row = toPersonalServerItem(bundle, TextString{"Amsterdam"});
    EXPECT_EQ(row.id, "p1");
    EXPECT_EQ(row.countryCode, "NL");
    EXPECT_TRUE(row.selected);
    EXPECT_EQ(row.trailingIcon, check);
    EXPECT_EQ(row.title, TextString{"Amsterdam"});
    const QString expected = common::utils::toDateString(*bundle.purchase.endAt, "yyyy-MM-dd");
    EXPECT_EQ(row.description, textDataWithArgs(AppString::personal_server_expire_date, {expected}));

    bundle.purchase.endAt.reset(); // an end the service wrote in a form that does not read
    bundle.purchase.endAtUtc = "soon";
    EXPECT_EQ(toPersonalServerItem(bundle, TextString{"A"}).description,
              textDataWithArgs(AppString::personal_server_expire_date, {"soon"}));
}

} // namespace
} // namespace tanvex::app::ui::servers
