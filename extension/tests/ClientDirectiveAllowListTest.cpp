#include "extension/ClientDirectiveAllowList.h"

#include <gtest/gtest.h>

#include <string>

namespace tanvex::extension {
namespace {

// Block contents of the forms the service sends (the Base64 need not decode to real keys: only
// the form is checked).
const std::string kCertificate = "-----BEGIN CERTIFICATE-----\n"
                                 "MIIBszCCAVmgAwIBAgIUQmFzZTY0IG9mIG5vdGhpbmcgcmVhbDAKBggqhkjOPQQD\n"
                                 "AjAZMRcwFQYDVQQDDA5UYW52ZXggVGVzdCBDQQ==\n"
                                 "-----END CERTIFICATE-----\n";
const std::string kPrivateKey = "-----BEGIN PRIVATE KEY-----\n"
                                "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg\n"
                                "-----END PRIVATE KEY-----\n";
const std::string kStaticKey = "#\n# 2048 bit OpenVPN static key\n#\n"
                               "-----BEGIN OpenVPN Static key V1-----\n"
                               "0f1e2d3c4b5a69788796a5b4c3d2e1f0\n"
                               "00112233445566778899aabbccddeeff\n"
                               "-----END OpenVPN Static key V1-----\n";

std::string block(const std::string& tag, const std::string& content)
{
    return "<" + tag + ">\n" + content + "</" + tag + ">\n";
}

std::string crlf(std::string text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

// What a server of the service sends: its own lines, then the shared material, one block per
// line group and no line break after the last block.
std::string serviceProfile()
{
    std::string shared = block("ca", kCertificate) + block("cert", kCertificate) + block("key", kPrivateKey) +
                         block("tls-crypt", kStaticKey);
    shared.pop_back();
    return "client\ndev tun\nproto udp\nremote 198.18.0.1 1194\nresolv-retry infinite\nnobind\npersist-key\n"
           "persist-tun\nremote-cert-tls server\nauth-user-pass\ncipher AES-256-GCM\nverb 3\n" +
           shared;
}

// A line of `n` bytes (without its line break) that openvpn would cut after 255 bytes.
std::string padded(std::size_t n, const std::string& end = {})
{
    return std::string(n - end.size(), 'A') + end;
}

struct Case {
    std::string name;
    std::string config;
    bool allowed;
    std::string mentions; // part of the error when refused
    std::string composed = {}; // when allowed and given: the whole composed profile
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

common::Result<QByteArray> check(const std::string& config)
{
    return ClientDirectiveAllowList::check(QByteArray::fromStdString(config));
}

class ClientDirectiveAllowListTest : public ::testing::TestWithParam<Case> {};

TEST_P(ClientDirectiveAllowListTest, Decides)
{
    const auto& c = GetParam();
    const auto result = check(c.config);
    if (c.allowed) {
        ASSERT_TRUE(result) << result.error().message.toStdString();
        if (!c.composed.empty()) {
            EXPECT_EQ(result->toStdString(), c.composed);
        }
        const auto again = ClientDirectiveAllowList::check(*result);
        ASSERT_TRUE(again) << "the composed profile passes: " << again.error().message.toStdString();
        EXPECT_EQ(*again, *result) << "composing the composed profile changes nothing";
        return;
    }
    ASSERT_FALSE(result) << "composed:\n" << result->toStdString();
    EXPECT_EQ(result.error().kind, common::ErrorKind::InvalidArgument);
    EXPECT_TRUE(result.error().message.startsWith(QLatin1String("The OpenVPN configuration was refused: line ")))
        << result.error().message.toStdString();
    EXPECT_TRUE(result.error().message.contains(QString::fromStdString(c.mentions)))
        << result.error().message.toStdString();
}

// The two configurations that took openvpn past the checker: a block line that openvpn cuts
// after 255 bytes ends the block early, so what the checker took for key material is read as
// directives; ignore-unknown-option makes openvpn skip the stray closing tags.
std::string smuggling(const std::string& payload, bool withIgnore)
{
    return (withIgnore ? "ignore-unknown-option /ca\n" : "") + std::string("client\n<ca>\n") + padded(260, "</ca>") +
           "\n" + payload + "\n</ca>\n" + "verb 3" + std::string(240, ' ') + "<//ca>\n";
}

std::vector<Case> smugglingCases()
{
    std::vector<Case> cases{
        {"PluginThroughALongBlockLine", smuggling("plugin /path/lib.so", true), false,
         "line 1: directive \"ignore-unknown-option\" is not allowed"},
        {"ConfigThroughALongBlockLine", smuggling("config /etc/shadow", true), false,
         "line 1: directive \"ignore-unknown-option\" is not allowed"},
        {"LongBlockLineWithoutIgnore", smuggling("plugin /path/lib.so", false), false,
         "line 3: the line is longer than the 255 bytes openvpn reads at once"},
        {"LongDirectiveLine", "client\nverb 3" + std::string(260, ' ') + "\n", false,
         "line 2: the line is longer than the 255 bytes"},
        {"LongCommentLine", "# " + padded(300) + "\nclient\n", false, "line 1: the line is longer"},
        {"LineOf255BytesWithItsBreak", "# " + padded(252) + "\nclient\n", true, ""},
        {"LineOf256BytesWithItsBreak", "# " + padded(253) + "\nclient\n", false, "line 1: the line is longer"},
        {"LastLineOf255BytesWithoutBreak", "client\n# " + padded(253), true, ""},
        {"CrlfLineOf256Bytes", "# " + padded(252) + "\r\nclient\r\n", false, "line 1: the line is longer"},
        {"CarriageReturnLineBreaks", "client\rplugin /x.so\rverb 3\r", false,
         "line 1: a carriage return that does not end the line"},
        {"CarriageReturnInsideABlock", "client\n<ca>\n-----BEGIN CERTIFICATE-----\rplugin /x.so\n</ca>\n", false,
         "line 3: a carriage return"},
        {"CarriageReturnAtTheEnd", "client\nverb 3\r", false, "line 2: a carriage return"},
        {"IgnoreUnknownOption", "client\nignore-unknown-option plugin\n", false,
         "directive \"ignore-unknown-option\" is not allowed: it makes openvpn accept what it does not check"},
        {"SetenvOpt", "setenv opt block-outside-dns", false, "directive \"setenv\" is not allowed"},
        {"SetenvOptDangerous", "setenv opt up /bin/sh", false, "directive \"setenv\" is not allowed"},
        {"PlainSetenv", "setenv LD_PRELOAD /x.so", false, "directive \"setenv\" is not allowed"},
        {"SetenvSafe", "setenv-safe X y", false, "directive \"setenv-safe\" is not allowed"},
        {"TextAfterClosingTag", "client\n<ca>\n" + kCertificate + "</ca> plugin /x.so\n", false,
         "line 7: text after </ca> on the same line"},
        {"DirectiveGluedToClosingTag", "client\n<ca>\n" + kCertificate + "</ca>plugin /x.so\n", false,
         "text after </ca> on the same line"},
        {"TextAfterOpeningTag", "client\n<ca> plugin /x.so\n" + kCertificate + "</ca>\n", false,
         "text after <ca> on the same line"},
        {"DirectiveInsideCaBlock", "client\n<ca>\n" + kCertificate + "plugin /x.so\n</ca>\n", false,
         "line 7: the <ca> block may hold only PEM certificates"},
        {"OtherClosingTagInsideBlock", "client\n<ca>\n" + kCertificate + "</cert>\nplugin /x.so\n</ca>\n", false,
         "the <ca> block may hold only PEM certificates"},
        {"IndentedClosingTagInsideBlock", "client\n<ca>\n" + kCertificate + " </ca>\nplugin /x.so\n</ca>\n", false,
         "the <ca> block may hold only PEM certificates"},
        {"TextBeforeThePem", "<ca>\nCertificate:\n" + kCertificate + "</ca>\n", false,
         "line 2: the <ca> block may hold only PEM certificates"},
        {"TextAfterThePem", "<ca>\n" + kCertificate + "up /bin/sh\n</ca>\n", false,
         "line 6: the <ca> block may hold only PEM certificates"},
        {"UnterminatedPem", "<ca>\n-----BEGIN CERTIFICATE-----\nAAAA\n</ca>\n", false, "may hold only PEM"},
        {"MismatchedPemEnd", "<ca>\n-----BEGIN CERTIFICATE-----\nAAAA\n-----END PRIVATE KEY-----\n</ca>\n", false,
         "may hold only PEM"},
        {"PemHeaders",
         "<key>\n-----BEGIN RSA PRIVATE KEY-----\nProc-Type: 4,ENCRYPTED\nAAAA\n-----END RSA PRIVATE "
         "KEY-----\n</key>\n",
         false, "line 3: the <key> block may hold only one PEM private key"},
        {"CertificateInTheKeyBlock", block("key", kCertificate), false,
         "the <key> block may hold only one PEM private"},
        {"TwoKeys", block("key", kPrivateKey + kPrivateKey), false,
         "the <key> block may hold only one PEM private key"},
        {"KeyInTheCaBlock", block("ca", kPrivateKey), false, "the <ca> block may hold only PEM certificates"},
        {"StaticKeyInTheCaBlock", block("ca", kStaticKey), false, "the <ca> block may hold only PEM certificates"},
        {"CertificateInTheTlsCryptBlock", block("tls-crypt", kCertificate), false,
         "the <tls-crypt> block may hold only one OpenVPN static key"},
        {"StaticKeyWithBase64",
         block("tls-auth", "-----BEGIN OpenVPN Static key V1-----\nAAAA+/==\n"
                           "-----END OpenVPN Static key V1-----\n"),
         false, "line 3: the <tls-auth> block may hold only one OpenVPN static key"},
        {"CommentAfterTheStaticKey", block("tls-crypt", kStaticKey + "# up /bin/sh\n"), false,
         "the <tls-crypt> block may hold only one OpenVPN static key"},
        {"EmptyBlock", "<ca>\n</ca>\n", false, "the <ca> block may hold only PEM certificates"},
        {"NotBase64InPkcs12", block("pkcs12", "MIIK\nplugin /x.so\n"), false,
         "the <pkcs12> block may hold only Base64 lines"},
        {"InvalidUtf8", "client\nverb 3 \xff\xfe\n", false, "line 2: the text is not UTF-8"},
        {"ControlCharacter",
         "client\nverb\x0b"
         "3\n",
         false, "line 2: a control character"},
        {"UnclosedQuote", "verify-x509-name \"server name\n", false, "a quotation mark is never closed"},
        {"EmptyArgument", "verify-x509-name \"\" name\n", false, "an argument is empty"},
        {"TrailingBackslash", "verb 3\\\n", false, "the line ends in a backslash"},
        {"BlockInsideConnection", "<connection>\nremote a\n<ca>\n" + kCertificate + "</ca>\n</connection>\n", false,
         "line 3: no block may open inside a <connection> block"},
    };
    // Each inline block kind, smuggled through with a line openvpn cuts.
    for (const std::string tag : {"ca", "cert", "key", "extra-certs", "tls-auth", "tls-crypt", "tls-crypt-v2", "secret",
                                  "crl-verify", "pkcs12"}) {
        std::string name = "LongLineIn_" + tag;
        std::erase(name, '-');
        cases.push_back({name,
                         "client\n<" + tag + ">\n" + padded(256 + tag.size(), "</" + tag + ">") + "\nplugin /x.so\n</" +
                             tag + ">\n",
                         false, "line 3: the line is longer than the 255 bytes openvpn reads at once"});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Smuggling, ClientDirectiveAllowListTest, ::testing::ValuesIn(smugglingCases()),
                         [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Table, ClientDirectiveAllowListTest,
    ::testing::Values(
        Case{"ServiceProfile", serviceProfile(), true, ""},
        Case{"ServiceProfileCrlf", crlf(serviceProfile()), true, ""}, Case{"Empty", "", true, ""},
        Case{"ByteOrderMark",
             "\xef\xbb\xbf"
             "client\nverb 3\n",
             true, ""},
        Case{"ConnectionBlock",
             "client\n<connection>\nremote a 1194 udp\n</connection>\n<connection>\nremote b 443 tcp\n</connection>\n",
             true, ""},
        Case{"InlineMarker", "client\nca [inline]\n" + block("ca", kCertificate), true, ""},
        Case{"EveryBlockKind",
             block("ca", kCertificate + kCertificate) + block("cert", kCertificate) +
                 block("extra-certs", kCertificate) +
                 block("key", "-----BEGIN EC PARAMETERS-----\nBggqhkjOPQMBBw==\n-----END EC PARAMETERS-----\n"
                              "-----BEGIN EC PRIVATE KEY-----\nMHcCAQEEIA==\n-----END EC PRIVATE KEY-----\n") +
                 block("tls-auth", kStaticKey) + block("secret", kStaticKey) +
                 block("tls-crypt-v2", "-----BEGIN OpenVPN tls-crypt-v2 client key-----\nAAAA\n"
                                       "-----END OpenVPN tls-crypt-v2 client key-----\n") +
                 block("crl-verify", "-----BEGIN X509 CRL-----\nMIIB\n-----END X509 CRL-----\n") +
                 block("pkcs12", "MIIKAAAA\nBBBB==\n"),
             true, ""},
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
        Case{"SingleQuotedName", "'up' /bin/sh", false, "\"up\" is not allowed"},
        Case{"EscapedName", "u\\p /bin/sh", false, "\"up\" is not allowed"},
        Case{"IndentedAfterComment", "# x\n   up /bin/sh", false, "line 2"},
        Case{"InsideConnection", "<connection>\nremote a\nup /bin/sh\n</connection>", false, "line 3"},
        Case{"Unknown", "frobnicate 1", false, "\"frobnicate\" is not an allowed client directive"},
        Case{"UnknownWithOddName", "fro$b 1", false, "(unreadable name) is not an allowed client directive"},
        Case{"CaFromFile", "ca /etc/ssl/private/key.pem", false, "may only be given inline"},
        Case{"AuthFile", "auth-user-pass /root/creds", false, "may not name a file"},
        Case{"InlineCredentials", "<auth-user-pass>\nu\np\n</auth-user-pass>", false,
             "inline block <auth-user-pass> is not allowed"},
        Case{"UnclosedBlock", "client\n<ca>\n" + kCertificate, false, "line 2: the <ca> block is never closed"},
        Case{"StrayClose", "</ca>", false, "a closing tag that closes no open block"}),
    [](const auto& info) { return info.param.name; });

// Lines that make openvpn read a file or weaken the tunnel. What the tunnel works as well
// without is lowered or left out of the composed profile; what a server would need to be reached
// at all is refused with the reason.
INSTANTIATE_TEST_SUITE_P(
    Weakening, ClientDirectiveAllowListTest,
    ::testing::Values(
        Case{"InlineMarkerWithoutItsBlock", "client\nca [inline]\n", false,
             "line 2: directive \"ca [inline]\" has no <ca> block to point at"},
        Case{"InlineMarkerBesideAnotherBlock", "client\nca [inline]\n" + block("cert", kCertificate), false,
             "line 2: directive \"ca [inline]\" has no <ca> block to point at"},
        Case{"TlsCryptMarkerWithoutItsBlock", "client\n" + block("ca", kCertificate) + "tls-crypt [inline]\n", false,
             "line 8: directive \"tls-crypt [inline]\" has no <tls-crypt> block"},
        Case{"InlineMarkerInsideConnectionWithoutBlock", "<connection>\nremote a\nkey [inline]\n</connection>\n", false,
             "line 3: directive \"key [inline]\" has no <key> block"},
        Case{"InlineMarkerIsLeftOut", "client\nca [inline]\n" + block("ca", kCertificate), true, "",
             "client\n" + block("ca", kCertificate)},
        Case{"InlineMarkerAfterItsBlock", block("ca", kCertificate) + "ca [inline]\nverb 3\n", true, "",
             block("ca", kCertificate) + "verb 3\n"},
        Case{"Verb4", "verb 4\n", true, "", "verb 4\n"}, Case{"Verb0", "verb 0\n", true, "", "verb 0\n"},
        Case{"Verb5IsLowered", "client\nverb 5\n", true, "", "client\nverb 4\n"},
        Case{"Verb11IsLowered", "verb 11\n", true, "", "verb 4\n"},
        Case{"VerbTooLongANumberIsLowered", "verb 99999999999999999999\n", true, "", "verb 4\n"},
        Case{"VerbWithLeadingZeros", "verb 0009\n", true, "", "verb 4\n"},
        Case{"VerbNotANumber", "verb 9x\n", false, "line 1: directive \"verb\" takes one number"},
        Case{"VerbNegative", "verb -1\n", false, "directive \"verb\" takes one number"},
        Case{"VerbWithoutLevel", "client\nverb\n", false, "line 2: directive \"verb\" takes one number"},
        Case{"VerbTwice", "verb 3 4\n", false, "directive \"verb\" takes one number"},
        Case{"PushPeerInfoIsLeftOut", "client\npush-peer-info\nnobind\n", true, "", "client\nnobind\n"},
        Case{"AllowCompressionYesBecomesAsym", "allow-compression yes\ncompress lz4-v2\n", true, "",
             "allow-compression asym\ncompress lz4-v2\n"},
        Case{"AllowCompressionWithoutModeBecomesAsym", "allow-compression\n", true, "", "allow-compression asym\n"},
        Case{"AllowCompressionYesInCapitals", "allow-compression YES\n", true, "", "allow-compression asym\n"},
        Case{"AllowCompressionAsym", "allow-compression asym\n", true, "", "allow-compression asym\n"},
        Case{"AllowCompressionNo", "allow-compression no\n", true, "", "allow-compression no\n"},
        Case{"DataCiphersNone", "client\ndata-ciphers none\n", false,
             "line 2: directive \"data-ciphers\" may not turn the tunnel's encryption off (none)"},
        Case{"DataCiphersListWithNone", "data-ciphers AES-256-GCM:none:CHACHA20-POLY1305\n", false,
             "directive \"data-ciphers\" may not turn the tunnel's encryption off"},
        Case{"DataCiphersListWithNoneInCapitals", "data-ciphers AES-256-GCM:NONE\n", false,
             "directive \"data-ciphers\" may not turn the tunnel's encryption off"},
        Case{"NcpCiphersNone", "ncp-ciphers none:AES-256-GCM\n", false,
             "directive \"ncp-ciphers\" may not turn the tunnel's encryption off"},
        Case{"DataCiphersFallbackNone", "data-ciphers-fallback none\n", false,
             "directive \"data-ciphers-fallback\" may not turn"},
        Case{"CipherNone", "cipher none\n", false, "directive \"cipher\" may not turn the tunnel's encryption off"},
        Case{"OrdinaryDataCiphers", "data-ciphers AES-256-GCM:AES-128-GCM:CHACHA20-POLY1305\n", true, "",
             "data-ciphers AES-256-GCM:AES-128-GCM:CHACHA20-POLY1305\n"},
        Case{"ACipherWhoseNameHoldsNone", "data-ciphers nonexistent-cipher\n", true, ""},
        Case{"TlsCipherSecurityLevel0", "tls-cipher DEFAULT:@SECLEVEL=0\n", false,
             "line 1: directive \"tls-cipher\" may not lower OpenSSL's security level to 0 (@SECLEVEL=0)"},
        Case{"QuotedTlsCipherSecurityLevel0", "tls-cipher \"TLS-ECDHE-RSA-WITH-AES-128-GCM-SHA256:@seclevel=0\"\n",
             false, "directive \"tls-cipher\" may not lower OpenSSL's security level to 0"},
        Case{"TlsCipherSecurityLevel1", "tls-cipher DEFAULT:@SECLEVEL=1\n", true, ""},
        Case{"OrdinaryTlsCipher", "tls-cipher TLS-ECDHE-ECDSA-WITH-AES-256-GCM-SHA384\n", true, ""},
        Case{"TlsCertProfileInsecure", "tls-cert-profile insecure\n", false,
             "directive \"tls-cert-profile\" may not be insecure (it lowers OpenSSL's security level to 0)"},
        Case{"TlsCertProfilePreferred", "tls-cert-profile preferred\n", true, ""},
        Case{"DownloadedProfileWithDebugSettings",
             "client\nremote 198.18.0.1 1194\nverb 6\npush-peer-info\nallow-compression yes\ncompress lz4-v2\n"
             "ca [inline]\n" +
                 block("ca", kCertificate),
             true, "",
             "client\nremote 198.18.0.1 1194\nverb 4\nallow-compression asym\ncompress lz4-v2\n" +
                 block("ca", kCertificate)}),
    [](const auto& info) { return info.param.name; });

TEST(ClientDirectiveAllowList, NulInTheMiddleIsSeen)
{
    const QByteArray config("client\n\0up /bin/sh\n", 19);
    const auto result = ClientDirectiveAllowList::check(config);
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().message.contains(QLatin1String("line 2: a NUL byte")));
}

TEST(ClientDirectiveAllowList, TheProfileIsComposedFromWhatWasChecked)
{
    const std::string config = crlf("# downloaded\n"
                                    "client\n"
                                    "  remote 192.0.2.1   1194 # the server\n"
                                    "; another comment\n"
                                    "\n"
                                    "--verb 3\n"
                                    "verify-x509-name \"CN=Tanvex server\" subject\n"
                                    "verify-x509-name 'a\\b' name\n"
                                    "verify-x509-name a\\ b\\\"c name\n"
                                    "<connection>\n"
                                    "remote b 443 tcp\n"
                                    "</connection>\n"
                                    "<tls-crypt>\n") +
                               crlf(kStaticKey) + "</tls-crypt>   \r\n";
    const auto result = check(config);
    ASSERT_TRUE(result) << result.error().message.toStdString();
    EXPECT_EQ(result->toStdString(), "client\n"
                                     "remote 192.0.2.1 1194\n"
                                     "verb 3\n"
                                     "verify-x509-name \"CN=Tanvex server\" subject\n"
                                     "verify-x509-name \"a\\\\b\" name\n"
                                     "verify-x509-name \"a b\\\"c\" name\n"
                                     "<connection>\n"
                                     "remote b 443 tcp\n"
                                     "</connection>\n"
                                     "<tls-crypt>\n"
                                     "-----BEGIN OpenVPN Static key V1-----\n"
                                     "0f1e2d3c4b5a69788796a5b4c3d2e1f0\n"
                                     "00112233445566778899aabbccddeeff\n"
                                     "-----END OpenVPN Static key V1-----\n"
                                     "</tls-crypt>\n");
}

TEST(ClientDirectiveAllowList, AComposedLineMustStillFitOpenvpnsRead)
{
    // Backslashes are plain inside single quotes; written out in double quotes, each needs one more.
    const std::string config = "verify-x509-name '" + std::string(120, '\\') + "' name\n";
    ASSERT_LE(config.size(), 255U);
    const auto result = check(config);
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().message.contains(QLatin1String("line 1: the line is longer than the 255 bytes")));
}

TEST(ClientDirectiveAllowList, VerdictsOfTheDirectivesThatLoosenOpenvpnsChecks)
{
    for (const char* name : {"ignore-unknown-option", "setenv", "setenv-safe"}) {
        EXPECT_EQ(ClientDirectiveAllowList::verdictFor(QLatin1String(name)), ClientDirectiveAllowList::Verdict::Loosens)
            << name;
    }
}

} // namespace
} // namespace tanvex::extension
