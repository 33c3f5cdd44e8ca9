#include "extension/openvpn/ClientDirectiveAllowList.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <variant>
#include <vector>

namespace tanvex::extension {

using common::ErrorKind;

namespace {

// Client directives that neither run anything nor name a file.
const QSet<QString>& allowedDirectives()
{
    // clang-format off
    static const QSet<QString> set{
        "client", "tls-client", "pull", "dev", "dev-type", "proto", "proto-force", "remote", "remote-random",
        "remote-random-hostname", "port", "rport", "lport", "nobind", "bind", "float", "resolv-retry",
        "connect-retry", "connect-retry-max", "connect-timeout", "server-poll-timeout", "persist-key",
        "persist-tun", "persist-remote-ip", "persist-local-ip", "remote-cert-tls", "remote-cert-ku",
        "remote-cert-eku", "verify-x509-name", "ns-cert-type", "cipher", "data-ciphers", "data-ciphers-fallback",
        "ncp-ciphers", "auth", "auth-nocache", "auth-retry", "auth-user-pass", "tls-version-min",
        "tls-version-max", "tls-cipher", "tls-ciphersuites", "tls-groups", "tls-cert-profile", "ecdh-curve",
        "key-direction", "tls-timeout", "hand-window", "tran-window", "reneg-sec", "reneg-bytes", "reneg-pkts",
        "tls-exit", "single-session", "comp-lzo", "compress", "allow-compression", "verb", "mute",
        "mute-replay-warnings", "replay-window", "tun-mtu", "tun-mtu-extra", "link-mtu", "mtu-disc", "mssfix",
        "fragment", "sndbuf", "rcvbuf", "fast-io", "txqueuelen", "ping", "ping-restart", "ping-exit",
        "ping-timer-rem", "keepalive", "inactive", "explicit-exit-notify", "redirect-gateway", "redirect-private",
        "route", "route-ipv6", "route-gateway", "route-metric", "route-delay", "route-nopull", "pull-filter",
        "dhcp-option", "block-ipv6", "block-outside-dns", "ifconfig-nowarn", "topology", "tun-ipv6",
        "push-peer-info", "disable-dco", "user", "group", "nice"};
    // clang-format on
    return set;
}

// Directives that name a key or certificate file: accepted only with inline content.
const QSet<QString>& inlineOnlyDirectives()
{
    // clang-format off
    static const QSet<QString> set{"ca", "cert", "key", "tls-auth", "tls-crypt", "tls-crypt-v2", "extra-certs",
                                   "pkcs12", "crl-verify"};
    // clang-format on
    return set;
}

// Directives that switch off what protects the tunnel: static-key mode has no TLS, no server
// certificate and no forward secrecy.
const QSet<QString>& weakensDirectives()
{
    static const QSet<QString> set{"secret"};
    return set;
}

const QString kWeakensReason = QStringLiteral("static-key mode has no TLS, no server certificate and no forward "
                                              "secrecy; only TLS client profiles are run");

// Directives known to run commands, load code, or read or write local files.
const QSet<QString>& runsOrTouchesDirectives()
{
    // clang-format off
    static const QSet<QString> set{
        "up", "down", "down-pre", "up-restart", "up-delay", "route-up", "route-pre-down", "ipchange",
        "tls-verify", "tls-export-cert", "auth-user-pass-verify", "client-connect", "client-disconnect",
        "learn-address", "plugin", "script-security", "config", "cd", "chroot", "log", "log-append", "status",
        "status-version", "writepid", "daemon", "syslog", "tmp-dir", "iproute", "dev-node", "askpass",
        "replay-persist", "ifconfig-pool-persist", "capath", "management", "management-client",
        "management-hold", "management-query-passwords", "management-query-proxy", "management-query-remote",
        "management-forget-disconnect", "management-signal", "management-log-cache", "management-up-down",
        "management-client-auth", "management-client-pf", "management-client-user", "management-client-group",
        "management-external-key", "management-external-cert", "http-proxy", "http-proxy-user-pass",
        "socks-proxy", "machine-readable-output", "errors-to-stderr", "echo", "dh",
        "auth-gen-token-secret", "genkey", "mktun", "rmtun", "test-crypto"};
    // clang-format on
    return set;
}

// Directives that exist to make openvpn accept what it does not know or check.
const QSet<QString>& loosensDirectives()
{
    static const QSet<QString> set{"ignore-unknown-option", "setenv", "setenv-safe"};
    return set;
}

const QString kConnection = QStringLiteral("connection");

// What the content of an inline block must look like.
enum class BlockFormat {
    Certificates, // PEM certificates
    PrivateKey, // one PEM private key (EC parameters may come with it)
    Crl, // PEM certificate revocation lists
    StaticKey, // the static-key format: one "OpenVPN Static key V1" of hex lines
    TlsCryptV2Key, // one PEM "OpenVPN tls-crypt-v2 client key"
    Base64, // Base64 lines only (an inline PKCS#12 bundle)
};

std::optional<BlockFormat> formatOf(const QString& tag)
{
    static const QHash<QString, BlockFormat> formats{
        {QStringLiteral("ca"), BlockFormat::Certificates},
        {QStringLiteral("cert"), BlockFormat::Certificates},
        {QStringLiteral("extra-certs"), BlockFormat::Certificates},
        {QStringLiteral("key"), BlockFormat::PrivateKey},
        {QStringLiteral("crl-verify"), BlockFormat::Crl},
        {QStringLiteral("tls-auth"), BlockFormat::StaticKey},
        {QStringLiteral("tls-crypt"), BlockFormat::StaticKey},
        {QStringLiteral("tls-crypt-v2"), BlockFormat::TlsCryptV2Key},
        {QStringLiteral("pkcs12"), BlockFormat::Base64},
    };
    const auto it = formats.find(tag);
    return it == formats.end() ? std::nullopt : std::optional<BlockFormat>(*it);
}

QString describe(BlockFormat format)
{
    switch (format) {
    case BlockFormat::Certificates: return QStringLiteral("PEM certificates");
    case BlockFormat::PrivateKey: return QStringLiteral("one PEM private key");
    case BlockFormat::Crl: return QStringLiteral("PEM certificate revocation lists");
    case BlockFormat::StaticKey: return QStringLiteral("one OpenVPN static key");
    case BlockFormat::TlsCryptV2Key: return QStringLiteral("one OpenVPN tls-crypt-v2 client key");
    case BlockFormat::Base64: return QStringLiteral("Base64 lines");
    }
    return {};
}

std::unexpected<common::Error> refuse(int lineNo, const QString& why)
{
    return common::failure(ErrorKind::InvalidArgument,
                           QStringLiteral("The OpenVPN configuration was refused: line %1: %2").arg(lineNo).arg(why));
}

// A directive or block name as it may appear in a message: names only, never other text.
bool isPlainName(const QString& name)
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return plainName.match(name).hasMatch();
}

QString safeName(const QString& name)
{
    return isPlainName(name) ? name : QStringLiteral("(unreadable name)");
}

QString quotedName(const QString& name)
{
    return isPlainName(name) ? QStringLiteral("\"%1\"").arg(name) : safeName(name);
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Splits a directive line into words as openvpn does: blanks separate; a word that starts with a
// double or single quote runs to the matching quote; a backslash makes the next character plain
// (not inside single quotes); '#' or ';' between words starts a comment.
common::Result<QStringList> words(int lineNo, const QString& line)
{
    enum class State { Between, Plain, DoubleQuoted, SingleQuoted };
    QStringList out;
    QString current;
    State state = State::Between;
    bool escaped = false;
    bool comment = false;
    for (const QChar c : line) {
        if (comment) {
            break;
        }
        if (!escaped && c == u'\\' && state != State::SingleQuoted) {
            escaped = true;
            continue;
        }
        switch (state) {
        case State::Between:
            if (!escaped && isBlank(c)) {
                break;
            }
            if (!escaped && (c == u'#' || c == u';')) {
                comment = true; // the rest of the line is a comment
                break;
            }
            if (!escaped && c == u'"') {
                state = State::DoubleQuoted;
            } else if (!escaped && c == u'\'') {
                state = State::SingleQuoted;
            } else {
                current += c;
                state = State::Plain;
            }
            break;
        case State::Plain:
            if (!escaped && isBlank(c)) {
                out << std::exchange(current, {});
                state = State::Between;
            } else {
                current += c;
            }
            break;
        case State::DoubleQuoted:
            if (!escaped && c == u'"') {
                out << std::exchange(current, {});
                state = State::Between;
            } else {
                current += c;
            }
            break;
        case State::SingleQuoted:
            if (c == u'\'') {
                out << std::exchange(current, {});
                state = State::Between;
            } else {
                current += c;
            }
            break;
        }
        escaped = false;
    }
    if (escaped) {
        return refuse(lineNo, QStringLiteral("the line ends in a backslash"));
    }
    if (state == State::DoubleQuoted || state == State::SingleQuoted) {
        return refuse(lineNo, QStringLiteral("a quotation mark is never closed"));
    }
    if (state == State::Plain) {
        out << current;
    }
    if (out.contains(QString())) {
        return refuse(lineNo, QStringLiteral("an argument is empty"));
    }
    return out;
}

// One word as openvpn reads it back: plain when it holds only harmless characters, else in
// double quotes with backslash and quote escaped.
QString composeWord(const QString& word)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._:/@,+=%\\[\\]-]+$"));
    if (plain.match(word).hasMatch()) {
        return word;
    }
    QString quoted = QStringLiteral("\"");
    for (const QChar c : word) {
        if (c == u'\\' || c == u'"') {
            quoted += u'\\';
        }
        quoted += c;
    }
    return quoted + u'"';
}

