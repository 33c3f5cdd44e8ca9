/*
 * Feeds fixed text lines to parseManagementLine and sample values to statusForState,
 * quoteForManagement and withoutCredentials, and compares the results. The parser returns a
 * variant: std::get picks the expected alternative and throws, failing the test, if the line was
 * parsed as another type. A line that fits no known form must come back as Other, not as an error.
 * The last two tests cover credentials, first as they are quoted for sending, then as they are
 * kept out of relayed lines. The tests share no state, so their order does not matter.
 */
#include "extension/openvpn/ManagementLine.h"

#include <gtest/gtest.h>

namespace tanvex::extension {
namespace {

TEST(ManagementLine, ParsesTheLinesTheHelperActsOn)
{
    using namespace management;
    // The fields count by position: the leading number is passed over, then come name,
    // description, tunnel address and server address. The port and the empty fields after it are
    // not checked.
    auto state = std::get<State>(parseManagementLine(">STATE:1700000000,CONNECTED,SUCCESS,10.8.0.2,192.0.2.1,1194,,"));
    EXPECT_EQ(state.name, "CONNECTED");
    EXPECT_EQ(state.description, "SUCCESS");
    EXPECT_EQ(state.tunnelAddress, "10.8.0.2");
    EXPECT_EQ(state.serverAddress, "192.0.2.1");
    // Empty address fields must not turn the line into Other, since the description carries the
    // reason for the exit.
    auto exiting = std::get<State>(parseManagementLine(">STATE:1700000000,EXITING,auth-failure,,,,,"));
    EXPECT_EQ(exiting.description, "auth-failure");
    auto log = std::get<Log>(parseManagementLine(">LOG:1700000000,W,WARNING: a, b, c"));
    EXPECT_EQ(log.flags, "W");
    EXPECT_EQ(log.text, "WARNING: a, b, c") << "commas in the text stay";
    auto need = std::get<PasswordNeeded>(parseManagementLine(">PASSWORD:Need 'Auth' username/password"));
    EXPECT_EQ(need.kind, "Auth");
    EXPECT_TRUE(need.usernameToo);
    // The kind is what stands between the quotes, spaces included; the words after it decide
    // usernameToo.
    auto key = std::get<PasswordNeeded>(parseManagementLine(">PASSWORD:Need 'Private Key' password"));
    EXPECT_EQ(key.kind, "Private Key");
    EXPECT_FALSE(key.usernameToo);
    EXPECT_EQ(std::get<PasswordFailed>(parseManagementLine(">PASSWORD:Verification Failed: 'Auth'")).kind, "Auth");
    // A negative, unreadable or absent number gives a wait of 0, but the line is still a Hold; as
    // Other, the hold would go unnoticed.
    const std::pair<const char*, int> holds[] = {{">HOLD:Waiting for hold release:0", 0},
                                                 {">HOLD:Waiting for hold release:10", 10},
                                                 {">HOLD:Waiting for hold release:-3", 0},
                                                 {">HOLD:Waiting for hold release:x", 0},
                                                 {">HOLD:Waiting for hold release", 0},
                                                 {">HOLD:", 0}};
    for (const auto& [line, wait] : holds) {
        // ASSERT ends the test here, before std::get below could throw on a wrong alternative.
        ASSERT_TRUE(std::holds_alternative<Hold>(parseManagementLine(line))) << line;
        EXPECT_EQ(std::get<Hold>(parseManagementLine(line)).waitSeconds, wait) << line;
    }
    EXPECT_EQ(std::get<Fatal>(parseManagementLine(">FATAL:Cannot open TUN/TAP dev")).text, "Cannot open TUN/TAP dev");
    // A known prefix is not enough: ">STATE:garbage" lacks the fields, and the Auth-Token line
    // neither asks for a password nor reports a failure.
    for (const char* other : {"SUCCESS: real-time state notification set to ON", ">INFO:OpenVPN Management Interface",
                              ">PASSWORD:Auth-Token:secret", "END", ">STATE:garbage", ""}) {
        EXPECT_TRUE(std::holds_alternative<Other>(parseManagementLine(other))) << other;
    }
}

TEST(ManagementLine, ParsesTheTunnelsUpAndDownEvents)
{
    using namespace management;
    EXPECT_TRUE(std::get<UpDown>(parseManagementLine(">UPDOWN:UP")).up);
    EXPECT_FALSE(std::get<UpDown>(parseManagementLine(">UPDOWN:DOWN")).up);
    const auto entry = std::get<UpDownEnv>(parseManagementLine(">UPDOWN:ENV,foreign_option_1=dhcp-option DNS 10.8.0.1"));
    EXPECT_EQ(entry.name, "foreign_option_1");
    EXPECT_EQ(entry.value, "dhcp-option DNS 10.8.0.1");
    EXPECT_FALSE(entry.end);
    EXPECT_EQ(std::get<UpDownEnv>(parseManagementLine(">UPDOWN:ENV,x=a=b")).value, "a=b") << "the first '=' splits";
    // END has no '=' and marks the end of the entries; any other entry without '=' or without a
    // name is Other, as the loop below checks.
    EXPECT_TRUE(std::get<UpDownEnv>(parseManagementLine(">UPDOWN:ENV,END")).end);
    for (const char* other : {">UPDOWN:ENV,novalue", ">UPDOWN:ENV,=x", ">UPDOWN:SIDEWAYS"}) {
        EXPECT_TRUE(std::holds_alternative<Other>(parseManagementLine(other))) << other;
    }
}

TEST(ManagementLine, StatesMapToStatusNumbers)
{
    struct Row {
        const char* state;
        std::optional<std::int64_t> status;
    };
    // Names match exactly and by case, so "connected" has no status although "CONNECTED" gives 3.
    // An unlisted state gives nullopt, not a default number.
    const Row rows[] = {{"CONNECTING", 2},  {"WAIT", 2},
                        {"AUTH", 2},        {"GET_CONFIG", 2},
                        {"ASSIGN_IP", 2},   {"ADD_ROUTES", 2},
                        {"RESOLVE", 2},     {"TCP_CONNECT", 2},
                        {"CONNECTED", 3},   {"RECONNECTING", 4},
                        {"EXITING", 5},     {"AUTH_PENDING", std::nullopt},
                        {"", std::nullopt}, {"connected", std::nullopt}};
    for (const auto& r : rows) {
        EXPECT_EQ(statusForState(QLatin1String(r.state)), r.status) << r.state;
    }
}

TEST(ManagementLine, CredentialsAreQuotedOrRefused)
{
    EXPECT_EQ(quoteForManagement("alice"), QByteArray("\"alice\""));
    // Quotes and backslashes each get a backslash in front, while spaces stay: a "b" \c is sent as
    // "a \"b\" \\c".
    EXPECT_EQ(quoteForManagement("a \"b\" \\c"), QByteArray("\"a \\\"b\\\" \\\\c\""));
    EXPECT_EQ(quoteForManagement(""), QByteArray("\"\""));
    // A line break would end the command and let "signal SIGTERM" be read as one of its own, so
    // the value is refused, not trimmed.
    EXPECT_FALSE(quoteForManagement("pw\nsignal SIGTERM"));
    EXPECT_FALSE(quoteForManagement("pw\r"));
    // The explicit length keeps the NUL inside the array; without it the value would end at "p"
    // and be accepted.
    EXPECT_FALSE(quoteForManagement(QByteArray("p\0w", 3)));
}

// Nothing of a credential can be learnt from a relayed line: not as it is, not in the form the helper
// sends it, and not from where a mask falls inside a line. A line that could hold one is replaced
// whole; the others stay as they are.
TEST(ManagementLine, NothingOfTheCredentialsCanBeLearntFromARelayedLine)
{
    const QString left = QString::fromLatin1(kLineWithCredentials);
    struct Row {
        const char* name;
        QByteArray user;
        QByteArray password;
        QString line;
        QString relayed;
    };
    // Holds a quote, a space, an apostrophe and a backslash, so its plain and its sent form differ
    // and the rows can look for each.
    const QByteArray odd = "pa\"ss w'ord\\1";
    const Row rows[] = {
        {"AnOrdinaryLine", "alice", "s3cret", "Initialization Sequence Completed", "Initialization Sequence Completed"},
        // openvpn's echo of the answers, whatever they hold (the user name is in the form sent).
        {"TheUserNamesEcho", "al\"ice u", "pw", "MANAGEMENT: CMD 'username \"Auth\" \"al\\\"ice u\"'",
         "MANAGEMENT: CMD 'username [...]'"},
        {"ThePasswordsEcho", "alice", odd, "MANAGEMENT: CMD 'password \"Auth\" \"pa\\\"ss w'ord\\\\1\"'",
         "MANAGEMENT: CMD 'password [...]'"},
        {"AnEchoWithoutCredentialsKept", "", "", "MANAGEMENT: CMD 'username \"Auth\" \"x\"'",
         "MANAGEMENT: CMD 'username [...]'"},
        {"OurOwnCommandsEcho", "alice", "pw", "MANAGEMENT: CMD 'hold release'", "MANAGEMENT: CMD 'hold release'"},
        // A line that holds a credential goes whole: no "tun_mtu:[...]" to read the password from.
        {"APasswordInAnMtuLine", "alice", "1500", "Data Channel MTU parms [ mss_fix:0 tun_mtu:1500 payload:1768 ]",
         left},
        {"OneLetterCredentials", "u", "p", "cipher AES-256-GCM", left},
        {"AServerQuotingTheLogin", "alice.o'neil@example.net", odd,
         "AUTH: Received control message: AUTH_FAILED,alice.o'neil@example.net is expired", left},
        {"ThePasswordAsItIsSent", "alice", odd, "AUTH: the server says \"pa\\\"ss w'ord\\\\1\"", left},
        {"ThePasswordAsItIs", "alice", odd, "AUTH: the server says pa\"ss w'ord\\1", left},
        {"NeitherInTheLine", "u", "p", "AES-256-GCM", "AES-256-GCM"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString relayed = withoutCredentials(row.line, row.user, row.password);
        EXPECT_EQ(relayed.toStdString(), row.relayed.toStdString());
        // Holds for each row whatever its expected text says: a mask may stand only in an echoed
        // command, where its place depends on the command and not on a credential.
        EXPECT_FALSE(relayed.contains(QLatin1String("[...]")) && !relayed.startsWith(QLatin1String("MANAGEMENT: CMD")))
            << "a mask inside the line: " << relayed.toStdString();
    }
}

} // namespace
} // namespace tanvex::extension
