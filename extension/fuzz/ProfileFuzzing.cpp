#include "extension/fuzz/ProfileFuzzing.h"

#include "extension/ClientDirectiveAllowList.h"

#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <array>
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
    "user", "group", "nice", "lport", "bind", "port", "verb", "push-peer-info", "secret", "remote-cert-tls", "client",
    "tls-client", "pull", "nobind", "up", "script-security", "setenv", "ignore-unknown-option", "auth-user-pass",
    "key-direction", "remote", "tls-server", "mode", "ifconfig"};

constexpr std::array kArguments{
    "none", "NONE", "?none", "?NONE", "AES-256-GCM:?none", "AES-256-GCM:none", "?none:AES-256-GCM",
    "AES-256-GCM: ?none", "AES-256-GCM", "AES-256-CBC", "BF-CBC", "CHACHA20-POLY1305", "AES-128-GCM:?CHACHA20-POLY1305",
    "MD5", "md5", "SHA1", "SHA224", "SHA256", "sha256", "SHA384", "SHA512", "SHA512-256", "RIPEMD160", "BLAKE2b512",
    "1.0", "1.1", "1.2", "1.3", "or-highest", "0.9", "legacy", "insecure", "preferred", "suiteb", "aNULL", "eNULL",
    "aNULL:eNULL", "DEFAULT:+aNULL", "HIGH:LOW", "HIGH:MD5", "EXPORT", "EXP", "AES+aNULL", "ADH-AES256-GCM-SHA384",
    "NULL-SHA256", "DEFAULT:!aNULL:!eNULL", "HIGH:-LOW", "DEFAULT:@SECLEVEL=0", "DEFAULT:@SECLEVEL=1", "@seclevel=0",
    "TLS-ECDHE-ECDSA-WITH-AES-256-GCM-SHA384", "COMPLEMENTOFDEFAULT", "0", "00", "3600", "yes", "YES", "no",
    "adaptive", "lz4", "lz4-v2", "lzo", "stub", "stub-v2", "migrate", "asym", "root", "nobody", "-20", "22", "1194",
    "[inline]", "4", "5", "11", "server", "/etc/passwd", "192.0.2.1", "1"};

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
    "bind ipv6only", "verb 11", "push-peer-info", "secret [inline]", "secret /etc/key 1", "auth SHA512"};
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
        QByteArray inner = "<connection>\nremote 192.0.2.2 443";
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

bool isStrongDigest(const QString& name)
{
    static const QSet<QString> strong{"SHA256",   "SHA2-256", "SHA-256",  "SHA384",     "SHA2-384",     "SHA-384",
                                      "SHA512",   "SHA2-512", "SHA-512",  "SHA512-256", "SHA2-512/256", "SHA-512/256",
                                      "SHA3-256", "SHA3-384", "SHA3-512", "BLAKE2B512", "BLAKE2S256"};
    return strong.contains(name.toUpper());
}

bool namesNone(const QStringList& args)
{
    for (const QString& arg : args) {
        for (QString entry : arg.split(u':')) {
            entry = entry.trimmed();
            if (entry.startsWith(u'?')) {
                entry = entry.mid(1).trimmed();
            }
            if (entry.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
    }
    return false;
}

bool takesInWeakSuites(const QStringList& args)
{
    static const QSet<QString> weak{"ANULL",
                                    "ENULL",
                                    "NULL",
                                    "EXPORT",
                                    "EXP",
                                    "EXP1024",
                                    "LOW",
                                    "MD5",
                                    "ADH",
                                    "AECDH",
                                    "ANON",
                                    "COMPLEMENTOFDEFAULT",
                                    "COMPLEMENTOFALL"};
    for (const QString& arg : args) {
        if (arg.contains(QLatin1String("@SECLEVEL=0"), Qt::CaseInsensitive)) {
            return true;
        }
        for (const QString& entry : arg.split(QRegularExpression(QStringLiteral("[:, ;]")), Qt::SkipEmptyParts)) {
            if (entry.startsWith(u'!') || entry.startsWith(u'-')) {
                continue;
            }
            for (const QString& part : entry.split(QRegularExpression(QStringLiteral("[-_+]")), Qt::SkipEmptyParts)) {
                if (weak.contains(part.toUpper())) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Why one composed directive weakens the tunnel or runs something, or none.
std::optional<QString> weakDirective(const QStringList& words)
{
    // clang-format off
    static const QSet<QString> never{
        "secret", "user", "group", "nice", "lport", "bind", "push-peer-info", "up", "down", "plugin", "script-security",
        "config", "management", "ignore-unknown-option", "setenv", "setenv-safe", "route-up", "tls-verify", "log",
        "status", "cd", "chroot", "daemon", "writepid", "tls-server", "server", "mode", "ifconfig"};
    // clang-format on
    const QString& name = words.front();
    const QStringList args = words.mid(1);
    const auto only = [&args](std::initializer_list<const char*> allowed) {
        return args.size() == 1 &&
               std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return args[0] == QLatin1String(a); });
    };
    if (never.contains(name)) {
        return QStringLiteral("directive %1").arg(name);
    }
    if (name == QLatin1String("auth") && !(args.size() == 1 && isStrongDigest(args[0]))) {
        return QStringLiteral("auth with a weak digest or none");
    }
    if ((name == QLatin1String("cipher") || name == QLatin1String("data-ciphers") ||
         name == QLatin1String("data-ciphers-fallback") || name == QLatin1String("ncp-ciphers")) &&
        namesNone(args)) {
        return QStringLiteral("%1 with none").arg(name);
    }
    if (name == QLatin1String("tls-version-min") &&
        (args.isEmpty() || (args[0] != QLatin1String("1.2") && args[0] != QLatin1String("1.3")))) {
        return QStringLiteral("tls-version-min below 1.2");
    }
    if (name == QLatin1String("tls-cert-profile") && !only({"preferred", "suiteb"})) {
        return QStringLiteral("tls-cert-profile other than preferred or suiteb");
    }
    if (name == QLatin1String("tls-cipher") && takesInWeakSuites(args)) {
        return QStringLiteral("tls-cipher with weak suites");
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
        QRegularExpression(QStringLiteral("^0+$")).match(args[0]).hasMatch()) {
        return QStringLiteral("reneg-sec 0");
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
        if (!inConnection &&
            (words.front() == QLatin1String("client") || words.front() == QLatin1String("tls-client"))) {
            tlsClient = true;
        }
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
