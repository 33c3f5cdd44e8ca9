/*
 * Checks how a stored site becomes a list item, how the preset items agree with the stored default
 * sites, which tint texts give a colour, and how an item is written to and read from JSON. The
 * mapping cases build the stored model and the expected item with two small helpers and compare
 * whole items, so an unexpected tint or padding fails as surely as a wrong title. The preset tests
 * send the stored defaults through the same mapping and look for the result in the fixed sample
 * list.
 */
#include "app/images/AppImageData.h"
#include "app/ui/websites/model/WebsitesItem.h"
#include "app/ui/websites/model/WebsitesState.h"
#include "common/features/websites/repository/WebSitesRepositoryImpl.h"
#include "common/presentation/theme/AppColors.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

// Global because QString is: GoogleTest finds PrintTo by argument-dependent lookup. The quotes
// make an empty or blank text visible in a failure.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tanvex::app::ui::websites {

// Has to stand outside the unnamed namespace below, since the lookup searches the item's own
// namespace and ignores what is merely visible through it.
void PrintTo(const WebsitesItem& item, std::ostream* os)
{
    *os << item.toString().toStdString();
}

namespace {

using common::images::ImageData;
using common::json::fromJson;
using common::json::toJsonString;
using common::text::TextData;
using common::text::TextString;
using common::websites::WebsiteModel;

// Put in by both site() and row(), so the address of a case matches as long as the mapping passes
// it on unchanged.
const QString kUrl = QStringLiteral("https://site.test/");
const QString kIcon = QStringLiteral("https://icons.test/s.png");

// Taken from the palette, so the expected tint follows the theme. The tint test also needs this
// text to read back as opaque black.
QString blackHex()
{
    return common::presentation::hex(common::presentation::AppColors::Default.black);
}

struct MappingCase {
    const char* name;
    WebsiteModel model; // url is kUrl
    WebsitesItem expected;
};

void PrintTo(const MappingCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.name, os);
}

WebsiteModel site(const char* id, const char* title, const QString& iconUrl = {})
{
    // The model takes the icon address before the title, the reverse of this helper's parameters.
    // Both are strings, so swapping them would still compile.
    return WebsiteModel{QString::fromLatin1(id), kUrl, iconUrl, QString::fromLatin1(title)};
}

WebsitesItem row(const char* id, TextData title, ImageData icon, std::optional<QString> tint = std::nullopt)
{
    // The padding is fixed as absent, so each mapping case also states that the mapping sets none.
    return WebsitesItem{kUrl,         std::move(title),       std::move(icon), std::move(tint),
                        std::nullopt, QString::fromLatin1(id)};
}

class ToWebsitesItem : public ::testing::TestWithParam<MappingCase> {};

TEST_P(ToWebsitesItem, MapsTheStoredSite)
{
    EXPECT_EQ(toWebsitesItem(GetParam().model), GetParam().expected);
}

