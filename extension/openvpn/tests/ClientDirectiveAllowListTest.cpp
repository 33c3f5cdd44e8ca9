#include "extension/openvpn/ClientDirectiveAllowList.h"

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

// What makes a profile a TLS client profile that reaches out to its server, after the lines a
// case is about (so that their numbers stay as they are).
std::string tls(const std::string& lines)
{
    return lines + "client\nremote 192.0.2.1\n" + block("ca", kCertificate);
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
    EXPECT_TRUE(result.error().message.startsWith(QLatin1String("The OpenVPN configuration was refused: ")))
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
        {"LineOf255BytesWithItsBreak", "# " + padded(252) + "\nclient\nremote a\n" + block("ca", kCertificate), true,
         ""},
        {"LineOf256BytesWithItsBreak", "# " + padded(253) + "\nclient\n", false, "line 1: the line is longer"},
        {"LastLineOf255BytesWithoutBreak", block("ca", kCertificate) + "client\nremote a\n# " + padded(253), true, ""},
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
        // <secret> itself is refused before the long line is reached.
        cases.push_back({name,
                         "client\n<" + tag + ">\n" + padded(256 + tag.size(), "</" + tag + ">") + "\nplugin /x.so\n</" +
                             tag + ">\n",
                         false,
                         tag == "secret" ? "line 2: inline block <secret> is not allowed"
                                         : "line 3: the line is longer than the 255 bytes openvpn reads at once"});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Smuggling, ClientDirectiveAllowListTest, ::testing::ValuesIn(smugglingCases()),
                         [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Table, ClientDirectiveAllowListTest,
    ::testing::Values(
        Case{"ServiceProfile", serviceProfile(), true, ""},
        Case{"ServiceProfileCrlf", crlf(serviceProfile()), true, ""},
        Case{"Empty", "", false, "refused: it has no \"client\" or \"tls-client\" directive"},
        Case{"ByteOrderMark",
             "\xef\xbb\xbf"
             "verb 3\n" +
                 tls(""),
             true, ""},
        Case{"ConnectionBlock",
             tls("<connection>\nremote a 1194 udp\n</connection>\n<connection>\nremote b 443 tcp\n</connection>\n"),
             true, ""},
        Case{"InlineMarker", "client\nremote a\nca [inline]\n" + block("ca", kCertificate), true, ""},
        Case{"EveryBlockKind",
             "client\nremote a\n" + block("ca", kCertificate + kCertificate) + block("cert", kCertificate) +
                 block("extra-certs", kCertificate) +
                 block("key", "-----BEGIN EC PARAMETERS-----\nBggqhkjOPQMBBw==\n-----END EC PARAMETERS-----\n"
                              "-----BEGIN EC PRIVATE KEY-----\nMHcCAQEEIA==\n-----END EC PRIVATE KEY-----\n") +
                 block("tls-auth", kStaticKey) +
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
        Case{"InlineMarkerIsLeftOut", "client\nremote a\nca [inline]\n" + block("ca", kCertificate), true, "",
             "client\nremote a\n" + block("ca", kCertificate)},
        Case{"InlineMarkerAfterItsBlock", block("ca", kCertificate) + "ca [inline]\nverb 3\nclient\nremote a\n", true,
             "", block("ca", kCertificate) + "verb 3\nclient\nremote a\n"},
        Case{"Verb4", tls("verb 4\n"), true, "", tls("verb 4\n")},
        Case{"Verb0", tls("verb 0\n"), true, "", tls("verb 0\n")},
        Case{"Verb5IsLowered", tls("verb 5\n"), true, "", tls("verb 4\n")},
        Case{"Verb11IsLowered", tls("verb 11\n"), true, "", tls("verb 4\n")},
        Case{"VerbTooLongANumberIsLowered", tls("verb 99999999999999999999\n"), true, "", tls("verb 4\n")},
        Case{"VerbWithLeadingZeros", tls("verb 0009\n"), true, "", tls("verb 4\n")},
        Case{"VerbNotANumber", "verb 9x\n", false, "line 1: directive \"verb\" takes one number"},
        Case{"VerbNegative", "verb -1\n", false, "directive \"verb\" takes one number"},
        Case{"VerbWithoutLevel", "client\nverb\n", false, "line 2: directive \"verb\" takes one number"},
        Case{"VerbTwice", "verb 3 4\n", false, "directive \"verb\" takes one number"},
        Case{"PushPeerInfoIsLeftOut", tls("push-peer-info\nnobind\n"), true, "", tls("nobind\n")},
        Case{"AllowCompressionYesBecomesAsym", tls("allow-compression yes\ncompress lz4-v2\n"), true, "",
             tls("allow-compression asym\ncompress stub-v2\n")},
        Case{"AllowCompressionWithoutModeBecomesAsym", tls("allow-compression\n"), true, "",
             tls("allow-compression asym\n")},
        Case{"AllowCompressionYesInCapitals", tls("allow-compression YES\n"), true, "",
             tls("allow-compression asym\n")},
        Case{"AllowCompressionAsym", tls("allow-compression asym\n"), true, "", tls("allow-compression asym\n")},
        Case{"AllowCompressionNo", tls("allow-compression no\n"), true, "", tls("allow-compression no\n")},
        Case{"AllowCompressionUnknownMode", "allow-compression lz4\n", false,
             "line 1: directive \"allow-compression\" takes yes, asym, no or nothing"},
        Case{"AllowCompressionWithTwoModes", "allow-compression asym yes\n", false,
             "directive \"allow-compression\" takes yes, asym, no or nothing"},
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
        Case{"OrdinaryDataCiphers", tls("data-ciphers AES-256-GCM:AES-128-GCM:CHACHA20-POLY1305\n"), true, "",
             tls("data-ciphers AES-256-GCM:AES-128-GCM:CHACHA20-POLY1305\n")},
        Case{"ACipherWhoseNameHoldsNone", "data-ciphers nonexistent-cipher\n", false,
             "directive \"data-ciphers\" takes only AEAD ciphers or AES-CBC"},
        Case{"TlsCipherSecurityLevel0", "tls-cipher DEFAULT:@SECLEVEL=0\n", false,
             "line 1: directive \"tls-cipher\" may not lower OpenSSL's security level to 0 (@SECLEVEL=0)"},
        Case{"QuotedTlsCipherSecurityLevel0", "tls-cipher \"TLS-ECDHE-RSA-WITH-AES-128-GCM-SHA256:@seclevel=0\"\n",
             false, "directive \"tls-cipher\" may not lower OpenSSL's security level to 0"},
        Case{"TlsCipherSecurityLevel1", tls("tls-cipher DEFAULT:@SECLEVEL=1\n"), true, ""},
        Case{"OrdinaryTlsCipher", tls("tls-cipher TLS-ECDHE-ECDSA-WITH-AES-256-GCM-SHA384\n"), true, ""},
        Case{"TlsCertProfileInsecure", "tls-cert-profile insecure\n", false,
             "directive \"tls-cert-profile\" may not be insecure (it lowers OpenSSL's security level to 0)"},
        Case{"TlsCertProfilePreferred", tls("tls-cert-profile preferred\n"), true, ""},
        Case{"DownloadedProfileWithDebugSettings",
             "client\nremote 198.18.0.1 1194\nverb 6\npush-peer-info\nallow-compression yes\ncompress lz4-v2\n"
             "ca [inline]\n" +
                 block("ca", kCertificate),
             true, "",
             "client\nremote 198.18.0.1 1194\nverb 4\nallow-compression asym\ncompress stub-v2\n" +
                 block("ca", kCertificate)}),
    [](const auto& info) { return info.param.name; });

// A profile that would run openvpn without TLS, without the server's certificate checked, or with
// the packets' encryption or authentication weakened: refused with the reason, or lowered to the
// safe form where the server still understands it. The forms services hand out still pass.
INSTANTIATE_TEST_SUITE_P(
    TlsClientOnly, ClientDirectiveAllowListTest,
    ::testing::Values(
        // What the review composed and started: no TLS, no server certificate, no integrity.
        Case{"StaticKeyProfileOfTheReview",
             "dev tun\nremote 192.0.2.1 1194\n" + block("secret", kStaticKey) + "cipher AES-256-CBC\nauth none\n",
             false, "line 3: inline block <secret> is not allowed: static-key mode has no TLS, no server certificate"},
        Case{"SecretBlockBesideClient", tls(block("secret", kStaticKey)), false,
             "line 1: inline block <secret> is not allowed: static-key mode"},
        Case{"SecretInlineMarker", tls("secret [inline]\n"), false,
             "line 1: directive \"secret\" is not allowed: static-key mode has no TLS"},
        Case{"SecretFile", "client\nsecret /etc/openvpn/static.key 1\n", false,
             "line 2: directive \"secret\" is not allowed: static-key mode"},
        Case{"NoClientDirective", "dev tun\nremote 192.0.2.1 1194\n" + block("ca", kCertificate), false,
             "The OpenVPN configuration was refused: it has no \"client\" or \"tls-client\" directive: only TLS "
             "client profiles are run"},
        Case{"ClientOnlyInsideConnection",
             "<connection>\nremote a\nclient\n</connection>\n" + block("ca", kCertificate), false,
             "it has no \"client\" or \"tls-client\" directive"},
        Case{"NoAuthority", "client\nremote 192.0.2.1 1194\n" + block("tls-crypt", kStaticKey), false,
             "The OpenVPN configuration was refused: it has no <ca> (or <pkcs12>) block: the server's certificate "
             "could not be checked"},
        Case{"TlsClientWithPull", "tls-client\npull\nremote a\n" + block("ca", kCertificate), true, ""},
        Case{"AuthorityFromPkcs12", "client\nremote a\n" + block("pkcs12", "MIIKAAAA\nBBBB==\n"), true, ""},
        Case{"AuthNone", "client\nauth none\n", false,
             "line 2: directive \"auth\" may only name a digest of SHA-1 (openvpn's default) or stronger"},
        Case{"AuthNoneInCapitals", "auth NONE\n", false, "line 1: directive \"auth\" may only name a digest"},
        Case{"AuthMd5", "auth MD5\n", false, "directive \"auth\" may only name a digest of SHA-1"},
        Case{"AuthWithoutDigest", "auth\n", false, "directive \"auth\" may only name a digest"},
        Case{"AuthSha256", tls("auth SHA256\n"), true, "", tls("auth SHA256\n")},
        Case{"AuthSha512", tls("auth SHA512\n"), true, "", tls("auth SHA512\n")},
        Case{"AuthSha384InSmallLetters", tls("auth sha384\n"), true, ""},
        Case{"DataCiphersOptionalNone", "data-ciphers AES-256-GCM:?none\n", false,
             "line 1: directive \"data-ciphers\" may not turn the tunnel's encryption off (none)"},
        Case{"DataCiphersOnlyOptionalNone", "data-ciphers ?NONE\n", false, "directive \"data-ciphers\" may not turn"},
        Case{"DataCiphersFallbackOptionalNone", "data-ciphers-fallback ?none\n", false,
             "directive \"data-ciphers-fallback\" may not turn"},
        Case{"CipherOptionalNone", "cipher ?none\n", false, "directive \"cipher\" may not turn"},
        Case{"DataCiphersOptionalCipher", tls("data-ciphers AES-256-GCM:?CHACHA20-POLY1305\n"), true, ""},
        Case{"TlsVersionMin10IsRaised", tls("tls-version-min 1.0\n"), true, "", tls("tls-version-min 1.2\n")},
        Case{"TlsVersionMin11OrHighestIsRaised", tls("tls-version-min 1.1 or-highest\n"), true, "",
             tls("tls-version-min 1.2 or-highest\n")},
        Case{"TlsVersionMin12", tls("tls-version-min 1.2\n"), true, "", tls("tls-version-min 1.2\n")},
        Case{"TlsVersionMin13", tls("tls-version-min 1.3\n"), true, "", tls("tls-version-min 1.3\n")},
        Case{"TlsVersionMinUnknown", "tls-version-min 0.9\n", false,
             "line 1: directive \"tls-version-min\" takes a TLS version (1.2 or 1.3)"},
        Case{"TlsVersionMinWithOtherWord", "tls-version-min 1.0 sometimes\n", false,
             "directive \"tls-version-min\" takes a TLS version"},
        Case{"TlsCertProfileSuiteB", tls("tls-cert-profile suiteb\n"), true, ""},
        Case{"TlsCipherWithoutAuthenticationOrEncryption", "tls-cipher aNULL:eNULL\n", false,
             "line 1: directive \"tls-cipher\" may not take in suites without authentication or encryption"},
        Case{"TlsCipherAddingAnonymousLast", "tls-cipher DEFAULT:+aNULL\n", false,
             "directive \"tls-cipher\" may not take in"},
        Case{"TlsCipherExport", "tls-cipher EXPORT\n", false, "directive \"tls-cipher\" may not take in"},
        Case{"TlsCipherLow", "tls-cipher HIGH:LOW\n", false, "directive \"tls-cipher\" may not take in"},
        Case{"TlsCipherMd5", "tls-cipher HIGH:MD5\n", false, "directive \"tls-cipher\" may not take in"},
        Case{"TlsCipherAnonymousSuite", "tls-cipher ADH-AES256-GCM-SHA384\n", false,
             "directive \"tls-cipher\" may not take in"},
        Case{"TlsCipherNullSuite", "tls-cipher ECDHE-RSA-AES256-GCM-SHA384,NULL-SHA256\n", false,
             "directive \"tls-cipher\" may not take in"},
        Case{"TlsCipherIntersectionWithANull", "tls-cipher AES+aNULL\n", false,
             "directive \"tls-cipher\" may not take in"},
        Case{"TlsCipherThatTakesTheWeakOnesOut", tls("tls-cipher DEFAULT:!aNULL:!eNULL:!EXPORT:!LOW:!MD5:-ADH\n"), true,
             ""},
        Case{"RenegSec0IsLeftOut", tls("reneg-sec 0\n"), true, "", tls("")},
        Case{"RenegSec00WithMinimumIsLeftOut", tls("reneg-sec 00 0\n"), true, "", tls("")},
        Case{"RenegSec3600", tls("reneg-sec 3600\n"), true, "", tls("reneg-sec 3600\n")},
        Case{"CompLzoYesIsLowered", tls("comp-lzo yes\n"), true, "", tls("comp-lzo no\n")},
        Case{"CompLzoAdaptiveIsLowered", tls("comp-lzo adaptive\n"), true, "", tls("comp-lzo no\n")},
        Case{"CompLzoWithoutModeIsLowered", tls("comp-lzo\n"), true, "", tls("comp-lzo no\n")},
        Case{"CompLzoNo", tls("comp-lzo no\n"), true, "", tls("comp-lzo no\n")},
        Case{"CompLzoUnknown", "comp-lzo sometimes\n", false, "line 1: directive \"comp-lzo\" takes yes, no"},
        Case{"CompressLz4IsLowered", tls("compress lz4\n"), true, "", tls("compress stub\n")},
        Case{"CompressLz4V2IsLowered", tls("compress lz4-v2\n"), true, "", tls("compress stub-v2\n")},
        Case{"CompressLzoIsLowered", tls("compress lzo\n"), true, "", tls("comp-lzo no\n")},
        Case{"CompressStub", tls("compress stub\n"), true, "", tls("compress stub\n")},
        Case{"CompressStubV2", tls("compress stub-v2\n"), true, "", tls("compress stub-v2\n")},
        Case{"CompressWithoutAlgorithm", tls("compress\n"), true, "", tls("compress\n")},
        Case{"CompressMigrate", "compress migrate\n", false, "line 1: directive \"compress\" takes stub, stub-v2"},
        Case{"LocalPortAndBindAreLeftOut", tls("lport 22\nbind\nnobind\n"), true, "", tls("nobind\n")},
        Case{"LocalPortInsideConnectionIsLeftOut", tls("<connection>\nremote a 1194\nlport 22\nbind\n</connection>\n"),
             true, "", tls("<connection>\nremote a 1194\n</connection>\n")},
        Case{"UserGroupAndNiceAreLeftOut", tls("user root\ngroup root\nnice -20\nverb 3\n"), true, "", tls("verb 3\n")},
        // What services hand out, with tls-auth instead of tls-crypt.
        Case{"ServiceProfileWithTlsAuth",
             "client\ndev tun\nproto udp\nremote 198.18.0.1 1194\nnobind\nremote-cert-tls server\nauth-user-pass\n"
             "cipher AES-256-GCM\nauth SHA512\nkey-direction 1\ntls-version-min 1.2\ncompress stub-v2\n"
             "comp-lzo no\nreneg-sec 3600\n" +
                 block("ca", kCertificate) + block("tls-auth", kStaticKey),
             true, ""}),
    [](const auto& info) { return info.param.name; });

// What openvpn does when a profile leaves a setting out passes when the profile spells it out;
// the weaker settings that would otherwise reach openvpn are refused, lowered or left out, in
// every spelling openvpn reads.
INSTANTIATE_TEST_SUITE_P(
    DefaultsAndWeakSettings, ClientDirectiveAllowListTest,
    ::testing::Values(
        Case{"AuthSha1IsOpenvpnsDefault", tls("auth SHA1\n"), true, "", tls("auth SHA1\n")},
        Case{"AuthSha1InSmallLetters", tls("auth sha1\n"), true, "", tls("auth sha1\n")},
        Case{"AuthSha224", tls("auth SHA224\n"), true, ""},
        Case{"AuthMd4", "auth MD4\n", false, "line 1: directive \"auth\" may only name a digest of SHA-1"},
        Case{"AuthMd5InSmallLetters", "auth md5\n", false, "directive \"auth\" may only name a digest of SHA-1"},
        Case{"TlsCertProfileLegacyIsOpenvpnsDefault", tls("tls-cert-profile legacy\n"), true, "",
             tls("tls-cert-profile legacy\n")},
        Case{"TlsCertProfileUnknown", "tls-cert-profile lenient\n", false,
             "line 1: directive \"tls-cert-profile\" may only be legacy (openvpn's default), preferred or suiteb"},
        // Data ciphers: AEAD or AES-CBC only, in each list and in openvpn's spellings.
        Case{"DataCiphersTripleDes", "client\ndata-ciphers DES-EDE3-CBC\n", false,
             "line 2: directive \"data-ciphers\" takes only AEAD ciphers or AES-CBC"},
        Case{"DataCiphersTwoKeyTripleDes", "data-ciphers DES-EDE-CBC\n", false,
             "directive \"data-ciphers\" takes only AEAD"},
        Case{"DataCiphersBlowfish", "data-ciphers AES-256-GCM:BF-CBC\n", false,
             "directive \"data-ciphers\" takes only AEAD"},
        Case{"DataCiphersOptionalBlowfishInSmallLetters", "data-ciphers AES-256-GCM:?bf-cbc\n", false,
             "directive \"data-ciphers\" takes only AEAD"},
        Case{"DataCiphersOpensslAliasOfTripleDes", "data-ciphers des3\n", false,
             "directive \"data-ciphers\" takes only AEAD"},
        Case{"DataCiphersFallbackTripleDes", "data-ciphers-fallback DES-EDE3-CBC\n", false,
             "directive \"data-ciphers-fallback\" takes only AEAD"},
        Case{"NcpCiphersCamellia", "ncp-ciphers AES-256-GCM:CAMELLIA-256-CBC\n", false,
             "directive \"ncp-ciphers\" takes only AEAD"},
        Case{"CipherBlowfish", "cipher BF-CBC\n", false, "directive \"cipher\" takes only AEAD"},
        Case{"CipherAesCfb", "cipher AES-256-CFB\n", false, "directive \"cipher\" takes only AEAD"},
        Case{"DataCiphersInTwoWords", "data-ciphers AES-256-GCM AES-128-GCM\n", false,
             "directive \"data-ciphers\" takes only AEAD"},
        Case{"DataCiphersAeadAndAesCbcInAnyCase",
             tls("data-ciphers aes-256-gcm:Chacha20-Poly1305:?AES-128-CBC:AES-192-GCM\n"), true, "",
             tls("data-ciphers \"aes-256-gcm:Chacha20-Poly1305:?AES-128-CBC:AES-192-GCM\"\n")},
        Case{"DataCiphersFallbackAesCbc", tls("data-ciphers-fallback AES-256-CBC\ncipher AES-128-CBC\n"), true, "",
             tls("data-ciphers-fallback AES-256-CBC\ncipher AES-128-CBC\n")},
        // reneg-bytes that openvpn reads as 0 never renews the key.
        Case{"RenegBytes0IsLeftOut", tls("reneg-bytes 0\n"), true, "", tls("")},
        Case{"RenegBytesNegativeIsLeftOut", tls("reneg-bytes -1\n"), true, "", tls("")},
        Case{"RenegBytesThatWrapsTo0IsLeftOut", tls("reneg-bytes 4294967296\n"), true, "", tls("")},
        Case{"RenegBytes", tls("reneg-bytes 64000000\n"), true, "", tls("reneg-bytes 64000000\n")},
        Case{"RenegBytesWithoutNumber", "reneg-bytes\n", false, "line 1: directive \"reneg-bytes\" takes one number"},
        // reneg-sec as openvpn reads it: 0, and more than a day, are left out.
        Case{"RenegSecMinus1IsLeftOut", tls("reneg-sec -1\n"), true, "", tls("")},
        Case{"RenegSecPlus0IsLeftOut", tls("reneg-sec +0\n"), true, "", tls("")},
        Case{"RenegSec0xIsLeftOut", tls("reneg-sec 0x\n"), true, "", tls("")},
        Case{"RenegSecBlankAnd0IsLeftOut", tls("reneg-sec \" 0\"\n"), true, "", tls("")},
        Case{"RenegSec0Point9IsLeftOut", tls("reneg-sec 0.9\n"), true, "", tls("")},
        Case{"RenegSecWordIsLeftOut", tls("reneg-sec never\n"), true, "", tls("")},
        Case{"RenegSec2To32IsLeftOut", tls("reneg-sec 4294967296\n"), true, "", tls("")},
        Case{"RenegSec2To31IsLeftOut", tls("reneg-sec 2147483648\n"), true, "", tls("")},
        Case{"RenegSecBeyond64BitsIsLeftOut", tls("reneg-sec 99999999999999999999\n"), true, "", tls("")},
        Case{"RenegSecNegativeBeyond64BitsIsLeftOut", tls("reneg-sec -99999999999999999999\n"), true, "", tls("")},
        Case{"RenegSecLargestIntIsLeftOut", tls("reneg-sec 2147483647\n"), true, "", tls("")},
        Case{"RenegSecADayAndASecondIsLeftOut", tls("reneg-sec 86401\n"), true, "", tls("")},
        Case{"RenegSecADay", tls("reneg-sec 86400\n"), true, "", tls("reneg-sec 86400\n")},
        Case{"RenegSecAsOpenvpnReadsIt", tls("reneg-sec +0010\n"), true, "", tls("reneg-sec 10\n")},
        Case{"RenegSecThatWrapsTo1", tls("reneg-sec 4294967297\n"), true, "", tls("reneg-sec 1\n")},
        Case{"RenegSecWithItsShortestTime", tls("reneg-sec 3600 3000\n"), true, "", tls("reneg-sec 3600 3000\n")},
        Case{"RenegSecShortestTimeAboveTheLongestIsLeftOut", tls("reneg-sec 3600 90000\n"), true, "",
             tls("reneg-sec 3600\n")},
        Case{"RenegSecNegativeShortestTimeIsLeftOut", tls("reneg-sec 3600 -5\n"), true, "", tls("reneg-sec 3600\n")},
        Case{"RenegSecZeroWithAShortestTimeIsLeftOut", tls("reneg-sec -5 100\n"), true, "", tls("")},
        Case{"RenegSecInsideConnectionIsLeftOut", tls("<connection>\nremote a\nreneg-sec -1\n</connection>\n"), true,
             "", tls("<connection>\nremote a\n</connection>\n")},
        Case{"RenegSecWithoutNumber", "reneg-sec\n", false, "line 1: directive \"reneg-sec\" takes one or two numbers"},
        Case{"RenegSecWithThreeNumbers", "reneg-sec 1 2 3\n", false,
             "directive \"reneg-sec\" takes one or two numbers"},
        // The control channel: forward secrecy, and no TLS below 1.2.
        Case{"TlsCipherKRsa", "client\ntls-cipher kRSA\n", false,
             "line 2: directive \"tls-cipher\" may not take in suites without forward secrecy"},
        Case{"TlsCipherRsaKeyExchange", "tls-cipher RSA\n", false,
             "directive \"tls-cipher\" may not take in suites without forward secrecy"},
        Case{"TlsCipherKRsaIntersection", "tls-cipher HIGH:kRSA+AES256\n", false,
             "directive \"tls-cipher\" may not take in suites without forward"},
        Case{"TlsCipherPlainRsaSuite", "tls-cipher AES256-SHA\n", false,
             "directive \"tls-cipher\" may not take in suites without forward"},
        Case{"TlsCipherPlainRsaGcmSuiteAmongGoodOnes", "tls-cipher ECDHE-RSA-AES256-GCM-SHA384:AES128-GCM-SHA256\n",
             false, "directive \"tls-cipher\" may not take in suites without forward"},
        Case{"TlsCipherPlainRsaIanaSuite", "tls-cipher TLS-RSA-WITH-AES-256-GCM-SHA384\n", false,
             "directive \"tls-cipher\" may not take in suites without forward"},
        Case{"TlsCipherPlainRsaIanaSuiteInSmallLetters", "tls-cipher tls-rsa-with-aes-128-cbc-sha\n", false,
             "directive \"tls-cipher\" may not take in suites without forward"},
        Case{"TlsCipherStaticEcdhSuite", "tls-cipher ECDH-RSA-AES256-SHA\n", false,
             "directive \"tls-cipher\" may not take in suites without forward"},
        Case{"TlsCipherPsk", "tls-cipher PSK\n", false,
             "directive \"tls-cipher\" may not take in suites without forward"},
        Case{"TlsCipherSrpSuite", "tls-cipher SRP-AES-256-CBC-SHA\n", false,
             "directive \"tls-cipher\" may not take in suites without forward"},
        Case{"TlsCipherMovingKRsaLast", "tls-cipher DEFAULT:+kRSA\n", false,
             "directive \"tls-cipher\" may not take in suites without forward"},
        Case{"TlsCipherInTwoWords", "tls-cipher ECDHE-RSA-AES256-GCM-SHA384 DHE-RSA-AES256-GCM-SHA384\n", false,
             "directive \"tls-cipher\" takes one cipher list"},
        Case{"TlsCipherEphemeralSuites",
             tls("tls-cipher TLS-ECDHE-ECDSA-WITH-AES-256-GCM-SHA384:TLS-DHE-RSA-WITH-AES-256-GCM-SHA384:"
                 "ECDHE-RSA-CHACHA20-POLY1305\n"),
             true, "",
             tls("tls-cipher TLS-ECDHE-ECDSA-WITH-AES-256-GCM-SHA384:TLS-DHE-RSA-WITH-AES-256-GCM-SHA384:"
                 "ECDHE-RSA-CHACHA20-POLY1305\n")},
        Case{"TlsCipherGroupIsNarrowed", tls("tls-cipher DEFAULT\n"), true, "",
             tls("tls-cipher \"DEFAULT:!aNULL:!eNULL:!kRSA:!kPSK:!kRSAPSK:!kSRP\"\n")},
        Case{"TlsCipherGroupWithSecurityLevelIsNarrowed", tls("tls-cipher HIGH:@SECLEVEL=1\n"), true, "",
             tls("tls-cipher \"HIGH:@SECLEVEL=1:!aNULL:!eNULL:!kRSA:!kPSK:!kRSAPSK:!kSRP\"\n")},
        Case{"TlsCipherGroupThatIsNarrowedAlready", tls("tls-cipher HIGH:!kRSA:!aNULL\n"), true, "",
             tls("tls-cipher \"HIGH:!kRSA:!aNULL:!eNULL:!kPSK:!kRSAPSK:!kSRP\"\n")},
        Case{"TlsVersionMax10", "client\ntls-version-max 1.0\n", false,
             "line 2: directive \"tls-version-max\" may not be below 1.2"},
        Case{"TlsVersionMax11", "tls-version-max 1.1\n", false, "directive \"tls-version-max\" may not be below 1.2"},
        Case{"TlsVersionMaxUnknown", "tls-version-max 2\n", false, "directive \"tls-version-max\" may not be below"},
        Case{"TlsVersionMax12", tls("tls-version-max 1.2\n"), true, "", tls("tls-version-max 1.2\n")},
        Case{"TlsVersionMax13", tls("tls-version-max 1.3\n"), true, "", tls("tls-version-max 1.3\n")},
        // "port" names the local port too: only the remote one is kept.
        Case{"PortBecomesTheRemotePort", tls("port 22\n"), true, "", tls("rport 22\n")},
        Case{"PortInsideConnectionBecomesTheRemotePort", tls("<connection>\nremote a\nport 22\n</connection>\n"), true,
             "", tls("<connection>\nremote a\nrport 22\n</connection>\n")},
        Case{"PortOfATlsClientBecomesTheRemotePort",
             "tls-client\npull\nremote a\n--port 22\n" + block("ca", kCertificate), true, "",
             "tls-client\npull\nremote a\nrport 22\n" + block("ca", kCertificate)}),
    [](const auto& info) { return info.param.name; });

// openvpn runs as root: the profile makes it a client that reaches out to a remote and listens
// for no peer. A server's protocol, a profile without a remote and a local port are refused or
// composed away; "client" (through "pull") binds no port of its own, "tls-client" alone would
// bind 1194, so it is given "nobind" before any <connection> block.
std::string authority()
{
    return block("ca", kCertificate) + block("cert", kCertificate) + block("key", kPrivateKey);
}

INSTANTIATE_TEST_SUITE_P(
    ReachesOutListensNowhere, ClientDirectiveAllowListTest,
    ::testing::Values(
        Case{"TlsClientAsTcpServer", "tls-client\nproto tcp-server\n" + authority(), false,
             "line 2: directive \"proto\" takes only a client's protocol"},
        Case{"TlsClientAsTcpServerWithARemote", "tls-client\nremote 192.0.2.1 1194\nproto tcp4-server\n" + authority(),
             false, "line 3: directive \"proto\" takes only a client's protocol"},
        Case{"Tcp6ServerInsideConnection",
             "client\n<connection>\nremote 192.0.2.1\nproto tcp6-server\n</connection>\n" + authority(), false,
             "line 4: directive \"proto\" takes only a client's protocol"},
        Case{"TcpServerInCapitals", "proto TCP-SERVER\n", false, "directive \"proto\" takes only a client's"},
        Case{"UnknownProto", "proto sctp\n", false, "directive \"proto\" takes only a client's"},
        Case{"ProtoWithoutValue", "proto\n", false, "directive \"proto\" takes only a client's"},
        Case{"RemoteWithAServersProto", "client\nremote 192.0.2.1 1194 tcp-server\n", false,
             "line 2: directive \"remote\" takes only a client's protocol"},
        Case{"RemoteWithoutHost", "client\nremote\n", false, "line 2: directive \"remote\" names the server to reach"},
        Case{"RemoteWithFourWords", "remote a 1194 udp x\n", false, "directive \"remote\" names the server"},
        Case{"TlsClientWithoutRemote", "tls-client\n" + authority(), false,
             "The OpenVPN configuration was refused: it has no \"remote\""},
        Case{"ClientWithoutRemote", "client\nproto udp\n" + block("ca", kCertificate), false, "it has no \"remote\""},
        Case{"ConnectionWithoutRemote",
             "client\n<connection>\nremote a\n</connection>\n<connection>\nproto udp\n</connection>\nremote b\n" +
                 block("ca", kCertificate),
             false, "line 5: the <connection> block has no \"remote\""},
        Case{"ModeServer", "mode server\n", false, "\"mode\" is not an allowed client directive"},
        Case{"Server", "server 10.8.0.0 255.255.255.0\n", false, "\"server\" is not an allowed client directive"},
        Case{"TlsServer", "tls-server\n", false, "\"tls-server\" is not an allowed client directive"},
        Case{"FloatIsLeftOut", tls("float\n"), true, "", tls("")},
        Case{"TlsClientIsGivenNobind", "tls-client\nremote 192.0.2.1 1194\n" + authority(), true, "",
             "nobind\ntls-client\nremote 192.0.2.1 1194\n" + authority()},
        Case{"TlsClientWithNobindKeepsIt", "tls-client\nremote 192.0.2.1\nnobind\n" + authority(), true, "",
             "tls-client\nremote 192.0.2.1\nnobind\n" + authority()},
        Case{"TlsClientWithBindAndLportIsGivenNobind", "tls-client\nremote a\nbind\nlport 1194\n" + authority(), true,
             "", "nobind\ntls-client\nremote a\n" + authority()},
        // openvpn reads a nobind after the <connection> blocks for none of them.
        Case{"TlsClientWithNobindAfterItsConnectionsIsGivenOneBefore",
             "tls-client\n<connection>\nremote a\n</connection>\nnobind\n" + authority(), true, "",
             "nobind\ntls-client\n<connection>\nremote a\n</connection>\nnobind\n" + authority()},
        Case{"TlsClientWithNobindInEveryConnection",
             "tls-client\n<connection>\nremote a\nnobind\n</connection>\n" + authority(), true, "",
             "nobind\ntls-client\n<connection>\nremote a\nnobind\n</connection>\n" + authority()},
        Case{"TlsClientWithPullBindsNoPortOfItsOwn", "tls-client\nremote a\npull\n" + authority(), true, "",
             "tls-client\nremote a\npull\n" + authority()},
        Case{"ClientBindsNoPortOfItsOwn", "client\nremote a 1194\n" + authority(), true, "",
             "client\nremote a 1194\n" + authority()},
        Case{"ClientProtocols",
             tls("proto udp\nproto udp6\nproto tcp-client\nproto tcp4-client\nproto tcp\nremote a 443 tcp\n"
                 "remote b 1194 udp4\n"),
             true, ""},
        Case{"ConnectionsWithTheirRemotes",
             "client\n<connection>\nremote a 1194 udp\n</connection>\n<connection>\nremote b 443 tcp-client\n"
             "</connection>\n" +
                 block("ca", kCertificate),
             true, ""}),
    [](const auto& info) { return info.param.name; });

// The key-exchange groups of the control channel: none below 112-bit strength, in any spelling
// OpenSSL reads (its own names, the NIST and TLS names, lists with blanks around the entries).
INSTANTIATE_TEST_SUITE_P(
    KeyExchangeGroups, ClientDirectiveAllowListTest,
    ::testing::Values(
        Case{"Secp160r1", "client\ntls-groups secp160r1\n", false,
             "line 2: directive \"tls-groups\" may take only groups of 112-bit strength or more"},
        Case{"Sect163k1", "tls-groups sect163k1\n", false, "directive \"tls-groups\" may take only groups of 112-bit"},
        Case{"Secp112r1", "tls-groups secp112r1\n", false, "directive \"tls-groups\" may take only groups of 112-bit"},
        Case{"P192InItsThreeNames", "tls-groups X25519:prime192v1:P-192:secp192r1\n", false,
             "directive \"tls-groups\" may take only"},
        Case{"WeakGroupAfterStrongOnes", "tls-groups X25519:prime256v1:secp192k1\n", false,
             "directive \"tls-groups\" may take only"},
        Case{"WeakGroupAfterABlank", "tls-groups \"X25519: sect163r2\"\n", false,
             "directive \"tls-groups\" may take only"},
        Case{"WeakGroupInCapitals", "tls-groups SECP160R1\n", false, "directive \"tls-groups\" may take only"},
        Case{"WeakBinaryCurveByItsNistName", "tls-groups K-163\n", false, "directive \"tls-groups\" may take only"},
        Case{"SmallBrainpoolCurve", "tls-groups brainpoolP160r1\n", false, "directive \"tls-groups\" may take only"},
        Case{"Ffdhe1024", "tls-groups ffdhe1024\n", false, "directive \"tls-groups\" may take only"},
        Case{"UnknownGroup", "tls-groups X25519:bogus\n", false, "directive \"tls-groups\" may take only"},
        Case{"GroupsWithoutList", "tls-groups\n", false, "directive \"tls-groups\" takes one list of groups"},
        Case{"GroupsInTwoWords", "tls-groups X25519 secp160r1\n", false,
             "directive \"tls-groups\" takes one list of groups"},
        Case{"EcdhCurveSecp160r1", "client\necdh-curve secp160r1\n", false,
             "line 2: directive \"ecdh-curve\" may take only groups of 112-bit strength or more"},
        Case{"EcdhCurveSect163k1", "ecdh-curve sect163k1\n", false, "directive \"ecdh-curve\" may take only"},
        Case{"OpensslsDefaultGroups", tls("tls-groups X25519:secp256r1:X448:secp521r1:secp384r1\n"), true, "",
             tls("tls-groups X25519:secp256r1:X448:secp521r1:secp384r1\n")},
        Case{"NistNamesAndPrime256v1", tls("tls-groups P-256:prime256v1:P-384:P-521\n"), true, ""},
        Case{"X25519InSmallLetters", tls("tls-groups x25519\n"), true, "", tls("tls-groups x25519\n")},
        Case{"FfdheOf2048BitsAndUp", tls("tls-groups ffdhe2048:ffdhe3072:ffdhe4096:ffdhe6144:ffdhe8192\n"), true, ""},
        Case{"BrainpoolCurves", tls("tls-groups brainpoolP256r1:brainpoolP384r1:brainpoolP512r1\n"), true, ""},
        Case{"GroupsOf112Bits", tls("tls-groups P-224:secp224k1:sect233k1\n"), true, ""},
        Case{"BlanksAroundTheEntries", tls("tls-groups \"X25519 : P-256\"\n"), true, "",
             tls("tls-groups \"X25519 : P-256\"\n")},
        Case{"EcdhCurveP384", tls("ecdh-curve secp384r1\n"), true, "", tls("ecdh-curve secp384r1\n")}),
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
                               crlf(kStaticKey) + "</tls-crypt>   \r\n" + block("ca", kCertificate);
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
                                     "</tls-crypt>\n" +
                                         block("ca", kCertificate));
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
    EXPECT_EQ(ClientDirectiveAllowList::verdictFor(QStringLiteral("secret")),
              ClientDirectiveAllowList::Verdict::Weakens);
}

} // namespace
} // namespace tanvex::extension
