/*
 * Reads an OpenVPN configuration line by line and passes it on only if each directive and block
 * tag in it is accepted. check() tracks which block a line belongs to, words() splits a directive
 * line, and checkDirective() judges the result by the name sets behind verdictFor(). A name found
 * in no set is refused, so a new directive stays shut out until it is added to one. The first
 * refusal ends the reading, and the error carries its line number. Nothing is kept between calls
 * apart from the constant sets.
 */
#include "extension/ClientDirectiveAllowList.h"

#include <QList>
#include <QSet>
#include <QStringList>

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
        "ignore-unknown-option", "push-peer-info", "disable-dco", "user", "group", "nice"};
    // clang-format on
    return set;
}

// Directives that name a key or certificate file: accepted only with inline content.
const QSet<QString>& inlineOnlyDirectives()
{
    // clang-format off
    static const QSet<QString> set{"ca", "cert", "key", "tls-auth", "tls-crypt", "tls-crypt-v2", "extra-certs",
                                   "pkcs12", "crl-verify", "secret"};
    // clang-format on
    return set;
}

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
        "socks-proxy", "setenv-safe", "machine-readable-output", "errors-to-stderr", "echo", "dh",
        "auth-gen-token-secret", "genkey", "mktun", "rmtun", "test-crypto", "askpass"};
    // clang-format on
    return set;
}

// Block tags that may open. These are the names of inlineOnlyDirectives() plus "connection", so a
// key directive added to one set belongs in the other too: missing here, its <name> block would be
// refused although "name [inline]" passes.
const QSet<QString>& inlineBlocks()
{
    // clang-format off
    static const QSet<QString> set{"ca", "cert", "key", "tls-auth", "tls-crypt", "tls-crypt-v2", "extra-certs",
                                   "pkcs12", "crl-verify", "secret", "connection"};
    // clang-format on
    return set;
}

// Splits a directive line into words as openvpn does: blanks separate, quotes group,
// a backslash escapes the next character.
QStringList words(const QString& line)
{
    // For example, remote "my host" 1194 # office gives three words: remote, my host and 1194.
    QStringList out;
    QString current;
    // Tracked apart from current, because a word can be empty: a pair of quotes with nothing
    // between them still counts as an argument.
    bool inWord = false;
    QChar quote;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('\\') && i + 1 < line.size()) {
            current += line[++i];
            inWord = true;
        } else if (!quote.isNull()) {
            // Only the kind of quote that opened the group closes it, so "it's" keeps its
            // apostrophe. Closing does not end the word: a"b c"d is one word, ab cd.
            if (c == quote) {
                quote = QChar();
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord) {
                out << current;
                current.clear();
                inWord = false;
            }
        } else if ((c == QLatin1Char('#') || c == QLatin1Char(';')) && !inWord) {
            break; // the rest of the line is a comment
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord) {
        out << current;
    }
    return out;
}

// The reason goes in with the last arg() call. It can quote text from the configuration, and a
// "%1" or "%2" in that text must not be taken for a placeholder.
std::unexpected<common::Error> refuse(int lineNo, const QString& why)
{
    return common::failure(ErrorKind::InvalidArgument,
                           QStringLiteral("The OpenVPN configuration was refused: line %1: %2").arg(lineNo).arg(why));
}

common::Result<void> checkDirective(int lineNo, const QStringList& w)
{
    // openvpn also reads "--name" in a file as "name".
    const QString name = w.front().startsWith(QLatin1String("--")) ? w.front().mid(2) : w.front();
    // "setenv opt <directive>" marks a directive as optional: judge the directive itself.
    if (name == QLatin1String("setenv")) {
        // Needs three words so that something is left to judge after "setenv opt". "setenv opt up
        // x" is judged as "up x" and refused like a plain "up"; a nested "setenv opt" is unwrapped
        // the same way.
        if (w.size() >= 3 && w[1] == QLatin1String("opt")) {
            return checkDirective(lineNo, w.mid(2));
        }
        // "setenv" is in none of the name sets, so this branch alone decides about it.
        return refuse(lineNo, QStringLiteral("directive \"setenv\" is allowed only as \"setenv opt <directive>\""));
    }
    // Must come before the verdict: the name is on the allowed list, and the switch below would
    // let it pass with its argument. Here any argument is refused, "[inline]" included.
    if (name == QLatin1String("auth-user-pass") && w.size() > 1) {
        return refuse(lineNo, QStringLiteral("directive \"auth-user-pass\" may not name a file (the credentials come "
                                             "from the application)"));
    }
    switch (ClientDirectiveAllowList::verdictFor(name)) {
    case ClientDirectiveAllowList::Verdict::Allowed: return {};
    case ClientDirectiveAllowList::Verdict::InlineOnly:
        // Only the first argument is compared, so "tls-auth [inline] 1" passes with its trailing
        // word, while "tls-auth ta.key 1" is refused.
        if (w.size() >= 2 && w[1] == QLatin1String("[inline]")) {
            return {};
        }
        return refuse(lineNo, QStringLiteral("directive \"%1\" may only be given inline (<%1>...</%1>), not as a file")
                                  .arg(name));
    case ClientDirectiveAllowList::Verdict::RunsOrTouches:
        return refuse(lineNo,
                      QStringLiteral("directive \"%1\" is not allowed: it runs commands or touches files").arg(name));
    // Leaves the switch for the refusal at the end, so a verdict without a case of its own would
    // be refused too and not let through.
    case ClientDirectiveAllowList::Verdict::Unknown: break;
    }
    return refuse(lineNo, QStringLiteral("directive \"%1\" is not an allowed client directive").arg(name));
}

} // namespace

