/*
 * Checks how banner contents travel through JSON and how remote banner data becomes an image
 * address. Both kinds of BannerInfo go through toJsonString and fromJson, then the decoder gets
 * JSON with a key left out or added and its error text is compared. The ImageBanner cases run
 * toImageBanner over pairs of data and language, and the last test pins the names PromoteConfig is
 * written with. The tests share no state, so they can run in any order.
 */
#include "app/ui/vpn/model/BannerState.h"
#include "app/ui/vpn/model/VPNUIState.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

// Sits in the global namespace beside QString, where GoogleTest finds it by argument-dependent
// lookup. The quotes make empty text and outer blanks visible in a failure.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tanvex::app::ui::vpn {
namespace {

using common::json::fromJson;
using common::json::toJsonString;
using common::text::TextString;
using Info = BannerState::BannerInfo::Info;
using Image = BannerState::BannerInfo::Image;

TEST(BannerInfoTest, RoundTripsBothKindsAndComparesEveryField)
{
    const BannerState::BannerInfo info = Info{TextString{"Hi"}, TextString{"Go"}, "#FFFA3B1E", true};
    const BannerState::BannerInfo image = Image{common::images::ImageFromWeb{"https://i"}};
    for (const auto& banner : {info, image}) {
        // The ASSERT below must come before *back is read, as a failed decode holds an error and
        // no value.
        const auto back = fromJson<BannerState::BannerInfo>(toJsonString(banner).toUtf8());
        ASSERT_TRUE(back) << back.error().message.toStdString();
        EXPECT_EQ(*back, banner);
    }
    EXPECT_NE(info, BannerState::BannerInfo(Info{TextString{"Hi"}, TextString{"Go"}, "#FFFA3B1E", false}));
    EXPECT_EQ(info.toString(), "Info(text=Hi, button=Go, color=#FFFA3B1E, useBorders=true)");
    EXPECT_EQ(image.toString(), "Image(image=ImageFromWeb(url=https://i))");
}

TEST(BannerInfoTest, EveryElementIsRequiredAndNoOtherIsAccepted)
{
    // An unexpected success becomes the text "<decoded>", so it fails the comparison with a
    // readable message.
    const auto error = [](QByteArrayView json) {
        const auto r = fromJson<BannerState::BannerInfo>(json);
        return r ? QStringLiteral("<decoded>") : r.error().message;
    };
    EXPECT_EQ(error(R"({"type":"com.tanvex.xpl.ui.vpn.model.BannerState.BannerInfo.Image"})"),
              "Field 'image' is required for type 'com.tanvex.xpl.ui.vpn.model.BannerState.BannerInfo.Image', but it "
              "was missing at path $");
    const QString text = toJsonString(BannerState::BannerInfo(Info{TextString{"Hi"}, TextString{"Go"}, "c", true}));
    // The comma goes with the key, so what remains is valid JSON and the error is about the field,
    // not the syntax.
    EXPECT_EQ(error(QString(text).replace(R"(,"useBorders":true)", "").toUtf8()),
              "Field 'useBorders' is required for type 'com.tanvex.xpl.ui.vpn.model.BannerState.BannerInfo.Info', "
              "but it was missing at path $");
    // Every closing brace gets the extra key, nested ones too. Only the first 12 characters are
    // compared, so the path reported after them does not matter.
    EXPECT_EQ(error(QString(text).replace("}", R"(,"extra":1})").toUtf8()).left(12), "Key 'extra' ");
}

struct ImageCase {
    const char* name;
    std::optional<QString> data;
    const char* locale;
    const char* url;
};

void PrintTo(const ImageCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.name, os);
}

class ImageBanner : public ::testing::TestWithParam<ImageCase> {};

TEST_P(ImageBanner, FindsTheAddressForTheLanguage)
{
    common::remote_config::BannerModel banner;
    banner.data = GetParam().data;
    EXPECT_EQ(toImageBanner(banner, GetParam().locale).image,
              common::images::ImageData(common::images::ImageFromWeb{GetParam().url}));
}

INSTANTIATE_TEST_SUITE_P(
    Vpn, ImageBanner,
    ::testing::Values(ImageCase{"Language", R"({"en":"https://e","zh":"https://z"})", "zh", "https://z"},
                      ImageCase{"EnglishFallback", R"({"en":"https://e"})", "zh", "https://e"},
                      ImageCase{"NeitherIsTheTextTrimmed", R"({"de":"https://d"})", "zh", R"({"de":"https://d"})"},
                      ImageCase{"QuotedAddress", R"("https://q")", "en", "https://q"},
                      ImageCase{"ManyQuotes", R"(""https://q"")", "en", "https://q"},
                      ImageCase{"BareAddress", "https://b/i.png", "en", "https://b/i.png"},
                      ImageCase{"NoData", std::nullopt, "en", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PromoteConfigTest, IsWrittenByName)
{
    EXPECT_EQ(common::json::toId(VPNUIState::PromoteConfig::Affiliate), "Affiliate");
    EXPECT_EQ(common::json::fromId<VPNUIState::PromoteConfig>(u"Share"), VPNUIState::PromoteConfig::Share);
    EXPECT_EQ(common::json::serialName<VPNUIState::PromoteConfig>(),
              "com.tanvex.xpl.ui.vpn.model.VPNUIState.PromoteConfig");
}

} // namespace
} // namespace tanvex::app::ui::vpn
