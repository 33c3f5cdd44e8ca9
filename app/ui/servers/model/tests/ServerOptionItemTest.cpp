/*
 * Checks how server rows are built, compared, printed and turned into JSON, how servers are
 * grouped into country rows, and how a personal server's end date is described. Comparing two rows
 * leaves the icon out, so icons are checked on their own. Country names come from a fake table and
 * servers from makeServer. The date tests change ICU's default time zone for the whole process,
 * which is why DeviceTimeZone puts the old one back when it goes out of scope.
 */
#include "app/navigation/testing/NavigationFakes.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "app/ui/servers/model/Countries.h"
#include "app/ui/servers/model/PersonalServerItem.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/TimeUtils.h"
#include "common/presentation/icons/AppVectorIcons.h"
#include "app/resources/TestStrings.h"

#include <unicode/ucal.h>

#include <gtest/gtest.h>

// Lets GoogleTest print a QString as quoted text in failures. It is found by argument-dependent
// lookup, so it has to stand in QString's own namespace, the global one, and not in the namespace
// of the tests.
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
    // A capital O is enough to miss the reserved id, and the row falls back to the flag of its
    // country.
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

TEST(ServerOptionItemTest, TextFormShowsTheSixFieldsWithNullForAbsentOnes)
{
    // The country code was not given, yet prints as DE, since the constructor has already filled
    // it in.
    EXPECT_EQ(ServerOptionItem("DE", TextString{"Germany"}, std::nullopt, std::nullopt, true).toString(),
              "ServerOptionItem(id=DE, title=Germany, description=null, countryCode=DE, "
              "selected=true, trailingIcon=null)");
    EXPECT_EQ(CountryIcon(CountryIcon::RegionalFlag{"DE"}).toString(), "RegionalFlag(code=DE)");
    EXPECT_EQ(CountryIcon(CountryIcon::Personal{}).toString(), "Personal");
    EXPECT_NE(CountryIcon(CountryIcon::Personal{}), CountryIcon(CountryIcon::BestAvailable{}));
}

TEST(ServerOptionItemTest, WritesOnlyWhatDiffersFromDefaultsAndDerivedValues)
{
    // Absent here are description, null by default, and countryCode and icon, which match what
    // derivedCountryCode and derivedIcon work out from the id "optimal". `selected` is required
    // and so is written even when false, as the next case shows.
    EXPECT_EQ(
        toJsonString(ServerOptionItem::optimal(true)),
        R"({"id":"optimal","title":{"type":"com.ondrava.common.multiplatform.core.utils.presentation.text.model.TextData.TextResource","resId":"optimal_server_title","resolverId":"common_xpl"},"selected":true,"trailingIcon":)" +
            toJsonString(check) + u'}');
    EXPECT_EQ(
        toJsonString(ServerOptionItem("DE", TextString{"G"}, std::nullopt, std::nullopt, false)),
        R"({"id":"DE","title":{"type":"com.ondrava.common.multiplatform.core.utils.presentation.text.model.TextData.TextString","text":"G"},"selected":false})");
    // Told to write defaults, every element is there, in the declared order.
    EXPECT_EQ(
        toJsonString(ServerOptionItem("DE", TextString{"G"}, std::nullopt, std::nullopt, false),
                     common::json::JsonEncodeOptions{.encodeDefaults = true}),
        R"({"id":"DE","title":{"type":"com.ondrava.common.multiplatform.core.utils.presentation.text.model.TextData.TextString","text":"G"},"description":null,"countryCode":"DE","selected":false,"trailingIcon":null,"icon":{"type":"com.tanvex.xpl.ui.servers.model.CountryIcon.RegionalFlag","code":"DE"}})");
}

constexpr const char* kTitle =
    R"({"type":"com.ondrava.common.multiplatform.core.utils.presentation.text.model.TextData.TextString","text":"G"})";

