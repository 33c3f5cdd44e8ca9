/*
 * Pins down the connection state's parsing, derived properties, order and JSON form, and then the
 * texts and typed failures of errors and events. The first three suites that take parameters run
 * one check over a table of cases, while single tests cover ordering, broken JSON and the error
 * helpers. Expected texts are written out as literals, so a change to a stored or reported text
 * shows up as a failure.
 */
#include "common/features/vpn/model/VPNState.h"
#include "common/features/vpn/model/VPNError.h"
#include "common/features/vpn/model/VPNEvent.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tanvex::common::vpn {
namespace {

struct ParseCase {
    const char* id;
    VPNState expected;
};

// GoogleTest finds this by the argument's namespace and uses it to show the case, instead of
// dumping the struct's bytes.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.id, os);
}

class ParseState : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseState, MatchesExactIdsOnly)
{
    EXPECT_EQ(VPNState::parseState(QString::fromLatin1(GetParam().id)), GetParam().expected);
}

// "Connected" and "idle" guard the exact match: the first differs only in case, the second is a
// kind's name rather than its id. "invalid" is no special word to the parser; it ends in the same
// fallback as the others.
INSTANTIATE_TEST_SUITE_P(Ids, ParseState,
                         ::testing::Values(ParseCase{"disconnected", VPNState::Idle},
                                           ParseCase{"connecting", VPNState::Connecting},
                                           ParseCase{"connected", VPNState::Connected},
                                           ParseCase{"Connected", VPNState::Error()},
                                           ParseCase{"idle", VPNState::Error()},
                                           ParseCase{"invalid", VPNState::Error(VPNErrorType::FailedConnection)},
                                           ParseCase{"", VPNState::Error()}),
                         [](const auto& info) {
                             std::string n = info.param.id;
                             return n.empty() ? std::string("empty") : n;
                         });

// One row per kind. The four flags are given by position, so their order here must match the rows:
// Connecting is true, false, false, false, being active but neither connected, idle nor a result.
struct PropertyCase {
    const char* name;
    VPNState state;
    const char* id;
    qint32 score;
    bool active, connected, idle, result;
    LoadingState loading;
    const char* text;
};

void PrintTo(const PropertyCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.id, os);
}

class StateProperties : public ::testing::TestWithParam<PropertyCase> {};

// Checks every derived property against one row, so a kind whose variant index moved would fail in
// several of them at once.
TEST_P(StateProperties, FollowTheKind)
{
    const PropertyCase& c = GetParam();
    EXPECT_EQ(c.state.id(), QString::fromLatin1(c.id));
    EXPECT_EQ(c.state.score(), c.score);
    EXPECT_EQ(c.state.isActive(), c.active);
    EXPECT_EQ(c.state.isConnected(), c.connected);
    EXPECT_EQ(c.state.isIdle(), c.idle);
    EXPECT_EQ(c.state.isResult(), c.result);
    EXPECT_EQ(c.state.loading(), c.loading);
    EXPECT_EQ(c.state.toString(), QString::fromLatin1(c.text));
}