// Asks the forbidden set first and the allowed set last, so a name that ended up in two sets would
// get the stricter verdict. The comparison is exact and case-sensitive: "Up" is Unknown, not
// RunsOrTouches.
ClientDirectiveAllowList::Verdict ClientDirectiveAllowList::verdictFor(const QString& directive)
{
    if (runsOrTouchesDirectives().contains(directive)) {
        return Verdict::RunsOrTouches;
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
    if (config.contains('\0')) {
        return common::failure(ErrorKind::InvalidArgument,
                               QStringLiteral("The OpenVPN configuration was refused: it contains a NUL byte"));
    }
    const QString text = QString::fromUtf8(config);
    // Decoding turns broken bytes into U+FFFD. If that character shows up although its own
    // encoding (EF BF BD) is not in the input, the text was not UTF-8: a lone FF byte ends up
    // here.
    if (text.contains(QChar::ReplacementCharacter) && !config.contains("\xef\xbf\xbd")) {
        return common::failure(ErrorKind::InvalidArgument,
                               QStringLiteral("The OpenVPN configuration was refused: it is not UTF-8 text"));
    }
    // Empty lines stay in the list, so index + 1 is the line number a text editor shows.
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString openBlock; // the inline block being read, if any
    // A <connection> block gets a flag of its own and not openBlock, because its lines are
    // directives and must be checked like those outside it. It can also hold a key block, so both
    // states may be set at once.
    bool inConnection = false;
    int connectionStart = 0;
    int blockStart = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        const QString trimmed = line.trimmed();
        // Inside a key block the lines are data and are not read as directives; only the exact
        // closing tag ends it. Any other line that starts with "<" is refused, so a forgotten
        // </ca> is noticed at the next tag and does not swallow the directives after it.
        if (!openBlock.isEmpty()) {
            if (trimmed == QStringLiteral("</%1>").arg(openBlock)) {
                openBlock.clear();
            } else if (trimmed.startsWith(QLatin1Char('<'))) {
                return refuse(lineNo, QStringLiteral("\"%1\" inside the <%2> block").arg(trimmed, openBlock));
            }
            continue;
        }
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QLatin1Char(';'))) {
            continue;
        }
        // Key blocks have been dealt with above, so the only closing tag that can be right here is
        // that of an open <connection>.
        if (trimmed.startsWith(QLatin1String("</"))) {
            if (inConnection && trimmed == QLatin1String("</connection>")) {
                inConnection = false;
                continue;
            }
            return refuse(lineNo, QStringLiteral("\"%1\" closes no open block").arg(trimmed));
        }
        if (trimmed.startsWith(QLatin1Char('<'))) {
            if (!trimmed.endsWith(QLatin1Char('>'))) {
                return refuse(lineNo, QStringLiteral("malformed block tag \"%1\"").arg(trimmed));
            }
            // Takes off the two angle brackets: "<ca>" gives "ca". What remains must match a name
            // exactly, so "<ca >" is refused.
            const QString tag = trimmed.mid(1, trimmed.size() - 2);
            if (!inlineBlocks().contains(tag)) {
                return refuse(lineNo, QStringLiteral("inline block <%1> is not allowed").arg(tag));
            }
            if (tag == QLatin1String("connection")) {
                if (inConnection) {
                    return refuse(lineNo, QStringLiteral("<connection> blocks cannot nest"));
                }
                inConnection = true;
                connectionStart = lineNo;
            } else {
                openBlock = tag;
                blockStart = lineNo;
            }
            continue;
        }
        const QStringList w = words(trimmed);
        // checkDirective() takes the first word without looking, so an empty list must not reach
        // it.
        if (w.isEmpty()) {
            continue;
        }
        if (auto ok = checkDirective(lineNo, w); !ok) {
            return common::failure(ok.error());
        }
    }
    // At the end of the text nothing may be left open. The error names the line of the opening
    // tag, as the last line would not help to find it. With a key block open inside a
    // <connection>, the key block is the one reported.
    if (!openBlock.isEmpty()) {
        return refuse(blockStart, QStringLiteral("the <%1> block is never closed").arg(openBlock));
    }
    if (inConnection) {
        return refuse(connectionStart, QStringLiteral("the <connection> block is never closed"));
    }
    return config;
}

} // namespace tanvex::extension
