#include "extension/fuzz/ProfileFuzzing.h"

#include "extension/openvpn/ClientDirectiveAllowList.h"

#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/sha.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace tanvex::extension::fuzzing {

namespace {

// Reads the fuzzer's bytes as a sequence of choices; once they run out, every choice is 0.
class Choices {
public:
    Choices(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    [[nodiscard]] bool more() const { return m_pos < m_size; }

    unsigned pick(std::size_t n)
    {
        if (n == 0 || m_pos >= m_size) {
            return 0;
        }
        return static_cast<unsigned>(m_data[m_pos++] % n);
    }

    bool chance(unsigned percent) { return pick(100) < percent; }

    template <std::size_t N>
    const char* oneOf(const std::array<const char*, N>& items)
    {
        return items[pick(N)];
    }

    QByteArray bytes(std::size_t max)
    {
        const std::size_t n = std::min<std::size_t>(pick(max + 1), m_size - m_pos);
        QByteArray out(reinterpret_cast<const char*>(m_data + m_pos), static_cast<qsizetype>(n));
        m_pos += n;
        return out;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// clang-format off
// Directives whose settings can weaken the tunnel, those that must never reach openvpn, and the
// ones every profile has.
constexpr std::array kNames{
    "auth", "cipher", "data-ciphers", "data-ciphers-fallback", "ncp-ciphers", "tls-version-min", "tls-version-max",
    "tls-cert-profile", "tls-cipher", "tls-ciphersuites", "comp-lzo", "compress", "allow-compression", "reneg-sec",
    "reneg-bytes", "user", "group", "nice", "lport", "bind", "port", "rport", "verb", "push-peer-info", "secret", "remote-cert-tls", "client",
    "tls-client", "pull", "nobind", "up", "script-security", "setenv", "ignore-unknown-option", "auth-user-pass",
    "key-direction", "remote", "tls-server", "mode", "ifconfig", "tls-groups", "ecdh-curve", "proto", "float"};

constexpr std::array kArguments{
    "none", "NONE", "?none", "?NONE", "AES-256-GCM:?none", "AES-256-GCM:none", "?none:AES-256-GCM",
    "AES-256-GCM: ?none", "AES-256-GCM", "AES-256-CBC", "BF-CBC", "CHACHA20-POLY1305", "AES-128-GCM:?CHACHA20-POLY1305",
    "MD5", "md5", "SHA1", "SHA224", "SHA256", "sha256", "SHA384", "SHA512", "SHA512-256", "RIPEMD160", "BLAKE2b512",
    "1.0", "1.1", "1.2", "1.3", "or-highest", "0.9", "legacy", "insecure", "preferred", "suiteb", "aNULL", "eNULL",
    "aNULL:eNULL", "DEFAULT:+aNULL", "HIGH:LOW", "HIGH:MD5", "EXPORT", "EXP", "AES+aNULL", "ADH-AES256-GCM-SHA384",
    "NULL-SHA256", "DEFAULT:!aNULL:!eNULL", "HIGH:-LOW", "DEFAULT:@SECLEVEL=0", "DEFAULT:@SECLEVEL=1", "@seclevel=0",
    "TLS-ECDHE-ECDSA-WITH-AES-256-GCM-SHA384", "COMPLEMENTOFDEFAULT", "0", "00", "3600", "yes", "YES", "no",
    "adaptive", "lz4", "lz4-v2", "lzo", "stub", "stub-v2", "migrate", "asym", "root", "nobody", "-20", "22", "1194",
    "[inline]", "4", "5", "11", "server", "/etc/passwd", "192.0.2.1", "1", "DES-EDE3-CBC", "DES-EDE-CBC", "bf-cbc",
    "des3", "aes256", "AES-128-CBC", "CAMELLIA-256-CBC", "AES-256-GCM:?BF-CBC", "MD4", "sha1", "kRSA", "RSA",
    "kRSA+AES256", "PSK", "AES256-SHA", "AES128-GCM-SHA256", "ECDHE-RSA-AES256-GCM-SHA384", "DEFAULT", "HIGH",
    "aRSA", "TLS-RSA-WITH-AES-256-GCM-SHA384", "TLS-DHE-RSA-WITH-AES-256-GCM-SHA384", "-1", "+0", "0x", "0.9",
    "4294967296", "4294967297", "2147483647", "-99999999999999999999", "86400", "86401", "X25519", "x25519",
    "X448", "P-256", "secp256r1", "prime256v1", "secp384r1", "ffdhe2048", "secp160r1", "sect163k1", "secp112r1",
    "prime192v1", "P-192", "secp192r1", "X25519:secp160r1", "X25519: sect163r2", "P-224", "udp", "tcp-client",
    "tcp", "tcp-server", "tcp4-server", "tcp6-server", "TCP-SERVER", "udp6"};

constexpr std::array kOrdinaryLines{
    "dev tun", "proto udp", "proto tcp-client", "remote 192.0.2.1 1194", "resolv-retry infinite", "nobind",
    "persist-key", "persist-tun", "remote-cert-tls server", "auth-user-pass", "cipher AES-256-GCM", "verb 3",
    "key-direction 1", "auth SHA256", "auth SHA512", "compress stub-v2", "comp-lzo no", "reneg-sec 3600",
    "tls-version-min 1.2", "data-ciphers AES-256-GCM:CHACHA20-POLY1305", "ca [inline]", "tls-crypt [inline]"};

// The weakening forms as profiles hold them (some are lowered or left out, the others refused),
// and their sound neighbours.
constexpr std::array kWeakLines{
    "auth none", "auth MD5", "auth SHA1", "auth", "cipher none", "data-ciphers AES-256-GCM:?none",
    "data-ciphers ?none", "data-ciphers-fallback ?NONE", "ncp-ciphers none:AES-256-GCM", "tls-version-min 1.0",
    "tls-version-min 1.1 or-highest", "tls-version-min 1.3", "tls-cert-profile legacy", "tls-cert-profile insecure",
    "tls-cert-profile preferred", "tls-cipher aNULL:eNULL", "tls-cipher DEFAULT:+aNULL", "tls-cipher HIGH:MD5",
    "tls-cipher DEFAULT:@SECLEVEL=0", "tls-cipher DEFAULT:!aNULL:!eNULL", "comp-lzo yes", "comp-lzo",
    "comp-lzo adaptive", "compress lz4", "compress lz4-v2", "compress lzo", "compress", "allow-compression yes",
    "allow-compression", "reneg-sec 0", "reneg-sec 00 0", "user root", "group root", "nice -20", "lport 22", "bind",
    "bind ipv6only", "verb 11", "push-peer-info", "secret [inline]", "secret /etc/key 1", "auth SHA512", "auth MD4",
    "data-ciphers DES-EDE3-CBC", "data-ciphers DES-EDE-CBC", "data-ciphers AES-256-GCM:?bf-cbc", "cipher BF-CBC",
    "data-ciphers-fallback DES-EDE3-CBC", "ncp-ciphers AES-256-GCM:des3", "data-ciphers aes256:aes-128-gcm",
    "reneg-bytes 0", "reneg-bytes -1", "reneg-sec -1", "reneg-sec +0", "reneg-sec 0x", "reneg-sec 0.9",
    "reneg-sec 4294967296", "reneg-sec 2147483647", "reneg-sec 86401", "reneg-sec 3600 90000", "tls-cipher kRSA",
    "tls-cipher AES256-SHA", "tls-cipher TLS-RSA-WITH-AES-256-GCM-SHA384", "tls-cipher DEFAULT",
    "tls-cipher HIGH:-LOW", "tls-cipher DEFAULT:+kRSA", "tls-version-max 1.1", "tls-version-max 1.0",
    "tls-version-max 1.2", "port 22", "rport 22", "tls-groups secp160r1", "tls-groups X25519:sect163k1",
    "tls-groups X25519:prime256v1:X448", "tls-groups P-192", "tls-groups ffdhe2048", "ecdh-curve secp112r1",
    "ecdh-curve secp384r1", "proto tcp-server", "proto tcp6-server", "proto tcp-client", "proto udp", "float",
    "remote 192.0.2.1 1194 tcp-server", "remote 192.0.2.1 443 tcp", "nobind", "pull"};
// clang-format on

const QByteArray kCertificate = "-----BEGIN CERTIFICATE-----\nMIIBszCCAVmgAwIBAgIU\n-----END CERTIFICATE-----\n";
const QByteArray kPrivateKey = "-----BEGIN PRIVATE KEY-----\nMIGHAgEAMBMGByqGSM49\n-----END PRIVATE KEY-----\n";
const QByteArray kStaticKey = "-----BEGIN OpenVPN Static key V1-----\n0f1e2d3c4b5a6978\n"
                              "-----END OpenVPN Static key V1-----\n";

QByteArray block(const QByteArray& tag, const QByteArray& content)
{
    return "<" + tag + ">\n" + content + "</" + tag + ">";
}

// One word as a profile may spell it; openvpn reads each of these forms as the same word.
QByteArray spell(Choices& c, const QByteArray& word, bool isName)
{
    switch (c.pick(10)) {
    case 0: return "\"" + word + "\"";
    case 1: return "'" + word + "'";
    case 2:
        if (!word.isEmpty()) { // a backslash makes the next character plain
            const qsizetype at = c.pick(static_cast<std::size_t>(word.size()));
            return word.left(at) + "\\" + word.mid(at);
        }
        return word;
    case 3: return isName ? "--" + word : word;
    default: return word;
    }
}

QByteArray directive(Choices& c)
{
    QByteArray line = spell(c, c.oneOf(kNames), true);
    const unsigned arguments = c.pick(4);
    for (unsigned i = 0; i < arguments; ++i) {
        QByteArray argument = c.oneOf(kArguments);
        if (c.chance(15)) {
            argument += ":" + QByteArray(c.oneOf(kArguments));
        }
        line += (c.chance(10) ? "\t" : " ") + spell(c, argument, false);
    }
    return line;
}

QByteArray inlineBlock(Choices& c)
{
    switch (c.pick(8)) {
    case 0: return block("tls-auth", kStaticKey);
    case 1: return block("tls-crypt", kStaticKey);
    case 2: return block("secret", kStaticKey);
    case 3: return block("cert", kCertificate);
    case 4: return block("key", kPrivateKey);
    case 5: return block("ca", kCertificate);
    case 6: return block("pkcs12", "MIIKAAAA\nBBBB==\n");
    default: return QByteArray(c.oneOf(std::array{"ca", "secret", "tls-auth", "tls-crypt"})) + " [inline]";
    }
}

// A line of kWeakLines or kOrdinaryLines, each word spelt in one of openvpn's ways.
template <std::size_t N>
QByteArray spelt(Choices& c, const std::array<const char*, N>& lines)
{
    const QList<QByteArray> words = QByteArray(c.oneOf(lines)).split(' ');
    QByteArray out;
    for (qsizetype i = 0; i < words.size(); ++i) {
        out += (i == 0 ? QByteArray() : QByteArray(c.chance(10) ? "\t" : " ")) + spell(c, words[i], i == 0);
    }
    return out;
}

QByteArray oneDirective(Choices& c)
{
    switch (c.pick(8)) {
    case 0:
    case 1:
    case 2: return spelt(c, kOrdinaryLines);
    case 3:
    case 4:
    case 5: return spelt(c, kWeakLines);
    default: return directive(c);
    }
}

QByteArray anyLine(Choices& c)
{
    switch (c.pick(16)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4: return spelt(c, kOrdinaryLines);
    case 5:
    case 6:
    case 7:
    case 8: return spelt(c, kWeakLines);
    case 9: return directive(c);
    case 10: return inlineBlock(c);
    case 11: {
        QByteArray inner = c.chance(85) ? "<connection>\nremote 192.0.2.2 443" : "<connection>\nnobind";
        for (unsigned i = c.pick(4); i > 0; --i) {
            inner += "\n" + oneDirective(c);
        }
        return inner + "\n</connection>";
    }
    case 12: return c.chance(50) ? QByteArray("# a comment") : QByteArray();
    case 13: return c.chance(30) ? c.bytes(40) : spelt(c, kOrdinaryLines);
    default: return "  " + oneDirective(c) + (c.chance(50) ? " # the rest" : " ; the rest");
    }
}

// The words of a composed directive line: plain, or in double quotes with \ and " escaped.
QStringList composedWords(const QString& line)
{
    QStringList out;
    qsizetype i = 0;
    while (i < line.size()) {
        if (line[i] == u' ') {
            ++i;
            continue;
        }
        QString word;
        if (line[i] == u'"') {
            for (++i; i < line.size() && line[i] != u'"'; ++i) {
                if (line[i] == u'\\' && i + 1 < line.size()) {
                    ++i;
                }
                word += line[i];
            }
            ++i;
        } else {
            for (; i < line.size() && line[i] != u' '; ++i) {
                word += line[i];
            }
        }
        out << word;
    }
    return out;
}

// The judge reads what the composed profile names as openvpn does, through OpenSSL, and keeps
// its own account of what is weak; it shares no table with the allow-list.

bool isNone(const QString& name)
{
    return name.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0;
}

// A digest that OpenSSL knows by this name and that is shorter than SHA-1's, or none.
bool digestWeakerThanSha1(const QString& name)
{
    if (isNone(name)) {
        return true;
    }
    const EVP_MD* digest = EVP_get_digestbyname(name.toUtf8().constData());
    return digest != nullptr && EVP_MD_get_size(digest) < SHA_DIGEST_LENGTH;
}

// A data cipher that OpenSSL knows by this name and that is neither an AEAD cipher nor AES-CBC
// (64-bit blocks, stream modes, other ciphers), or none; "?" marks an optional entry.
bool weakDataCipher(QString name)
{
    name = name.trimmed();
    if (name.startsWith(u'?')) {
        name = name.mid(1).trimmed();
    }
    if (isNone(name)) {
        return true;
    }
    const EVP_CIPHER* cipher = EVP_get_cipherbyname(name.toUtf8().constData());
    if (cipher == nullptr) {
        return false; // openvpn cannot run it either
    }
    const int nid = EVP_CIPHER_get_nid(cipher);
    const bool aesCbc = nid == NID_aes_128_cbc || nid == NID_aes_192_cbc || nid == NID_aes_256_cbc;
    return !aesCbc && (EVP_CIPHER_get_flags(cipher) & EVP_CIPH_FLAG_AEAD_CIPHER) == 0;
}

// A key-exchange group that OpenSSL takes under this name and that is below 112-bit strength, or
// whose strength cannot be told. A name OpenSSL does not take makes openvpn stop.
bool weakGroup(const QString& entry)
{
    static SSL_CTX* const context = SSL_CTX_new(TLS_method());
    const QByteArray name = entry.trimmed().toUtf8();
    if (SSL_CTX_set1_groups_list(context, name.constData()) != 1) {
        ERR_clear_error();
        return false;
    }
    int nid = OBJ_sn2nid(name.constData());
    nid = nid != NID_undef ? nid : OBJ_ln2nid(name.constData());
    nid = nid != NID_undef ? nid : EC_curve_nist2nid(name.constData());
    // The TLS names OpenSSL also reads.
    if (name.compare("x25519", Qt::CaseInsensitive) == 0) {
        nid = NID_X25519;
    } else if (name == "secp256r1") {
        nid = NID_X9_62_prime256v1;
    } else if (name == "secp192r1") {
        nid = NID_X9_62_prime192v1;
    }
    if (nid == NID_X25519 || nid == NID_X448) {
        return false;
    }
    if (nid == NID_ffdhe2048 || nid == NID_ffdhe3072 || nid == NID_ffdhe4096 || nid == NID_ffdhe6144 ||
        nid == NID_ffdhe8192) {
        return false;
    }
    EC_GROUP* curve = nid == NID_undef ? nullptr : EC_GROUP_new_by_curve_name(nid);
    if (curve == nullptr) {
        ERR_clear_error();
        return true;
    }
    const int bits = EC_GROUP_order_bits(curve) / 2; // an elliptic curve's strength
    EC_GROUP_free(curve);
    return bits < 112;
}

// What a suite OpenSSL would offer lacks: forward secrecy, authentication, encryption, or
// strength (MD5, fewer than 128 bits); none when it lacks nothing.
std::optional<QString> weakSuite(const SSL_CIPHER* suite)
{
    const int kx = SSL_CIPHER_get_kx_nid(suite);
    if (kx != NID_kx_ecdhe && kx != NID_kx_dhe && kx != NID_kx_ecdhe_psk && kx != NID_kx_dhe_psk && kx != NID_kx_any) {
        return QStringLiteral("a suite without forward secrecy");
    }
    if (SSL_CIPHER_get_auth_nid(suite) == NID_auth_null) {
        return QStringLiteral("an anonymous suite");
    }
    if (SSL_CIPHER_get_cipher_nid(suite) == NID_undef) {
        return QStringLiteral("a suite without encryption");
    }
    if (SSL_CIPHER_get_digest_nid(suite) == NID_md5 || SSL_CIPHER_get_bits(suite, nullptr) < 128) {
        return QStringLiteral("a low-grade or MD5 suite");
    }
    return std::nullopt;
}

// What the TLS 1.2 suites that a tls-cipher list lets OpenSSL offer lack, or a security level of
// 0. openvpn translates the IANA names (TLS-<key exchange>-WITH-<cipher>) itself and hands the
// rest to OpenSSL.
std::optional<QString> weakTlsCipherList(const QString& list)
{
    static SSL_CTX* const context = SSL_CTX_new(TLS_method());
    static const int defaultLevel = SSL_CTX_get_security_level(context);
    static const QRegularExpression iana(QStringLiteral("^TLS-(.+)-WITH-(.+)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ephemeral(QStringLiteral("^(ECDHE|DHE)(-|$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression weakParts(QStringLiteral("(^|-)(NULL|ANON|EXPORT|MD5|RC4|DES)(-|$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList forOpenssl;
    for (const QString& entry : list.split(u':')) {
        if (const auto m = iana.match(entry); m.hasMatch()) {
            if (!ephemeral.match(m.captured(1)).hasMatch()) {
                return QStringLiteral("a suite without forward secrecy");
            }
            if (weakParts.match(m.captured(1)).hasMatch() || weakParts.match(m.captured(2)).hasMatch()) {
                return QStringLiteral("an anonymous, null or low-grade suite");
            }
            continue;
        }
        forOpenssl << entry;
    }
    SSL_CTX_set_security_level(context, defaultLevel);
    if (SSL_CTX_set_cipher_list(context, forOpenssl.join(u':').toUtf8().constData()) != 1) {
        ERR_clear_error();
        return std::nullopt; // OpenSSL offers no suite of it: openvpn ends with an error
    }
    if (SSL_CTX_get_security_level(context) == 0) {
        return QStringLiteral("security level 0");
    }
    const STACK_OF(SSL_CIPHER)* suites = SSL_CTX_get_ciphers(context);
    for (int i = 0; i < sk_SSL_CIPHER_num(suites); ++i) {
        if (auto weak = weakSuite(sk_SSL_CIPHER_value(suites, i))) {
            return weak;
        }
    }
    return std::nullopt;
}

// A number as openvpn reads it: C's atoi, a negative one as 0.
int openvpnNumber(const QString& word)
{
    const QByteArray text = word.toUtf8();
    const int number = static_cast<int>(std::strtol(text.constData(), nullptr, 10));
    return std::max(number, 0);
}

// Why one composed directive weakens the tunnel or runs something, or none.
std::optional<QString> weakDirective(const QStringList& words)
{
    // clang-format off
    static const QSet<QString> never{
        "secret", "user", "group", "nice", "lport", "bind", "port", "push-peer-info", "up", "down", "plugin",
        "script-security", "config", "management", "ignore-unknown-option", "setenv", "setenv-safe", "route-up",
        "tls-verify", "log", "status", "cd", "chroot", "daemon", "writepid", "tls-server", "server", "mode",
        "ifconfig", "float"};
    // clang-format on
    const QString& name = words.front();
    const QStringList args = words.mid(1);
    const auto only = [&args](std::initializer_list<const char*> allowed) {
        return args.size() == 1 &&
               std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return args[0] == QLatin1String(a); });
    };
    const auto anyArgument = [&args](const auto& weak) { return std::any_of(args.begin(), args.end(), weak); };
    if (never.contains(name)) {
        return QStringLiteral("directive %1").arg(name);
    }
    // A server's protocol (tcp-server, tcp4-server, ...), for the profile or one remote.
    const qsizetype protocol = name == QLatin1String("proto") ? 0 : name == QLatin1String("remote") ? 2 : -1;
    if (protocol >= 0 && args.size() > protocol &&
        args[protocol].contains(QLatin1String("server"), Qt::CaseInsensitive)) {
        return QStringLiteral("%1 with a server's protocol").arg(name);
    }
    if (name == QLatin1String("auth") && (args.size() != 1 || digestWeakerThanSha1(args[0]))) {
        return QStringLiteral("auth with a digest weaker than SHA-1, or none");
    }
    if ((name == QLatin1String("cipher") || name == QLatin1String("data-ciphers") ||
         name == QLatin1String("data-ciphers-fallback") || name == QLatin1String("ncp-ciphers")) &&
        anyArgument([](const QString& list) {
            const QStringList ciphers = list.split(u':');
            return std::any_of(ciphers.begin(), ciphers.end(), weakDataCipher);
        })) {
        return QStringLiteral("%1 with a cipher that is neither AEAD nor AES-CBC, or none").arg(name);
    }
    if (name == QLatin1String("tls-version-min") &&
        (args.isEmpty() || (args[0] != QLatin1String("1.2") && args[0] != QLatin1String("1.3")))) {
        return QStringLiteral("tls-version-min below 1.2");
    }
    if (name == QLatin1String("tls-version-max") && anyArgument([](const QString& version) {
            bool number = false;
            return version.toDouble(&number) < 1.2 && number;
        })) {
        return QStringLiteral("tls-version-max below 1.2");
    }
    if (name == QLatin1String("tls-cert-profile") && anyArgument([](const QString& profile) {
            return profile.compare(QLatin1String("insecure"), Qt::CaseInsensitive) == 0;
        })) {
        return QStringLiteral("tls-cert-profile insecure");
    }
    if (name == QLatin1String("tls-cipher")) {
        for (const QString& list : args) {
            if (auto weak = weakTlsCipherList(list)) {
                return QStringLiteral("tls-cipher with %1").arg(*weak);
            }
        }
    }
    if ((name == QLatin1String("tls-groups") || name == QLatin1String("ecdh-curve")) &&
        anyArgument([](const QString& list) {
            const QStringList groups = list.split(u':');
            return std::any_of(groups.begin(), groups.end(), weakGroup);
        })) {
        return QStringLiteral("%1 with a group below 112-bit strength").arg(name);
    }
    if (name == QLatin1String("comp-lzo") && !only({"no"})) {
        return QStringLiteral("comp-lzo that compresses");
    }
    if (name == QLatin1String("compress") && !args.isEmpty() && !only({"stub", "stub-v2"})) {
        return QStringLiteral("compress that compresses");
    }
    if (name == QLatin1String("allow-compression") && !only({"asym", "no"})) {
        return QStringLiteral("allow-compression that sends compressed packets");
    }
    if (name == QLatin1String("reneg-sec") && !args.isEmpty() &&
        (openvpnNumber(args[0]) == 0 || openvpnNumber(args[0]) > 24 * 60 * 60)) {
        return QStringLiteral("reneg-sec that openvpn reads as 0 or as more than a day");
    }
    if (name == QLatin1String("reneg-bytes") && !args.isEmpty() && openvpnNumber(args[0]) == 0) {
        return QStringLiteral("reneg-bytes that openvpn reads as 0");
    }
    if (name == QLatin1String("verb")) {
        bool number = false;
        if (args.size() != 1 || args[0].toInt(&number) > 4 || !number) {
            return QStringLiteral("verb above 4");
        }
    }
    return std::nullopt;
}

} // namespace

QByteArray profileFromBytes(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return {};
    }
    if (data[0] % 8 == 0) {
        return QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    }
    Choices c(data + 1, size - 1);
    QList<QByteArray> lines;
    for (unsigned n = 1 + c.pick(10); c.more() && n > 0; --n) {
        lines << anyLine(c);
    }
    // What makes it a TLS client profile, mostly, somewhere among the lines.
    if (!c.chance(5)) {
        lines.insert(c.pick(static_cast<std::size_t>(lines.size() + 1)), c.chance(80) ? "client" : "tls-client");
    }
    if (!c.chance(5)) {
        lines.insert(c.pick(static_cast<std::size_t>(lines.size() + 1)),
                     c.chance(90) ? block("ca", kCertificate) : block("pkcs12", "MIIKAAAA\n"));
    }
    // A server to reach out to, mostly.
    if (!c.chance(10)) {
        lines.insert(c.pick(static_cast<std::size_t>(lines.size() + 1)), "remote 192.0.2.1 1194");
    }
    const QByteArray lineBreak = c.chance(20) ? "\r\n" : "\n";
    QByteArray out = lines.join("\n");
    out.replace("\n", lineBreak);
    return out + (c.chance(90) ? lineBreak : QByteArray());
}

std::optional<QString> weakeningIn(const QByteArray& composed)
{
    QString block; // the inline block being read
    bool inConnection = false;
    bool tlsClient = false;
    bool authority = false;
    // What makes openvpn a client that reaches out and listens nowhere: a remote (with <connection>
    // blocks, one in each, since openvpn reads the profile's own for none of them), and no local
    // port bound: "pull" ("client" holds it), or "nobind" in the profile before the block or in it.
    bool pulls = false;
    bool remote = false;
    bool nobind = false;
    struct Connection {
        bool remote = false;
        bool nobind = false;
    };
    std::vector<Connection> connections;
    const QStringList lines = QString::fromUtf8(composed).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const QString where = QStringLiteral("line %1: ").arg(i + 1);
        if (!block.isEmpty()) {
            if (line == QStringLiteral("</%1>").arg(block)) {
                block.clear();
            }
            continue;
        }
        if (line.isEmpty()) {
            continue;
        }
        if (line == QLatin1String("<connection>")) {
            inConnection = true;
            connections.push_back({false, nobind});
            continue;
        }
        if (line == QLatin1String("</connection>")) {
            inConnection = false;
            continue;
        }
        if (line.startsWith(u'<') && line.endsWith(u'>')) {
            block = line.mid(1, line.size() - 2);
            if (block == QLatin1String("secret")) {
                return where + QStringLiteral("a <secret> block (static-key mode)");
            }
            authority = authority || block == QLatin1String("ca") || block == QLatin1String("pkcs12");
            continue;
        }
        const QStringList words = composedWords(line);
        if (words.isEmpty()) {
            continue;
        }
        if (auto weak = weakDirective(words)) {
            return where + *weak;
        }
        const QString& name = words.front();
        if (!inConnection && (name == QLatin1String("client") || name == QLatin1String("tls-client"))) {
            tlsClient = true;
        }
        pulls = pulls || (!inConnection && (name == QLatin1String("client") || name == QLatin1String("pull")));
        bool& hasRemote = inConnection ? connections.back().remote : remote;
        bool& hasNobind = inConnection ? connections.back().nobind : nobind;
        hasRemote = hasRemote || name == QLatin1String("remote");
        hasNobind = hasNobind || name == QLatin1String("nobind");
    }
    if (connections.empty() ? !remote : std::any_of(connections.begin(), connections.end(), [](const Connection& c) {
            return !c.remote;
        })) {
        return QStringLiteral("no remote: openvpn waits for any peer");
    }
    if (!pulls && (connections.empty() ? !nobind
                                       : std::any_of(connections.begin(), connections.end(),
                                                     [](const Connection& c) { return !c.nobind; }))) {
        return QStringLiteral("neither pull nor nobind: openvpn binds its port and takes packets there");
    }
    if (!tlsClient) {
        return QStringLiteral("no client or tls-client directive");
    }
    if (!authority) {
        return QStringLiteral("no <ca> or <pkcs12> block");
    }
    return std::nullopt;
}

std::optional<QString> checkOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray config = profileFromBytes(data, size);
    const auto checked = ClientDirectiveAllowList::check(config);
    if (!checked) {
        if (!checked.error().message.startsWith(QLatin1String("The OpenVPN configuration was refused: "))) {
            return QStringLiteral("a refusal without its reason: ") + checked.error().message;
        }
        return std::nullopt;
    }
    if (auto weak = weakeningIn(*checked)) {
        return QStringLiteral("the composed profile holds %1:\n%2").arg(*weak, QString::fromUtf8(*checked));
    }
    const auto again = ClientDirectiveAllowList::check(*checked);
    if (!again) {
        return QStringLiteral("the composed profile is refused: ") + again.error().message;
    }
    if (*again != *checked) {
        return QStringLiteral("composing the composed profile changes it:\n%1").arg(QString::fromUtf8(*checked));
    }
    return std::nullopt;
}

} // namespace tanvex::extension::fuzzing
