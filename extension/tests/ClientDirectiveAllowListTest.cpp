#include "extension/ClientDirectiveAllowList.h"

#include <gtest/gtest.h>

namespace tanvex::extension {
namespace {

struct Case {
    const char* name;
    const char* config;
    bool allowed;
    const char* mentions; // part of the error when refused
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class ClientDirectiveAllowListTest : public ::testing::TestWithParam<Case> {};

TEST_P(ClientDirectiveAllowListTest, Decides)
{
    const auto& c = GetParam();
    const QByteArray config = c.config;
    const auto result = ClientDirectiveAllowList::check(config);
    if (c.allowed) {
        ASSERT_TRUE(result) << result.error().message.toStdString();
        EXPECT_EQ(*result, config) << "an allowed configuration passes unchanged";
        return;
    }
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, common::ErrorKind::InvalidArgument);
    EXPECT_TRUE(result.error().message.contains(QLatin1String(c.mentions))) << result.error().message.toStdString();
}

constexpr const char* kTypicalClient =
    "# downloaded\r\nclient\r\ndev tun\r\nproto udp\r\nremote 192.0.2.1 1194\r\nremote-random\r\nresolv-retry "
    "infinite\r\n"
    "nobind\r\npersist-key\r\npersist-tun\r\nremote-cert-tls server\r\nauth-user-pass\r\ncipher AES-256-GCM\r\n"
    "data-ciphers AES-256-GCM:CHACHA20-POLY1305\r\nverb 3\r\n; comment\r\nsetenv opt block-outside-dns\r\n"
    "<ca>\r\n-----BEGIN CERTIFICATE-----\r\nup /bin/sh\r\n-----END CERTIFICATE-----\r\n</ca>\r\n"
    "<tls-crypt>\r\nkey\r\n</tls-crypt>\r\nkey-direction 1\r\n";

INSTANTIATE_TEST_SUITE_P(
    Table, ClientDirectiveAllowListTest,
    ::testing::Values(
        Case{"TypicalClient", kTypicalClient, true, ""}, Case{"Empty", "", true, ""},
        Case{"ConnectionBlock",
             "client\n<connection>\nremote a 1194 udp\n</connection>\n<connection>\nremote b 443 tcp\n</connection>\n",
             true, ""},
        Case{"InlineMarker", "client\nca [inline]\n<ca>\nx\n</ca>\n", true, ""},
        Case{"Up", "client\nup /bin/sh\n", false,
             "line 2: directive \"up\" is not allowed: it runs commands or touches files"},
        Case{"Down", "down x", false, "\"down\""},
        Case{"ScriptSecurity", "script-security 2", false, "\"script-security\""},
        Case{"Plugin", "plugin /lib/x.so", false, "\"plugin\""}, Case{"RouteUp", "route-up x", false, "\"route-up\""},
        Case{"TlsVerify", "tls-verify x", false, "\"tls-verify\""},
        Case{"AuthUserPassVerify", "auth-user-pass-verify x via-env", false, "\"auth-user-pass-verify\""},
        Case{"ClientConnect", "client-connect x", false, "\"client-connect\""},
        Case{"LearnAddress", "learn-address x", false, "\"learn-address\""},
        Case{"Ipchange", "ipchange x", false, "\"ipchange\""},
        Case{"Management", "management 127.0.0.1 7505", false, "\"management\""},
        Case{"Config", "config /etc/other.conf", false, "\"config\""}, Case{"Cd", "cd /", false, "\"cd\""},
        Case{"Log", "log /etc/passwd", false, "\"log\""}, Case{"Status", "status /tmp/s", false, "\"status\""},
        Case{"Writepid", "writepid /tmp/p", false, "\"writepid\""},
        Case{"DoubleDash", "--up /bin/sh", false, "\"up\" is not allowed"},
        Case{"QuotedName", "\"up\" /bin/sh", false, "\"up\" is not allowed"},
        Case{"EscapedName", "u\\p /bin/sh", false, "\"up\" is not allowed"},
        Case{"IndentedAfterComment", "# x\n   up /bin/sh", false, "line 2"},
        Case{"OptionalDangerous", "setenv opt up /bin/sh", false, "\"up\" is not allowed"},
        Case{"PlainSetenv", "setenv LD_PRELOAD /x.so", false, "setenv opt"},
        Case{"InsideConnection", "<connection>\nremote a\nup /bin/sh\n</connection>", false, "line 3"},
        Case{"Unknown", "frobnicate 1", false, "\"frobnicate\" is not an allowed client directive"},
        Case{"CaFromFile", "ca /etc/ssl/private/key.pem", false, "may only be given inline"},
        Case{"AuthFile", "auth-user-pass /root/creds", false, "may not name a file"},
        Case{"InlineCredentials", "<auth-user-pass>\nu\np\n</auth-user-pass>", false,
             "<auth-user-pass> is not allowed"},
        Case{"UnclosedBlock", "client\n<ca>\nx\n", false, "line 2: the <ca> block is never closed"},
        Case{"TagInsideBlock", "<ca>\n<key>\n</ca>", false, "inside the <ca> block"},
        Case{"StrayClose", "</ca>", false, "closes no open block"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClientDirectiveAllowList, NulInTheMiddleIsSeen)
{
    const QByteArray config("client\n\0up /bin/sh\n", 19);
    EXPECT_FALSE(ClientDirectiveAllowList::check(config));
}

} // namespace
} // namespace tanvex::extension
