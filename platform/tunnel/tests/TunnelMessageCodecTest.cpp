/*
 * Checks the codec that turns client and helper envelopes into compact JSON and back. Two tests
 * encode sample messages, decode the bytes and compare the result. Since a mistake made alike in
 * both directions would survive that, others compare against literal JSON or feed handwritten JSON
 * to the decoders. The last two mark the border between what decoding tolerates, such as unknown
 * keys, and what it must reject with an error. The tests share no state, so they can run in any
 * order.
 */
#include "platform/tunnel/TunnelMessageCodec.h"
#include "platform/tunnel/TunnelNotice.h"

#include <gtest/gtest.h>

namespace tanvex::platform::tunnel::ipc {
namespace {

TEST(TunnelMessageCodec, RequestsSurviveTheRoundTrip)
{
    // The line breaks, the quote and the backslash must be escaped inside a JSON string, and the
    // two escaped bytes are one non-ASCII character in UTF-8. A codec that skips escaping or mixes
    // up encodings fails the comparisons below.
    ConfigureRequest configure{"client\nremote 10.0.0.1\n", "user\xc3\xa9", "p\"w\\d", "dev-1", ""};
    VpnProfileRecord profile{
        true,     false, 1,
        "Tanvex", true,  Ikev2ProtocolRecord{"192.0.2.1", "vpn.example", "alice", "AAFyZWY=", 0, false, true, false}};
    // The list is kept by hand: a new request type is not covered until it is added here.
    const std::vector<ClientMessage> messages{RegisterRequest{},
                                              configure,
                                              ConnectRequest{},
                                              DisconnectRequest{},
                                              LastDisconnectErrorRequest{},
                                              ProfileLoadRequest{},
                                              ProfileSaveRequest{profile},
                                              ProfileRemoveRequest{},
                                              ProfileStartRequest{"s3cret"},
                                              ProfileStopRequest{}};
    std::int64_t id = 1;
    // The index is the position of the alternative in the variant, so this loop proves that the
    // type tag leads back to the same message type, but not that the fields arrive. The configure
    // and profile payloads are therefore compared separately below.
    for (const auto& m : messages) {
        auto decoded = decodeClientMessage(encodeMessage(ClientEnvelope{id, m}));
        // Must stop the test on failure, because the next lines read the decoded value, which an
        // error result does not have.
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
    // Carries a nested cause, so the comparison of the whole error further down covers that level
    // as well.
    TunnelError error{kTunnelErrorDomain, 4, "authentication failed", TunnelErrorCause{"openvpn", 1, "AUTH_FAILED"}};
    const std::vector<HelperMessage> messages{RegisteredReply{1, 3, 1},
                                              RefusedReply{"no"},
                                              Reply{false, error},
                                              LastDisconnectErrorReply{true, error},
                                              ProfileReply{VpnProfileRecord{}, std::nullopt},
                                              StatusEvent{5},
                                              LogEvent{"line"},
                                              FailureEvent{error},
                                              NoticeEvent{kNoticeIpv6NotBlocked},
                                              ProfileStatusEvent{2}};
    for (const auto& m : messages) {
        auto decoded = decodeHelperMessage(encodeMessage(HelperEnvelope{0, m}));
        ASSERT_TRUE(decoded) << decoded.error().message.toStdString();
        EXPECT_EQ(decoded->message.index(), m.index());
    }
    // The loop sends only 0, which is also what a missing re decodes to, so a lost re would go
    // unnoticed there. The 9 here shows that it is really carried.
    auto r = decodeHelperMessage(encodeMessage(HelperEnvelope{9, Reply{false, error}}));
    EXPECT_EQ(r->re, 9);
    EXPECT_EQ(std::get<Reply>(r->message).error, error);
    // Status 3 and profile status 2 differ on purpose: a codec that swapped the two fields would
    // fail here.
    auto reg = decodeHelperMessage(encodeMessage(HelperEnvelope{1, RegisteredReply{1, 3, 2}}));
    EXPECT_EQ(std::get<RegisteredReply>(reg->message).status, 3);
    EXPECT_EQ(std::get<RegisteredReply>(reg->message).profileStatus, 2);
}

TEST(TunnelMessageCodec, TheWireFormIsAnEnvelopeAroundATypedMessage)
{
    // Compares the exact bytes, so key order and the absence of whitespace are fixed too, and a
    // request without fields is just its type.
    EXPECT_EQ(encodeMessage(ClientEnvelope{3, ConnectRequest{}}), R"({"id":3,"message":{"type":"connect"}})");
    EXPECT_EQ(encodeMessage(HelperEnvelope{0, StatusEvent{2}}), R"({"re":0,"message":{"type":"status","status":2}})");
}

// A notice names what the tunnel could not set by its id; the application knows the helper's ids
// and passes over one it does not know (a newer helper's), also one that names its own notice.
TEST(TunnelMessageCodec, ANoticeCarriesTheIdOfWhatTheTunnelCouldNotSet)
{
    const struct {
        const char* id;
        std::optional<TunnelNotice> notice;
    } cases[] = {
        {kNoticeNameServersNotSet, TunnelNotice::NameServersNotSet},
        {kNoticeIpv6NotBlocked, TunnelNotice::Ipv6NotBlocked},
        {"mtuTooSmall", std::nullopt},
        {"helperStopped", std::nullopt},
        {"NameServersNotSet", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const QByteArray wire = encodeMessage(HelperEnvelope{0, NoticeEvent{QString::fromLatin1(c.id)}});
        // The id is pasted in unescaped, so an id added to the table must not contain characters
        // that JSON escapes.
        EXPECT_EQ(wire, QByteArray(R"({"re":0,"message":{"type":"notice","id":")") + c.id + R"("}})");
        const auto decoded = decodeHelperMessage(wire);
        ASSERT_TRUE(decoded) << decoded.error().message.toStdString();
        const auto* notice = std::get_if<NoticeEvent>(&decoded->message);
        // get_if gives null when the message is of another type, so this has to stop the test
        // before the id is read.
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->id, QLatin1String(c.id));
        // An unknown id still decodes; only this lookup comes back without a notice. The lookup
        // goes by the exact id, not by the enumerator's spelling, as the NameServersNotSet row
        // shows.
        EXPECT_EQ(noticeFromId(notice->id), c.notice);
    }
    EXPECT_FALSE(decodeHelperMessage(R"({"re":0,"message":{"type":"notice"}})")) << "a notice without its id";
}

TEST(TunnelMessageCodec, LenientAboutUnknownAndMissingKeys)
{
    // The type comes after the status here, so the decoder may not rely on key order. Unknown keys
    // sit both in the message and in the envelope, and the absent re reads as 0.
    auto decoded = decodeHelperMessage(R"({"message":{"status":4,"extra":[1,2],"type":"status"},"more":true})");
    ASSERT_TRUE(decoded) << decoded.error().message.toStdString();
    EXPECT_EQ(decoded->re, 0);
    EXPECT_EQ(std::get<StatusEvent>(decoded->message).status, 4);
    auto reply = decodeHelperMessage(R"({"re":5,"message":{"type":"reply","ok":true}})");
    ASSERT_TRUE(reply);
    EXPECT_FALSE(std::get<Reply>(reply->message).error.has_value());
}

TEST(TunnelMessageCodec, BadInputIsAClearError)
{
    struct Case {
        const char* body;
        const char* mentions;
    };
    // Leniency ends where a needed key is absent or a value has the wrong JSON type: an id of 1.5
    // is refused, not rounded to 1. Where a row names a text, the error must contain it, so that a
    // log shows which key or type was at fault.
    const Case cases[] = {
        {"{not json", ""},
        {"[1,2]", "object"},
        {R"({"id":1})", "message"},
        {R"({"id":1,"message":{"type":"teleport"}})", "teleport"},
        {R"({"id":1,"message":{"version":1}})", "type"},
        {R"({"id":1,"message":{"type":"configure","password":{}}})", "password"},
        {R"({"id":"one","message":{"type":"connect"}})", "id"},
        {R"({"id":1.5,"message":{"type":"connect"}})", "id"},
        {R"({"id":1,"message":{"type":"register"}})", "version"},
        {R"({"id":2,"message":{"type":"profileSave"}})", "profile"},
        {R"({"id":2,"message":{"type":"profileSave","profile":{"ikev2":[]}}})", "ikev2"},
    };
    for (const auto& c : cases) {
        auto decoded = decodeClientMessage(c.body);
        ASSERT_FALSE(decoded) << c.body;
        EXPECT_EQ(decoded.error().kind, common::ErrorKind::Json);
        EXPECT_TRUE(decoded.error().message.contains(QLatin1String(c.mentions)))
            << c.body << " -> " << decoded.error().message.toStdString();
    }
    // A failure must bring its error, whereas a reply may leave it out, as the lenient test shows.
    EXPECT_FALSE(decodeHelperMessage(R"({"re":0,"message":{"type":"failure"}})"));
    EXPECT_FALSE(decodeHelperMessage(R"({"re":0,"message":{"type":"configure"}})")) << "a request is no helper message";
}

} // namespace
} // namespace tanvex::platform::tunnel::ipc