INSTANTIATE_TEST_SUITE_P(Kinds, StateProperties,
                         ::testing::Values(PropertyCase{"idle", VPNState::Idle, "disconnected", 0, false, false, true,
                                                        false, LoadingState::Idle, "Idle"},
                                           PropertyCase{"connecting", VPNState::Connecting, "connecting", 1, true,
                                                        false, false, false, LoadingState::Loading, "Connecting"},
                                           PropertyCase{"connected", VPNState::Connected, "connected", 2, true, true,
                                                        false, true, LoadingState::Success, "Connected"},
                                           PropertyCase{"error", VPNState::Error(VPNErrorType::RadiusError), "invalid",
                                                        -1, false, false, false, true, LoadingState::Idle,
                                                        "Error(cause=RadiusError)"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Equality looks at the cause while sorting looks at the score, so both are checked side by side.
TEST(VPNStateOrder, ErrorsEqualByCauseAndSortByScore)
{
    EXPECT_NE(VPNState::Error(VPNErrorType::RadiusError), VPNState::Error());
    EXPECT_EQ(VPNState::Error(), VPNState::Error(VPNErrorType::FailedConnection));
    EXPECT_EQ(VPNState::Error().copy(VPNErrorType::PermissionDenied), VPNState::Error(VPNErrorType::PermissionDenied));
    std::vector<VPNState> states{VPNState::Connected, VPNState::Error(), VPNState::Idle, VPNState::Connecting};
    // Uses operator<, which compares scores. The four states score 2, -1, 0 and 1, with no ties,
    // so the sorted order is fully determined.
    std::sort(states.begin(), states.end());
    EXPECT_EQ(states,
              (std::vector<VPNState>{VPNState::Error(), VPNState::Idle, VPNState::Connecting, VPNState::Connected}));
    // This is the free function on LoadingState, not the member of VPNState.
    EXPECT_TRUE(isActive(LoadingState::Success));
    EXPECT_FALSE(isActive(LoadingState::Idle));
}

struct JsonCase {
    const char* name;
    VPNState state;
    const char* json;
};

void PrintTo(const JsonCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.json, os);
}

class VPNStateJson : public ::testing::TestWithParam<JsonCase> {};

// Compares the written bytes with the literal, so the order of the fields and the lack of spaces
// count too; the same literal is then read back and must give the state it came from.
TEST_P(VPNStateJson, WritesAndReadsTheFamilyForm)
{
    EXPECT_EQ(json::toJson(GetParam().state), QByteArray(GetParam().json));
    const Result<VPNState> back = json::fromJson<VPNState>(QByteArrayView(GetParam().json));
    // Stops the test here on a failed read, before the result is dereferenced.
    ASSERT_TRUE(back.has_value()) << back.error().message.toStdString();
    EXPECT_EQ(*back, GetParam().state);
}

// A macro, because only literals can be joined at compile time with the raw strings around it. It
// repeats kVPNStateSerialName by hand, so changing that constant alone fails these tests.
#define TANVEX_STATE "com.ondrava.common.multiplatform.features.vpn.domain.model.VPNState"
// The two error rows show the rule for "cause": Error() has the default cause and is written
// without the field, while PermissionDenied is written with it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, VPNStateJson,
    ::testing::Values(JsonCase{"idle", VPNState::Idle, R"({"type":")" TANVEX_STATE R"(.Idle"})"},
                      JsonCase{"connected", VPNState::Connected, R"({"type":")" TANVEX_STATE R"(.Connected"})"},
                      JsonCase{"default_error", VPNState::Error(),
                               R"({"type":")" TANVEX_STATE R"(.Error","id":"invalid","score":-1})"},
                      JsonCase{"permission_error", VPNState::Error(VPNErrorType::PermissionDenied),
                               R"({"type":")" TANVEX_STATE
                               R"(.Error","id":"invalid","score":-1,"cause":"PermissionDenied"})"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first text is an Error with an id but no score; the second has the right prefix but a kind
// that does not exist. Both must come back as failed results instead of some default state.
TEST(VPNStateJsonErrors, MissingScoreOrUnknownKindFails)
{
    EXPECT_FALSE(json::fromJson<VPNState>(QByteArrayView(R"({"type":")" TANVEX_STATE R"(.Error","id":"invalid"})")));
    EXPECT_FALSE(json::fromJson<VPNState>(QByteArrayView(R"({"type":")" TANVEX_STATE R"(.Paused"})")));
}

TEST(VPNErrorsAndEvents, KeysAndTypedFailures)
{
    EXPECT_EQ(metricStatus(VPNErrorType::ConnectionTimeout), QStringLiteral("connection_timeout"));
    // Counted by hand: a new cause in the table makes this fail until the number is raised.
    EXPECT_EQ(allVPNErrorTypes().size(), 11);
    EXPECT_EQ(key(VPNEvent::TouchDisconnect), QStringLiteral("touch_disconnect_connected"));
    // Follows a cause through a failed Result of another value type and back: failure() wraps it,
    // and vpnErrorOf() must find the same type in the error's detail.
    const Result<void> failed = failure(VPNErrorType::RadiusError);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().kind, ErrorKind::Vpn);
    ASSERT_TRUE(vpnErrorOf(failed.error()).has_value());
    EXPECT_EQ(vpnErrorOf(failed.error())->type(), VPNErrorType::RadiusError);
    EXPECT_EQ(error(VPNErrorType::NotLoggedIn).type(), VPNErrorType::NotLoggedIn);
}

} // namespace
} // namespace tanvex::common::vpn
