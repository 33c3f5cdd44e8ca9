/*
 * Turns each line from openvpn's management interface into one typed value, maps state names to
 * status numbers, and prepares text for the other direction. Nothing is remembered between calls,
 * so a caller that wants the whole environment of an up or down event must gather the UpDownEnv
 * values itself until one has `end` set. The credential filter builds on the quoting function,
 * because it must recognise a credential in its escaped form too.
 */
#include "extension/openvpn/ManagementLine.h"

#include <QSet>

namespace tanvex::extension {

namespace {
// Splits "a,b,rest" into at most `parts` fields; the last keeps its commas.
QList<QByteArray> fields(const QByteArray& text, int parts)
{
    QList<QByteArray> out;
    qsizetype from = 0;
    // Stopping at `parts - 1` leaves the remainder whole: "1,N,a,b" in 3 parts gives "1", "N" and
    // "a,b". Empty text still gives one empty field.
    while (out.size() < parts - 1) {
        const qsizetype comma = text.indexOf(',', from);
        if (comma < 0) {
            break;
        }
        out << text.mid(from, comma - from);
        from = comma + 1;
    }
    out << text.mid(from);
    return out;
}

// The word between the first pair of single quotes.
QString quoted(const QByteArray& text)
{
    // A missing quote and an empty pair both give an empty string, so callers cannot tell them
    // apart.
    const qsizetype open = text.indexOf('\'');
    const qsizetype close = open < 0 ? -1 : text.indexOf('\'', open + 1);
    if (close < 0) {
        return {};
    }
    return QString::fromUtf8(text.mid(open + 1, close - open - 1));
}
} // namespace

ManagementLine parseManagementLine(const QByteArray& line)
{
    using namespace management;
    if (line.startsWith(">STATE:")) {
        // The sixth field takes whatever follows the server address; with five, that address would
        // carry the trailing fields along.
        const auto f = fields(line.mid(7), 6);
        const auto field = [&f](qsizetype i) { return i < f.size() ? QString::fromUtf8(f[i]) : QString(); };
        if (f.size() >= 2) {
            return State{field(1), field(2), field(3), field(4)};
        }
        return Other{};
    }
    if (line.startsWith(">LOG:")) {
        const auto f = fields(line.mid(5), 3);
        if (f.size() == 3) {
            return Log{QString::fromUtf8(f[1]), QString::fromUtf8(f[2])};
        }
        // A line with too few fields keeps its text, with empty flags, rather than becoming Other.
        return Log{QString(), QString::fromUtf8(line.mid(5))};
    }
    if (line.startsWith(">PASSWORD:")) {
        const QByteArray rest = line.mid(10);
        if (rest.startsWith("Need ")) {
            return PasswordNeeded{quoted(rest), rest.contains("username/password")};
        }
        if (rest.startsWith("Verification Failed")) {
            return PasswordFailed{quoted(rest)};
        }
        return Other{}; // auth tokens and the like: never looked at, never logged
    }
    if (line.startsWith(">HOLD:")) {
        // The wait is the last field; a line without one (or with one that is no number) asks for
        // none.
        const qsizetype colon = line.lastIndexOf(':');
        bool ok = false;
        // The prefix's own colon is at index 5, so only a later one introduces a wait:
        // ">HOLD:Waiting for hold release:10" gives 10. Negative or overflowing numbers end as 0.
        const int wait = colon > 5 ? line.mid(colon + 1).trimmed().toInt(&ok) : 0;
        return Hold{ok && wait > 0 ? wait : 0};
    }
    if (line == ">UPDOWN:UP" || line == ">UPDOWN:DOWN") {
        return UpDown{line == ">UPDOWN:UP"};
    }
    if (line.startsWith(">UPDOWN:ENV,")) {
        const QByteArray entry = line.mid(12);
        if (entry == "END") {
            return UpDownEnv{QString(), QString(), true};
        }
        // The first '=' divides the entry, so "a=b=c" gives "a" and "b=c". An empty value is
        // accepted, an empty name is not.
        const qsizetype equals = entry.indexOf('=');
        if (equals > 0) {
            return UpDownEnv{QString::fromUtf8(entry.left(equals)), QString::fromUtf8(entry.mid(equals + 1)), false};
        }
        return Other{};
    }
    if (line.startsWith(">FATAL:")) {
        return Fatal{QString::fromUtf8(line.mid(7))};
    }
    return Other{};
}

std::optional<std::int64_t> statusForState(const QString& stateName)
{
    // Built once, on the first call. Matching is exact and case-sensitive.
    static const QSet<QString> connecting{"CONNECTING", "WAIT",       "AUTH",    "GET_CONFIG",
                                          "ASSIGN_IP",  "ADD_ROUTES", "RESOLVE", "TCP_CONNECT"};
    if (connecting.contains(stateName)) {
        return 2;
    }
    if (stateName == QLatin1String("CONNECTED")) {
        return 3;
    }
    if (stateName == QLatin1String("RECONNECTING")) {
        return 4;
    }
    if (stateName == QLatin1String("EXITING")) {
        return 5;
    }
    return std::nullopt;
}

std::optional<QByteArray> quoteForManagement(const QByteArray& text)
{
    if (text.contains('\n') || text.contains('\r') || text.contains('\0')) {
        return std::nullopt;
    }
    QByteArray out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
    return out;
}

QString withoutCredentials(const QString& line, const QByteArray& username, const QByteArray& password)
{
    // openvpn's echo of the commands that answer its password request (from verb 4 on): it holds
    // the user name in the form the helper sent it.
    for (const QLatin1String command : {QLatin1String("username"), QLatin1String("password")}) {
        if (line.contains(QLatin1String("MANAGEMENT: CMD '") + command)) {
            return QStringLiteral("MANAGEMENT: CMD '%1 [...]'").arg(command);
        }
    }
    for (const QByteArray& credential : {username, password}) {
        // Every line contains the empty string, so without this skip an unset credential would
        // replace them all.
        if (credential.isEmpty()) {
            continue;
        }
        const std::optional<QByteArray> quoted = quoteForManagement(credential);
        // Strips the outer quotes but keeps the escapes: p"w is also sought as p\"w, which the
        // plain search would miss. For a credential that cannot be quoted, only the plain form is
        // sought.
        const QString sent = quoted ? QString::fromUtf8(quoted->mid(1, quoted->size() - 2)) : QString();
        if (line.contains(QString::fromUtf8(credential)) || (!sent.isEmpty() && line.contains(sent))) {
            return QString::fromLatin1(kLineWithCredentials);
        }
    }
    return line;
}

} // namespace tanvex::extension