struct Directive {
    int lineNo = 0;
    QStringList words; // the name first, without a leading "--"
};

struct InlineBlock {
    QString tag;
    QStringList lines; // the checked content, without comments or blank lines
};

struct ConnectionBlock {
    int lineNo = 0; // of its opening tag
    std::vector<Directive> directives;
};

using Item = std::variant<Directive, InlineBlock, ConnectionBlock>;

common::Result<void> checkDirective(int lineNo, const QStringList& w)
{
    const QString& name = w.front();
    switch (ClientDirectiveAllowList::verdictFor(name)) {
    case ClientDirectiveAllowList::Verdict::Allowed: return {};
    case ClientDirectiveAllowList::Verdict::InlineOnly:
        if (w.size() == 2 && w[1] == QLatin1String("[inline]")) {
            return {};
        }
        return refuse(lineNo, QStringLiteral("directive \"%1\" may only be given inline (<%1>...</%1>), not as a file")
                                  .arg(name));
    case ClientDirectiveAllowList::Verdict::RunsOrTouches:
        return refuse(lineNo,
                      QStringLiteral("directive \"%1\" is not allowed: it runs commands or touches files").arg(name));
    case ClientDirectiveAllowList::Verdict::Loosens:
        return refuse(lineNo, QStringLiteral("directive \"%1\" is not allowed: it makes openvpn accept what it does "
                                             "not check")
                                  .arg(name));
    case ClientDirectiveAllowList::Verdict::Weakens:
        return refuse(lineNo, QStringLiteral("directive \"%1\" is not allowed: %2").arg(name, kWeakensReason));
    case ClientDirectiveAllowList::Verdict::Unknown: break;
    }
    return refuse(lineNo, QStringLiteral("directive %1 is not an allowed client directive").arg(quotedName(name)));
}

// The highest log level openvpn is given: above it, openvpn logs key material and packets.
constexpr int kMaxVerb = 4;