// Puts kTitle in place of %1 in the given JSON and reads the result as a row. JSON that cannot be
// read fails the test but does not end it: the caller gets an unselected optimal row and goes on,
// so later expectations may fail as a consequence.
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

    // An icon written in the JSON is kept, although iconFor would give the flag of DE. The row
    // still matches `de` in equality, hash and text, and writing it again keeps the icon because
    // it differs from the derived one.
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
    // A flag without its code is refused instead of being read as a flag with an empty one.
    EXPECT_FALSE(fromJson<CountryIcon>(R"({"type":"com.tanvex.xpl.ui.servers.model.CountryIcon.RegionalFlag"})"));
}

TEST(CountriesTest, GroupsByTierThenCountryInTheOrderOfFirstAppearance)
{
    navigation::testing::FakeAppUtils names;
    names.names = {{"en:DE", "Germany"}, {"en:FR", "France"}, {"zh:DE", "德国"}};
    // Server 1 puts Vip before General, and server 2 puts DE before XX. Servers 1 and 3 merge into
    // one FR row, selected because 3 is; servers 2 and 5 merge into one DE row, selected because 5
    // is.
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
    // The fake has no name for en:XX, and the row is kept with an empty title.
    EXPECT_EQ(rows.rows(AccessTier::General),
              QList<ServerOptionItem>({ServerOptionItem("DE", TextString{"Germany"}, std::nullopt, "DE", true, chevron),
                                       ServerOptionItem("XX", TextString{""}, std::nullopt, "XX", false, chevron)}));
    EXPECT_TRUE(rows.rows(AccessTier::None).isEmpty());
    EXPECT_EQ(countryRows(models, names, "zh").rows(AccessTier::General)[0].title, TextString{"德国"});
    EXPECT_TRUE(countryRows({}, names, "en").empty());

    common::coroutines::ScopedVirtualClock clock;
    // The coroutine form, run on the virtual clock, has to give the same rows as the direct call
    // above.
    const TierRows background =
        common::coroutines::runTest(*clock,
                                    countries(models, std::make_shared<navigation::testing::FakeAppUtils>(names),
                                              "en"));
    EXPECT_EQ(background, rows);
}

// Sets the default time zone of the date formatter for the life of the object.
class DeviceTimeZone {
public:
    explicit DeviceTimeZone(const char* id)
    {
        UErrorCode status = U_ZERO_ERROR;
        UChar saved[128];
        const int32_t n = ucal_getDefaultTimeZone(saved, 128, &status);
        // The length counts only if ICU reports success; otherwise the stored id is empty. The id
        // is kept without a closing zero, which the destructor adds before handing it back to ICU.
        m_saved.assign(saved, saved + (U_SUCCESS(status) ? n : 0));
        const QString zone = QString::fromLatin1(id);
        // ICU functions do nothing when handed a status that already holds an error, so it is
        // reset before the second call.
        status = U_ZERO_ERROR;
        ucal_setDefaultTimeZone(reinterpret_cast<const UChar*>(zone.utf16()), &status);
    }
    ~DeviceTimeZone()
    {
        m_saved.push_back(0);
        UErrorCode status = U_ZERO_ERROR;
        ucal_setDefaultTimeZone(m_saved.data(), &status);
    }
    // A copy would put the old zone back a second time, perhaps while another object's zone is in
    // force.
    DeviceTimeZone(const DeviceTimeZone&) = delete;
    DeviceTimeZone& operator=(const DeviceTimeZone&) = delete;

private:
    std::vector<UChar> m_saved;
};

common::servers::PersonalServerBundleModel personalServer(const QString& endAtUtc)
{
    common::servers::PersonalServerBundleModel bundle;
    bundle.model = makeServer("p1", "NL", AccessTier::Vip, true);
    bundle.purchase.endAtUtc = endAtUtc;
    // endAt is set only when the text reads as a time, so "soon" leaves it empty while endAtUtc
    // keeps the raw text.
    if (const auto endAt = common::utils::getUnixTimeMillis(endAtUtc)) {
        bundle.purchase.endAt = *endAt;
    }
    return bundle;
}

