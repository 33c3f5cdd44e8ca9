// A short, fixed run of the allow-list's fuzzer: the same inputs every time, so a fault it finds
// is found again. The fuzzer itself (ClientDirectiveAllowListFuzzer.cpp) searches further.

#include "extension/openvpn/ClientDirectiveAllowList.h"
#include "extension/fuzz/ProfileFuzzing.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tanvex::extension::fuzzing {
namespace {

TEST(ProfileFuzz, NoComposedProfileOfAFixedRunIsWeakened)
{
    constexpr int kInputs = 4000;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> length(1, 160);
    std::uniform_int_distribution<int> byte(0, 255);
    int accepted = 0;
    int faults = 0;
    for (int i = 0; i < kInputs; ++i) {
        std::vector<std::uint8_t> input(static_cast<std::size_t>(length(random)));
        for (auto& b : input) {
            b = static_cast<std::uint8_t>(byte(random));
        }
        if (const auto fault = checkOneInput(input.data(), input.size())) {
            if (++faults <= 3) {
                ADD_FAILURE() << "input " << i << ": " << fault->toStdString();
            }
            continue;
        }
        accepted += ClientDirectiveAllowList::check(profileFromBytes(input.data(), input.size())).has_value() ? 1 : 0;
    }
    EXPECT_EQ(faults, 0);
    // The run reaches the composing side often enough to mean something.
    EXPECT_GT(accepted, kInputs / 10) << "only " << accepted << " of " << kInputs << " profiles were accepted";
}

// The fuzzer's judge sees every form that weakens the tunnel, wherever it stands.
TEST(ProfileFuzz, TheJudgeSeesEveryWeakeningForm)
{
    const QByteArray ca = "<ca>\n-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n</ca>\n";
    // What openvpn runs with when a profile leaves them out (auth SHA1, tls-cert-profile legacy)
    // is sound too.
    const QByteArray sound = "client\ndev tun\nremote 192.0.2.1 1194\nrport 1194\nauth SHA256\nauth SHA1\n"
                             "compress stub-v2\ncomp-lzo no\ndata-ciphers AES-256-GCM:?CHACHA20-POLY1305:aes256\n"
                             "data-ciphers-fallback AES-128-CBC\ntls-version-min 1.2\ntls-version-max 1.2\n"
                             "tls-cert-profile legacy\ntls-cipher DEFAULT:!aNULL:!eNULL:!kRSA:!kPSK:!kRSAPSK:!kSRP\n"
                             "tls-cipher TLS-ECDHE-RSA-WITH-AES-256-GCM-SHA384:DHE-RSA-AES256-GCM-SHA384\n"
                             "reneg-sec 3600\nreneg-sec 86400\nreneg-bytes 64000000\nverb 4\n"
                             "tls-groups X25519:x25519:secp256r1:P-256:X448:secp521r1:P-224:ffdhe2048:sect233k1\n"
                             "ecdh-curve secp384r1\n" +
                             ca;
    EXPECT_EQ(weakeningIn(sound), std::nullopt);
    EXPECT_TRUE(weakeningIn("dev tun\n" + ca).has_value()) << "no client";
    EXPECT_TRUE(weakeningIn("client\ndev tun\n").has_value()) << "no authority";
    EXPECT_TRUE(weakeningIn("<connection>\nclient\n</connection>\n" + ca).has_value()) << "client only in a connection";
    for (const char* line : {"auth none",
                             "auth MD5",
                             "auth MD4",
                             "auth",
                             "cipher none",
                             "data-ciphers AES-256-GCM:?none",
                             "data-ciphers-fallback ?NONE",
                             "ncp-ciphers none",
                             "tls-version-min 1.0",
                             "tls-version-min 1.1 or-highest",
                             "tls-cert-profile insecure",
                             "tls-cipher aNULL:eNULL",
                             "tls-cipher DEFAULT:+aNULL",
                             "tls-cipher DEFAULT:@SECLEVEL=0",
                             "tls-cipher HIGH:MD5",
                             "comp-lzo yes",
                             "comp-lzo",
                             "compress lz4-v2",
                             "compress lzo",
                             "allow-compression yes",
                             "reneg-sec 0",
                             "reneg-sec -1",
                             "reneg-sec +0",
                             "reneg-sec 0x",
                             "reneg-sec \" 0\"",
                             "reneg-sec 0.9",
                             "reneg-sec 4294967296",
                             "reneg-sec 2147483647",
                             "reneg-sec 86401",
                             "reneg-bytes 0",
                             "reneg-bytes -1",
                             "data-ciphers DES-EDE3-CBC",
                             "data-ciphers DES-EDE-CBC",
                             "data-ciphers AES-256-GCM:?bf-cbc",
                             "data-ciphers des3",
                             "data-ciphers-fallback DES-EDE3-CBC",
                             "ncp-ciphers AES-256-GCM:CAMELLIA-256-CBC",
                             "cipher BF-CBC",
                             "cipher AES-256-CFB",
                             "tls-cipher kRSA",
                             "tls-cipher DEFAULT",
                             "tls-cipher HIGH:!kRSA",
                             "tls-cipher AES256-SHA",
                             "tls-cipher ECDHE-RSA-AES256-GCM-SHA384:AES128-GCM-SHA256",
                             "tls-cipher TLS-RSA-WITH-AES-256-GCM-SHA384",
                             "tls-cipher TLS-ECDH-ANON-WITH-AES-256-CBC-SHA",
                             "tls-cipher PSK",
                             "tls-version-max 1.1",
                             "tls-version-max 1.0",
                             "port 22",
                             "user root",
                             "group root",
                             "nice -20",
                             "lport 22",
                             "bind",
                             "verb 5",
                             "push-peer-info",
                             "secret [inline]",
                             "up /bin/sh",
                             "tls-groups secp160r1",
                             "tls-groups X25519:sect163k1",
                             "tls-groups \"X25519: secp192r1\"",
                             "tls-groups P-192",
                             "tls-groups secp224r1:secp192k1",
                             "ecdh-curve secp160r1",
                             "<secret>\n</secret>"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(weakeningIn(sound + line + "\n").has_value());
        EXPECT_TRUE(weakeningIn("<connection>\nremote 192.0.2.2\n" + QByteArray(line) + "\n</connection>\n" + sound)
                        .has_value());
    }
}

// The judge sees every profile that would make openvpn listen for peers: a server's protocol, no
// remote to reach out to, a local port bound.
TEST(ProfileFuzz, TheJudgeSeesEveryListeningForm)
{
    const QByteArray ca = "<ca>\n-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n</ca>\n";
    // "client" and "pull" bind no port of their own; "tls-client" alone needs nobind before its
    // <connection> blocks or in each.
    for (const char* sound : {"client\nremote 192.0.2.1 1194\n", "tls-client\npull\nremote a\n",
                              "tls-client\nremote a 443 tcp-client\nnobind\n",
                              "nobind\ntls-client\n<connection>\nremote a\n</connection>\n",
                              "tls-client\n<connection>\nremote a\nnobind\n</connection>\n",
                              "client\n<connection>\nremote a\n</connection>\n<connection>\nremote b 443 tcp\n"
                              "</connection>\n"}) {
        SCOPED_TRACE(sound);
        EXPECT_EQ(weakeningIn(sound + ca), std::nullopt);
    }
    for (const char* listening :
         {"tls-client\nproto tcp-server\n", "tls-client\nremote a\nnobind\nproto tcp4-server\n",
          "client\nremote a\nproto TCP6-SERVER\n", "client\nremote a 1194 tcp-server\n",
          "client\n<connection>\nremote a\nproto tcp-server\n</connection>\n", "client\n", "tls-client\nnobind\n",
          "client\nremote a\n<connection>\nproto udp\n</connection>\n",
          "client\n<connection>\nremote a\n</connection>\n<connection>\n</connection>\n", "tls-client\nremote a\n",
          "tls-client\n<connection>\nremote a\n</connection>\nnobind\n",
          "tls-client\n<connection>\nremote a\nnobind\n</connection>\n<connection>\n"
          "remote b\n</connection>\n",
          "client\nremote a\nfloat\n"}) {
        SCOPED_TRACE(listening);
        EXPECT_TRUE(weakeningIn(listening + ca).has_value());
    }
}

} // namespace
} // namespace tanvex::extension::fuzzing
