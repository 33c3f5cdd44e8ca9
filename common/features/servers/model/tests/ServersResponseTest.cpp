#include "common/features/servers/model/ServersResponse.h"
#include "common/features/servers/model/ServerTier.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

namespace tanvex::common::servers {
namespace {

Result<ServersResponse> read(const char* text)
{
    return json::fromJson<ServersResponse>(QByteArrayView(text));
}

TEST(ServersResponseReading, EmptyDocumentAndEmptyServer)
{
    const Result<ServersResponse> doc = read("{}");
    ASSERT_TRUE(doc.has_value());
    EXPECT_FALSE(doc->isOk);
    EXPECT_FALSE(doc->servers.has_value());
    EXPECT_FALSE(doc->openVpnConfig.has_value());

    const Result<ServersResponse> one = read(R"({"list":[{}]})");
    ASSERT_TRUE(one.has_value());
    const ServerEntity row = asEntity(one->servers->at(0));
    EXPECT_EQ(row.id, QString());
    EXPECT_EQ(row.type, QString());
    EXPECT_EQ(row.accessTier, 1);
    EXPECT_EQ(row.subtype, QString());
    EXPECT_TRUE(row.isRunning);
    EXPECT_FALSE(asModel(row, false).has_value());
}

struct LenientCase {
    const char* name;
    const char* server;
    bool ok;
};

void PrintTo(const LenientCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.server, os);
}

class ServerResponseLenience : public ::testing::TestWithParam<LenientCase> {};

TEST_P(ServerResponseLenience, AcceptsOnlyWhatTheFormatAllows)
{
    const QByteArray doc = QByteArray(R"({"list":[)") + GetParam().server + "]}";
    EXPECT_EQ(json::fromJson<ServersResponse>(QByteArrayView(doc)).has_value(), GetParam().ok);
}

INSTANTIATE_TEST_SUITE_P(Cases, ServerResponseLenience,
                         ::testing::Values(LenientCase{"null_city", R"({"city":null})", false},
                                           LenientCase{"null_subtype", R"({"server_sub_type":null})", true},
                                           LenientCase{"quoted_bool", R"({"is_vip":"true"})", true},
                                           LenientCase{"word_for_bool", R"({"is_vip":"yes"})", false},
                                           LenientCase{"number_for_bool", R"({"personal":1})", false},
                                           LenientCase{"object_for_text", R"({"city":{"a":1}})", false},
                                           LenientCase{"unknown_keys", R"({"extra":{"a":[1,2]},"more":[null]})", true},
                                           LenientCase{"bare_number_guid", R"({"guid":123})", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ServerMapping, EntityAndModelCarryTheFields)
{
    const Result<ServersResponse> doc = read(R"({"list":[{"guid":123,"city":"Berlin","country":"DE",
        "country_name":"Germany","domain_name":"de.example","hoster":"H","config":"cfg","is_vip":"true",
        "server_type":"ovpnxortcp","personal":true,"server_sub_type":"s","is_optimal":true,"is_test":true,
        "radius_new":true}]})");
    ASSERT_TRUE(doc.has_value());
    const ServerEntity row = asEntity(doc->servers->at(0));
    EXPECT_EQ(row, (ServerEntity{"123", "de.example", "Berlin", "DE", "Germany", "H", "", "cfg", "ovpnxortcp", 2, "s",
                                 true, true, true, true}));
    const std::optional<ServerModel> model = asModel(row, true);
    ASSERT_TRUE(model.has_value());
    EXPECT_EQ(model->type, ServerType::OpenVPNXorTcp);
    EXPECT_EQ(groupOf(model->type), ServerTypeGroup::OpenVpn);
    EXPECT_EQ(model->accessTier, AccessTier::Vip);
    EXPECT_EQ(model->hoster, QStringLiteral("H"));
    ServerModel unselected = *asModel(row, false);
    EXPECT_NE(unselected, *model);
    unselected.selected = true;
    EXPECT_EQ(unselected, *model);
}

TEST(ServerTypes, KeysAreExact)
{
    EXPECT_EQ(parseType(u"ikev2"), ServerType::IKEV2);
    EXPECT_EQ(parseType(u"openvpn_xor"), ServerType::OpenVPNXor);
    EXPECT_FALSE(parseType(u"IKEV2").has_value());
    EXPECT_FALSE(parseType(u" ikev2").has_value());
    EXPECT_TRUE(isDefaultType(ServerType::IKEV2));
    EXPECT_TRUE(isOpenVPNType(ServerType::OpenVPNXor));
}

TEST(ServerTiers, KeysScoresAndLowerTier)
{
    EXPECT_EQ(parseKey(QStringLiteral("Vip")), ServerTier::Vip);
    EXPECT_EQ(parseKey(QStringLiteral("vip")), ServerTier::General);
    EXPECT_EQ(parseKey(std::nullopt), ServerTier::General);
    EXPECT_EQ(lowerTier(ServerTier::Vip), ServerTier::General);
    EXPECT_FALSE(lowerTier(ServerTier::General).has_value());
    EXPECT_EQ(asAccessTier(ServerTier::Vip), AccessTier::Vip);
    EXPECT_EQ(asAccessTier(ServerTier::General), AccessTier::General);
}

TEST(OpenVpnProfile, ServerConfigEndsWithALineBreakBeforeTheSharedMaterial)
{
    EXPECT_EQ(openVpnProfileText(QStringLiteral("remote a"), QStringLiteral("<ca>")), QStringLiteral("remote a\n<ca>"));
    EXPECT_EQ(openVpnProfileText(QStringLiteral("remote a\n"), QStringLiteral("<ca>")),
              QStringLiteral("remote a\n<ca>"));
    EXPECT_EQ(openVpnProfileText(QString(), QStringLiteral("<ca>")), QStringLiteral("<ca>"));
}

} // namespace
} // namespace tanvex::common::servers