// A country's row is selected only by servers of its own tier.
TEST(CountriesTest, SelectionCountsWithinItsTierOnly)
{
    navigation::testing::FakeAppUtils names;
    names.names = {{"en:DE", "Germany"}, {"en:US", "United States"}};
    // Server 2 selects the General row of DE; server 3 shares its country but is Vip, so the Vip
    // row of DE must stay unselected.
    const QList<common::servers::ServerModel> models = {makeServer("1", "DE"),
                                                        makeServer("2", "DE", AccessTier::General, true),
                                                        makeServer("3", "DE", AccessTier::Vip), makeServer("4", "US")};
    const TierRows rows = countryRows(models, names, "en");
    // Gives ids, not titles, with a star for a selected row: "DE*" is a selected DE.
    const auto titlesAndSelection = [&](AccessTier tier) {
        QStringList out;
        for (const auto& row : rows.rows(tier)) {
            out.append(row.id + (row.selected ? "*" : ""));
        }
        return out;
    };
    EXPECT_EQ(titlesAndSelection(AccessTier::General), QStringList({"DE*", "US"}));
    EXPECT_EQ(titlesAndSelection(AccessTier::Vip), QStringList({"DE"}));
    EXPECT_EQ(rows.rows(AccessTier::General)[1].title, TextString{"United States"});
}

TEST(PersonalServerItemTest, DescribesTheEndOfThePurchaseInTheDevicesTimeZone)
{
    const auto bundle = personalServer("2031-02-03 23:30:00");
    ASSERT_TRUE(bundle.purchase.endAt);
    // The description is not checked on this row, since it depends on the time zone of the
    // machine; the loop below sets the zone first.
    const ServerOptionItem row = toPersonalServerItem(bundle, TextString{"Amsterdam"});
    EXPECT_EQ(row.id, "p1");
    EXPECT_EQ(row.countryCode, "NL");
    EXPECT_EQ(row.icon, CountryIcon(CountryIcon::RegionalFlag{"NL"}));
    EXPECT_TRUE(row.selected);
    EXPECT_EQ(row.trailingIcon, check);
    EXPECT_EQ(row.title, TextString{"Amsterdam"});

    // The same instant is a different day east and west of Greenwich.
    const struct {
        const char* zone;
        const char* day;
    } zones[] = {{"Asia/Shanghai", "2031-02-04"}, {"America/New_York", "2031-02-03"}, {"Etc/UTC", "2031-02-03"}};
    for (const auto& z : zones) {
        // 23:30 UTC on 3 February is 07:30 on the 4th in Shanghai (UTC+8) and 18:30 on the 3rd in
        // New York (UTC-5 in winter). The object is destroyed at the end of each pass, so the old
        // zone is back before the next one is set.
        const DeviceTimeZone device(z.zone);
        EXPECT_EQ(toPersonalServerItem(bundle, TextString{"Amsterdam"}).description,
                  textDataWithArgs(AppString::personal_server_expire_date, {QString::fromLatin1(z.day)}))
            << z.zone;
    }
    // Both sides above name the text by its AppString, so a change of wording would go unseen
    // there; it is checked here.
    EXPECT_EQ(testStrings().at(AppString::personal_server_expire_date), "Expire date: %s");
}

TEST(PersonalServerItemTest, AnEndThatDoesNotReadGivesNoDescription)
{
    const auto bundle = personalServer("soon");
    ASSERT_FALSE(bundle.purchase.endAt);
    const ServerOptionItem row = toPersonalServerItem(bundle, TextString{"Amsterdam"});
    EXPECT_EQ(row.description, std::nullopt);
    EXPECT_EQ(row.countryCode, "NL");
    EXPECT_TRUE(row.selected);
}

} // namespace
} // namespace tanvex::app::ui::servers
