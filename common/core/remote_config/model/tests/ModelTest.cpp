#include "common/core/remote_config/model/DomainModels.h"
#include "common/core/remote_config/model/MainConfigResponse.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

namespace tanvex::common::remote_config {
namespace {

using Style = MainConfigResponse::OptionStyleResponse;

template <class T>
T read(const char* text)
{
    Result<T> r = json::fromJson<T>(QByteArrayView(text));
    EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().message.toStdString());
    return r ? *r : T{};
}

TEST(MainConfigResponseTest, EmptyObjectReadsAllAbsent)
{
    const auto config = read<MainConfigResponse>("{}");
    EXPECT_EQ(config, MainConfigResponse{});
    EXPECT_FALSE(config.isAutoRegLogic);
    EXPECT_FALSE(config.links.has_value());
}

TEST(MainConfigResponseTest, OnlyLinksWritesSwitchesAndLinks)
{
    MainConfigResponse config;
    config.links = StringMap();
    config.links->insert(QStringLiteral("web_login"), QStringLiteral("https://a"));
    EXPECT_EQ(json::toJson(config),
              QByteArray(
                  R"({"is_auto_registration":false,"is_promo_code_enabled":false,"links":{"web_login":"https://a"}})"));
}

TEST(MainConfigResponseTest, CohortWritesIdWeightItemInOrderAndReadsBack)
{
    MainCohort cohort{QStringLiteral("a"), 33.3f, MainConfigResponse{}};
    cohort.item.isPromoCodeEnabled = true;
    const QByteArray text = json::toJson(cohort);
    EXPECT_TRUE(text.startsWith(R"({"id":"a","weight":33.3,"item":{)")) << text.toStdString();
    EXPECT_EQ(read<MainCohort>(text.constData()), cohort);
}

TEST(MainConfigResponseTest, CohortWithoutIdCannotBeRead)
{
    EXPECT_FALSE(json::fromJson<MainCohort>(QByteArrayView(R"({"weight":1,"item":{}})")).has_value());
}

TEST(MainConfigResponseTest, UpdateOfferFields)
{
    const auto offer =
        read<MainConfigResponse::InAppUpdateResponse>(R"({"type":"force","link":"L","app_version":"2.0","x":1})");
    EXPECT_FALSE(offer.appCastLink.has_value());
    EXPECT_EQ(offer.version, QStringLiteral("2.0"));
    EXPECT_FALSE(json::fromJson<MainConfigResponse::InAppUpdateResponse>(QByteArrayView(R"({"type":"a","link":"L"})"))
                     .has_value());
}

TEST(MainConfigResponseTest, NullSwitchMakesConfigurationUnreadable)
{
    EXPECT_FALSE(json::fromJson<MainConfigResponse>(QByteArrayView(R"({"is_auto_registration":null})")).has_value());
}

struct ImagesCase {
    const char* name;
    const char* banners;
    QStringList expected;
};

void PrintTo(const ImagesCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.banners, os);
}

class RemoteImagesTest : public ::testing::TestWithParam<ImagesCase> {};

TEST_P(RemoteImagesTest, ListsOverridesThenImageBanners)
{
    const QByteArray doc =
        QByteArray(R"({"override_images":{"logo":{"en":"A","de":"B"}},"banners":)") + GetParam().banners + "}";
    EXPECT_EQ(read<MainConfigResponse>(doc.constData()).remoteImages(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RemoteImagesTest,
    ::testing::Values(ImagesCase{"ObjectData", R"([{"type":"image","data":{"en":"C","de":{"x":1}}}])", {"A", "B", "C"}},
                      ImagesCase{"StringData", R"([{"data":"D"}])", {"A", "B", "D"}},
                      ImagesCase{"ArrayData", R"([{"data":["E"]}])", {"A", "B"}},
                      ImagesCase{"InfoBanner", R"([{"type":"info","data":{"en":"C"}}])", {"A", "B"}},
                      ImagesCase{"NullValue", R"([{"type":"image","data":{"en":null}}])", {"A", "B", "null"}},
                      ImagesCase{"NoData", R"([{"type":"image"}])", {"A", "B"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct StyleCase {
    const char* name;
    const char* json;
    std::optional<Style> expected;
};

void PrintTo(const StyleCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.json, os);
}

class OptionStyleTest : public ::testing::TestWithParam<StyleCase> {};

TEST_P(OptionStyleTest, Reads)
{
    const QByteArray doc = QByteArray(R"({"style":)") + GetParam().json + "}";
    EXPECT_EQ(read<MainConfigResponse::MenuExtraOptionResponse>(doc.constData()).style, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OptionStyleTest,
    ::testing::Values(StyleCase{"Primary2", R"("primary_2")", Style{Style::Primary2{}}},
                      StyleCase{"Black", R"("black")", Style{Style::Black{}}},
                      StyleCase{"CapitalisedIsManual", R"("Primary")", Style{}},
                      StyleCase{"UpperCaseIsManual", R"("PRIMARY")", Style{}},
                      StyleCase{"ObjectIsManual", R"({"bg":"#1","tint":"#2","x":3})",
                                Style{Style::Manual{std::nullopt, QStringLiteral("#1"), QStringLiteral("#2")}}},
                      StyleCase{"ArrayIsManual", "[]", Style{}}, StyleCase{"NumberIsManual", "7", Style{}},
                      StyleCase{"NullIsAbsent", "null", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OptionStyleWriteTest, WritesNamesAndManualObjects)
{
    EXPECT_EQ(json::toJson(Style{Style::Black{}}), QByteArray(R"("black")"));
    const Style manual{Style::Manual{std::nullopt, std::nullopt, QStringLiteral("#3")}};
    EXPECT_EQ(json::toJson(manual), QByteArray(R"({"tint":"#3"})"));
    EXPECT_EQ(read<Style>(R"({"tint":"#3"})"), manual);
}

TEST(InfoBannerTest, DefaultsAreWrittenAndAbsentTextsLeftOut)
{
    const auto info = read<MainConfigResponse::InfoBannerResponse>("{}");
    EXPECT_EQ(info.color, QStringLiteral("#FFFFDD00"));
    EXPECT_TRUE(info.useBorders);
    EXPECT_EQ(json::toJson(info), QByteArray(R"({"accent":"#FFFFDD00","user_borders":true})"));
    EXPECT_FALSE(json::fromJson<MainConfigResponse::InfoBannerResponse>(QByteArrayView(R"({"accent":null})")));
}

TEST(DomainModelsTest, BannerMapping)
{
    const ConditionParser parser;
    const auto bare = asModel(read<MainConfigResponse::BannerResponse>(R"({"priority":3})"), parser);
    EXPECT_EQ(bare.type, BannerType::Image);
    EXPECT_EQ(bare.priority, 3);
    EXPECT_TRUE(bare.action.isEmpty());
    EXPECT_FALSE(bare.data.has_value());
    EXPECT_TRUE((*bare.condition)(BannerConditionInputs{}));

    const auto banner = read<MainConfigResponse::BannerResponse>(
        R"({"type":"info","data":{"text":{"en":"Hi"}},"metric":"m","action_group":"g","action_metric":"am"})");
    const auto model = asModel(banner, parser);
    EXPECT_EQ(model.type, BannerType::Info);
    EXPECT_EQ(model.data, QStringLiteral(R"({"text":{"en":"Hi"}})"));
    EXPECT_EQ(model.priority, 0);
    EXPECT_EQ(model.metricName, QStringLiteral("m"));
    EXPECT_EQ(model.metricActionGroup, QStringLiteral("g"));
    EXPECT_EQ(model.actionMetric, QStringLiteral("am"));
    EXPECT_NE(asModel(banner, parser), model); // conditions compare by identity
    EXPECT_EQ(parseBannerType(QStringLiteral("Info")), BannerType::Image);
}

TEST(DomainModelsTest, MenuOptionMapping)
{
    const auto option = asModel(read<MainConfigResponse::MenuExtraOptionResponse>("{}"), ConditionParser());
    EXPECT_TRUE(option.text.isEmpty());
    EXPECT_EQ(option.style, OptionStyleModel::Default());
    EXPECT_TRUE(option.action.isEmpty());
    EXPECT_TRUE((*option.condition)(BannerConditionInputs{}));
    const auto styled =
        asModel(read<MainConfigResponse::MenuExtraOptionResponse>(R"({"style":"outlined_accent"})"), ConditionParser());
    EXPECT_EQ(styled.style, OptionStyleModel{OptionStyleModel::OutlinedAccent{}});
}

TEST(DomainModelsTest, UpdateAndSupportMapping)
{
    using Method = InAppUpdateModel::InAppUpdateMethod;
    EXPECT_EQ(asModel(MainConfigResponse::InAppUpdateResponse{QStringLiteral("force"), {}, {}, {}}).type,
              Method::Force);
    EXPECT_EQ(asModel(MainConfigResponse::InAppUpdateResponse{QStringLiteral("Force"), {}, {}, {}}).type,
              Method::Regular);
    EXPECT_EQ(json::toJson(Method::Force), QByteArray(R"("Force")"));
    EXPECT_FALSE(asModel(std::optional<MainConfigResponse::ZendeskResponse>()).has_value());
    EXPECT_EQ(asModel(std::optional(MainConfigResponse::ZendeskResponse{})), SupportModel{});
}

TEST(DomainModelsTest, ConfigRequestNeedsEveryMember)
{
    const ConfigRequest request{QStringLiteral("b"), QStringLiteral("EN"), QStringLiteral("US"), {}};
    EXPECT_EQ(json::toJson(request),
              QByteArray(R"({"bundle_id":"b","device_locale":"EN","device_country":"US","ip_data":{}})"));
    EXPECT_FALSE(json::fromJson<ConfigRequest>(QByteArrayView(R"({"bundle_id":"b"})")).has_value());
}

} // namespace
} // namespace tanvex::common::remote_config