// The case name becomes the end of the test's name, so it must be unique and hold only letters,
// digits and underscores. In "added_bare" the id matches no preset, so the blank title stays an
// empty text and the icon falls back to the optimal one with a tint.
INSTANTIATE_TEST_SUITE_P(
    Sites, ToWebsitesItem,
    ::testing::Values(
        // A default site shows its preset's title and icon where its own are blank.
        MappingCase{"preset_blank", site("facebook", "", ""),
                    row("facebook", TextString{QStringLiteral("Facebook")}, imageData(AppFiles::ic_facebook))},
        MappingCase{"preset_whitespace_title", site("twitter", "  \t", ""),
                    row("twitter", TextString{QStringLiteral("Twitter")}, imageData(AppFiles::ic_twitter))},
        // An edited title wins and the preset icon stays.
        MappingCase{"preset_titled", site("youtube", "Videos", ""),
                    row("youtube", TextString{QStringLiteral("Videos")}, imageData(AppFiles::ic_youtube))},
        // An icon address wins over the preset icon; the blank title still takes the preset's.
        MappingCase{"preset_with_icon", site("google", "", kIcon),
                    row("google", TextString{QStringLiteral("Google")}, webImageData(kIcon))},
        // Any other site: its own title and web icon, or the optimal icon tinted black.
        MappingCase{"added_with_icon", site("0123abcd", "Site", kIcon),
                    row("0123abcd", TextString{QStringLiteral("Site")}, webImageData(kIcon))},
        MappingCase{"added_bare", site("0123abcd", "", ""),
                    row("0123abcd", TextString{}, imageData(AppFiles::ic_optimal), blackHex())},
        // Ids compare exactly.
        MappingCase{"capital_id", site("Facebook", "", ""),
                    row("Facebook", TextString{}, imageData(AppFiles::ic_optimal), blackHex())},
        // Swag is no stored default site.
        MappingCase{"swag", site("swag", "", ""),
                    row("swag", TextString{}, imageData(AppFiles::ic_optimal), blackHex())}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WebsitesItemTest, PresetsCarryTheDefaultSitesIdsAndLiteralTitles)
{
    const QList<WebsitesItem>& presets = WebsitesState::sampleList();
    // Stops the test before the loop, which uses the preset's position to index two lists of seven
    // entries.
    ASSERT_EQ(presets.size(), 7);
    const QStringList ids{"facebook", "twitter", "youtube", "google", "instagram", "pornhub", "swag"};
    const QStringList titles{"Facebook", "Twitter", "YouTube", "Google", "Instagram", "PornHub", "Swag"};
    for (qsizetype i = 0; i < presets.size(); ++i) {
        EXPECT_EQ(presets[i].id, ids[i]);
        EXPECT_EQ(presets[i].title, TextData(TextString{titles[i]}));
        EXPECT_TRUE(presets[i].url.startsWith(QStringLiteral("https://"))) << presets[i].url.toStdString();
        EXPECT_FALSE(presets[i].iconTintHex.has_value());
        EXPECT_FALSE(presets[i].iconPaddingDp.has_value());
    }
}

TEST(WebsitesItemTest, PresetsOpenTheAddressesTheDefaultSitesAreStoredWith)
{
    const QList<common::websites::WebsiteEntity>& defaults = common::websites::DefaultEntities();
    ASSERT_EQ(defaults.size(), 6);
    for (const auto& entity : defaults) {
        const WebsitesItem row = toWebsitesItem(common::websites::asModel(entity));
        // The list is asked for anew for the start, the end and the check below, so sampleList()
        // has to return the same list each time for these iterators to be comparable.
        const auto preset = std::find_if(WebsitesState::sampleList().begin(), WebsitesState::sampleList().end(),
                                         [&](const WebsitesItem& p) { return p.id == entity.id; });
        ASSERT_NE(preset, WebsitesState::sampleList().end()) << entity.id.toStdString();
        EXPECT_EQ(row, *preset);
    }
}

TEST(WebsitesItemTest, TintIsReadOnlyFromAFullColourText)
{
    WebsitesItem item = WebsitesItem::facebook();
    EXPECT_FALSE(item.tintColor().has_value());
    item.iconTintHex = blackHex();
    EXPECT_EQ(item.tintColor(), QColor(0, 0, 0, 255));
    // Alpha comes first: 80 is 128, FF is red 255, and green and blue are zero.
    item.iconTintHex = QStringLiteral("#80FF0000");
    EXPECT_EQ(item.tintColor(), QColor(255, 0, 0, 128));
    // QColor's own parser takes "#FF0000" and "red", so these cases keep tintColor() stricter than
    // Qt.
    for (const char* bad : {"", "#FF0000", "FF000000FF", "#GG000000", "red"}) {
        item.iconTintHex = QString::fromLatin1(bad);
        EXPECT_FALSE(item.tintColor().has_value()) << bad;
    }
}

class WebsitesItemJson : public ::testing::Test {
protected:
    // The JSON of an item with both optional fields present.
    [[nodiscard]] static QString full()
    {
        WebsitesItem item = WebsitesItem::google();
        item.iconTintHex = QStringLiteral("#ff000000");
        item.iconPaddingDp = 6.0F;
        return toJsonString(item);
    }
};

TEST_F(WebsitesItemJson, RoundTripsAndWritesOptionalsOnlyWhenPresent)
{
    WebsitesItem item = WebsitesItem::google();
    item.iconTintHex = QStringLiteral("#ff000000");
    // 6.5 has an exact binary form, so the equality below does not depend on rounding.
    item.iconPaddingDp = 6.5F;
    const auto back = fromJson<WebsitesItem>(toJsonString(item).toUtf8());
    ASSERT_TRUE(back) << back.error().message.toStdString();
    EXPECT_EQ(*back, item);

    // An absent optional leaves out its key instead of writing null. The last check also pins url
    // as the first key, with no blanks in the output.
    const QString plain = toJsonString(WebsitesItem::google());
    EXPECT_FALSE(plain.contains(QStringLiteral("iconTintHex"))) << plain.toStdString();
    EXPECT_FALSE(plain.contains(QStringLiteral("iconPaddingDp"))) << plain.toStdString();
    EXPECT_TRUE(plain.startsWith(QStringLiteral(R"({"url":"https://)"))) << plain.toStdString();
}

TEST_F(WebsitesItemJson, MissingOptionalsReadAsAbsent)
{
    const QString text = toJsonString(WebsitesItem::youtube());
    const auto back = fromJson<WebsitesItem>(text.toUtf8());
    ASSERT_TRUE(back) << back.error().message.toStdString();
    EXPECT_EQ(*back, WebsitesItem::youtube());
    EXPECT_FALSE(back->iconTintHex.has_value());
    EXPECT_FALSE(back->iconPaddingDp.has_value());
}

TEST_F(WebsitesItemJson, MissingRequiredKeysAreNamed)
{
    // The comma goes with the key, so what is left is still valid JSON and the reader gets as far
    // as noticing the missing field.
    QString noId = full();
    noId.replace(QStringLiteral(R"(,"id":"google")"), QString());
    // replace() changes nothing when its pattern is not found, for instance after a change of key
    // order; this check tells that apart from a reader that accepts a missing id.
    ASSERT_NE(noId, full());
    const auto r = fromJson<WebsitesItem>(noId.toUtf8());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "Field 'id' is required for type 'com.tanvex.xpl.ui.websites.model.WebsitesItem', "
                                 "but it was missing at path $");

    const auto none = fromJson<WebsitesItem>(QByteArrayView(R"({})"));
    // Several missing keys are reported together, in one plural message; the two optional ones are
    // not among them.
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message, "Fields [url, title, icon, id] are required for type "
                                    "'com.tanvex.xpl.ui.websites.model.WebsitesItem', but they were missing at path $");
}

} // namespace
} // namespace tanvex::app::ui::websites
