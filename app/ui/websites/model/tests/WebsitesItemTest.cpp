#include "app/images/AppImageData.h"
#include "app/ui/websites/model/WebsitesItem.h"
#include "common/presentation/theme/AppColors.h"

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tanvex::app::ui::websites {

void PrintTo(const WebsitesItem& item, std::ostream* os)
{
    *os << item.toString().toStdString();
}

namespace {

using common::text::TextString;
using common::websites::WebsiteModel;

WebsiteModel site(const char* id, const char* title, const char* iconUrl)
{
    return WebsiteModel{QString::fromLatin1(id), QStringLiteral("https://site.test/"), QString::fromLatin1(iconUrl),
                        QString::fromLatin1(title)};
}

TEST(ToWebsitesItemTest, ADefaultSiteTakesItsPresetsTitleAndIconWhereItsOwnAreBlank)
{
    const WebsitesItem item = toWebsitesItem(site("youtube", " ", ""));
    EXPECT_EQ(item,
              (WebsitesItem{QStringLiteral("https://site.test/"), WebsitesItem::youtube().title,
                            WebsitesItem::youtube().icon, std::nullopt, std::nullopt, QStringLiteral("youtube")}));
    EXPECT_EQ(item.title, common::text::TextData(TextString{QStringLiteral("YouTube")}));

    // An edited title, and an icon address, win over the preset's.
    const WebsitesItem google = toWebsitesItem(site("google", "Search", "https://icons.test/g.png"));
    EXPECT_EQ(google.title, common::text::TextData(TextString{QStringLiteral("Search")}));
    EXPECT_EQ(google.icon, common::images::ImageData(webImageData(QStringLiteral("https://icons.test/g.png"))));
    EXPECT_FALSE(google.iconTintHex.has_value());
}

TEST(ToWebsitesItemTest, AnyOtherSiteShowsItsOwnTitleWithItsWebIconOrTheTintedFallback)
{
    const WebsitesItem added = toWebsitesItem(site("0123abcd", "site.test", "https://icons.test/s.png"));
    EXPECT_EQ(added, (WebsitesItem{QStringLiteral("https://site.test/"), TextString{QStringLiteral("site.test")},
                                   webImageData(QStringLiteral("https://icons.test/s.png")), std::nullopt, std::nullopt,
                                   QStringLiteral("0123abcd")}));

    const WebsitesItem bare = toWebsitesItem(site("0123abcd", "", ""));
    EXPECT_EQ(bare.title, common::text::TextData(TextString{}));
    EXPECT_EQ(bare.icon, common::images::ImageData(imageData(AppFiles::ic_optimal)));
    EXPECT_EQ(bare.iconTintHex, common::presentation::hex(common::presentation::AppColors::Default.black));

    // Ids compare exactly, and Swag is not a stored default site.
    EXPECT_EQ(toWebsitesItem(site("Facebook", "", "")).icon,
              common::images::ImageData(imageData(AppFiles::ic_optimal)));
    EXPECT_EQ(toWebsitesItem(site("swag", "", "")).icon, common::images::ImageData(imageData(AppFiles::ic_optimal)));
}

} // namespace
} // namespace tanvex::app::ui::websites
