#include "platform/tunnel/TunnelMessageCodec.h"

#include <gtest/gtest.h>

namespace tanvex::platform::tunnel::ipc {
namespace {

TEST(TunnelMessageCodec, RequestsSurviveTheRoundTrip)
{
    ConfigureRequest configure{"client\nremote 10.0.0.1\n", "user\xc3\xa9", "p\"w\\d", "dev-1", ""};
    VpnProfileRecord profile{true, false, 1, "Tanvex", true,
                             Ikev2ProtocolRecord{"192.0.2.1", "vpn.example", "alice", QByteArray("\x00\x01ref", 5), 0,
                                                 false, true, false}};
    const std::vector<ClientMessage> messages{RegisterRequest{},        configure,
                                              ConnectRequest{},         DisconnectRequest{},
                                              LastDisconnectErrorRequest{}, ProfileLoadRequest{},
                                              ProfileSaveRequest{profile}, ProfileRemoveRequest{},
                                              ProfileStartRequest{"s3cret"}, ProfileStopRequest{}};
    std::int64_t id = 1;
    for (const auto& m : messages) {
        auto decoded = decodeClientMessage(encodeMessage(ClientEnvelope{id, m}));
        ASSERT_TRUE(decoded) << decoded.error().message.toStdString();
        EXPECT_EQ(decoded->id, id);
        EXPECT_EQ(decoded->message.index(), m.index());
        ++id;
    }
    auto c = decodeClientMessage(encodeMessage(ClientEnvelope{7, configure}));
    const auto& back = std::get<ConfigureRequest>(c->message);
    EXPECT_EQ(back.config, configure.config);
    EXPECT_EQ(back.username, configure.username);
    EXPECT_EQ(back.password, configure.password);
    EXPECT_EQ(back.deviceId, "dev-1");
    auto p = decodeClientMessage(encodeMessage(ClientEnvelope{8, ProfileSaveRequest{profile}}));
    EXPECT_EQ(std::get<ProfileSaveRequest>(p->message).profile, profile);
}

TEST(TunnelMessageCodec, HelperMessagesSurviveTheRoundTrip)
{
    TunnelError error{kTunnelErrorDomain, 4, "authentication failed",
                      TunnelErrorCause{"openvpn", 1, "AUTH_FAILED"}};
    const std::vector<HelperMessage> messages{RegisteredReply{1, 3, 1}, RefusedReply{"no"},
                                              Reply{false, error},      LastDisconnectErrorReply{true, error},
                                              ProfileReply{VpnProfileRecord{}, std::nullopt},
                                              StatusEvent{5},           LogEvent{"line"},
                                              FailureEvent{error},      ProfileStatusEvent{2}};
    for (const auto& m : messages) {
        auto decoded = decodeHelperMessage(encodeMessage(HelperEnvelope{0, m}));
        ASSERT_TRUE(decoded) << decoded.error().message.toStdString();
        EXPECT_EQ(decoded->message.index(), m.index());
    }
    auto r = decodeHelperMessage(encodeMessage(HelperEnvelope{9, Reply{false, error}}));
    EXPECT_EQ(r->re, 9);
    EXPECT_EQ(std::get<Reply>(r->message).error, error);
    auto reg = decodeHelperMessage(encodeMessage(HelperEnvelope{1, RegisteredReply{1, 3, 2}}));
    EXPECT_EQ(std::get<RegisteredReply>(reg->message).status, 3);
    EXPECT_EQ(std::get<RegisteredReply>(reg->message).profileStatus, 2);
}

TEST(TunnelMessageCodec, LenientAboutUnknownAndMissingKeys)
{
    auto decoded = decodeHelperMessage(R"({"type":"status","extra":[1,2],"re":0})");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::get<StatusEvent>(decoded->message).status, 0);
}

TEST(TunnelMessageCodec, BadInputIsAClearError)
{
    struct Case {
        const char* body;
        const char* mentions;
    };
    const Case cases[] = {
        {"not json", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {R"({"type":"teleport","id":1})", "teleport"},
        {R"({"type":"configure","id":1,"password":5})", "password"},
        {R"({"type":"register","id":"one"})", "id"},
        {R"({"type":"register","id":1.5})", "id"},
        {R"({"type":"profileSave","id":2})", "profile"},
        {R"({"type":"profileSave","id":2,"profile":{"ikev2":{"passwordReference":"!!"}}})", "passwordReference"},
    };
    for (const auto& c : cases) {
        auto decoded = decodeClientMessage(c.body);
        ASSERT_FALSE(decoded) << c.body;
        EXPECT_EQ(decoded.error().kind, common::ErrorKind::Json);
        EXPECT_TRUE(decoded.error().message.contains(QLatin1String(c.mentions)))
            << c.body << " -> " << decoded.error().message.toStdString();
    }
    auto helper = decodeHelperMessage(R"({"type":"failure","re":0})");
    EXPECT_FALSE(helper);
}

} // namespace
} // namespace tanvex::platform::tunnel::ipc