// Whether a cipher list names none (no encryption), also as an optional entry ("?none").
bool containsNone(const QStringList& args)
{
    for (const QString& arg : args) {
        for (auto cipher : QStringView(arg).split(u':')) {
            cipher = cipher.trimmed();
            if (cipher.startsWith(u'?')) {
                cipher = cipher.mid(1).trimmed();
            }
            if (cipher.compare(u"none", Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
    }
    return false;
}

// Digests of SHA-1 strength or more (SHA-1 is openvpn's own default), under the names OpenSSL
// knows them by (in capitals).
bool isDigestOfSha1OrStronger(const QString& name)
{
    // clang-format off
    static const QSet<QString> strong{
        "SHA1", "SHA-1", "SHA224", "SHA2-224", "SHA-224", "SHA256", "SHA2-256", "SHA-256", "SHA384", "SHA2-384",
        "SHA-384", "SHA512", "SHA2-512", "SHA-512", "SHA512-224", "SHA2-512/224", "SHA-512/224", "SHA512-256",
        "SHA2-512/256", "SHA-512/256", "SHA3-224", "SHA3-256", "SHA3-384", "SHA3-512", "BLAKE2B512", "BLAKE2S256",
        "RIPEMD160", "RIPEMD-160", "RIPEMD", "RMD160", "SM3"};
    // clang-format on
    return strong.contains(name.toUpper());
}

// Whether every entry of a data-cipher list is an AEAD cipher or AES-CBC. openvpn reads the
// names in any case, takes "?" before an optional entry and skips empty entries.
bool onlyAeadOrAesCbc(const QStringList& args)
{
    static const QSet<QString> allowed{"AES-128-GCM", "AES-192-GCM", "AES-256-GCM", "CHACHA20-POLY1305",
                                       "AES-128-CBC", "AES-192-CBC", "AES-256-CBC"};
    if (args.size() != 1) {
        return false;
    }
    for (auto cipher : QStringView(args[0]).split(u':', Qt::SkipEmptyParts)) {
        if (cipher.startsWith(u'?')) {
            cipher = cipher.mid(1);
        }
        if (!allowed.contains(cipher.toString().toUpper())) {
            return false;
        }
    }
    return true;
}

// The entries of an OpenSSL cipher list that add suites ("+X" moves suites; it counts too);
// those that take suites out ("!X", "-X") and settings ("@SECLEVEL=1") are left out.
QStringList addingEntries(const QStringList& args)
{
    static const QRegularExpression entrySeparator(QStringLiteral("[:, ;]"));
    QStringList out;
    for (const QString& arg : args) {
        for (const QString& entry : arg.split(entrySeparator, Qt::SkipEmptyParts)) {
            if (!entry.startsWith(u'!') && !entry.startsWith(u'-') && !entry.startsWith(u'@')) {
                out << entry;
            }
        }
    }
    return out;
}

// Whether an OpenSSL cipher list takes in suites without authentication or encryption, export or
// low-grade suites, or suites with MD5.
bool addsWeakTlsCipher(const QStringList& args)
{
    // clang-format off
    static const QSet<QString> weak{"ANULL", "ENULL", "NULL", "EXPORT", "EXP", "EXP1024", "LOW", "MD5", "ADH", "AECDH",
                                    "ANON", "COMPLEMENTOFDEFAULT", "COMPLEMENTOFALL"};
    // clang-format on
    static const QRegularExpression partSeparator(QStringLiteral("[-_+]"));
    for (const QString& entry : addingEntries(args)) {
        // "+X" moves suites, "A+B" takes those in both: every name counts.
        for (const QString& part : entry.split(partSeparator, Qt::SkipEmptyParts)) {
            if (weak.contains(part.toUpper())) {
                return true;
            }
        }
    }
    return false;
}

// A single suite, by its OpenSSL name ("ECDHE-RSA-AES256-GCM-SHA384") or the IANA name openvpn
// translates ("TLS-ECDHE-RSA-WITH-AES-256-GCM-SHA384"), rather than a group keyword ("HIGH").
bool isSuiteName(const QString& entry)
{
    return entry.contains(u'-') || entry.contains(u'_');
}

bool suiteHasForwardSecrecy(const QString& suite)
{
    static const QRegularExpression ephemeral(QStringLiteral("^(TLS-)?(ECDHE|DHE|EDH)-|^TLS-(AES|CHACHA20)-"));
    return ephemeral.match(suite.toUpper().replace(u'_', u'-')).hasMatch();
}

// Whether an OpenSSL cipher list names suites or key exchanges without forward secrecy: plain
// RSA, PSK, SRP or static (EC)DH key exchange.
bool namesTlsCipherWithoutForwardSecrecy(const QStringList& args)
{
    // OpenSSL's keywords are case-sensitive ("kECDHE" is ephemeral, "kECDHe" static).
    // clang-format off
    static const QSet<QString> keyExchanges{"kRSA", "RSA", "PSK", "kPSK", "aPSK", "RSAPSK", "kRSAPSK", "SRP", "kSRP",
                                            "aSRP", "kDH", "kDHr", "kDHd", "kECDH", "kECDHr", "kECDHe"};
    // clang-format on
    for (QString entry : addingEntries(args)) {
        while (entry.startsWith(u'+')) {
            entry.remove(0, 1);
        }
        if (isSuiteName(entry)) {
            if (!suiteHasForwardSecrecy(entry)) {
                return true;
            }
            continue;
        }
        const QStringList parts = entry.split(u'+', Qt::SkipEmptyParts);
        if (std::any_of(parts.begin(), parts.end(), [](const QString& p) { return keyExchanges.contains(p); })) {
            return true;
        }
    }
    return false;
}

// A group keyword ("DEFAULT", "HIGH", "AES256") takes in suites without forward secrecy or
// authentication along with the others: a list with one is narrowed by taking those out for
// good ("!" entries cannot be added back), wherever they stand.
QString withoutSuitesLackingForwardSecrecy(const QString& list)
{
    static const QStringList removals{"!aNULL", "!eNULL", "!kRSA", "!kPSK", "!kRSAPSK", "!kSRP"};
    const QStringList entries = addingEntries({list});
    if (std::all_of(entries.begin(), entries.end(), isSuiteName)) {
        return list;
    }
    static const QRegularExpression entrySeparator(QStringLiteral("[:, ;]"));
    const QStringList present = list.split(entrySeparator, Qt::SkipEmptyParts);
    QStringList missing;
    for (const QString& removal : removals) {
        if (!present.contains(removal)) {
            missing << removal;
        }
    }
    return missing.isEmpty() ? list : list + u':' + missing.join(u':');
}

// Whether every entry of a colon-separated list of key-exchange groups is of 112-bit strength or
// more: X25519, X448, the prime curves of 224 bits and up, the binary curves of 233 bits and up,
// the brainpool curves of 256 bits and up and the ffdhe groups of 2048 bits and up, under the names
// OpenSSL reads (its own, the NIST and the TLS names, in any case; blanks around an entry are
// skipped, as OpenSSL skips them).
bool onlyStrongGroups(const QString& list)
{
    // clang-format off
    static const QSet<QString> strong{
        "x25519", "x448", "prime256v1", "secp256r1", "p-256", "secp384r1", "p-384", "secp521r1", "p-521",
        "secp224r1", "p-224", "secp224k1", "secp256k1", "brainpoolp256r1", "brainpoolp384r1", "brainpoolp512r1",
        "sect233k1", "sect233r1", "sect239k1", "sect283k1", "sect283r1", "sect409k1", "sect409r1", "sect571k1",
        "sect571r1", "k-233", "b-233", "k-283", "b-283", "k-409", "b-409", "k-571", "b-571", "ffdhe2048",
        "ffdhe3072", "ffdhe4096", "ffdhe6144", "ffdhe8192"};
    // clang-format on
    const QStringList entries = list.split(u':', Qt::SkipEmptyParts);
    return !entries.isEmpty() && std::all_of(entries.begin(), entries.end(), [](const QString& entry) {
        return strong.contains(entry.trimmed().toLower());
    });
}

// A number as openvpn reads it: as C's atoi does (blanks, a sign, then digits, whatever follows
// ignored; a 64-bit value that stops at its bounds, then cut to a 32-bit int), and a negative
// one as 0. So "-1", "+0", "0x", "0.9" and "4294967296" are all 0.
int openvpnNumber(const QString& word)
{
    const auto space = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    qsizetype i = 0;
    while (i < word.size() && space(word[i])) {
        ++i;
    }
    bool negative = false;
    if (i < word.size() && (word[i] == u'+' || word[i] == u'-')) {
        negative = word[i] == u'-';
        ++i;
    }
    constexpr quint64 kLimit = quint64(1) << 63; // the magnitude of the lowest 64-bit value
    quint64 magnitude = 0;
    for (; i < word.size() && word[i] >= u'0' && word[i] <= u'9'; ++i) {
        const quint64 digit = word[i].unicode() - u'0';
        magnitude = magnitude > (kLimit - digit) / 10 ? kLimit : magnitude * 10 + digit;
    }
    const quint64 bits = negative ? quint64(0) - magnitude : std::min(magnitude, kLimit - 1);
    return std::max(static_cast<qint32>(static_cast<quint32>(bits)), 0);
}

// The longest reneg-sec kept: a data-channel key is used a day at most.
constexpr int kMaxRenegotiateSeconds = 24 * 60 * 60;

// The protocols of a client that reaches out to its server (openvpn reads them in small letters
// only); a server's (tcp-server) would make openvpn listen for any peer.
bool isClientProtocol(const QString& proto)
{
    // clang-format off
    static const QSet<QString> client{"udp", "udp4", "udp6", "tcp", "tcp4", "tcp6", "tcp-client", "tcp4-client",
                                      "tcp6-client"};
    // clang-format on
    return client.contains(proto);
}

const QString kClientProtocolOnly = QStringLiteral("takes only a client's protocol (udp, tcp-client or tcp, each also "
                                                   "with 4 or 6 after udp or tcp): with a server's (tcp-server) "
                                                   "openvpn would listen for any peer");

// What becomes of one directive under the rule for its name.
struct Kept {}; // as it stands, or as the rule rewrote it
struct LeftOut {}; // left out of the composed profile
struct Refused {
    QString why; // what the refusal says after 'directive "<name>"'
};
using Outcome = std::variant<Kept, LeftOut, Refused>;

// A rule sees the directive's words (the name first) and may rewrite them; `args` are the words
// after the name as they were given.
using Rule = Outcome (*)(QStringList& words, const QStringList& args);

Outcome leftOut(QStringList&, const QStringList&)
{
    return LeftOut{};
}

bool argIs(const QStringList& args, qsizetype i, const char* value)
{
    return args.size() > i && args[i].compare(QLatin1String(value), Qt::CaseInsensitive) == 0;
}

// One word of a directive that takes one word or none ("" stands for none), and the words the
// directive becomes with it (none: it stays as it is).
struct Choice {
    const char* given;
    const char* becomes = nullptr;
};

Outcome chosen(QStringList& words, const QStringList& args, std::initializer_list<Choice> choices,
               Qt::CaseSensitivity cs, const char* why)
{
    if (args.size() <= 1) {
        const QString given = args.isEmpty() ? QString() : args[0];
        for (const Choice& choice : choices) {
            if (given.compare(QLatin1String(choice.given), cs) == 0) {
                if (choice.becomes != nullptr) {
                    words = QString::fromLatin1(choice.becomes).split(u' ');
                }
                return Kept{};
            }
        }
    }
    return Refused{QString::fromLatin1(why)};
}

// The rules of the directives whose value is checked, lowered or rewritten, or that are left out.
// Settings the tunnel works as well without are lowered or left out of the composed profile, so
// that the profiles services hand out keep working; those a server needs to be reached at all are
// refused with the reason, since leaving them out would only make the connection fail later
// without one. A directive without a row is kept as it is. The rules that look at several
// directives at once (a remote to reach, no local port bound) follow the parser:
// withoutLocalBind() and checkReachesOut().
struct Row {
    QStringList names;
    Rule rule;
};

const QHash<QString, Rule>& rules()
{
    // clang-format off
    static const Row table[] = {
        // The credentials are answered on the management socket.
        {{"auth-user-pass"}, [](QStringList&, const QStringList& args) -> Outcome {
            if (!args.isEmpty()) {
                return Refused{QStringLiteral("may not name a file (the credentials come from the application)")};
            }
            return Kept{};
        }},
        // It would send the gateway's hardware address to the server.
        {{"push-peer-info"}, leftOut},
        // openvpn runs as root for the helper: it keeps its user, group and priority, binds no
        // local port of the profile's choosing and takes packets from its remote only (float
        // would take them from any address). Without lport and bind it binds a "client" profile
        // to no port and a "tls-client" one to its default port (it is given nobind, below);
        // "port" names the local port too, so only its remote half is kept.
        {{"user", "group", "nice", "lport", "bind", "float"}, leftOut},
        {{"port"}, [](QStringList& words, const QStringList&) -> Outcome {
            words[0] = QStringLiteral("rport");
            return Kept{};
        }},
        // The profile is a client that reaches out: no server's protocol, and every remote names
        // the server to reach.
        {{"proto"}, [](QStringList&, const QStringList& args) -> Outcome {
            if (args.size() != 1 || !isClientProtocol(args[0])) {
                return Refused{kClientProtocolOnly};
            }
            return Kept{};
        }},
        {{"remote"}, [](QStringList&, const QStringList& args) -> Outcome {
            if (args.isEmpty() || args.size() > 3) {
                return Refused{QStringLiteral("names the server to reach (remote host [port [protocol]])")};
            }
            if (args.size() == 3 && !isClientProtocol(args[2])) {
                return Refused{kClientProtocolOnly};
            }
            return Kept{};
        }},
        // A data-channel key is renewed at least once a day: a reneg-sec that openvpn reads as 0 or
        // as more than a day is left out (openvpn's hour applies), and so is the second number when
        // it is not a shorter time. The numbers are written as openvpn reads them.
        {{"reneg-sec"}, [](QStringList& words, const QStringList& args) -> Outcome {
            if (args.isEmpty() || args.size() > 2) {
                return Refused{QStringLiteral("takes one or two numbers")};
            }
            const int seconds = openvpnNumber(args[0]);
            if (seconds == 0 || seconds > kMaxRenegotiateSeconds) {
                return LeftOut{};
            }
            words = QStringList{words[0], QString::number(seconds)};
            if (args.size() == 2) {
                if (const int least = openvpnNumber(args[1]); least > 0 && least <= seconds) {
                    words << QString::number(least);
                }
            }
            return Kept{};
        }},
        // 0 would never renew the key, whatever the cipher.
        {{"reneg-bytes"}, [](QStringList& words, const QStringList& args) -> Outcome {
            if (args.size() != 1) {
                return Refused{QStringLiteral("takes one number")};
            }
            const int bytes = openvpnNumber(args[0]);
            if (bytes == 0) {
                return LeftOut{};
            }
            words[1] = QString::number(bytes);
            return Kept{};
        }},
        // Above kMaxVerb, openvpn logs key material and packets.
        {{"verb"}, [](QStringList& words, const QStringList& args) -> Outcome {
            static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
            if (args.size() != 1 || !number.match(args[0]).hasMatch()) {
                return Refused{QStringLiteral("takes one number")};
            }
            bool small = false;
            if (const int level = args[0].toInt(&small); !small || level > kMaxVerb) {
                words[1] = QString::number(kMaxVerb);
            }
            return Kept{};
        }},
        // Compressed packets from the server are still read; nothing sent is compressed.
        {{"allow-compression"}, [](QStringList& words, const QStringList& args) {
            return chosen(words, args, {{"", "allow-compression asym"}, {"yes", "allow-compression asym"},
                                        {"asym", "allow-compression asym"}, {"no", "allow-compression no"}},
                          Qt::CaseInsensitive, "takes yes, asym, no or nothing");
        }},
        // Compression lets whoever sees the packets' sizes learn what they hold: only the framing is
        // kept (the stub of the same framing), so that the server still understands the packets.
        {{"compress"}, [](QStringList& words, const QStringList& args) {
            return chosen(words, args, {{""}, {"stub"}, {"stub-v2"}, {"lz4", "compress stub"},
                                        {"lz4-v2", "compress stub-v2"}, {"lzo", "comp-lzo no"}},
                          Qt::CaseSensitive, "takes stub, stub-v2, lz4, lz4-v2, lzo or nothing (compression is sent "
                                             "as its stub)");
        }},
        {{"comp-lzo"}, [](QStringList& words, const QStringList& args) {
            return chosen(words, args, {{"", "comp-lzo no"}, {"yes", "comp-lzo no"}, {"adaptive", "comp-lzo no"},
                                        {"no", "comp-lzo no"}},
                          Qt::CaseInsensitive, "takes yes, no, adaptive or nothing (compression is sent as its stub)");
        }},
        {{"data-ciphers", "ncp-ciphers", "data-ciphers-fallback", "cipher"}, [](QStringList&, const QStringList& args)
            -> Outcome {
            if (containsNone(args)) {
                return Refused{QStringLiteral("may not turn the tunnel's encryption off (none)")};
            }
            if (!onlyAeadOrAesCbc(args)) {
                return Refused{QStringLiteral("takes only AEAD ciphers or AES-CBC (AES-256-GCM, AES-128-GCM, "
                                              "AES-192-GCM, CHACHA20-POLY1305, AES-256-CBC, AES-128-CBC, AES-192-CBC): "
                                              "64-bit block ciphers such as BF-CBC or DES-EDE3-CBC give way after some "
                                              "gigabytes")};
            }
            return Kept{};
        }},
        {{"auth"}, [](QStringList&, const QStringList& args) -> Outcome {
            if (args.size() != 1 || !isDigestOfSha1OrStronger(args[0])) {
                return Refused{QStringLiteral("may only name a digest of SHA-1 (openvpn's default) or stronger (SHA1, "
                                              "SHA256, SHA384, SHA512): with none or a weaker one, packets are not "
                                              "authenticated soundly")};
            }
            return Kept{};
        }},
        {{"tls-version-max"}, [](QStringList& words, const QStringList& args) {
            return chosen(words, args, {{"1.2"}, {"1.3"}}, Qt::CaseSensitive,
                          "may not be below 1.2 (it takes 1.2 or 1.3)");
        }},
        // TLS 1.0 and 1.1 are not offered.
        {{"tls-version-min"}, [](QStringList& words, const QStringList& args) -> Outcome {
            const bool orHighest = args.size() == 2 && args[1] == QLatin1String("or-highest");
            const bool known = !args.isEmpty() && (args[0] == QLatin1String("1.0") || args[0] == QLatin1String("1.1") ||
                                                   args[0] == QLatin1String("1.2") || args[0] == QLatin1String("1.3"));
            if (!known || (args.size() != 1 && !orHighest)) {
                return Refused{QStringLiteral("takes a TLS version (1.2 or 1.3), optionally followed by or-highest")};
            }
            if (args[0] == QLatin1String("1.0") || args[0] == QLatin1String("1.1")) {
                words[1] = QStringLiteral("1.2");
            }
            return Kept{};
        }},
        {{"tls-cipher"}, [](QStringList& words, const QStringList& args) -> Outcome {
            if (std::any_of(args.begin(), args.end(), [](const QString& a) {
                    return a.contains(QLatin1String("@SECLEVEL=0"), Qt::CaseInsensitive);
                })) {
                return Refused{QStringLiteral("may not lower OpenSSL's security level to 0 (@SECLEVEL=0)")};
            }
            if (addsWeakTlsCipher(args)) {
                return Refused{QStringLiteral("may not take in suites without authentication or encryption, export, "
                                              "low-grade or MD5 suites (aNULL, eNULL, EXPORT, LOW, MD5)")};
            }
            if (namesTlsCipherWithoutForwardSecrecy(args)) {
                return Refused{QStringLiteral("may not take in suites without forward secrecy (kRSA and plain RSA "
                                              "suites, PSK, SRP, static DH)")};
            }
            if (args.size() != 1) {
                return Refused{QStringLiteral("takes one cipher list")};
            }
            words[1] = withoutSuitesLackingForwardSecrecy(args[0]);
            return Kept{};
        }},
        // Key exchange over a smaller group can be broken.
        {{"tls-groups", "ecdh-curve"}, [](QStringList&, const QStringList& args) -> Outcome {
            if (args.size() != 1) {
                return Refused{QStringLiteral("takes one list of groups")};
            }
            if (!onlyStrongGroups(args[0])) {
                return Refused{QStringLiteral("may take only groups of 112-bit strength or more (X25519, X448, "
                                              "P-256 and larger curves, ffdhe2048 and larger): smaller ones such as "
                                              "secp160r1 or sect163k1 can be broken")};
            }
            return Kept{};
        }},
        {{"tls-cert-profile"}, [](QStringList& words, const QStringList& args) -> Outcome {
            if (argIs(args, 0, "insecure")) {
                return Refused{QStringLiteral("may not be insecure (it lowers OpenSSL's security level to 0)")};
            }
            return chosen(words, args, {{"legacy"}, {"preferred"}, {"suiteb"}}, Qt::CaseSensitive,
                          "may only be legacy (openvpn's default), preferred or suiteb");
        }},
    };
    // clang-format on
    static const QHash<QString, Rule> byName = [] {
        QHash<QString, Rule> out;
        for (const Row& row : table) {
            for (const QString& name : row.names) {
                Q_ASSERT(!out.contains(name));
                out.insert(name, row.rule);
            }
        }
        return out;
    }();
    return byName;
}

// The directive as its rule leaves it; none when it is left out.
common::Result<std::optional<Directive>> tightened(Directive d)
{
    const auto rule = rules().constFind(d.words.front());
    if (rule == rules().constEnd()) {
        return d;
    }
    const QString name = d.words.front();
    const Outcome outcome = (*rule)(d.words, d.words.mid(1));
    if (const auto* refused = std::get_if<Refused>(&outcome)) {
        return refuse(d.lineNo, QStringLiteral("directive \"%1\" %2").arg(name, refused->why));
    }
    if (std::holds_alternative<LeftOut>(outcome)) {
        return std::nullopt;
    }
    return d;
}

// Checks the content of an inline block (without its tags) and gives the lines to write.
common::Result<QStringList> checkBlockContent(const QString& tag, int firstLineNo, const QStringList& content)
{
    const std::optional<BlockFormat> format = formatOf(tag);
    if (!format) {
        return refuse(firstLineNo, QStringLiteral("inline block <%1> is not allowed").arg(tag));
    }
    static const QRegularExpression base64(QStringLiteral("^[A-Za-z0-9+/]+={0,2}$|^={1,2}$"));
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]+$"));
    static const QRegularExpression begin(QStringLiteral("^-----BEGIN ([A-Za-z0-9 .-]+)-----$"));
    const auto wrong = [&](int lineNo) {
        return refuse(lineNo, QStringLiteral("the <%1> block may hold only %2").arg(tag, describe(*format)));
    };

    QStringList out;
    if (*format == BlockFormat::Base64) {
        for (qsizetype i = 0; i < content.size(); ++i) {
            if (content[i].isEmpty()) {
                continue;
            }
            if (!base64.match(content[i]).hasMatch()) {
                return wrong(firstLineNo + int(i));
            }
            out << content[i];
        }
        if (out.isEmpty()) {
            return wrong(firstLineNo);
        }
        return out;
    }

    QStringList labels;
    switch (*format) {
    case BlockFormat::Certificates:
        labels = {QStringLiteral("CERTIFICATE"), QStringLiteral("TRUSTED CERTIFICATE"),
                  QStringLiteral("X509 CERTIFICATE")};
        break;
    case BlockFormat::PrivateKey:
        labels = {QStringLiteral("PRIVATE KEY"), QStringLiteral("RSA PRIVATE KEY"), QStringLiteral("EC PRIVATE KEY"),
                  QStringLiteral("ENCRYPTED PRIVATE KEY"), QStringLiteral("EC PARAMETERS")};
        break;
    case BlockFormat::Crl: labels = {QStringLiteral("X509 CRL")}; break;
    case BlockFormat::StaticKey: labels = {QStringLiteral("OpenVPN Static key V1")}; break;
    case BlockFormat::TlsCryptV2Key: labels = {QStringLiteral("OpenVPN tls-crypt-v2 client key")}; break;
    case BlockFormat::Base64: break;
    }
    const bool hexBody = *format == BlockFormat::StaticKey;
    QString open; // the label of the object being read, if any
    bool hasBody = false;
    int objects = 0;
    int privateKeys = 0;
    int lastLineNo = firstLineNo;
    for (qsizetype i = 0; i < content.size(); ++i) {
        const QString& line = content[i];
        const int lineNo = firstLineNo + int(i);
        lastLineNo = lineNo;
        if (open.isEmpty()) {
            if (line.isEmpty()) {
                continue;
            }
            // The comment lines openvpn writes above a static key it generates.
            if (hexBody && objects == 0 && line.startsWith(u'#')) {
                continue;
            }
            const auto m = begin.match(line);
            if (!m.hasMatch() || !labels.contains(m.captured(1))) {
                return wrong(lineNo);
            }
            open = m.captured(1);
            hasBody = false;
            out << line;
            continue;
        }
        if (line == QStringLiteral("-----END %1-----").arg(open)) {
            if (!hasBody) {
                return wrong(lineNo);
            }
            ++objects;
            if (open.endsWith(QLatin1String("PRIVATE KEY"))) {
                ++privateKeys;
            }
            open.clear();
            out << line;
            continue;
        }
        if (!(hexBody ? hex : base64).match(line).hasMatch()) {
            return wrong(lineNo);
        }
        hasBody = true;
        out << line;
    }
    if (!open.isEmpty() || objects == 0) {
        return wrong(lastLineNo);
    }
    const bool single = *format == BlockFormat::StaticKey || *format == BlockFormat::TlsCryptV2Key;
    if ((single && objects != 1) || (*format == BlockFormat::PrivateKey && privateKeys != 1)) {
        return wrong(lastLineNo);
    }
    return out;
}

// The lines of the configuration as text, each without its line break, up to the first line
// that openvpn could cut or read differently; `refusal` says why that line is refused.
struct Lines {
    QStringList text;
    std::optional<common::Error> refusal;
};

Lines splitLines(QByteArray config)
{
    Lines lines;
    const auto refuseLine = [&lines](int lineNo, const QString& why) {
        lines.refusal = refuse(lineNo, why).error();
        return lines;
    };
    // openvpn skips a byte-order mark at the start of the file.
    const bool bom = config.startsWith("\xef\xbb\xbf");
    qsizetype start = 0;
    int lineNo = 1;
    while (start <= config.size()) {
        qsizetype end = config.indexOf('\n', start);
        const bool lastLine = end < 0;
        if (lastLine) {
            end = config.size();
            if (start == end) {
                break; // the file ends with a line break
            }
        }
        QByteArray raw = config.mid(start, end - start);
        const qsizetype withBreak = raw.size() + (lastLine ? 0 : 1);
        if (withBreak > ClientDirectiveAllowList::kMaxLineBytes) {
            return refuseLine(lineNo, QStringLiteral("the line is longer than the %1 bytes openvpn reads at once")
                                          .arg(ClientDirectiveAllowList::kMaxLineBytes));
        }
        if (!lastLine && raw.endsWith('\r')) {
            raw.chop(1);
        }
        if (raw.contains('\r')) {
            return refuseLine(lineNo, QStringLiteral("a carriage return that does not end the line"));
        }
        if (raw.contains('\0')) {
            return refuseLine(lineNo, QStringLiteral("a NUL byte"));
        }
        if (lineNo == 1 && bom) {
            raw.remove(0, 3);
        }
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QString text = utf8(raw);
        if (utf8.hasError()) {
            return refuseLine(lineNo, QStringLiteral("the text is not UTF-8"));
        }
        lines.text << std::move(text);
        start = end + 1;
        ++lineNo;
    }
    return lines;
}

bool hasControlCharacter(const QString& line)
{
    return std::any_of(line.begin(), line.end(),
                       [](QChar c) { return (c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7f; });
}

// The line without the blanks at its end.
QString chopTrailingBlanks(const QString& line)
{
    qsizetype n = line.size();
    while (n > 0 && isBlank(line[n - 1])) {
        --n;
    }
    return line.left(n);
}

bool isCommentOrBlank(const QString& trimmed)
{
    return trimmed.isEmpty() || trimmed.startsWith(u'#') || trimmed.startsWith(u';');
}

// The items of the lines; `cutShort` when lines follow that were refused already (a block or
// <connection> left open is then no fault of its own).
common::Result<std::vector<Item>> parse(const QStringList& lines, bool cutShort)
{
    std::vector<Item> items;
    std::optional<InlineBlock> block; // the inline block being read
    int blockStart = 0;
    QStringList blockContent;
    std::optional<ConnectionBlock> connection; // the <connection> block being read
    std::vector<std::pair<int, QString>> inlineMarkers; // "ca [inline]" lines: number and block name
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNo = int(i) + 1;
        const QString line = chopTrailingBlanks(lines[i]);
        if (block) {
            // openvpn ends the block at the first line that starts with its closing tag.
            const QString close = QStringLiteral("</%1>").arg(block->tag);
            if (line.startsWith(close)) {
                if (line.size() != close.size()) {
                    return refuse(lineNo, QStringLiteral("text after %1 on the same line").arg(close));
                }
                auto checked = checkBlockContent(block->tag, blockStart + 1, blockContent);
                if (!checked) {
                    return common::failure(checked.error());
                }
                block->lines = std::move(*checked);
                items.emplace_back(std::move(*block));
                block.reset();
                blockContent.clear();
            } else {
                blockContent << line;
            }
            continue;
        }
        if (hasControlCharacter(line)) {
            return refuse(lineNo, QStringLiteral("a control character"));
        }
        const QString trimmed = line.trimmed();
        if (isCommentOrBlank(trimmed)) {
            continue;
        }
        if (trimmed.startsWith(QLatin1String("</"))) {
            if (connection && trimmed.startsWith(QLatin1String("</connection>"))) {
                if (trimmed.size() != QLatin1String("</connection>").size()) {
                    return refuse(lineNo, QStringLiteral("text after </connection> on the same line"));
                }
                items.emplace_back(std::move(*connection));
                connection.reset();
                continue;
            }
            return refuse(lineNo, QStringLiteral("a closing tag that closes no open block"));
        }
        if (trimmed.startsWith(u'<')) {
            const qsizetype close = trimmed.indexOf(u'>');
            if (close < 0) {
                return refuse(lineNo, QStringLiteral("a malformed block tag"));
            }
            const QString tag = trimmed.mid(1, close - 1);
            if (weakensDirectives().contains(tag)) {
                return refuse(lineNo, QStringLiteral("inline block <%1> is not allowed: %2").arg(tag, kWeakensReason));
            }
            if (tag != kConnection && !formatOf(tag)) {
                return refuse(lineNo, QStringLiteral("inline block <%1> is not allowed").arg(safeName(tag)));
            }
            if (close != trimmed.size() - 1) {
                return refuse(lineNo, QStringLiteral("text after <%1> on the same line").arg(tag));
            }
            if (connection) {
                return refuse(lineNo, QStringLiteral("no block may open inside a <connection> block"));
            }
            if (tag == kConnection) {
                connection.emplace();
                connection->lineNo = lineNo;
            } else {
                block.emplace();
                block->tag = tag;
                blockStart = lineNo;
            }
            continue;
        }
        auto w = words(lineNo, trimmed);
        if (!w) {
            return common::failure(w.error());
        }
        if (w->isEmpty()) {
            continue;
        }
        // openvpn also reads "--name" in a file as "name".
        if (w->front().startsWith(QLatin1String("--"))) {
            (*w)[0] = w->front().mid(2);
        }
        if (auto ok = checkDirective(lineNo, *w); !ok) {
            return common::failure(ok.error());
        }
        // "ca [inline]" only points at the <ca> block; the block alone says it all.
        if (ClientDirectiveAllowList::verdictFor(w->front()) == ClientDirectiveAllowList::Verdict::InlineOnly) {
            inlineMarkers.push_back({lineNo, w->front()});
            continue;
        }
        auto directive = tightened(Directive{lineNo, std::move(*w)});
        if (!directive) {
            return common::failure(directive.error());
        }
        if (!*directive) {
            continue; // left out
        }
        if (connection) {
            connection->directives.push_back(std::move(**directive));
        } else {
            items.emplace_back(std::move(**directive));
        }
    }
    if (cutShort) {
        return items;
    }
    if (block) {
        return refuse(blockStart, QStringLiteral("the <%1> block is never closed").arg(block->tag));
    }
    if (connection) {
        return refuse(connection->lineNo, QStringLiteral("the <connection> block is never closed"));
    }
    // Without its block, openvpn would read a file named "[inline]" in its working folder.
    for (const auto& [lineNo, tag] : inlineMarkers) {
        const bool hasBlock = std::any_of(items.begin(), items.end(), [&tag](const Item& item) {
            const auto* b = std::get_if<InlineBlock>(&item);
            return b && b->tag == tag;
        });
        if (!hasBlock) {
            return refuse(lineNo, QStringLiteral("directive \"%1 [inline]\" has no <%1> block to point at").arg(tag));
        }
    }
    return items;
}

// A refusal of the profile as a whole, for what no one line says.
std::unexpected<common::Error> refuseProfile(const QString& why)
{
    return common::failure(ErrorKind::InvalidArgument,
                           QStringLiteral("The OpenVPN configuration was refused: %1").arg(why));
}

// Only TLS client profiles run: TLS with the server's certificate checked against the profile's
// authority. Without "client" or "tls-client" openvpn would run without TLS.
common::Result<void> checkTlsClient(const std::vector<Item>& items)
{
    const bool tlsClient = std::any_of(items.begin(), items.end(), [](const Item& item) {
        const auto* d = std::get_if<Directive>(&item);
        return d && (d->words.front() == QLatin1String("client") || d->words.front() == QLatin1String("tls-client"));
    });
    if (!tlsClient) {
        return refuseProfile(QStringLiteral("it has no \"client\" or \"tls-client\" directive: only TLS client "
                                            "profiles are run"));
    }
    const bool authority = std::any_of(items.begin(), items.end(), [](const Item& item) {
        const auto* b = std::get_if<InlineBlock>(&item);
        return b && (b->tag == QLatin1String("ca") || b->tag == QLatin1String("pkcs12"));
    });
    if (!authority) {
        return refuseProfile(QStringLiteral("it has no <ca> (or <pkcs12>) block: the server's certificate could not be "
                                            "checked"));
    }
    return {};
}

bool isNamed(const Directive& d, const char* name)
{
    return d.words.front() == QLatin1String(name);
}

bool hasDirective(const std::vector<Directive>& directives, const char* name)
{
    return std::any_of(directives.begin(), directives.end(), [name](const Directive& d) { return isNamed(d, name); });
}

// The profile's own directives, outside its <connection> blocks, up to the first block or all.
std::vector<Directive> topLevelDirectives(const std::vector<Item>& items, bool beforeFirstConnection)
{
    std::vector<Directive> out;
    for (const Item& item : items) {
        if (beforeFirstConnection && std::holds_alternative<ConnectionBlock>(item)) {
            break;
        }
        if (const auto* d = std::get_if<Directive>(&item)) {
            out.push_back(*d);
        }
    }
    return out;
}

// openvpn binds no local port for a profile that pulls its settings ("client" is "tls-client"
// with "pull"); a "tls-client" profile without "pull" would bind its default port, 1194, and take
// packets there: it is given "nobind", at the start, since openvpn reads a nobind after the
// <connection> blocks for none of them.
void withoutLocalBind(std::vector<Item>& items)
{
    const std::vector<Directive> all = topLevelDirectives(items, false);
    if (hasDirective(all, "client") || hasDirective(all, "pull") ||
        hasDirective(topLevelDirectives(items, true), "nobind")) {
        return;
    }
    items.insert(items.begin(), Directive{0, {QStringLiteral("nobind")}});
}

// The profile reaches out to a server: openvpn without a remote waits for any peer to reach it.
// With <connection> blocks, each one is a server of its own and names it (openvpn reads the
// remotes outside them for none of them).
common::Result<void> checkReachesOut(const std::vector<Item>& items)
{
    bool blocks = false;
    for (const Item& item : items) {
        if (const auto* c = std::get_if<ConnectionBlock>(&item)) {
            blocks = true;
            if (!hasDirective(c->directives, "remote")) {
                return refuse(c->lineNo, QStringLiteral("the <connection> block has no \"remote\": each one names "
                                                        "the server to reach"));
            }
        }
    }
    if (!blocks && !hasDirective(topLevelDirectives(items, false), "remote")) {
        return refuseProfile(QStringLiteral("it has no \"remote\": openvpn would wait for any peer to reach it "
                                            "instead of reaching out to a server"));
    }
    return {};
}

common::Result<void> appendDirective(QByteArray& out, const Directive& d)
{
    QStringList composed;
    composed.reserve(d.words.size());
    for (const QString& word : d.words) {
        composed << composeWord(word);
    }
    const QByteArray line = composed.join(u' ').toUtf8() + '\n';
    if (line.size() > ClientDirectiveAllowList::kMaxLineBytes) {
        return refuse(d.lineNo, QStringLiteral("the line is longer than the %1 bytes openvpn reads at once")
                                    .arg(ClientDirectiveAllowList::kMaxLineBytes));
    }
    out += line;
    return {};
}

common::Result<QByteArray> compose(const std::vector<Item>& items)
{
    QByteArray out;
    for (const Item& item : items) {
        common::Result<void> ok;
        if (const auto* d = std::get_if<Directive>(&item)) {
            ok = appendDirective(out, *d);
        } else if (const auto* b = std::get_if<InlineBlock>(&item)) {
            out += "<" + b->tag.toLatin1() + ">\n";
            for (const QString& line : b->lines) {
                out += line.toLatin1() + '\n';
            }
            out += "</" + b->tag.toLatin1() + ">\n";
        } else if (const auto* c = std::get_if<ConnectionBlock>(&item)) {
            out += "<connection>\n";
            for (const Directive& inner : c->directives) {
                if (ok = appendDirective(out, inner); !ok) {
                    break;
                }
            }
            out += "</connection>\n";
        }
        if (!ok) {
            return common::failure(ok.error());
        }
    }
    return out;
}

} // namespace

ClientDirectiveAllowList::Verdict ClientDirectiveAllowList::verdictFor(const QString& directive)
{
    if (runsOrTouchesDirectives().contains(directive)) {
        return Verdict::RunsOrTouches;
    }
    if (loosensDirectives().contains(directive)) {
        return Verdict::Loosens;
    }
    if (weakensDirectives().contains(directive)) {
        return Verdict::Weakens;
    }
    if (inlineOnlyDirectives().contains(directive)) {
        return Verdict::InlineOnly;
    }
    if (allowedDirectives().contains(directive)) {
        return Verdict::Allowed;
    }
    return Verdict::Unknown;
}

common::Result<QByteArray> ClientDirectiveAllowList::check(const QByteArray& config)
{
    const Lines lines = splitLines(config);
    auto items = parse(lines.text, lines.refusal.has_value());
    if (!items) {
        return common::failure(items.error());
    }
    if (lines.refusal) {
        return common::failure(*lines.refusal);
    }
    withoutLocalBind(*items);
    auto composed = compose(*items);
    if (!composed) {
        return composed;
    }
    if (auto ok = checkTlsClient(*items); !ok) {
        return common::failure(ok.error());
    }
    if (auto ok = checkReachesOut(*items); !ok) {
        return common::failure(ok.error());
    }
    return composed;
}

} // namespace tanvex::extension
